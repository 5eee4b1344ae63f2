// SPDX-License-Identifier: MIT
#pragma once

// Conversions between the texts the user sees and the numbers the program
// computes with.
//
// Two precisions are used on purpose: every result that is stored or shown
// is an IEEE single, every computation between values is done in double.
// The digits on screen depend on exactly where a value is rounded to single,
// so the rounding is an explicit function here and never an implicit
// conversion.
//
// Every function is pure and takes the decimal separator as an argument; none
// of them reads the process locale, so the C library's locale settings can
// never change a digit.
//
// Accepted numeric syntax (the same for every input box):
//   [blanks] [+|-] digits-with-at-most-one-separator [(E|e) [+|-] digits] [blanks]
// - blanks are spaces and tabs, only before and after the number;
// - the mantissa holds at least one digit; ".5" and "5." are numbers;
// - the separator is the one passed in; the other of '.' and ',' is not
//   numeric at all, so with ',' the text "5.6" is rejected, never read as 56;
// - no grouping, no currency, no "inf", "nan" or hexadecimal forms;
// - a text whose value lies outside the range of a double (too large, or so
//   small that it would vanish to zero) is not numeric.

#include <optional>
#include <string>
#include <string_view>

namespace ombrafot {

// The separator used where no locale says otherwise.
inline constexpr char kDefaultDecimalSeparator = '.';

// True when the text is a number in the syntax above. The empty text is
// never numeric. Whenever this answers true, ParseDouble and ParseSingle
// succeed on the same text.
bool IsNumeric(std::string_view text, char decimalSeparator);

// The value of a numeric text, correctly rounded to double; no value when the
// text is not numeric.
std::optional<double> ParseDouble(std::string_view text, char decimalSeparator);

// The same parse with the result rounded to single; no value when the text is
// not numeric or its value does not fit a single.
std::optional<float> ParseSingle(std::string_view text, char decimalSeparator);

// Rounds a double to the nearest single (ties to even); no value when the
// result would leave the single range.
std::optional<float> RoundToSingle(double value);

// A single written with at most 7 significant digits, a double with at most
// 15: no grouping, no leading blank, no plus sign, trailing zeros of the
// fraction dropped. A value whose integer part needs more digits than that is
// written in exponent form, "1E+08", "1.258925E+07". Values below 1E-4 in
// magnitude also use exponent form ("1E-05"); the windows never show one.
std::string SingleToText(float value, char decimalSeparator);
std::string DoubleToText(double value, char decimalSeparator);

// The largest whole number not greater than the value: Int(-0.5) is -1.
double Int(double value);

// x to the power y, in double.
double Power(double x, double y);

// Natural logarithm, in double.
double Ln(double value);

// Base-10 logarithm formed as ln(v) / ln(10), both in double. A dedicated
// base-10 function gives other digits: ln(1000) / ln(10) is
// 2.9999999999999996, which the program relies on.
double Log10(double value);

// Truncates a single to the decimals of the scale (100 for two decimals, 10
// for one) and writes it: Int(v * scale) / scale in double, rounded to single,
// then written with SingleToText. The number never exceeds the value; its text
// can still round up at the seventh digit (170212.76 becomes "170212.8").
std::string TruncateToText(float value, double scale, char decimalSeparator);

}  // namespace ombrafot
