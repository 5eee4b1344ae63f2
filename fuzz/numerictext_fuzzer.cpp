// SPDX-License-Identifier: MIT
// The numeric test, the two parses and the two writers on arbitrary text.
//
// Input: the first line picks the separator, the second line is the text
// (a longer input keeps its later lines in the text, blanks and all).
//
// What must hold, with the chosen separator and with the other one:
// - a numeric text parses to a finite double, and to a finite single unless
//   its value is beyond the single range, where the single parse refuses;
// - the numeric test agrees with the documented syntax checked here on its
//   own and read by the C library;
// - swapping point and comma in the text and in the separator changes
//   nothing;
// - what the writers write for the parsed value is numeric again, in the
//   written shape, and within half a unit of its last digit of the value;
//   the double's text reads back to itself.

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

#include "fuzzsupport.h"
#include "numerictext.h"

namespace {

using namespace ombrafot;
using namespace ombrafot::fuzz;

// The documented syntax, written independently of the core: blanks, an
// optional sign, digits with at most one separator (at least one digit), an
// optional exponent with at least one digit, blanks. Returns the number in
// the C library's spelling.
std::optional<std::string> ReferenceSyntax(std::string_view text, char separator)
{
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    std::string c;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        c += text[i++];
    }
    int digits = 0;
    int separators = 0;
    while (i < text.size() && (digit(text[i]) || (text[i] == separator && separators == 0))) {
        if (text[i] == separator) {
            ++separators;
            c += '.';
        } else {
            ++digits;
            c += text[i];
        }
        ++i;
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        c += 'e';
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            c += text[i++];
        }
        int exponentDigits = 0;
        while (i < text.size() && digit(text[i])) {
            c += text[i++];
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    return c;
}

// The C library's reading of a syntactically valid text, or none where it
// reports a range error: the edges of the double range are the one place where
// the two readings may rightly differ, so they are not compared.
std::optional<double> ReferenceValue(const std::string &spelled)
{
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(spelled.c_str(), &end);
    if (errno == ERANGE || end != spelled.c_str() + spelled.size()) {
        return std::nullopt;
    }
    return value;
}

// The text of the value, read back, lies within half a unit of its last
// written digit of the value, give or take the rounding of that reading.
bool WithinHalfUnit(double written, double value, int digits)
{
    const double halfUnit = 5 * std::pow(10.0, -digits);
    return std::fabs(written - value) <= std::fabs(value) * (halfUnit + 4 * std::numeric_limits<double>::epsilon());
}

void CheckWriters(std::string_view text, char separator, double parsedDouble, std::optional<float> parsedSingle)
{
    const std::string doubleText = DoubleToText(parsedDouble, separator);
    const std::string context = Quote(text) + " written as " + Quote(doubleText);
    OMBRAFOT_FUZZ_REQUIRE(IsWrittenNumber(doubleText, separator, 15), context);
    OMBRAFOT_FUZZ_REQUIRE(IsNumeric(doubleText, separator), context);
    const std::optional<double> doubleBack = ParseDouble(doubleText, separator);
    OMBRAFOT_FUZZ_REQUIRE(doubleBack && std::isfinite(*doubleBack), context);
    OMBRAFOT_FUZZ_REQUIRE(WithinHalfUnit(*doubleBack, parsedDouble, 15), context);
    OMBRAFOT_FUZZ_REQUIRE(DoubleToText(*doubleBack, separator) == doubleText, context);

    if (!parsedSingle) {
        return;
    }
    const std::string singleText = SingleToText(*parsedSingle, separator);
    const std::string singleContext = Quote(text) + " written as single " + Quote(singleText);
    OMBRAFOT_FUZZ_REQUIRE(IsWrittenNumber(singleText, separator, 7), singleContext);
    OMBRAFOT_FUZZ_REQUIRE(IsNumeric(singleText, separator), singleContext);
    const std::optional<double> singleBack = ParseDouble(singleText, separator);
    OMBRAFOT_FUZZ_REQUIRE(singleBack && std::isfinite(*singleBack), singleContext);
    OMBRAFOT_FUZZ_REQUIRE(WithinHalfUnit(*singleBack, static_cast<double>(*parsedSingle), 7), singleContext);
    OMBRAFOT_FUZZ_REQUIRE(ParseSingle(singleText, separator).has_value(), singleContext);
}

void CheckText(std::string_view text, char separator)
{
    const std::string context = Quote(text) + " with separator '" + std::string(1, separator) + "'";
    const bool numeric = IsNumeric(text, separator);
    const std::optional<double> parsedDouble = ParseDouble(text, separator);
    const std::optional<float> parsedSingle = ParseSingle(text, separator);

    OMBRAFOT_FUZZ_REQUIRE(!text.empty() || !numeric, context);
    OMBRAFOT_FUZZ_REQUIRE(parsedDouble.has_value() == numeric, context);
    if (!numeric) {
        OMBRAFOT_FUZZ_REQUIRE(!parsedSingle, context);
    }

    const std::optional<std::string> spelled = ReferenceSyntax(text, separator);
    if (!spelled) {
        OMBRAFOT_FUZZ_REQUIRE(!numeric, context + ": outside the documented syntax");
    } else if (const std::optional<double> reference = ReferenceValue(*spelled)) {
        OMBRAFOT_FUZZ_REQUIRE(numeric, context + ": documented syntax refused");
        OMBRAFOT_FUZZ_REQUIRE(*parsedDouble == *reference, context + ": read differently from the C library");
    }

    const std::string swapped = SwapSeparators(text);
    const char other = OtherSeparator(separator);
    OMBRAFOT_FUZZ_REQUIRE(IsNumeric(swapped, other) == numeric, context + ": the other separator disagrees");

    if (!numeric) {
        return;
    }
    OMBRAFOT_FUZZ_REQUIRE(std::isfinite(*parsedDouble), context);
    OMBRAFOT_FUZZ_REQUIRE(ParseDouble(swapped, other) == parsedDouble, context);

    // Halfway between the largest single and 2^128: from here on rounding
    // to single overflows, and the single parse must say so instead of
    // answering infinity.
    constexpr double kSingleOverflow = 0x1.ffffffp127;
    if (std::fabs(*parsedDouble) < kSingleOverflow) {
        OMBRAFOT_FUZZ_REQUIRE(parsedSingle.has_value(), context + ": the single parse refused a number it holds");
        OMBRAFOT_FUZZ_REQUIRE(std::isfinite(*parsedSingle), context);
        OMBRAFOT_FUZZ_REQUIRE(*parsedSingle == static_cast<float>(*parsedDouble), context);
    } else {
        OMBRAFOT_FUZZ_REQUIRE(!parsedSingle, context + ": the single parse accepted an overflow");
    }

    CheckWriters(text, separator, *parsedDouble, parsedSingle);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = SplitInput(data, size);
    const std::string_view all(reinterpret_cast<const char *>(data), size);
    const std::size_t firstBreak = all.find('\n');
    const std::string_view text =
        firstBreak == std::string_view::npos ? std::string_view() : all.substr(firstBreak + 1);
    CheckText(text, input.separator);
    CheckText(text, OtherSeparator(input.separator));
    return 0;
}
