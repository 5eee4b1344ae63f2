// SPDX-License-Identifier: MIT
#include "numerictext.h"

#include <gtest/gtest.h>

#include <ostream>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace ombrafot {
namespace {

// ---- Numeric test and parsing -------------------------------------------

struct NumericCase {
    // Becomes the suffix of the gtest name through the generator at the end of the table, so it
    // must be non-empty, unique within its table and made of ASCII letters, digits and
    // underscores.
    const char *name;
    const char *text;
    // The one character read as the decimal point for this row; the other of the two then makes
    // the text non-numeric.
    char separator;
    bool numeric;
    double value;  // when numeric
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const NumericCase &c, std::ostream *os) { *os << c.name; }

class NumericSyntax : public ::testing::TestWithParam<NumericCase> {};

// Holds IsNumeric and ParseDouble to the same verdict on every row: a text that passes the test
// must parse, and a text that fails it must give an empty optional.
TEST_P(NumericSyntax, AcceptsAndReadsExactlyTheDocumentedForms)
{
    const NumericCase &c = GetParam();
    EXPECT_EQ(IsNumeric(c.text, c.separator), c.numeric);
    const auto value = ParseDouble(c.text, c.separator);
    // ASSERT rather than EXPECT: it leaves the test here when a numeric row gives no value, so the
    // dereference below never meets an empty optional.
    ASSERT_EQ(value.has_value(), c.numeric);
    if (c.numeric) {
        // Exact equality, with no tolerance: the parse must give the very double the compiler
        // makes of the literal in the row.
        EXPECT_EQ(*value, c.value);
    }
}

// The range rows sit on both sides of a rounding boundary. 1.7976931348623158e308 still rounds
// down to the largest double, while ...159e308 lies past the halfway point and is refused.
// Likewise ...328e-324 rounds up to the smallest subnormal, and ...327e-324 would round to zero
// and is refused, although a written zero such as 0,0E-400 is accepted. An exponent cannot be
// judged alone: 0.0000000001e+310 is 1e300. The two wrapping rows use 2^32 + 1 and 2^64 + 1, which
// a careless integer would read as 1e1.
INSTANTIATE_TEST_SUITE_P(
    Texts, NumericSyntax,
    ::testing::Values(
        NumericCase{"a_plain_integer", "100", '.', true, 100},
        NumericCase{"a_point_decimal_with_point_separator", "5.6", '.', true, 5.6},
        NumericCase{"a_comma_decimal_with_comma_separator", "5,6", ',', true, 5.6},
        NumericCase{"a_point_under_comma_separator_is_not_numeric_never_56", "5.6", ',', false, 0},
        NumericCase{"a_comma_under_point_separator_is_not_numeric", "5,6", '.', false, 0},
        NumericCase{"a_leading_separator", ".5", '.', true, 0.5},
        NumericCase{"a_trailing_separator", "5.", '.', true, 5}, NumericCase{"a_lone_separator", ".", '.', false, 0},
        NumericCase{"two_separators", "1.5.0", '.', false, 0}, NumericCase{"blanks_around", "  11\t", '.', true, 11},
        NumericCase{"a_blank_inside", "1 1", '.', false, 0}, NumericCase{"only_blanks", "   ", '.', false, 0},
        NumericCase{"the_empty_text", "", '.', false, 0}, NumericCase{"a_plus_sign", "+10", '.', true, 10},
        NumericCase{"a_minus_sign", "-0.5", '.', true, -0.5}, NumericCase{"a_sign_alone", "-", '.', false, 0},
        NumericCase{"two_signs", "--1", '.', false, 0}, NumericCase{"a_capital_exponent", "1E+09", '.', true, 1e9},
        NumericCase{"a_small_exponent_without_sign", "2e3", '.', true, 2000},
        NumericCase{"a_negative_exponent", "5E-2", '.', true, 0.05},
        NumericCase{"an_exponent_with_comma_mantissa", "1,258925E+07", ',', true, 12589250},
        NumericCase{"an_exponent_without_digits", "1E+", '.', false, 0},
        NumericCase{"an_exponent_without_mantissa", "E5", '.', false, 0},
        NumericCase{"infinity_spelled_out", "inf", '.', false, 0},
        NumericCase{"not_a_number_spelled_out", "nan", '.', false, 0},
        NumericCase{"hexadecimal", "0x10", '.', false, 0}, NumericCase{"thousands_grouping", "1,000", '.', false, 0},
        NumericCase{"a_letter_after_digits", "1a.5", '.', false, 0},
        NumericCase{"beyond_the_double_range", "1e400", '.', false, 0},
        NumericCase{"vanishing_below_the_double_range", "1e-400", '.', false, 0},
        NumericCase{"a_non_ascii_digit", "\xd9\xa1", '.', false, 0},
        NumericCase{"a_fraction_with_a_negative_exponent", "12,5e-3", ',', true, 0.0125},
        NumericCase{"a_long_fraction_against_a_large_exponent", "0.0000000001e+310", '.', true, 1e300},
        NumericCase{"the_largest_double", "1.7976931348623158e308", '.', true, std::numeric_limits<double>::max()},
        NumericCase{"just_beyond_the_largest_double", "1.7976931348623159e308", '.', false, 0},
        NumericCase{"a_subnormal_double", "1e-310", '.', true, 1e-310},
        NumericCase{"the_smallest_subnormal_with_a_comma", "4,9E-324", ',', true,
                    std::numeric_limits<double>::denorm_min()},
        NumericCase{"just_above_half_the_smallest_subnormal", "2.4703282292062328e-324", '.', true,
                    std::numeric_limits<double>::denorm_min()},
        NumericCase{"just_below_half_the_smallest_subnormal", "2.4703282292062327e-324", '.', false, 0},
        NumericCase{"zero_with_an_exponent_beyond_the_range", "0,0E-400", ',', true, 0},
        NumericCase{"an_exponent_beyond_any_integer", "1e99999999999999999999", '.', false, 0},
        NumericCase{"a_negative_exponent_beyond_any_integer", "1e-99999999999999999999", '.', false, 0},
        NumericCase{"an_exponent_that_wraps_32_bits_to_1", "1e4294967297", '.', false, 0},
        NumericCase{"an_exponent_that_wraps_64_bits_to_1", "1e18446744073709551617", '.', false, 0}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ParseSingle, RoundsToTheNearestSingle)
{
    // An empty optional compares unequal to a float, so a refusal fails here just as a wrong value
    // does.
    EXPECT_EQ(ParseSingle("6.1", '.'), 6.1F);
    // Widening a single to double is exact, so this literal pins the precise single: the nearest
    // one to 6.1 lies slightly below it.
    EXPECT_EQ(static_cast<double>(*ParseSingle("6.1", '.')), 6.099999904632568359375);
    EXPECT_EQ(ParseSingle("0,3", ','), 0.3F);
}

TEST(ParseSingle, RefusesValuesBeyondTheSingleRange)
{
    // The largest single is about 3.4028235e38: 1e39 is an ordinary double but lies beyond it, and
    // 3.4E+38 is just inside.
    EXPECT_FALSE(ParseSingle("1e39", '.').has_value());
    EXPECT_TRUE(ParseSingle("3.4E+38", '.').has_value());
}

TEST(ParseDouble, ReadsALongTextWithoutFailing)
{
    // Far longer than a typical fixed buffer, so a parser that cut the text short would go wrong
    // here. After "0." the digits are worth about 0.78 and stay in range; the trailing x in the
    // last check is found only by reading to the very end.
    const std::string digits(100000, '7');
    EXPECT_TRUE(IsNumeric("0." + digits, '.'));
    EXPECT_FALSE(IsNumeric(digits, '.'));  // 7.77...E+99999 is beyond any double
    EXPECT_FALSE(IsNumeric(digits + "x", '.'));
}

// ---- Rounding to single --------------------------------------------------

TEST(RoundToSingle, OverflowsExactlyAtTheHalfwayPointAboveTheLargestSingle)
{
    // Widening the largest single to double is exact, so it has to come back unchanged.
    constexpr double largest = std::numeric_limits<float>::max();
    EXPECT_EQ(RoundToSingle(largest), std::numeric_limits<float>::max());
    // The largest single is 0x1.fffffep127 and the next step would be 2^128; 0x1.ffffffp127 is the
    // point halfway between them. The double just below it still rounds down to the largest
    // single.
    EXPECT_EQ(RoundToSingle(std::nextafter(0x1.ffffffp127, 0.0)), std::numeric_limits<float>::max());
    // On the tie itself, rounding to even goes up to 2^128, which no single can hold, so the
    // result is empty rather than infinite.
    EXPECT_FALSE(RoundToSingle(0x1.ffffffp127).has_value());
    EXPECT_FALSE(RoundToSingle(1e42).has_value());
    // An infinite input is refused as well, not passed through as an infinite single.
    EXPECT_FALSE(RoundToSingle(std::numeric_limits<double>::infinity()).has_value());
}

// The nearest single to 0.002 lies slightly above it; the last check of the Int test depends on
// that.
TEST(RoundToSingle, RoundsToNearest) { EXPECT_EQ(static_cast<double>(*RoundToSingle(0.002)), 0.0020000000949949026); }

// ---- Writing numbers ------------------------------------------------------

struct WriteCase {
    const char *name;
    // Drives both columns: the test rounds it to single for one text and writes it unrounded for
    // the other.
    double value;
    char separator;
    const char *single;  // SingleToText of the value rounded to single
    const char *dbl;     // DoubleToText of the value
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const WriteCase &c, std::ostream *os) { *os << c.name; }

class WriteNumbers : public ::testing::TestWithParam<WriteCase> {};

// The value is rounded to single before SingleToText sees it, so that column shows the digits of
// the single. 0.99999995 becomes about 0.99999994 and is written 0.9999999, and 1.5e-300 becomes
// zero and is written 0.
TEST_P(WriteNumbers, WritesTheDigitsTheWindowsShow)
{
    const WriteCase &c = GetParam();
    EXPECT_EQ(SingleToText(static_cast<float>(c.value), c.separator), c.single);
    EXPECT_EQ(DoubleToText(c.value, c.separator), c.dbl);
}

// Singles get seven significant digits and doubles fifteen, and the choice between plain and
// exponent form follows the rounded digits. 999999999999999.6 rounds to 1E+15 and so leaves the
// plain form, while 0.00009999999999999996 rounds to 0.0001 and stays in it. Plain form starts at
// 0.0001 and ends below 1E+07 for a single and below 1E+15 for a double. Ties go to the even
// digit: 1234567.5 and 1234568.5 both give 1234568.
INSTANTIATE_TEST_SUITE_P(
    Values, WriteNumbers,
    ::testing::Values(
        WriteCase{"a_whole_number_has_no_fraction", 2, '.', "2", "2"},
        WriteCase{"trailing_zeros_are_dropped", 0.49, '.', "0.49", "0.49"},
        WriteCase{"the_comma_separator_is_used", 0.49, ',', "0,49", "0,49"},
        WriteCase{"zero_is_written_as_0", 0, '.', "0", "0"},
        WriteCase{"seven_significant_digits_for_a_single", 1258925.4, '.', "1258925", "1258925.4"},
        WriteCase{"a_large_single_takes_exponent_form", 100000000, '.', "1E+08", "100000000"},
        WriteCase{"exponent_form_with_mantissa_digits", 12589254, ',', "1,258925E+07", "12589254"},
        WriteCase{"ten_million_is_the_first_exponent_form", 10000000, '.', "1E+07", "10000000"},
        WriteCase{"the_last_plain_single", 9999999, '.', "9999999", "9999999"},
        WriteCase{"seven_digits_round_to_nearest", 170212.76, '.', "170212.8", "170212.76"},
        WriteCase{"a_double_keeps_fifteen_digits", 999999999999999, '.', "1E+15", "999999999999999"},
        WriteCase{"a_double_of_sixteen_digits_takes_exponent_form", 1234567890123456, '.', "1.234568E+15",
                  "1.23456789012346E+15"},
        WriteCase{"a_negative_value_keeps_its_sign", -0.5, '.', "-0.5", "-0.5"},
        WriteCase{"a_tie_at_the_eighth_digit_rounds_to_even_up", 1234567.5, '.', "1234568", "1234567.5"},
        WriteCase{"a_tie_at_the_eighth_digit_rounds_to_even_down", 1234568.5, '.', "1234568", "1234568.5"},
        WriteCase{"just_below_a_rounding_boundary", 0.99999995, '.', "0.9999999", "0.99999995"},
        WriteCase{"rounding_up_to_the_next_power_of_ten", 0.9999999999999996, '.', "1", "1"},
        WriteCase{"rounding_up_into_exponent_form", 999999999999999.6, ',', "1E+15", "1E+15"},
        WriteCase{"the_smallest_plain_value", 0.0001, '.', "0.0001", "0.0001"},
        WriteCase{"rounding_up_to_a_ten_thousandth", 0.00009999999999999996, '.', "0.0001", "0.0001"},
        WriteCase{"below_a_ten_thousandth_takes_exponent_form", -0.00001234, ',', "-1,234E-05", "-1,234E-05"},
        WriteCase{"a_subnormal_single", 1e-40, '.', "9.999946E-41", "1E-40"},
        WriteCase{"a_three_digit_exponent", 1.5e-300, ',', "0", "1,5E-300"}),
    [](const auto &info) { return std::string(info.param.name); });

// The largest and the smallest values of each type: the widest exponents.
TEST(WriteNumbers, WritesTheEndsOfTheRanges)
{
    // Fifteen digits round 1.7976931348623157e308 up to ...232, a text above the largest double,
    // so unlike most written values this one cannot be read back as a finite double.
    EXPECT_EQ(DoubleToText(std::numeric_limits<double>::max(), ','), "1,79769313486232E+308");
    // The longest text a double can need: a sign, fifteen digits, the separator, E, the exponent's
    // sign and three exponent digits make 22 characters.
    EXPECT_EQ(DoubleToText(-std::numeric_limits<double>::denorm_min(), '.'), "-4.94065645841247E-324");
    EXPECT_EQ(SingleToText(std::numeric_limits<float>::max(), '.'), "3.402823E+38");
    EXPECT_EQ(SingleToText(std::numeric_limits<float>::denorm_min(), ','), "1,401298E-45");
}

// ---- Int, logarithm, truncation -------------------------------------------

TEST(Int, RoundsTowardMinusInfinity)
{
    EXPECT_EQ(Int(388.9), 388);
    // Tells a floor from a cut toward zero, which would give 0 here.
    EXPECT_EQ(Int(-0.5), -1);
    EXPECT_EQ(Int(5), 5);
    // The reciprocal of the single nearest to 0.002 is just below 500.
    EXPECT_EQ(Int(Power(static_cast<double>(0.002F), -1)), 499);
}

TEST(Log10, IsFormedFromNaturalLogarithms)
{
    // The quotient of the natural logarithms of 1000 and 10 lands one step below 3. A library
    // log10 would give exactly 3, so replacing the formula fails this check.
    EXPECT_EQ(Log10(1000), 2.9999999999999996);
    // The error is far smaller than the spacing of singles near 3, so rounding to single restores
    // the whole number.
    EXPECT_EQ(static_cast<float>(Log10(1000)), 3.0F);
    EXPECT_EQ(Log10(1000000), 5.999999999999999);
}

struct TruncateCase {
    const char *name;
    float value;
    // A power of ten that sets how many decimals are kept: 100 keeps two and 10 keeps one.
    double scale;
    char separator;
    const char *text;
};

// Test names carry the case; print the same in failure messages.
void PrintTo(const TruncateCase &c, std::ostream *os) { *os << c.name; }

class Truncate : public ::testing::TestWithParam<TruncateCase> {};

TEST_P(Truncate, NeverRoundsUpTheKeptDecimals)
{
    const TruncateCase &c = GetParam();
    EXPECT_EQ(TruncateToText(c.value, c.scale, c.separator), c.text);
}

// Each text is Int(value * scale) / scale written as a single. 3.199 * 100 is 319.9, cut to 319,
// which gives 3.19; 6.09 * 10 is 60.9, cut to 60, which gives 6 with no decimals. The cut is made
// before the seven-digit limit applies, so 170212.76 survives it and is then written 170212.8.
INSTANTIATE_TEST_SUITE_P(
    Values, Truncate,
    ::testing::Values(TruncateCase{"two_decimals_of_0_49968708", 0.49968708F, 100, '.', "0.49"},
                      TruncateCase{"one_decimal_of_6_09", 6.09F, 10, '.', "6"},
                      TruncateCase{"3_199_becomes_3_19_not_3_2", 3.199F, 100, '.', "3.19"},
                      TruncateCase{"two_decimals_with_a_comma", 12.1999998F, 100, ',', "12,19"},
                      TruncateCase{"an_exact_quarter_stays", 0.25F, 100, '.', "0.25"},
                      TruncateCase{"seven_digits_can_still_round_the_text_up", 170212.76F, 100, '.', "170212.8"},
                      TruncateCase{"a_large_value_keeps_exponent_form", 1584892477440.0F, 10, '.', "1.584892E+12"}),
    [](const auto &info) { return std::string(info.param.name); });

// The truncation writes small results straight from the whole number of
// hundredths or tenths; the text must be the one the definition gives: Int,
// divide, round to single, seven significant digits.
std::string TruncateByDefinition(float value, double scale, char separator)
{
    // The order matters: the value is widened before scaling, so product and quotient are formed
    // in double, and rounding to single comes last, just before the text is made.
    return SingleToText(static_cast<float>(Int(static_cast<double>(value) * scale) / scale), separator);
}

// Compares TruncateToText with the definition twice: in a regular sweep along the cut points, then
// on random values between them.
TEST(Truncate, WritesWhatTheDefinitionGivesAcrossTheRange)
{
    for (const double scale : {100.0, 10.0}) {
        // The step of 61 shares no factor with 100, so the last two digits of units take each
        // value in turn. The sweep reaches 120000 at scale 100 and 1200000 at scale 10.
        for (long long units = 0; units < 12000000; units += 61) {
            const auto nearest = static_cast<float>(static_cast<double>(units) / scale);
            // The nearest single may lie on either side of the cut point, so its neighbours are
            // tried too. For 61 tenths the nearest single is 6.0999999, which truncates to 6,
            // while the next one up gives 6.1.
            for (const float v : {std::nextafter(nearest, 0.0F), nearest, std::nextafter(nearest, 1e30F)}) {
                ASSERT_EQ(TruncateToText(v, scale, ','), TruncateByDefinition(v, scale, ',')) << v << " " << scale;
            }
        }
    }
    // A fixed seed repeats the same draws from run to run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> anywhere(0.0F, 2e6F);
    for (int i = 0; i < 200000; ++i) {
        const float v = anywhere(random);
        ASSERT_EQ(TruncateToText(v, 100, '.'), TruncateByDefinition(v, 100, '.')) << v;
        ASSERT_EQ(TruncateToText(v, 10, '.'), TruncateByDefinition(v, 10, '.')) << v;
    }
}

TEST(WriteNumbers, WholeDoublesAreWrittenAsTheGeneralFormWrites)
{
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i) {
        // Whole numbers below 2^53 are exact in a double. About half of the draws are 1E+15 or
        // more, so both the plain and the exponent form are compared.
        const double whole = static_cast<double>(random() % 2000000000000000ULL);
        char buffer[64];
#ifdef __cpp_lib_to_chars
        // General format with precision 15 is what printf calls %.15g. to_chars writes no
        // terminating null, so the string is built from the returned end pointer.
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::general, 15).ptr;
        std::string general(buffer, end);
#else
        // The general format is defined as printf's "%.15g"; a library
        // without the conversion (libc++ 13 on musl) has only the C locale.
        std::string general(buffer, static_cast<std::size_t>(std::snprintf(buffer, sizeof buffer, "%.15g", whole)));
#endif
        // The exponent letter is the one difference to even out; the sign and the minimum of two
        // exponent digits already agree.
        for (char &c : general) {
            c = c == 'e' ? 'E' : c;
        }
        ASSERT_EQ(DoubleToText(whole, '.'), general) << whole;
    }
}

