// SPDX-License-Identifier: MIT
#pragma once

// Every golden table of the core runs once with the point and once with the
// comma as the decimal separator; the tables are written with the point.

#include <string>
#include <tuple>

namespace ombrafot::testing {

inline std::string WithSeparator(std::string text, char separator)
{
    for (char &c : text) {
        if (c == '.') {
            c = separator;
        }
    }
    return text;
}

// Names a (case, separator) row after the case and the separator.
struct CaseAndSeparatorName {
    template <typename Info> std::string operator()(const Info &info) const
    {
        const auto &[row, separator] = info.param;
        return std::string(row.name) + (separator == '.' ? "_point" : "_comma");
    }
};

}  // namespace ombrafot::testing
