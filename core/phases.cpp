// SPDX-License-Identifier: MIT
#include "phases.h"

#include "numerictext.h"

namespace ombrafot {

namespace {

// The partial phases share one brightness; past 90 % magnitude it is halved.
constexpr double kPartialConstant = 47000000.0;

// From here on the time is shown in seconds instead of as a fraction.
constexpr float kFractionLimit = 0.25F;

const std::array<PhaseInfo, 8> kPhases{{
    {Phase::OptEclParA, kPartialConstant, true},
    {Phase::OptEclParB, kPartialConstant / 2, true},
    {Phase::OptProt, 605.0, false},
    {Phase::OptCromosf, 1210.0, false},
    // 2420.1, not 2420: with it the defaults give 1/2000, with 2420 1/1999.
    {Phase::OptBaily, 2420.1, false},
    {Phase::OptRing, 38.72, false},
    {Phase::OptCoronaInterna, 9.68, false},
    {Phase::OptCoronaEsterna, 0.605, false},
}};

}  // namespace

const std::array<PhaseInfo, 8> &Phases() { return kPhases; }

const PhaseInfo &LookupPhase(Phase phase) { return kPhases[static_cast<std::size_t>(phase)]; }

std::optional<Exposure> ExposureTime(std::string_view fNumber, std::string_view iso, std::string_view factor,
                                     double phaseConstant, char decimalSeparator)
{
    const std::optional<double> f = ParseDouble(fNumber, decimalSeparator);
    const std::optional<double> sensitivity = ParseDouble(iso, decimalSeparator);
    const std::optional<double> x = ParseDouble(factor, decimalSeparator);
    if (!f || !sensitivity || !x) {
        return std::nullopt;
    }

    const double q = Power(*f, 2) / (*sensitivity * phaseConstant);
    const std::optional<float> t = RoundToSingle(*x * q);
    if (!t || *t <= 0) {
        return std::nullopt;
    }

    Exposure result{*t, {}};
    if (*t < kFractionLimit) {
        // The reciprocal of the single, rounded down: the denominator shown is
        // never larger than the true one.
        const double denominator = Int(Power(static_cast<double>(*t), -1));
        result.text.reserve(40);
        result.text += "1/";
        result.text += DoubleToText(denominator, decimalSeparator);
        result.text += " di secondo";
    } else {
        result.text = TruncateToText(*t, 100, decimalSeparator) + " secondi";
    }
    return result;
}

}  // namespace ombrafot
