// SPDX-License-Identifier: MIT
// The exposure time and the density of the main window on every input that
// passes the main window's check.
//
// Input: the first line picks the separator, and its second byte the phase
// constant (one of the eight); then the lines TxtF, TxtISO and TxtX.
//
// The window computes with the factor text of TxtX or with "1" (and, after a
// phase click that the check refused, with either of them and the constant
// of another phase), so every constant is tried with both. What must hold:
// - the time is a positive single near the formula's exact value, and the
//   result is "1/<whole number> di secondo" below 0.25 s or
//   "<seconds> secondi" from 0.25 s on, its number the rounded-down
//   reciprocal or the two-decimal truncation of the time;
// - there is no result only where the time vanishes in single precision,
//   which takes an f-number below 2E-17;
// - the density of the factor is a two-decimal truncation of its base-10
//   logarithm, from 0 to 9;
// - the other separator gives the same texts with the separator swapped.

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "filters.h"
#include "fuzzsupport.h"
#include "numerictext.h"
#include "phases.h"
#include "validation.h"

namespace {

using namespace ombrafot;
using namespace ombrafot::fuzz;

// Below this f-number the time may vanish in single precision: the largest
// such f-number is about 1.8E-17 (ISO 10000, factor 1, the partial phase's
// constant).
constexpr double kVanishingF = 2e-17;

void CheckExposure(std::string_view f, std::string_view iso, std::string_view factor, const PhaseInfo &phase,
                   char separator)
{
    const std::string context = "F " + Quote(f) + ", ISO " + Quote(iso) + ", factor " + Quote(factor) + ", " +
                                "phase " + std::to_string(static_cast<int>(phase.phase)) + ", separator '" +
                                std::string(1, separator) + "'";
    const std::optional<Exposure> exposure = ExposureTime(f, iso, factor, phase.constant, separator);
    const double fValue = *ParseDouble(f, separator);
    const double isoValue = *ParseDouble(iso, separator);
    const double xValue = *ParseDouble(factor, separator);

    const std::optional<Exposure> mirrored = ExposureTime(
        SwapSeparators(f), SwapSeparators(iso), SwapSeparators(factor), phase.constant, OtherSeparator(separator));
    OMBRAFOT_FUZZ_REQUIRE(mirrored.has_value() == exposure.has_value(), context);

    if (!exposure) {
        OMBRAFOT_FUZZ_REQUIRE(fValue < kVanishingF, context + ": no result for a time that does not vanish");
        return;
    }
    OMBRAFOT_FUZZ_REQUIRE(mirrored->text == SwapSeparators(exposure->text), context + " " + Quote(exposure->text));

    const float t = exposure->time;
    const std::string shown = context + " gives " + Quote(exposure->text) + " for t " + std::to_string(t);
    OMBRAFOT_FUZZ_REQUIRE(std::isfinite(t) && t > 0, shown);
    OMBRAFOT_FUZZ_REQUIRE(IsResultText(exposure->text, separator), shown);

    const long double exact =
        static_cast<long double>(xValue) * fValue * fValue / (static_cast<long double>(isoValue) * phase.constant);
    if (t >= std::numeric_limits<float>::min()) {
        OMBRAFOT_FUZZ_REQUIRE(std::fabs(static_cast<long double>(t) - exact) <= exact * 1e-7L, shown);
    }

    const std::size_t blank = exposure->text.find(' ');
    const std::string_view number = t < 0.25F ? std::string_view(exposure->text).substr(2, blank - 2)
                                              : std::string_view(exposure->text).substr(0, blank);
    const std::optional<double> written = ParseDouble(number, separator);
    OMBRAFOT_FUZZ_REQUIRE(written.has_value(), shown);
    if (t < 0.25F) {
        OMBRAFOT_FUZZ_REQUIRE(exposure->text.starts_with("1/"), shown);
        const double reciprocal = 1.0 / static_cast<double>(t);
        OMBRAFOT_FUZZ_REQUIRE(*written <= reciprocal * (1 + 1e-14), shown + ": denominator above the reciprocal");
        OMBRAFOT_FUZZ_REQUIRE(*written >= (reciprocal - 1) * (1 - 1e-14), shown + ": denominator cut too far");
    } else {
        OMBRAFOT_FUZZ_REQUIRE(exposure->text.ends_with(" secondi"), shown);
        const double seconds = static_cast<double>(t);
        OMBRAFOT_FUZZ_REQUIRE(*written <= seconds * (1 + 6e-7), shown + ": seconds above the time");
        OMBRAFOT_FUZZ_REQUIRE(*written >= (seconds - 0.01) * (1 - 6e-7), shown + ": seconds cut too far");
    }
}

void CheckDensity(std::string_view factor, char separator)
{
    const std::string context = "factor " + Quote(factor) + ", separator '" + std::string(1, separator) + "'";
    const std::optional<std::string> density = FactorDensityText(factor, separator);
    OMBRAFOT_FUZZ_REQUIRE(density.has_value(), context + ": no density for a factor that passed its check");
    const std::string shown = context + " gives " + Quote(*density);
    OMBRAFOT_FUZZ_REQUIRE(IsWrittenNumber(*density, separator, 7), shown);
    OMBRAFOT_FUZZ_REQUIRE(
        FactorDensityText(SwapSeparators(factor), OtherSeparator(separator)) == SwapSeparators(*density), shown);

    const double value = *ParseDouble(*density, separator);
    const double logarithm = std::log10(*ParseDouble(factor, separator));
    OMBRAFOT_FUZZ_REQUIRE(value >= 0 && value <= 9, shown);
    OMBRAFOT_FUZZ_REQUIRE(value <= logarithm + 1e-6, shown + ": density above the logarithm");
    OMBRAFOT_FUZZ_REQUIRE(value >= logarithm - 0.01 - 1e-6, shown + ": density cut too far");
    const double hundredths = value * 100;
    OMBRAFOT_FUZZ_REQUIRE(std::fabs(hundredths - std::round(hundredths)) < 1e-4, shown + ": not two decimals");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = SplitInput(data, size);
    const std::string_view f = input.Line(0);
    const std::string_view iso = input.Line(1);
    const std::string_view x = input.Line(2);
    if (!Check(f, iso, x, input.separator)) {
        return 0;
    }
    const std::size_t index = input.selectors.empty() ? 0 : static_cast<unsigned char>(input.selectors.front()) % 8;
    const PhaseInfo &phase = Phases()[index];
    CheckExposure(f, iso, x, phase, input.separator);
    CheckExposure(f, iso, "1", phase, input.separator);
    CheckDensity(x, input.separator);
    return 0;
}
