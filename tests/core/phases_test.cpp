// SPDX-License-Identifier: MIT
#include "phases.h"

#include <gtest/gtest.h>

#include "separators.h"

#include <ostream>

#include <string>

namespace ombrafot {
namespace {

using testing::WithSeparator;

// Every phase's constant is held by the exposure times below; the table
// itself must keep the order of the option buttons and put only the two
// partial phases behind the filter.
TEST(PhaseTable, HoldsTheEightPhasesInButtonOrderOnlyThePartialOnesThroughTheFilter)
{
    const auto &phases = Phases();
    // Has to stop on failure, as the loop below relies on the table holding the expected eight
    // entries.
    ASSERT_EQ(phases.size(), 8U);
    for (std::size_t i = 0; i < phases.size(); ++i) {
        SCOPED_TRACE(i);
        // The enumerator's number equals its position in the table, so reordering one without the
        // other fails here.
        EXPECT_EQ(static_cast<std::size_t>(phases[i].phase), i);
        // Addresses are compared, not contents: LookupPhase must refer to the table's own entry
        // and not to a copy.
        EXPECT_EQ(&LookupPhase(phases[i].phase), &phases[i]);
        const bool partial = phases[i].phase == Phase::OptEclParA || phases[i].phase == Phase::OptEclParB;
        EXPECT_EQ(phases[i].usesFilter, partial);
    }
    // Past 90 % magnitude the partial phase's brightness is halved.
    EXPECT_EQ(LookupPhase(Phase::OptEclParB).constant, LookupPhase(Phase::OptEclParA).constant / 2);
}

struct ExposureCase {
    const char *name;
    Phase phase;
    const char *iso;
    const char *f;
    // Used just for the phases behind the filter; the cases for totality at the defaults list
    // 100000 although it has no effect on them.
    const char *factor;
    // 0 means that only the text is checked.
    double time;  // the single, widened
    const char *text;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const ExposureCase &c, std::ostream *os) { *os << c.name; }

class ExposureTimes : public ::testing::TestWithParam<std::tuple<ExposureCase, char>> {};

TEST_P(ExposureTimes, GiveTheTimeAndTheTextThePhotographerSets)
{
    const auto &[c, separator] = GetParam();
    // The factor only counts through the filter: the window passes "1" for
    // every phase of totality.
    const std::string factor = LookupPhase(c.phase).usesFilter ? c.factor : "1";
    // The aperture goes before the sensitivity, the reverse of their order in ExposureCase. Both
    // are texts, so swapping them would compile and merely give wrong times.
    const auto exposure = ExposureTime(WithSeparator(c.f, separator), WithSeparator(c.iso, separator),
                                       WithSeparator(factor, separator), LookupPhase(c.phase).constant, separator);
    ASSERT_TRUE(exposure.has_value());
    if (c.time != 0) {
        // Allows a few units in the last place, because the expected times are listed with limited
        // digits; the text below must match exactly.
        EXPECT_FLOAT_EQ(exposure->time, static_cast<float>(c.time));
    }
    EXPECT_EQ(exposure->text, WithSeparator(c.text, separator));
}

INSTANTIATE_TEST_SUITE_P(
    Golden, ExposureTimes,
    ::testing::Combine(
        ::testing::Values(
            // The defaults: ISO 100, f/11, factor 100000, for every phase.
            ExposureCase{"partial_below_90_at_the_defaults", Phase::OptEclParA, "100", "11", "100000", 0.002574468,
                         "1/388 di secondo"},
            ExposureCase{"partial_above_90_at_the_defaults", Phase::OptEclParB, "100", "11", "100000", 0.005148936,
                         "1/194 di secondo"},
            ExposureCase{"prominences_at_the_defaults_need_the_single_rounding", Phase::OptProt, "100", "11", "100000",
                         0.0020000001, "1/499 di secondo"},
            ExposureCase{"chromosphere_at_the_defaults", Phase::OptCromosf, "100", "11", "100000", 0.0010000000475,
                         "1/999 di secondo"},
            ExposureCase{"baily_beads_with_2420_1_give_1_2000", Phase::OptBaily, "100", "11", "100000", 0.00049997936,
                         "1/2000 di secondo"},
            ExposureCase{"diamond_ring_at_the_defaults", Phase::OptRing, "100", "11", "100000", 0.03125,
                         "1/32 di secondo"},
            ExposureCase{"inner_corona_at_the_defaults", Phase::OptCoronaInterna, "100", "11", "100000", 0.125,
                         "1/8 di secondo"},
            ExposureCase{"outer_corona_at_the_defaults_is_in_seconds", Phase::OptCoronaEsterna, "100", "11", "100000",
                         2, "2 secondi"},
            // Around the switch from fraction to seconds.
            ExposureCase{"exactly_a_quarter_is_shown_in_seconds", Phase::OptCoronaInterna, "50", "11", "1", 0.25,
                         "0.25 secondi"},
            ExposureCase{"the_single_nearest_0_2_is_shown_as_1_4", Phase::OptProt, "100", "110", "1", 0.2,
                         "1/4 di secondo"},
            ExposureCase{"the_chromosphere_reaches_the_same_0_2", Phase::OptCromosf, "50", "110", "1", 0.2,
                         "1/4 di secondo"},
            ExposureCase{"seconds_are_truncated_not_rounded", Phase::OptCoronaInterna, "50", "12", "1", 0.29752067,
                         "0.29 secondi"},
            ExposureCase{"just_over_a_second_truncates_to_1_05", Phase::OptCoronaEsterna, "100", "8", "1", 1.0578512,
                         "1.05 secondi"},
            ExposureCase{"exactly_one_second_still_says_secondi", Phase::OptCoronaEsterna, "200", "11", "1", 1,
                         "1 secondi"},
            // Other sensitivities and factors.
            ExposureCase{"prominences_at_iso_400", Phase::OptProt, "400", "11", "1", 0, "1/1999 di secondo"},
            ExposureCase{"prominences_at_iso_50", Phase::OptProt, "50", "11", "1", 0, "1/249 di secondo"},
            ExposureCase{"iso_10_at_the_default_partial_phase", Phase::OptEclParA, "10", "11", "100000", 0,
                         "1/38 di secondo"},
            ExposureCase{"partial_above_90_with_factor_1000", Phase::OptEclParB, "100", "11", "1000", 0,
                         "1/19421 di secondo"},
            ExposureCase{"partial_below_90_with_factor_1000", Phase::OptEclParA, "100", "11", "1000", 0,
                         "1/38842 di secondo"},
            ExposureCase{"partial_below_90_with_factor_3_9", Phase::OptEclParA, "100", "11", "3.9", 0,
                         "1/9959737 di secondo"},
            ExposureCase{"partial_below_90_without_filter", Phase::OptEclParA, "100", "11", "1", 0,
                         "1/38842974 di secondo"},
            ExposureCase{"the_longest_time_keeps_one_decimal", Phase::OptEclParB, "10", "200", "1000000000", 170212.76,
                         "170212.8 secondi"},
            ExposureCase{"a_huge_denominator_takes_exponent_form", Phase::OptEclParA, "10000", "0.02", "1", 0,
                         "1/1.17500001595399E+15 di secondo"},
            ExposureCase{"an_exponent_factor_is_read_as_a_number", Phase::OptEclParA, "100", "11", "1E+05", 0,
                         "1/388 di secondo"}),
        ::testing::Values('.', ',')),
    testing::CaseAndSeparatorName());

// A time that rounds to zero as a single has no reciprocal, so neither a fraction nor "0 secondi"
// may be returned.
TEST(ExposureTime, HasNoResultWhenTheTimeVanishesInSinglePrecision)
{
    // The aperture squared is 1e-34; divided by 10000 * 47000000 it gives about 2.1e-46, less than
    // half the smallest single of about 1.4e-45, so it rounds to zero.
    EXPECT_FALSE(ExposureTime("1e-17", "10000", "1", 47000000, '.').has_value());
    // Even the largest factor does not help here: 1e-60 * 1e9 / 6.05 is near 1.7e-52.
    EXPECT_FALSE(ExposureTime("1E-30", "10", "1000000000", 0.605, '.').has_value());
    // Just above the vanishing point there is still a (huge) denominator.
    const auto tiny = ExposureTime("1e-16", "10000", "1", 47000000, '.');
    // With 1e-16 the time is about 2.1e-44, a hundred times larger and still representable as a
    // subnormal single.
    ASSERT_TRUE(tiny.has_value());
    // Searching backwards from position 0 can match just at the start, so this checks the prefix.
    EXPECT_EQ(tiny->text.rfind("1/", 0), 0U);
    // The denominator is of the order of 1e43, which needs exponent form. Its digits are left
    // open, as so small a single carries few reliable ones.
    EXPECT_NE(tiny->text.find("E+"), std::string::npos);
}

// Each line spoils another argument and keeps the rest valid, so each of the three texts is shown
// to be checked: the aperture, the sensitivity and the factor.
TEST(ExposureTime, HasNoResultForTextThatIsNotANumber)
{
    EXPECT_FALSE(ExposureTime("", "100", "1", 605, '.').has_value());
    EXPECT_FALSE(ExposureTime("11", "1.0.0", "1", 605, '.').has_value());
    // A comma under the point separator must be refused, not read as 5 or 56, which would give a
    // plausible but wrong exposure.
    EXPECT_FALSE(ExposureTime("11", "100", "5,6", 605, '.').has_value());
}

}  // namespace
}  // namespace ombrafot
