// SPDX-License-Identifier: MIT
#include "fuzzsupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ombrafot::fuzz {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An empty text passes, so SplitNumber lets missing digits through and IsWrittenNumber has to
// refuse an empty whole part, fraction or exponent itself.
bool AllDigits(std::string_view text)
{
    for (char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// The pieces of a written number, without judging them yet.
struct NumberParts {
    bool negative = false;
    std::string_view whole;
    bool hasFraction = false;
    std::string_view fraction;
    bool hasExponent = false;
    char exponentSign = 0;
    std::string_view exponent;
};

// Cuts at the first 'E' and then at the first separator before it. A second separator, a second
// 'E' or an inner minus ends up inside one of the pieces and fails the digit test. Flags are only
// ever set here, so parts must come in freshly made. With ',' the text "-1,5E+20" gives negative,
// whole "1", fraction "5", sign '+', exponent "20".
bool SplitNumber(std::string_view text, char separator, NumberParts &parts)
{
    if (!text.empty() && text.front() == '-') {
        parts.negative = true;
        text.remove_prefix(1);
    }
    const std::size_t e = text.find('E');
    std::string_view mantissa = text.substr(0, e);
    if (e != std::string_view::npos) {
        parts.hasExponent = true;
        std::string_view exponent = text.substr(e + 1);
        if (exponent.empty() || (exponent.front() != '+' && exponent.front() != '-')) {
            return false;
        }
        parts.exponentSign = exponent.front();
        parts.exponent = exponent.substr(1);
    }
    const std::size_t s = mantissa.find(separator);
    parts.whole = mantissa.substr(0, s);
    if (s != std::string_view::npos) {
        parts.hasFraction = true;
        parts.fraction = mantissa.substr(s + 1);
    }
    return AllDigits(parts.whole) && AllDigits(parts.fraction) && AllDigits(parts.exponent);
}

// Does not guard against int overflow: the caller passes digits only, and at most three of them.
int ExponentValue(std::string_view digits)
{
    int value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

void Fail(std::string_view what, std::string_view detail)
{
    // A string_view need not end in a null byte, so the lengths are passed as precisions.
    std::fprintf(stderr, "\n*** invariant broken: %.*s\n    %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The views in the result point into data and are valid only as long as that buffer is. For
// ",2\nX8" the separator is ',', selectors is "2" and the one line is "X8".
Input SplitInput(const unsigned char *data, std::size_t size)
{
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    Input input;
    std::size_t begin = 0;
    bool first = true;
    // With <= rather than <, an empty input still passes through once as the first line, and a
    // final line break yields one last empty line.
    while (begin <= all.size()) {
        const std::size_t end = std::min(all.find('\n', begin), all.size());
        const std::string_view line = all.substr(begin, end - begin);
        if (first) {
            input.separator = !line.empty() && line.front() == ',' ? ',' : '.';
            input.selectors = line.empty() ? line : line.substr(1);
            first = false;
        } else {
            input.lines.push_back(line);
        }
        begin = end + 1;
    }
    return input;
}

FilterKind KindOf(std::string_view line)
{
    if (line.empty()) {
        return FilterKind::None;
    }
    switch (line.front()) {
    case 'X':
        return FilterKind::X;
    case 'N':
        return FilterKind::ND;
    default:
        return FilterKind::None;
    }
}

char OtherSeparator(char separator) { return separator == ',' ? '.' : ','; }

std::string SwapSeparators(std::string_view text)
{
    std::string swapped(text);
    for (char &c : swapped) {
        if (c == '.') {
            c = ',';
        } else if (c == ',') {
            c = '.';
        }
    }
    return swapped;
}

// Works on the split pieces alone and never computes the value; the order of the tests matters, as
// later ones rely on what earlier ones refused.
bool IsWrittenNumber(std::string_view text, char separator, int maxDigits)
{
    NumberParts parts;
    if (!SplitNumber(text, separator, parts)) {
        return false;
    }
    if (parts.hasFraction && (parts.fraction.empty() || parts.fraction.back() == '0')) {
        return false;
    }
    const int fractionDigits = static_cast<int>(parts.fraction.size());

    if (parts.hasExponent) {
        // One leading digit, and only where the plain form would need too many
        // digits or too many leading zeros.
        if (parts.whole.size() != 1 || parts.whole == "0") {
            return false;
        }
        if (parts.exponent.size() < 2 || parts.exponent.size() > 3 ||
            (parts.exponent.size() == 3 && parts.exponent.front() == '0')) {
            return false;
        }
        const int exponent = ExponentValue(parts.exponent);
        // With 7 digits, 1234567 is still plain and 1E+07 is the first power of ten with an
        // exponent; on the small side 0.0001 is plain and 1E-05 is not.
        const bool due = parts.exponentSign == '+' ? exponent >= maxDigits : exponent >= 5;
        return due && 1 + fractionDigits <= maxDigits;
    }

    if (parts.whole.empty() || (parts.whole.size() > 1 && parts.whole.front() == '0')) {
        return false;
    }
    if (parts.whole == "0") {
        if (!parts.hasFraction) {
            return !parts.negative;  // zero is written "0", never "-0"
        }
        // A fraction ending in '0' was refused above, so a nonzero digit is always found. Leading
        // zeros don't count as significant: 0.0001234567 has three of them and seven digits.
        const std::size_t leadingZeros = parts.fraction.find_first_not_of('0');
        return leadingZeros <= 3 && fractionDigits - static_cast<int>(leadingZeros) <= maxDigits;
    }
    return static_cast<int>(parts.whole.size()) + fractionDigits <= maxDigits;
}

bool IsResultText(std::string_view text, char separator)
{
    constexpr std::string_view kFractionHead = "1/";
    constexpr std::string_view kFractionTail = " di secondo";
    constexpr std::string_view kSecondsTail = " secondi";

    if (text.starts_with(kFractionHead) && text.ends_with(kFractionTail) &&
        text.size() > kFractionHead.size() + kFractionTail.size()) {
        const std::string_view denominator =
            text.substr(kFractionHead.size(), text.size() - kFractionHead.size() - kFractionTail.size());
        NumberParts parts;
        if (!IsWrittenNumber(denominator, separator, 15) || !SplitNumber(denominator, separator, parts) ||
            parts.negative) {
            return false;
        }
        if (parts.hasExponent) {
            // IsWrittenNumber allows '+' only from exponent 15 on, with at most 14 fraction
            // digits, so such a denominator is whole; a '-' would put it below 1.
            return parts.exponentSign == '+';
        }
        // Leading zeros are already refused, so two or more digits mean at least 10 and only a
        // single digit needs comparing with 4.
        return !parts.hasFraction && (parts.whole.size() > 1 || parts.whole.front() >= '4');
    }

    if (text.ends_with(kSecondsTail) && text.size() > kSecondsTail.size()) {
        const std::string_view seconds = text.substr(0, text.size() - kSecondsTail.size());
        NumberParts parts;
        if (!IsWrittenNumber(seconds, separator, 7) || !SplitNumber(seconds, separator, parts) || parts.negative) {
            return false;
        }
        if (parts.hasExponent) {
            // A positive exponent means ten million seconds or more, a negative one less than
            // 0.25.
            return parts.exponentSign == '+';
        }
        if (parts.fraction.size() > 2) {
            return false;
        }
        if (parts.whole != "0") {
            return true;
        }
        // Padded to two digits, the strings compare as numbers do: "0.3" becomes "30" and passes,
        // "0.2" becomes "20" and fails, and a bare "0" becomes "00".
        std::string hundredths(parts.fraction);
        hundredths.resize(2, '0');
        return hundredths >= "25";
    }
    return false;
}

std::string Quote(std::string_view text)
{
    constexpr std::size_t kShown = 200;
    std::string quoted = "\"";
    for (char c : text.substr(0, kShown)) {
        // Where char is signed, a byte from 0x80 up would otherwise be negative, slip past the
        // range test's upper bound and print with extra leading f digits.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte >= 0x7f || c == '"' || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    quoted += "\"";
    if (text.size() > kShown) {
        quoted += " (" + std::to_string(text.size()) + " characters)";
    }
    return quoted;
}

}  // namespace ombrafot::fuzz