// ---- The process locale --------------------------------------------------

// The runs under a named locale say which decimal point the C library then
// uses; checking it keeps a locale that failed to load from passing as the
// one named.
TEST(ProcessLocale, IsTheOneTheRunNames)
{
    // When the variable is unset the test is skipped, so an ordinary run does not depend on the
    // locale of the machine.
    const char *expected = std::getenv("OMBRAFOT_TEST_DECIMAL_POINT");
    if (expected == nullptr) {
        GTEST_SKIP() << "this run names no locale";
    }
    EXPECT_STREQ(std::localeconv()->decimal_point, expected);
    char written[8];
    // Checks that formatting itself follows the locale, beyond what localeconv reports. 0.5 with
    // one decimal is a 0, the decimal point and a 5, so the point starts at index 1.
    std::snprintf(written, sizeof written, "%.1f", 0.5);
    EXPECT_EQ(written[1], expected[0]);
}

// ---- The invariant between the numeric test, the parses and the writers ---

TEST(NumericInvariant, WhateverIsNumericParsesAndWhateverIsWrittenReadsBack)
{
    std::mt19937_64 random(20261222);
    // Only characters that occur in numbers, plus a blank and an x, so that a fair share of the
    // random texts is numeric or nearly so.
    const std::string alphabet = "0123456789.,+-eE x";
    for (int round = 0; round < 20000; ++round) {
        const char separator = round % 2 == 0 ? '.' : ',';
        std::string text;
        // Lengths run from 0 to 11, so the empty text is drawn as well.
        const std::size_t length = random() % 12;
        for (std::size_t i = 0; i < length; ++i) {
            text.push_back(alphabet[random() % alphabet.size()]);
        }
        // Only one direction is checked: texts that are not numeric are passed over, and the table
        // above covers their refusal.
        if (IsNumeric(text, separator)) {
            const auto d = ParseDouble(text, separator);
            ASSERT_TRUE(d.has_value()) << text;
            ASSERT_TRUE(std::isfinite(*d)) << text;
            // ParseSingle may still refuse a value beyond the single range.
            if (std::fabs(*d) < 3e38) {
                // The bound is on size only, not on smallness: a text such as 1e-60 is numeric as
                // a double and must still give a single, although it lies below the smallest one.
                ASSERT_TRUE(ParseSingle(text, separator).has_value()) << text;
            }
        }
    }

    for (int round = 0; round < 20000; ++round) {
        const char separator = round % 2 == 0 ? '.' : ',';
        // Keeps the low 32 bits of the draw as the pattern of a single, so subnormals, both signs
        // and the extreme exponents turn up, which a uniform draw over values would hardly reach.
        std::uint32_t bits = static_cast<std::uint32_t>(random());
        float single = 0;
        static_assert(sizeof bits == sizeof single);
        std::memcpy(&single, &bits, sizeof single);
        // Some bit patterns are infinities or NaNs; those are skipped because the parse has no
        // numeric text for them.
        if (!std::isfinite(single)) {
            continue;
        }
        const std::string singleText = SingleToText(single, separator);
        const auto readBack = ParseDouble(singleText, separator);
        ASSERT_TRUE(readBack.has_value()) << singleText;
        // Seven digits do not always identify a single: the text must denote
        // the value to within half a unit of its seventh digit.
        if (single != 0) {
            // The floor of the logarithm is the place of the first digit, and 6 less is that of
            // the seventh. For 170212.76 this is 5 - 6 = -1, so the unit is 0.1 and the text
            // 170212.8 may be off by 0.05. Zero is left out because its logarithm is not finite.
            const double halfUnit = 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(single))) - 6);
            // The factor just above 1 absorbs the rounding of pow and of the subtraction when the
            // text lies almost exactly half a unit away.
            ASSERT_LE(std::fabs(*readBack - static_cast<double>(single)), halfUnit * (1 + 1e-9)) << singleText;
        }

        // A whole number below 1000000007 times a power of two from -100 to 99: either zero or
        // between about 8e-31 and 6e38, well clear of the ends of the double range.
        const double dbl =
            std::ldexp(static_cast<double>(random() % 1000000007), static_cast<int>(random() % 200) - 100);
        const std::string doubleText = DoubleToText(dbl, separator);
        const auto dblBack = ParseDouble(doubleText, separator);
        ASSERT_TRUE(dblBack.has_value()) << doubleText;
        // Fifteen digits do not always identify a double, so the texts are compared instead of the
        // values: writing the value read back must give the same fifteen digits.
        ASSERT_EQ(DoubleToText(*dblBack, separator), doubleText);
    }
}

}  // namespace
}  // namespace ombrafot
