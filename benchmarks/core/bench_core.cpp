// SPDX-License-Identifier: MIT
// The calculation core on its own: what one keystroke or one click costs
// before any window is involved.

#include <benchmark/benchmark.h>

#include <array>
#include <optional>
#include <string>

#include "filters.h"
#include "runbenchmarks.h"
#include "numerictext.h"
#include "phases.h"
#include "validation.h"

namespace {

using namespace ombrafot;

constexpr char kSeparator = kDefaultDecimalSeparator;

// The main window's design-time inputs.
constexpr const char *kFNumber = "11";
constexpr const char *kIso = "100";
constexpr const char *kFactor = "100000";

// The time and the result text, with the factor the window would pass: the
// typed one for a partial phase, "1" for a phase of totality.
void ExposureTimeOfPhase(benchmark::State &state, Phase phase)
{
    const PhaseInfo &info = LookupPhase(phase);
    const char *factor = info.usesFilter ? kFactor : "1";
    std::optional<Exposure> exposure;
    for (auto _ : state) {
        exposure = ExposureTime(kFNumber, kIso, factor, info.constant, kSeparator);
        benchmark::DoNotOptimize(exposure);
    }
    if (!exposure) {
        state.SkipWithError("no exposure time for the design-time inputs");
        return;
    }
    state.SetLabel(exposure->text);
}

// One per phase, named by its place in the phase table (0 is the first
// option button, OptEclParA).
[[maybe_unused]] const bool kPhasesRegistered = [] {
    for (const PhaseInfo &info : Phases()) {
        benchmark::RegisterBenchmark(("Core/ExposureTime/" + std::to_string(static_cast<int>(info.phase))).c_str(),
                                     ExposureTimeOfPhase, info.phase);
    }
    return true;
}();

void FactorDensity(benchmark::State &state)
{
    std::optional<std::string> text;
    for (auto _ : state) {
        text = FactorDensityText(kFactor, kSeparator);
        benchmark::DoNotOptimize(text);
    }
    if (!text) {
        state.SkipWithError("no density for the design-time factor");
        return;
    }
    state.SetLabel("ND " + *text);
}
BENCHMARK(FactorDensity)->Name("Core/FactorDensityText");

// Eight filters, the most the multi-filter window stacks, half of them given
// as a density so that both conversions are paid for.
void CombineEightFilters(benchmark::State &state)
{
    const std::array<FilterEntry, 8> filters{{
        {"100", FilterKind::X},
        {"1", FilterKind::ND},
        {"2", FilterKind::X},
        {"0.3", FilterKind::ND},
        {"1.5", FilterKind::X},
        {"0,6", FilterKind::None},
        {"3", FilterKind::X},
        {"2.5", FilterKind::ND},
    }};
    std::optional<Combination> combination;
    for (auto _ : state) {
        combination = CombineFilters(filters, kSeparator);
        benchmark::DoNotOptimize(combination);
    }
    if (!combination) {
        state.SkipWithError("the eight filters did not combine");
        return;
    }
    state.SetLabel("X " + combination->factorText + ", ND " + combination->densityText);
}
BENCHMARK(CombineEightFilters)->Name("Core/CombineFilters/8");

void TransferTexts(benchmark::State &state)
{
    ombrafot::TransferTexts texts;
    for (auto _ : state) {
        texts = TransferValues(3.981072F, 0.6F, kSeparator);
        benchmark::DoNotOptimize(texts);
    }
    state.SetLabel("ND " + texts.densityText + ", X " + texts.factorText);
}
BENCHMARK(TransferTexts)->Name("Core/TransferValues");

// The main window's combined check, run on every keystroke and click.
void CombinedCheck(benchmark::State &state)
{
    bool valid = false;
    for (auto _ : state) {
        valid = Check(kFNumber, kIso, kFactor, kSeparator);
        benchmark::DoNotOptimize(valid);
    }
    if (!valid) {
        state.SkipWithError("the design-time inputs failed the check");
    }
}
BENCHMARK(CombinedCheck)->Name("Core/Check");

}  // namespace

int main(int argc, char *argv[]) { return ombrafot::bench::RunBenchmarks(argc, argv); }
