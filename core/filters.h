// SPDX-License-Identifier: MIT
#pragma once

// Filter factor X and neutral density ND, with X = 10 to the power ND.

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ombrafot {

// Which of a filter's two option buttons is selected. None is a filter with
// neither selected, which the check and the combination skip.
enum class FilterKind { X, ND, None };

struct FilterEntry {
    std::string_view text;
    FilterKind kind;
};

// The two-decimal density text of a factor text that passed its check:
// "5" for 100000, "3" for 1000. No value for a text that is not a positive
// number.
std::optional<std::string> FactorDensityText(std::string_view factor, char decimalSeparator);

struct Combination {
    float factor;             // the combined exposure factor, a single
    float density;            // its density, a single
    std::string factorText;   // seven significant digits, not truncated
    std::string densityText;  // truncated to two decimals
};

// Combines the filters in order, each entry parsed to single. The entries
// must have passed their checks. No value when an entry is not numeric or
// the combined factor leaves the single range (seven X filters of 1000000);
// the caller then keeps its previous results.
std::optional<Combination> CombineFilters(std::span<const FilterEntry> filters, char decimalSeparator);

struct TransferTexts {
    std::string densityText;  // the combined density truncated to one decimal
    std::string factorText;   // the combined factor truncated to one decimal
};

// The texts the multi-filter window hands to the main window.
TransferTexts TransferValues(float factor, float density, char decimalSeparator);

}  // namespace ombrafot
