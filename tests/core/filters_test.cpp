// SPDX-License-Identifier: MIT
#include "filters.h"

#include <gtest/gtest.h>

#include "separators.h"

#include <ostream>

#include <string>
#include <vector>

namespace ombrafot {
namespace {

using testing::WithSeparator;

// Checks how filter factors and densities become text: one factor turned into a density, a list of
// filters combined into one product, and the texts handed on from that product. Expected values
// are golden texts written with a point, and the parameterized tests pass inputs and expectations
// through WithSeparator, so a case runs once with '.' and once with ','. The combination test
// feeds the numbers returned by CombineFilters into TransferValues, so the second step is tested
// on real results of the first. Plain tests beside them hold inputs for which no result may come
// back.
struct DensityCase {
    const char *name;
    const char *factor;
    // At most two decimals with trailing zeros dropped: the logarithm of 2 is 0.30103, which
    // truncates to 0.30 and is expected as "0.3".
    const char *density;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const DensityCase &c, std::ostream *os) { *os << c.name; }

// The tuple pairs a case with a separator because Combine builds the cross product of both lists;
// the eleven cases below give 22 tests.
class FactorDensity : public ::testing::TestWithParam<std::tuple<DensityCase, char>> {};

// The order of steps is what counts: logarithm, rounding to single, then truncation. For 1000 the
// logarithm formed in double is 2.9999999999999996; truncated at once it would read 2.99, but
// rounding to single first makes it 3.
TEST_P(FactorDensity, IsTruncatedToTwoDecimalsAfterTheSingleRounding)
{
    const auto &[c, separator] = GetParam();
    // The optional itself is compared, so a missing result fails as unequal and is never
    // dereferenced.
    EXPECT_EQ(FactorDensityText(WithSeparator(c.factor, separator), separator), WithSeparator(c.density, separator));
}

// Two cases sit where the rounding to single decides the digits. The logarithm of 144544 is about
// 5.16000007, but the nearest single is about 5.15999985, so the text is 5.15. The logarithm of
// 1.7782794 lies some 2.5e-9 below 0.25, closer to 0.25 than to the next single under it, so the
// text is 0.25 and not 0.24. Case names end up in test names, so they must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Golden, FactorDensity,
    ::testing::Combine(::testing::Values(DensityCase{"the_default_factor", "100000", "5"},
                                         DensityCase{"a_thousand_is_3_not_2_99", "1000", "3"},
                                         DensityCase{"a_million_is_6", "1000000", "6"},
                                         DensityCase{"no_filter_is_0", "1", "0"}, DensityCase{"3_16", "3.16", "0.49"},
                                         DensityCase{"2", "2", "0.3"}, DensityCase{"3_9", "3.9", "0.59"},
                                         DensityCase{"the_largest_factor", "1000000000", "9"},
                                         DensityCase{"the_single_rounding_lowers_144544", "144544", "5.15"},
                                         DensityCase{"the_single_rounding_lifts_1_7782794", "1.7782794", "0.25"},
                                         DensityCase{"an_exponent_factor", "1E+07", "7"}),
                       ::testing::Values('.', ',')),
    testing::CaseAndSeparatorName());

// GoogleTest registers this under FactorDensity and the parameterized tests under
// Golden/FactorDensity, so a plain TEST can share the name with the fixture class. The required
// answer is no result at all, not an empty or zero text.
TEST(FactorDensity, HasNoTextForAFactorThatIsNotAPositiveNumber)
{
    EXPECT_FALSE(FactorDensityText("", '.').has_value());
    // Zero does parse as a number but has no logarithm, so being numeric is not enough.
    EXPECT_FALSE(FactorDensityText("0", '.').has_value());
    EXPECT_FALSE(FactorDensityText("abc", '.').has_value());
}

struct CombinationCase {
    const char *name;
    std::vector<FilterEntry> filters;
    // The comparison has no tolerance, so this must be the exact value of the single:
    // 999.99993896484375, not the displayed 999.9999.
    double factor;  // ProdottoX, widened; 0 where only the texts matter
    const char *factorText;
    const char *densityText;
    // One decimal, truncated: a density shown as 12.19 is handed on as 12.1, and 6.09 as 6.
    const char *transferDensity;
    // Also cut to one decimal, then limited to seven significant digits: 3.981072 becomes 3.9,
    // while 1258925 stays as it is.
    const char *transferFactor;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const CombinationCase &c, std::ostream *os) { *os << c.name; }

class Combinations : public ::testing::TestWithParam<std::tuple<CombinationCase, char>> {};

// Runs both steps in sequence: the filters are rebuilt with the separator under test, combined,
// and the resulting numbers go on to the transfer step. A case therefore fixes five outcomes of
// one list of filters, or four when its factor is 0.
TEST_P(Combinations, GiveTheFactorTheDensityAndTheTransferTexts)
{
    const auto &[c, separator] = GetParam();
    // Owns the rewritten texts. It is filled completely before any entry is built from it, because
    // a later push_back could move the strings and leave an entry that merely refers to its text
    // dangling. It also has to outlive the call to CombineFilters.
    std::vector<std::string> texts;
    for (const FilterEntry &f : c.filters) {
        texts.push_back(WithSeparator(std::string(f.text), separator));
    }
    std::vector<FilterEntry> filters;
    for (std::size_t i = 0; i < c.filters.size(); ++i) {
        // The kind is carried over unchanged, None included, so the case with a filter to be
        // skipped really reaches CombineFilters with it.
        filters.push_back({texts[i], c.filters[i].kind});
    }

    const auto combined = CombineFilters(filters, separator);
    // ASSERT, not EXPECT, because every check below dereferences the result.
    ASSERT_TRUE(combined.has_value());
    // A product of filters is never 0 in these cases, so 0 is free to mean that only the texts are
    // compared.
    if (c.factor != 0) {
        EXPECT_EQ(static_cast<double>(combined->factor), c.factor);
    }
    EXPECT_EQ(combined->factorText, WithSeparator(c.factorText, separator));
    EXPECT_EQ(combined->densityText, WithSeparator(c.densityText, separator));

    // Takes the combined numbers, not their displayed texts, so digits lost in display do not
    // count twice: 999999.5 in the factor still reaches the transfer text.
    const TransferTexts transfer = TransferValues(combined->factor, combined->density, separator);
    EXPECT_EQ(transfer.densityText, WithSeparator(c.transferDensity, separator));
    EXPECT_EQ(transfer.factorText, WithSeparator(c.transferFactor, separator));
}

// The product is 1e36, which leaves the seventh filter to decide whether the result still fits a
// single. The parentheses matter: they select the constructor taking a count and a value.
const std::vector<FilterEntry> kSixMillions(6, FilterEntry{"1000000", FilterKind::X});

// Callers pass string literals, which live as long as the program, so the returned entries stay
// valid even if they only point to their text.
std::vector<FilterEntry> SixMillionsAnd(const char *seventh)
{
    // Works on a copy; the shared list must keep its six entries for the next caller.
    std::vector<FilterEntry> filters = kSixMillions;
    filters.push_back({seventh, FilterKind::X});
    return filters;
}

INSTANTIATE_TEST_SUITE_P(
    Golden, Combinations,
    ::testing::Combine(
        ::testing::Values(CombinationCase{"the_window_defaults_x100_and_nd1",
                                          {{"100", FilterKind::X}, {"1", FilterKind::ND}},
                                          1000,
                                          "1000",
                                          "3",
                                          "3",
                                          "1000"},
                          CombinationCase{"two_nd_0_3",
                                          {{"0.3", FilterKind::ND}, {"0.3", FilterKind::ND}},
                                          3.9810719490051269531,
                                          "3.981072",
                                          "0.6",
                                          "0.6",
                                          "3.9"},
                          CombinationCase{"two_nd_6_1_read_as_singles",
                                          {{"6.1", FilterKind::ND}, {"6.1", FilterKind::ND}},
                                          1584892477440,
                                          "1.584892E+12",
                                          "12.19",
                                          "12.1",
                                          "1.584892E+12"},
                          CombinationCase{"x1_with_nd_0_32_truncates_to_0_31",
                                          {{"1", FilterKind::X}, {"0.32", FilterKind::ND}},
                                          0,
                                          "2.089296",
                                          "0.31",
                                          "0.3",
                                          "2"},
                          CombinationCase{"x1_with_nd_0_4_truncates_to_0_39",
                                          {{"1", FilterKind::X}, {"0.4", FilterKind::ND}},
                                          0,
                                          "2.511886",
                                          "0.39",
                                          "0.3",
                                          "2.5"},
                          CombinationCase{"nd_6_1_with_x1",
                                          {{"6.1", FilterKind::ND}, {"1", FilterKind::X}},
                                          0,
                                          "1258925",
                                          "6.09",
                                          "6",
                                          "1258925"},
                          CombinationCase{"three_nd_4",
                                          {{"4", FilterKind::ND}, {"4", FilterKind::ND}, {"4", FilterKind::ND}},
                                          999999995904,
                                          "1E+12",
                                          "12",
                                          "12",
                                          "1E+12"},
                          CombinationCase{"x100_with_x100000_takes_exponent_form",
                                          {{"100", FilterKind::X}, {"100000", FilterKind::X}},
                                          10000000,
                                          "1E+07",
                                          "7",
                                          "7",
                                          "1E+07"},
                          CombinationCase{
                              "a_filter_with_no_kind_is_skipped",
                              {{"100", FilterKind::X}, {"garbage", FilterKind::None}, {"1", FilterKind::ND}},
                              1000,
                              "1000",
                              "3",
                              "3",
                              "1000"},
                          CombinationCase{"six_millions_and_340_still_fit_a_single", SixMillionsAnd("340"), 0,
                                          "3.4E+38", "38.53", "38.5", "3.4E+38"},
                          // Found by a search over the entries' grid: the product is rounded to
                          // single after every filter, and with it rounded once at the end each
                          // of these shows other digits (in brackets).
                          CombinationCase{"nd_0_1_and_0_9_make_10_not_9_999999",
                                          {{"0.1", FilterKind::ND}, {"0.9", FilterKind::ND}},
                                          10,
                                          "10",   // 9.999999
                                          "1",    // 0.99
                                          "1",    // 0.9
                                          "10"},  // 9.9
                          CombinationCase{"nd_1_1_and_1_9_stay_below_1000",
                                          {{"1.1", FilterKind::ND}, {"1.9", FilterKind::ND}},
                                          999.99993896484375,
                                          "999.9999",  // 1000
                                          "3",
                                          "3",
                                          "999.9"},  // 1000
                          CombinationCase{"nd_0_2_twice_reach_0_4",
                                          {{"0.2", FilterKind::ND}, {"0.2", FilterKind::ND}},
                                          2.5118865966796875,
                                          "2.511887",  // 2.511886
                                          "0.4",       // 0.39
                                          "0.4",       // 0.3
                                          "2.5"},
                          CombinationCase{"nd_1_3_and_4_7_reach_6",
                                          {{"1.3", FilterKind::ND}, {"4.7", FilterKind::ND}},
                                          999999.5,
                                          "999999.5",   // 999999.4
                                          "6",          // 5.99
                                          "6",          // 5.9
                                          "999999.5"},  // 999999.4
                          CombinationCase{"nd_5_6_then_x5",
                                          {{"5.6", FilterKind::ND}, {"5", FilterKind::X}},
                                          1990535.5,
                                          "1990536",  // 1990535
                                          "6.29",
                                          "6.2",
                                          "1990536"},  // 1990535
                          CombinationCase{"three_x_rounded_beyond_2_to_the_24",
                                          {{"17", FilterKind::X}, {"999999", FilterKind::X}, {"9", FilterKind::X}},
                                          152999856,
                                          "1.529999E+08",  // 1.529998E+08
                                          "8.18",
                                          "8.1",
                                          "1.529999E+08"},  // 1.529998E+08
                          // Power(10, ND) is a double and multiplies the product in double. Rounded
                          // to single first and multiplied in single, it shows other digits (in
                          // brackets). X filters alone cannot show it: the product of two singles
                          // fits a double exactly, so a multiplication in single rounds it just
                          // once, as the double product's rounding does; only its overflow differs
                          // (ReportFailureWhenTheFactorLeavesTheSingleRange).
                          CombinationCase{"nd_0_3_and_0_4_make_0_7",
                                          {{"0.3", FilterKind::ND}, {"0.4", FilterKind::ND}},
                                          5.0118727684020996094,
                                          "5.011873",  // 5.011872
                                          "0.7",       // 0.69
                                          "0.7",       // 0.6
                                          "5"},
                          CombinationCase{"x100_and_nd_1_1_make_3_1",
                                          {{"100", FilterKind::X}, {"1.1", FilterKind::ND}},
                                          1258.925537109375,
                                          "1258.926",  // 1258.925
                                          "3.1",       // 3.09
                                          "3.1",       // 3
                                          "1258.9"},
                          CombinationCase{"x1000_and_nd_3_2_make_6_2",
                                          {{"1000", FilterKind::X}, {"3.2", FilterKind::ND}},
                                          1584893.375,
                                          "1584893",
                                          "6.2",  // 6.19
                                          "6.2",  // 6.1
                                          "1584893"}),
        ::testing::Values('.', ',')),
    testing::CaseAndSeparatorName());

// The largest single is about 3.4028E+38. A product beyond it must give no result, never an
// infinite factor or a text for one.
TEST(Combinations, ReportFailureWhenTheFactorLeavesTheSingleRange)
{
    // 1e36 times 341 is 3.41E+38, just over the limit, while the golden case with 340 gives
    // 3.4E+38 and passes. The pair encloses the limit from both sides.
    EXPECT_FALSE(CombineFilters(SixMillionsAnd("341"), '.').has_value());
    EXPECT_FALSE(CombineFilters(SixMillionsAnd("1000000"), '.').has_value());
    // Seven times 6.1 is a density of 42.7, far past the limit near 38.53; six times 6.1 is 36.6
    // and still fits.
    const std::vector<FilterEntry> sevenNd(7, FilterEntry{"6.1", FilterKind::ND});
    EXPECT_FALSE(CombineFilters(sevenNd, '.').has_value());
    const std::vector<FilterEntry> sixNd(6, FilterEntry{"6.1", FilterKind::ND});
    const auto six = CombineFilters(sixNd, '.');
    ASSERT_TRUE(six.has_value());
    // Ten to the power 36.6 would read 3.981072E+36. The lower digits come from reading 6.1 as a
    // single and rounding the product after each filter.
    EXPECT_EQ(six->factorText, "3.981067E+36");
}

TEST(Combinations, ReportFailureForAnEntryThatIsNotANumber)
{
    // The valid first filter must not rescue the list: an entry that has a kind but no number
    // fails the whole combination, unlike an entry of kind None, which is skipped.
    const std::vector<FilterEntry> filters{{"100", FilterKind::X}, {"", FilterKind::ND}};
    EXPECT_FALSE(CombineFilters(filters, '.').has_value());
}

}  // namespace
}  // namespace ombrafot
