// SPDX-License-Identifier: MIT
#pragma once

// The eclipse phases and the exposure time.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace ombrafot {

// The eight phases in the order of the main window's option buttons.
enum class Phase {
    OptEclParA,
    OptEclParB,
    OptProt,
    OptCromosf,
    OptBaily,
    OptRing,
    OptCoronaInterna,
    OptCoronaEsterna,
};

struct PhaseInfo {
    Phase phase;
    double constant;  // brightness constant C
    bool usesFilter;  // photographed through the solar filter
};

// The table, in the order of Phase.
const std::array<PhaseInfo, 8> &Phases();

const PhaseInfo &LookupPhase(Phase phase);

struct Exposure {
    float time;        // seconds, rounded to single
    std::string text;  // "1/388 di secondo" or "2 secondi"
};

// The exposure time for the four input texts, the phase constant in force
// and the decimal separator. The texts must have passed the main window's
// checks. No value when there is no time to show: a text that is not
// numeric, or an f-number so small that the time vanishes in single
// precision (or a product that leaves the single range), where a reciprocal
// would be undefined.
std::optional<Exposure> ExposureTime(std::string_view fNumber, std::string_view iso, std::string_view factor,
                                     double phaseConstant, char decimalSeparator);

}  // namespace ombrafot
