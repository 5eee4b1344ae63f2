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
// parse independent of the process locale.
std::optional<std::string> Normalise(std::string_view text, char decimalSeparator)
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
        return std::nullopt;
    }

    std::string out;
    out.reserve(end - begin);
    std::size_t i = begin;
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') {
            out.push_back('-');
        }
        ++i;
    }

    std::size_t mantissaDigits = 0;
    bool separatorSeen = false;
    for (; i < end; ++i) {
        const char c = text[i];
        if (IsDigit(c)) {
            ++mantissaDigits;
            out.push_back(c);
        } else if (c == decimalSeparator && !separatorSeen) {
            separatorSeen = true;
            out.push_back('.');
        } else {
            break;
        }
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }

    if (i < end && (text[i] == 'E' || text[i] == 'e')) {
        out.push_back('e');
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) {
            out.push_back(text[i]);
            ++i;
        }
        std::size_t exponentDigits = 0;
        for (; i < end && IsDigit(text[i]); ++i) {
            ++exponentDigits;
            out.push_back(text[i]);
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }

    if (i != end) {
        return std::nullopt;
    }
    return out;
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

}  // namespace

bool IsNumeric(std::string_view text, char decimalSeparator) { return ParseDouble(text, decimalSeparator).has_value(); }

std::optional<double> ParseDouble(std::string_view text, char decimalSeparator)
{
    const std::optional<std::string> normal = Normalise(text, decimalSeparator);
    if (!normal) {
        return std::nullopt;
    }
    double value = 0;
    const char *first = normal->data();
    const char *last = first + normal->size();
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

std::string DoubleToText(double value, char decimalSeparator) { return WriteGeneral(value, 15, decimalSeparator); }

double Int(double value) { return std::floor(value); }

double Power(double x, double y) { return std::pow(x, y); }

double Ln(double value) { return std::log(value); }

double Log10(double value) { return Ln(value) / Ln(10.0); }

std::string TruncateToText(float value, double scale, char decimalSeparator)
{
    const double truncated = Int(static_cast<double>(value) * scale) / scale;
    // Int only moves the scaled value towards a whole number the single
    // range already holds, so this rounding cannot leave the range.
    return SingleToText(static_cast<float>(truncated), decimalSeparator);
}

}  // namespace ombrafot
