// SPDX-License-Identifier: MIT
// The checks of the main window and of the multi-filter window on arbitrary
// texts and any number of filters.
//
// Input: the first line picks the separator, and its second byte the number
// of filters (0 to 8); then the lines TxtF, TxtISO, TxtX and one line per
// filter, whose first byte picks the kind ('X', 'N' for ND, anything else for
// neither) and whose rest is the text.
//
// What must hold, with the chosen separator and with the other one:
// - a text that passes its check parses, to a double and to a single, within
//   the check's bounds: nothing computed after a check can meet an
//   unreadable or out-of-range text;
// - the separator check of the ISO text agrees with the rule written as the
//   step-by-step scan of the first point and the first comma;
// - the combined check is the four checks together;
// - the filters' check is true exactly when each filter in use passes, so it
//   stays true when fewer filters are in use and never looks past N;
// - swapping point and comma in the texts and the separator changes nothing.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "filters.h"
#include "fuzzsupport.h"
#include "numerictext.h"
#include "validation.h"

namespace {

using namespace ombrafot;
using namespace ombrafot::fuzz;

// The separator rule as a scan: the first point is replaced by a comma in a
// working copy; a later point or comma after it fails; then a second comma
// after the first comma fails.
bool SeparatorRuleByScan(std::string_view iso)
{
    std::string copy(iso);
    const std::size_t point = copy.find('.');
    if (point != std::string::npos) {
        copy[point] = ',';
        if (copy.find_first_of(".,", point + 1) != std::string::npos) {
            return false;
        }
    }
    const std::size_t comma = copy.find(',');
    return comma == std::string::npos || copy.find(',', comma + 1) == std::string::npos;
}

void RequireReadableWithin(std::string_view text, char separator, double low, bool lowInclusive, double high,
                           const std::string &context)
{
    OMBRAFOT_FUZZ_REQUIRE(!text.empty(), context);
    OMBRAFOT_FUZZ_REQUIRE(IsNumeric(text, separator), context);
    const std::optional<double> value = ParseDouble(text, separator);
    OMBRAFOT_FUZZ_REQUIRE(value.has_value(), context);
    OMBRAFOT_FUZZ_REQUIRE(lowInclusive ? *value >= low : *value > low, context);
    OMBRAFOT_FUZZ_REQUIRE(*value <= high, context);
    OMBRAFOT_FUZZ_REQUIRE(ParseSingle(text, separator).has_value(), context);
}

struct Texts {
    std::string f;
    std::string iso;
    std::string x;
    std::vector<std::string> filterTexts;
    std::vector<FilterKind> kinds;
};

bool CheckAll(const Texts &texts, char separator, std::size_t filterCount)
{
    const std::string context = "F " + Quote(texts.f) + ", ISO " + Quote(texts.iso) + ", X " + Quote(texts.x) +
                                ", separator '" + std::string(1, separator) + "'";

    const bool f = CheckF(texts.f, separator);
    const bool iso = CheckISO(texts.iso, separator);
    const bool x = CheckX(texts.x, separator);
    const bool separators = CheckVirgolePuntiTxtISO(texts.iso);
    if (f) {
        RequireReadableWithin(texts.f, separator, 0, false, 200, "CheckF passed " + context);
    }
    if (iso) {
        RequireReadableWithin(texts.iso, separator, 10, true, 10000, "CheckISO passed " + context);
    }
    if (x) {
        RequireReadableWithin(texts.x, separator, 1, true, 1000000000, "CheckX passed " + context);
    }
    OMBRAFOT_FUZZ_REQUIRE(separators == SeparatorRuleByScan(texts.iso), context);
    const bool all = Check(texts.f, texts.iso, texts.x, separator);
    OMBRAFOT_FUZZ_REQUIRE(all == (f && iso && x && separators), context);

    std::vector<FilterEntry> entries;
    for (std::size_t i = 0; i < texts.filterTexts.size(); ++i) {
        entries.push_back({texts.filterTexts[i], texts.kinds[i]});
    }
    bool everyOneInUse = true;
    bool previous = true;
    for (std::size_t n = 0; n <= filterCount; ++n) {
        const bool upToN = CheckFi(std::span(entries).first(n), separator);
        OMBRAFOT_FUZZ_REQUIRE(upToN == everyOneInUse, "CheckFi over " + std::to_string(n) + " filters, " + context);
        OMBRAFOT_FUZZ_REQUIRE(previous || !upToN, "CheckFi passed more filters than fewer, " + context);
        previous = upToN;
        if (n == filterCount) {
            break;
        }
        const FilterEntry &entry = entries[n];
        const bool one = CheckFilter(entry, separator);
        const std::string filterContext = "filter " + std::to_string(n) + " " + Quote(entry.text) + ", " + context;
        if (one && entry.kind == FilterKind::X) {
            RequireReadableWithin(entry.text, separator, 1, true, 1000000, "X filter passed " + filterContext);
        }
        if (one && entry.kind == FilterKind::ND) {
            RequireReadableWithin(entry.text, separator, 0, true, 6.1, "ND filter passed " + filterContext);
        }
        if (entry.kind == FilterKind::None) {
            OMBRAFOT_FUZZ_REQUIRE(one, "a filter with no kind is skipped, " + filterContext);
        }
        everyOneInUse = everyOneInUse && one;
    }
    return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = SplitInput(data, size);
    const std::size_t filterCount =
        input.selectors.empty() ? 2 : static_cast<unsigned char>(input.selectors.front()) % 9;

    Texts texts{std::string(input.Line(0)), std::string(input.Line(1)), std::string(input.Line(2)), {}, {}};
    for (std::size_t i = 0; i < filterCount; ++i) {
        const std::string_view line = input.Line(3 + i);
        texts.kinds.push_back(KindOf(line));
        texts.filterTexts.emplace_back(line.empty() ? line : line.substr(1));
    }
    const bool mine = CheckAll(texts, input.separator, filterCount);

    Texts swapped{SwapSeparators(texts.f), SwapSeparators(texts.iso), SwapSeparators(texts.x), {}, texts.kinds};
    for (const std::string &text : texts.filterTexts) {
        swapped.filterTexts.push_back(SwapSeparators(text));
    }
    const bool other = CheckAll(swapped, OtherSeparator(input.separator), filterCount);
    OMBRAFOT_FUZZ_REQUIRE(mine == other, "the other separator disagrees on F " + Quote(texts.f) + ", ISO " +
                                             Quote(texts.iso) + ", X " + Quote(texts.x));
    return 0;
}
