// SPDX-License-Identifier: MIT
#include "numerictext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

// The conversions of floating-point numbers to and from text need C++17's
// floating-point std::to_chars and std::from_chars, which are exact and never
// read the locale. Some standard libraries lack them (libc++ 13, the one the
// WebAssembly build has); there the same texts are written and read through
// the C library instead, in a form the C library's locale cannot touch. A
// test build forces that route on a library that has them, to hold it against
// the same golden texts.
#if !defined(__cpp_lib_to_chars) || defined(OMBRAFOT_FORCE_CHARCONV_FALLBACK)
#define OMBRAFOT_CHARCONV_FALLBACK 1
#include <cstdio>
#include <cstdlib>
#include <string>
#endif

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

#ifdef OMBRAFOT_CHARCONV_FALLBACK

// What std::to_chars writes in the general format with a precision: printf's
// "%.*g" in the C locale. printf's conversions are exact, but their decimal
// point is the locale's, so the digits and the exponent are taken from "%.*e",
// whose radix (of whatever length) sits between the first digit and the rest,
// and laid out here as "%g" lays them out. `value` is finite and not zero.
char *GeneralFormat(char *out, double value, int significantDigits)
{
    char raw[64];
    std::snprintf(raw, sizeof raw, "%.*e", significantDigits - 1, value);
    const char *p = raw;
    if (*p == '-') {
        *out++ = '-';
        ++p;
    }
    char digits[24];
    int count = 0;
    for (; *p != 'e'; ++p) {
        if (IsDigit(*p)) {
            digits[count++] = *p;
        }
    }
    ++p;
    const bool negativeExponent = *p++ == '-';
    int exponent = 0;
    for (; IsDigit(*p); ++p) {
        exponent = exponent * 10 + (*p - '0');
    }
    if (negativeExponent) {
        exponent = -exponent;
    }
    // The fraction's trailing zeros are dropped in both layouts.
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }

    if (exponent >= -4 && exponent < significantDigits) {
        if (exponent < 0) {
            *out++ = '0';
            *out++ = '.';
            for (int i = -1; i > exponent; --i) {
                *out++ = '0';
            }
            for (int i = 0; i < count; ++i) {
                *out++ = digits[i];
            }
            return out;
        }
        for (int i = 0; i <= exponent; ++i) {
            *out++ = i < count ? digits[i] : '0';
        }
        if (count > exponent + 1) {
            *out++ = '.';
            for (int i = exponent + 1; i < count; ++i) {
                *out++ = digits[i];
            }
        }
        return out;
    }

    *out++ = digits[0];
    if (count > 1) {
        *out++ = '.';
        for (int i = 1; i < count; ++i) {
            *out++ = digits[i];
        }
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) {
        *out++ = static_cast<char>('0' + magnitude / 100);
    }
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// What std::from_chars reads from a normalised text ([-] digits [. digits]
// [e [+|-] digits]), through strtod. The separator is taken out by moving it
// into the exponent ("12.5e3" is read as "125e2"): a text without one reads
// the same under any locale. No value when the text lies outside the double
// range, decided from the result and not from errno, which strtod also sets
// for a subnormal result that from_chars returns.
std::optional<double> ReadGeneral(const char *first, const char *last)
{
    // Far beyond any double, yet far from overflowing with a fraction's
    // length subtracted.
    constexpr long long kExponentCap = 1000000000000000LL;
    std::string text;
    text.reserve(static_cast<std::size_t>(last - first) + 24);
    long long fractionDigits = 0;
    bool separatorSeen = false;
    bool nonZeroDigit = false;
    const char *p = first;
    for (; p != last && *p != 'e'; ++p) {
        if (*p == '.') {
            separatorSeen = true;
            continue;
        }
        if (*p != '-') {
            nonZeroDigit = nonZeroDigit || *p != '0';
            fractionDigits += separatorSeen ? 1 : 0;
        }
        text.push_back(*p);
    }
    long long exponent = 0;
    if (p != last) {
        ++p;
        bool negative = false;
        if (*p == '+' || *p == '-') {
            negative = *p == '-';
            ++p;
        }
        for (; p != last; ++p) {
            exponent = std::min(exponent * 10 + (*p - '0'), kExponentCap);
        }
        exponent = negative ? -exponent : exponent;
    }
    text.push_back('e');
    text += std::to_string(exponent - fractionDigits);

    const double value = std::strtod(text.c_str(), nullptr);
    if (!std::isfinite(value) || (value == 0 && nonZeroDigit)) {
        return std::nullopt;
    }
    return value;
}

#endif

// Writes a finite value in the general format, correctly rounded and
// locale-independent, then brings the text to the program's form: capital E,
// at least two exponent digits, the given separator.
template <typename Real> std::string WriteGeneral(Real value, int significantDigits, char decimalSeparator)
{
    if (value == 0) {
        return "0";
    }
    char buffer[64];
#ifdef OMBRAFOT_CHARCONV_FALLBACK
    std::string text(buffer, GeneralFormat(buffer, static_cast<double>(value), significantDigits));
#else
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits);
    std::string text(buffer, result.ptr);
#endif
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
    const char *last = first + length;
#ifdef OMBRAFOT_CHARCONV_FALLBACK
    return ReadGeneral(first, last);
#else
    double value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
#endif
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
