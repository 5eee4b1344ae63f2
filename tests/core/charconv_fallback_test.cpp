// SPDX-License-Identifier: MIT
// Only in ombrafot_core_fallback_tests: the core built with the C library
// route, linked here with a standard library that has the floating-point
// std::to_chars and std::from_chars. The desktop's own conversions are the
// truth the route must give, value for value, beyond the golden rows.

#include "numerictext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <system_error>

namespace ombrafot {
namespace {

template <typename Real> std::string StandardText(Real value, int significantDigits, char separator)
{
    if (value == 0) {
        return "0";
    }
    char buffer[64];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significantDigits).ptr;
    std::string text(buffer, end);
    for (char &c : text) {
        c = c == 'e' ? 'E' : c == '.' ? separator : c;
    }
    return text;
}

template <typename Real, typename Bits> Real FromBits(Bits bits)
{
    static_assert(sizeof(Real) == sizeof(Bits));
    Real value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TEST(CharconvFallback, WritesWhatToCharsWritesForAnySingleAndDouble)
{
    std::mt19937_64 random(20270101);
    for (int i = 0; i < 300000; ++i) {
        const char separator = i % 2 == 0 ? '.' : ',';
        const auto single = FromBits<float>(static_cast<std::uint32_t>(random()));
        if (std::isfinite(single)) {
            ASSERT_EQ(SingleToText(single, separator), StandardText(single, 7, separator)) << single;
        }
        const auto dbl = FromBits<double>(static_cast<std::uint64_t>(random()));
        if (std::isfinite(dbl)) {
            ASSERT_EQ(DoubleToText(dbl, separator), StandardText(dbl, 15, separator)) << dbl;
        }
    }
}

// Texts of the documented syntax with mantissas of 1 to 25 digits and
// exponents that reach past both ends of the double range.
TEST(CharconvFallback, ReadsWhatFromCharsReadsForAnyNumericText)
{
    std::mt19937_64 random(7);
    for (int i = 0; i < 300000; ++i) {
        const char separator = i % 2 == 0 ? '.' : ',';
        std::string text = random() % 3 == 0 ? "-" : "";
        std::string standard = text;
        const int digits = 1 + static_cast<int>(random() % 25);
        const int point = static_cast<int>(random() % (digits + 1));
        for (int d = 0; d < digits; ++d) {
            if (d == point && random() % 2 == 0) {
                text.push_back(separator);
                standard.push_back('.');
            }
            const char digit = static_cast<char>('0' + random() % 10);
            text.push_back(digit);
            standard.push_back(digit);
        }
        if (random() % 4 != 0) {
            const std::string exponent = std::to_string(static_cast<int>(random() % 760) - 380);
            text += "e" + exponent;
            standard += "e" + exponent;
        }

        double expected = 0;
        const auto [ptr, ec] =
            std::from_chars(standard.data(), standard.data() + standard.size(), expected, std::chars_format::general);
        ASSERT_EQ(ptr, standard.data() + standard.size()) << standard;
        const std::optional<double> read = ParseDouble(text, separator);
        if (ec != std::errc()) {
            ASSERT_FALSE(read.has_value()) << text;
        } else {
            ASSERT_TRUE(read.has_value()) << text;
            ASSERT_EQ(std::signbit(*read), std::signbit(expected)) << text;
            ASSERT_EQ(*read, expected) << text;
        }
    }
}

}  // namespace
}  // namespace ombrafot
