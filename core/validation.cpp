// SPDX-License-Identifier: MIT
#include "validation.h"

#include <algorithm>
#include <optional>

#include "numerictext.h"

namespace ombrafot {

namespace {

// Decides whether input texts may be used in the calculations. The range checks share InRange,
// which parses the text to double and compares it with fixed bounds, so unreadable text fails like
// an out-of-range number. Check combines the main window's results, while CheckFi applies the
// bounds of each filter's kind through CheckFilter.
enum class LowerBound { Inclusive, Exclusive };

bool InRange(std::string_view text, char decimalSeparator, double low, LowerBound lowKind, double high)
{
    if (text.empty()) {
        return false;
    }
    const std::optional<double> value = ParseDouble(text, decimalSeparator);
    if (!value) {
        return false;
    }
    // Only the lower end can be exclusive: "0" fails as an f-number but passes as an ND value, and
    // "200" passes CheckF.
    const bool aboveLow = lowKind == LowerBound::Inclusive ? *value >= low : *value > low;
    return aboveLow && *value <= high;
}

}  // namespace

bool CheckF(std::string_view text, char decimalSeparator)
{
    return InRange(text, decimalSeparator, 0, LowerBound::Exclusive, 200);
}

bool CheckISO(std::string_view text, char decimalSeparator)
{
    return InRange(text, decimalSeparator, 10, LowerBound::Inclusive, 10000);
}

bool CheckX(std::string_view text, char decimalSeparator)
{
    return InRange(text, decimalSeparator, 1, LowerBound::Inclusive, 1000000000);
}

bool CheckVirgolePuntiTxtISO(std::string_view text)
{
    // Counts characters without parsing, whichever separator is in force: "1,000.5" has two and
    // fails, while an empty text has none and passes.
    const auto separators = std::count_if(text.begin(), text.end(), [](char c) { return c == '.' || c == ','; });
    return separators < 2;
}

bool Check(std::string_view fNumber, std::string_view iso, std::string_view factor, char decimalSeparator)
{
    // Every check runs, even after one has failed.
    const bool f = CheckF(fNumber, decimalSeparator);
    const bool sensitivity = CheckISO(iso, decimalSeparator);
    const bool x = CheckX(factor, decimalSeparator);
    const bool separators = CheckVirgolePuntiTxtISO(iso);
    return f && sensitivity && x && separators;
}

bool CheckFilter(const FilterEntry &filter, char decimalSeparator)
{
    switch (filter.kind) {
    case FilterKind::X:
        return InRange(filter.text, decimalSeparator, 1, LowerBound::Inclusive, 1000000);
    case FilterKind::ND:
        // The text "6.1" parses to the same double as this literal, so the upper end itself
        // passes.
        return InRange(filter.text, decimalSeparator, 0, LowerBound::Inclusive, 6.1);
    case FilterKind::None:
        break;
    }
    // The text of an unselected filter is never parsed, matching the skip in CombineFilters.
    return true;
}

bool CheckFi(std::span<const FilterEntry> filters, char decimalSeparator)
{
    // An empty span passes.
    return std::all_of(filters.begin(), filters.end(),
                       [decimalSeparator](const FilterEntry &filter) { return CheckFilter(filter, decimalSeparator); });
}

}  // namespace ombrafot
