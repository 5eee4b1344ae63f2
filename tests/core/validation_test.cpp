// SPDX-License-Identifier: MIT
#include "validation.h"

#include <gtest/gtest.h>

#include "separators.h"

#include <ostream>

#include <string>
#include <vector>

namespace ombrafot {
namespace {

// Runs the core's input checks on tables of short texts and compares each verdict with the one
// written in the row. The single-field rows run through RunCheck, which picks the check that
// belongs to the field, once for each decimal separator. Smaller suites then cover the separator
// count, the three main inputs checked together and a list of filters. The rows sit on the limits
// and a hair to either side of them, so moving a limit or losing precision while parsing turns a
// row red. The tests share no state and can run in any order.
enum class Field { F, ISO, X, FilterX, FilterND };

// The name becomes part of the generated test name, so it has to be unique within the table and
// made of letters, digits and underscores alone.
struct FieldCase {
    const char *name;
    Field field;
    const char *text;  // written with '.'; the comma runs swap it in
    bool passes;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const FieldCase &c, std::ostream *os) { *os << c.name; }

// Maps a row's field to its check. The two filter fields share CheckFilter and differ in the kind
// passed along, which selects the limits: "0.5" fails as a factor but lies inside the range of a
// density.
bool RunCheck(Field field, const std::string &text, char separator)
{
    // There is no default label, so a compiler that warns about unhandled enumerators points here
    // when a field is added.
    switch (field) {
    case Field::F:
        return CheckF(text, separator);
    case Field::ISO:
        return CheckISO(text, separator);
    case Field::X:
        return CheckX(text, separator);
    case Field::FilterX:
        return CheckFilter({text, FilterKind::X}, separator);
    case Field::FilterND:
        return CheckFilter({text, FilterKind::ND}, separator);
    }
    // Reached only with a value outside the enumerators; returning false then fails any row that
    // expects a pass.
    return false;
}

// Adds no state of its own. The parameter pairs a row with a separator, in the order that
// CaseAndSeparatorName unpacks.
class FieldChecks : public ::testing::TestWithParam<std::tuple<FieldCase, char>> {};

// Checks one row under one separator. Both runs expect the same verdict, because the separator
// changes how a number is written and not its value.
TEST_P(FieldChecks, AcceptExactlyTheValuesWithinTheLimits)
{
    const auto &[c, separator] = GetParam();
    // For the comma, "0.0001" becomes "0,0001"; a row without a point, such as "200", is the same
    // text in both runs.
    const std::string text = testing::WithSeparator(c.text, separator);
    // The converted text goes into the failure message, since the test name tells the separator
    // but not the exact characters checked.
    EXPECT_EQ(RunCheck(c.field, text, separator), c.passes) << text;
}

// Combine pairs every row with both separators, giving names such as f_of_0_fails_point and
// f_of_0_fails_comma. The rows pin these ranges: the f-number above 0 and up to 200, the ISO from
// 10 to 10000, the factor from 1 to 1E+09, a filter's factor up to 1000000 and nothing below 1,
// and a filter's density from 0 to 6.1.
INSTANTIATE_TEST_SUITE_P(
    Limits, FieldChecks,
    ::testing::Combine(::testing::Values(FieldCase{"f_of_0_fails", Field::F, "0", false},
                                         FieldCase{"f_of_0_0001_passes", Field::F, "0.0001", true},
                                         FieldCase{"f_of_200_passes", Field::F, "200", true},
                                         FieldCase{"f_of_200_01_fails", Field::F, "200.01", false},
                                         FieldCase{"a_negative_f_fails", Field::F, "-11", false},
                                         FieldCase{"an_empty_f_fails", Field::F, "", false},
                                         FieldCase{"iso_of_10_passes", Field::ISO, "10", true},
                                         FieldCase{"iso_of_10000_passes", Field::ISO, "10000", true},
                                         FieldCase{"iso_of_9_99_fails", Field::ISO, "9.99", false},
                                         FieldCase{"iso_of_10001_fails", Field::ISO, "10001", false},
                                         FieldCase{"iso_of_1_5_fails_the_range", Field::ISO, "1.5", false},
                                         FieldCase{"a_non_numeric_iso_fails", Field::ISO, "1a.5", false},
                                         FieldCase{"x_of_1_passes", Field::X, "1", true},
                                         FieldCase{"x_of_1000000000_passes", Field::X, "1000000000", true},
                                         FieldCase{"x_of_1E_09_passes", Field::X, "1E+09", true},
                                         FieldCase{"x_of_0_99_fails", Field::X, "0.99", false},
                                         FieldCase{"x_above_1E_09_fails", Field::X, "1E+12", false},
                                         FieldCase{"filter_x_of_0_5_fails", Field::FilterX, "0.5", false},
                                         FieldCase{"filter_x_of_1000000_passes", Field::FilterX, "1000000", true},
                                         FieldCase{"filter_x_above_1000000_fails", Field::FilterX, "1000001", false},
                                         FieldCase{"filter_nd_of_0_passes", Field::FilterND, "0", true},
                                         FieldCase{"filter_nd_of_6_1_passes", Field::FilterND, "6.1", true},
                                         FieldCase{"filter_nd_of_6_11_fails", Field::FilterND, "6.11", false},
                                         FieldCase{"a_negative_filter_nd_fails", Field::FilterND, "-0.1", false},
                                         FieldCase{"an_empty_filter_fails", Field::FilterND, "", false},
                                         // More digits than a single holds: read as a single, each value
                                         // outside a limit would land on the limit itself and pass, and
                                         // the tiny f-number and density would become 0.
                                         FieldCase{"f_of_1E_46_passes", Field::F, "1E-46", true},
                                         FieldCase{"f_of_199_999999_passes", Field::F, "199.999999", true},
                                         FieldCase{"f_of_200_000001_fails", Field::F, "200.000001", false},
                                         FieldCase{"iso_of_9_9999999_fails", Field::ISO, "9.9999999", false},
                                         FieldCase{"iso_of_10_000001_passes", Field::ISO, "10.000001", true},
                                         FieldCase{"iso_of_9999_9999_passes", Field::ISO, "9999.9999", true},
                                         FieldCase{"iso_of_10000_0001_fails", Field::ISO, "10000.0001", false},
                                         FieldCase{"x_of_0_99999999_fails", Field::X, "0.99999999", false},
                                         FieldCase{"x_of_1_0000001_passes", Field::X, "1.0000001", true},
                                         FieldCase{"x_of_999999999_passes", Field::X, "999999999", true},
                                         FieldCase{"x_of_1000000030_fails", Field::X, "1000000030", false},
                                         FieldCase{"x_of_1_00000001E_09_fails", Field::X, "1.00000001E+09", false},
                                         FieldCase{"filter_x_of_0_99999999_fails", Field::FilterX, "0.99999999", false},
                                         FieldCase{"filter_x_of_999999_99_passes", Field::FilterX, "999999.99", true},
                                         FieldCase{"filter_x_of_1000000_01_fails", Field::FilterX, "1000000.01", false},
                                         FieldCase{"filter_nd_of_minus_1E_46_fails", Field::FilterND, "-1E-46", false},
                                         FieldCase{"filter_nd_of_1E_46_passes", Field::FilterND, "1E-46", true},
                                         FieldCase{"filter_nd_of_6_0999999_passes", Field::FilterND, "6.0999999", true},
                                         FieldCase{"filter_nd_of_6_1000001_fails", Field::FilterND, "6.1000001",
                                                   false}),
                       ::testing::Values('.', ',')),
    testing::CaseAndSeparatorName());

// The value 5.6 is well inside the range of the f-number, so the separator alone decides. The
// accepted line in the middle proves that "5,6" is otherwise a good text.
TEST(FieldChecks, RejectTheOtherSeparator)
{
    EXPECT_FALSE(CheckF("5.6", ','));
    EXPECT_TRUE(CheckF("5,6", ','));
    EXPECT_FALSE(CheckF("5,6", '.'));
}

// These rows carry no separator, because the check they feed takes none and treats the point and
// the comma alike.
struct SeparatorCase {
    const char *name;
    const char *text;
    bool passes;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const SeparatorCase &c, std::ostream *os) { *os << c.name; }

class SeparatorCheck : public ::testing::TestWithParam<SeparatorCase> {};

// Only the number of separators matters to this check, not whether the text is a number: "1a.5"
// passes here although the table above rejects it as an ISO.
TEST_P(SeparatorCheck, AllowsAtMostOnePointOrComma)
{
    EXPECT_EQ(CheckVirgolePuntiTxtISO(GetParam().text), GetParam().passes);
}

// Points and commas are counted together, so "100,5." fails with one of each. The empty text has
// none and passes.
INSTANTIATE_TEST_SUITE_P(Texts, SeparatorCheck,
                         ::testing::Values(SeparatorCase{"the_empty_text", "", true},
                                           SeparatorCase{"no_separator", "100", true},
                                           SeparatorCase{"one_point", "1.5", true},
                                           SeparatorCase{"one_comma", "1,5", true},
                                           SeparatorCase{"one_separator_in_a_non_number", "1a.5", true},
                                           SeparatorCase{"two_points", "1.5.0", false},
                                           SeparatorCase{"a_comma_then_a_point", "100,5.", false},
                                           SeparatorCase{"a_point_then_a_comma", "1.000,5", false},
                                           SeparatorCase{"two_commas", ",,", false}),
                         [](const auto &info) { return std::string(info.param.name); });

// Puts the two separators at the very end of 100000 characters, where a scan that gave up early
// would not find them.
TEST(SeparatorCheck, CountsTheSeparatorsOfAVeryLongTextToItsEnd)
{
    std::string text(100000, '1');
    // The same text without separators passes first, which shows that the length by itself is no
    // reason for rejection.
    EXPECT_TRUE(CheckVirgolePuntiTxtISO(text));
    // Indexes 99998 and 99999 are the last two characters, so the scan has to reach the final one
    // to count two separators.
    text[99998] = '.';
    text[99999] = ',';
    EXPECT_FALSE(CheckVirgolePuntiTxtISO(text));
    // The f-number and the factor are within their limits, so the rejection comes from the long
    // ISO.
    EXPECT_FALSE(Check("11", text, "1", '.'));
}

// The three texts are always written with the point; the comma is left to the single-field table.
struct CombinedCase {
    const char *name;
    const char *f;
    const char *iso;
    const char *x;
    bool passes;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const CombinedCase &c, std::ostream *os) { *os << c.name; }

class CombinedCheck : public ::testing::TestWithParam<CombinedCase> {};

// Each failing row spoils one input and keeps the other two at valid values, so a check that
// skipped an input would let its row pass.
TEST_P(CombinedCheck, PassesOnlyWhenEveryInputPasses)
{
    const CombinedCase &c = GetParam();
    EXPECT_EQ(Check(c.f, c.iso, c.x, '.'), c.passes);
}

// The exponent row shows that the combined check reads "1E+07" as a number within the factor's
// range, as the single check does.
INSTANTIATE_TEST_SUITE_P(Inputs, CombinedCheck,
                         ::testing::Values(CombinedCase{"the_defaults", "11", "100", "100000", true},
                                           CombinedCase{"an_empty_f", "", "100", "100000", false},
                                           CombinedCase{"an_iso_out_of_range", "11", "1", "100000", false},
                                           CombinedCase{"two_separators_in_the_iso", "11", "1.5.0", "100000", false},
                                           CombinedCase{"an_invalid_factor", "11", "100", "0.5", false},
                                           CombinedCase{"a_factor_in_exponent_form", "11", "100", "1E+07", true}),
                         [](const auto &info) { return std::string(info.param.name); });

// The steps build on one list that is changed as the test goes on, so their order matters: a later
// expectation holds only for the entries left by the earlier steps.
TEST(FilterChecks, PassOnlyWhenEveryFilterInUseWithAKindPasses)
{
    std::vector<FilterEntry> filters{{"100", FilterKind::X}, {"1", FilterKind::ND}};
    EXPECT_TRUE(CheckFi(filters, '.'));
    // One empty filter is enough to fail the whole list, although the first two are good.
    filters.push_back({"", FilterKind::X});
    EXPECT_FALSE(CheckFi(filters, '.'));
    // The window passes only the first N filters; an empty sixth one that is
    // not in use is never seen.
    EXPECT_TRUE(CheckFi(std::span(filters).first(2), '.'));
    // A filter with neither kind selected is skipped.
    filters[2].kind = FilterKind::None;
    // The third text is still empty here, so the pass comes from its kind alone.
    EXPECT_TRUE(CheckFi(filters, '.'));
    // As a factor 0.5 is below the lower limit of 1 and fails the list again.
    filters[0] = {"0.5", FilterKind::X};
    EXPECT_FALSE(CheckFi(filters, '.'));
    // The same text read as a density lies between 0 and 6.1, so changing the kind is enough to
    // make the list pass.
    filters[0] = {"0.5", FilterKind::ND};
    EXPECT_TRUE(CheckFi(filters, '.'));
}

}  // namespace
}  // namespace ombrafot
