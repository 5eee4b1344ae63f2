// SPDX-License-Identifier: MIT
#pragma once

// What the fuzz targets share: the input layout, the shapes of the texts the
// program writes, and a failure that libFuzzer records with the input that
// caused it.

#include <string>
#include <string_view>
#include <vector>

#include "filters.h"

namespace ombrafot::fuzz {

// Prints what went wrong and aborts; libFuzzer then saves the input as a
// crash artifact that reproduces it.
[[noreturn]] void Fail(std::string_view what, std::string_view detail);

#define OMBRAFOT_FUZZ_REQUIRE(condition, detail)                                                                       \
    do {                                                                                                               \
        if (!(condition)) {                                                                                            \
            ::ombrafot::fuzz::Fail(#condition, (detail));                                                              \
        }                                                                                                              \
    } while (false)

// Every target reads its input as lines: the first line's first byte picks
// the decimal separator (',' for the comma, anything else for the point), the
// rest of that line carries the target's own selectors, and the later lines
// are the texts of the boxes. A missing line is an empty box.
struct Input {
    char separator = '.';
    std::string_view selectors;
    std::vector<std::string_view> lines;

    std::string_view Line(std::size_t index) const { return index < lines.size() ? lines[index] : std::string_view(); }
};

Input SplitInput(const unsigned char *data, std::size_t size);

// The kind a filter line starts with: 'X', 'N' for ND, anything else for a
// filter with neither button selected.
FilterKind KindOf(std::string_view line);

// The other separator, for running the same text both ways.
char OtherSeparator(char separator);

// The text with every point turned into a comma and every comma into a point.
std::string SwapSeparators(std::string_view text);

// A number as the program writes it (single or double to text): an optional
// minus, then either plain digits with at most one separator and no trailing
// zeros of the fraction, or a mantissa of one digit, an optional fraction and
// "E", a sign and two or three exponent digits; at most maxDigits significant
// digits either way, and no exponent form where the plain form is due.
bool IsWrittenNumber(std::string_view text, char separator, int maxDigits);

// The main window's result: "1/<denominator> di secondo" with a whole
// denominator of at least 4 written with 15 digits, or "<seconds> secondi"
// with at least 0.25 written with 7 digits and at most two decimals.
bool IsResultText(std::string_view text, char separator);

// A text for the failure message, cut to a readable length.
std::string Quote(std::string_view text);

}  // namespace ombrafot::fuzz
