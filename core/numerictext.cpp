// SPDX-License-Identifier: MIT
#include "numerictext.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ombrafot {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the syntax and rewrites the number in the one form std::from_chars
// reads: no blanks, no plus sign, '.' as the separator. The rewrite keeps the
// parse independent of the process locale. `out` has room for the whole text;
// the length written is returned, 0 when the text is not a number.
std::size_t Normalise(std::string_view text, char decimalSeparator, char *out)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(text[end - 1])) {
        --end;
    }
    if (begin == end) {
        return 0;
    }

    std::size_t length = 0;
    std::size_t i = begin;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') {
            out[length++] = '-';
        }
        ++i;
    }

    std::size_t mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++mantissaDigits;
            out[length++] = c;
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            out[length++] = '.';
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return 0;
    }

    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        out[length++] = 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            out[length++] = text[i];
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i) {
            ++exponentDigits;
            out[length++] = text[i];
        }
        if (exponentDigits == 0) {
            return 0;
        }
    }

    if (i != end) {
        return 0;
    }
    return length;
}

// Writes a finite value with std::to_chars in the general format, which is
// correctly rounded and locale-independent, then brings the text to the
// program's form: capital E, at least two exponent digits, the given
// separator.
template <typename Real> std::string WriteGeneral(Real value, int significantDigits, char decimalSeparator)
{
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
    for (char &c : text) {
        if (c == 'e') {
            c = 'E';
        } else if (c == '.') {
            c = decimalSeparator;
        }
    }
    return text;
}

// Writes units / 10^decimals with the fraction's trailing zeros dropped.
std::string WriteUnits(long long units, int decimals, char decimalSeparator)
{
    long long perOne = 1;
    for (int i = 0; i < decimals; ++i) {
        perOne *= 10;
    }
    char buffer[32];
    char *end = std::to_chars(buffer, buffer + sizeof buffer, units / perOne).ptr;
    long long fraction = units % perOne;
    if (fraction != 0) {
        *end++ = decimalSeparator;
        for (long long place = perOne / 10; fraction != 0; place /= 10) {
            *end++ = static_cast<char>('0' + fraction / place);
            fraction %= place;
        }
    }
    return std::string(buffer, end);
}

}  // namespace

bool IsNumeric(std::string_view text, char decimalSeparator) { return ParseDouble(text, decimalSeparator).has_value(); }

std::optional<double> ParseDouble(std::string_view text, char decimalSeparator)
{
    // Inputs are short: the rewrite goes to the stack unless the text is long.
    char shortText[64];
    std::string longText;
    char *first = shortText;
    if (text.size() > sizeof shortText) {
        longText.resize(text.size());
        first = longText.data();
    }
    const std::size_t length = Normalise(text, decimalSeparator, first);
    if (length == 0) {
        return std::nullopt;
    }
    double value = 0;
    const char *last = first + length;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<float> ParseSingle(std::string_view text, char decimalSeparator)
{
    const std::optional<double> value = ParseDouble(text, decimalSeparator);
    if (!value) {
        return std::nullopt;
    }
    return RoundToSingle(*value);
}

std::optional<float> RoundToSingle(double value)
{
    // Halfway between the largest single and 2^128: from here on, rounding to
    // nearest gives infinity.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (!std::isfinite(value) || std::fabs(value) >= kOverflow) {
        return std::nullopt;
    }
    if (std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
        return std::copysign(std::numeric_limits<float>::max(), static_cast<float>(value > 0 ? 1 : -1));
    }
    return static_cast<float>(value);
}

std::string SingleToText(float value, char decimalSeparator) { return WriteGeneral(value, 7, decimalSeparator); }

std::string DoubleToText(double value, char decimalSeparator)
{
    // The denominators of the fractions are whole numbers: below 1E+15 their
    // digits are those of the integer, written without the general format's
    // work.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, result.ptr);
    }
    return WriteGeneral(value, 15, decimalSeparator);
}

double Int(double value) { return std::floor(value); }

double Power(double x, double y) { return std::pow(x, y); }

double Ln(double value) { return std::log(value); }

double Log10(double value) { return Ln(value) / Ln(10.0); }

std::string TruncateToText(float value, double scale, char decimalSeparator)
{
    const double units = Int(static_cast<double>(value) * scale);
    const int decimals = scale == 100 ? 2 : scale == 10 ? 1 : -1;
    // Below 1E+07 units the truncated number has at most seven significant
    // digits, and the single nearest to it lies closer to it than half a unit
    // of its seventh digit: its text is exactly those digits, written here
    // from the whole number of units.
    if (decimals > 0 && units >= 0 && units < 1e7) {
        return WriteUnits(static_cast<long long>(units), decimals, decimalSeparator);
    }
    // Int only moves the scaled value towards a whole number the single
    // range already holds, so this rounding cannot leave the range.
    return SingleToText(static_cast<float>(units / scale), decimalSeparator);
}

}  // namespace ombrafot
