// SPDX-License-Identifier: MIT
// The combination of the multi-filter window and its transfer on every set
// of filters that passes the filters' check.
//
// Input: the first line picks the separator, and its second byte the number
// of filters (2 to 8); then one line per filter, whose first byte picks the
// kind ('X', 'N' for ND, anything else for neither) and whose rest is the
// text.
//
// What must hold:
// - the combination succeeds with a finite factor of at least 1 near the
//   exact product, a density from 0 near its logarithm, and texts in the
//   written shape; or it refuses, and only where the product leaves the
//   single range (never with six filters or fewer);
// - the transfer texts are numbers not above the values they cut, and the
//   factor text is one the main window reads back;
// - the other separator gives the same texts with the separator swapped.

#include <cmath>
#include <cstdint>
#include <limits>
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

std::string Describe(const std::vector<FilterEntry> &filters, char separator)
{
    std::string text = "separator '" + std::string(1, separator) + "', filters";
    for (const FilterEntry &filter : filters) {
        text += filter.kind == FilterKind::X ? " X " : filter.kind == FilterKind::ND ? " ND " : " none ";
        text += Quote(filter.text);
    }
    return text;
}

void RequireWrittenWithin(const std::string &text, char separator, double ceiling, double floor,
                          const std::string &context)
{
    OMBRAFOT_FUZZ_REQUIRE(IsWrittenNumber(text, separator, 7), context + " " + Quote(text));
    const std::optional<double> value = ParseDouble(text, separator);
    OMBRAFOT_FUZZ_REQUIRE(value.has_value(), context + " " + Quote(text));
    OMBRAFOT_FUZZ_REQUIRE(*value <= ceiling && *value >= floor, context + " " + Quote(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const Input input = SplitInput(data, size);
    const char separator = input.separator;
    const std::size_t count =
        2 + (input.selectors.empty() ? 0 : static_cast<unsigned char>(input.selectors.front()) % 7);

    std::vector<FilterEntry> filters;
    std::vector<std::string> swappedTexts;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view line = input.Line(i);
        filters.push_back({line.empty() ? line : line.substr(1), KindOf(line)});
        swappedTexts.push_back(SwapSeparators(filters.back().text));
    }
    if (!CheckFi(filters, separator)) {
        return 0;
    }
    const std::string context = Describe(filters, separator);

    long double exact = 1;
    for (const FilterEntry &filter : filters) {
        if (filter.kind == FilterKind::X) {
            exact *= static_cast<long double>(*ParseSingle(filter.text, separator));
        } else if (filter.kind == FilterKind::ND) {
            exact *= std::pow(10.0L, static_cast<long double>(*ParseSingle(filter.text, separator)));
        }
    }

    std::vector<FilterEntry> mirroredFilters = filters;
    for (std::size_t i = 0; i < count; ++i) {
        mirroredFilters[i].text = swappedTexts[i];
    }
    const std::optional<Combination> combination = CombineFilters(filters, separator);
    const std::optional<Combination> mirrored = CombineFilters(mirroredFilters, OtherSeparator(separator));
    OMBRAFOT_FUZZ_REQUIRE(combination.has_value() == mirrored.has_value(), context);

    if (!combination) {
        OMBRAFOT_FUZZ_REQUIRE(count > 6, context + ": six filters or fewer refused");
        OMBRAFOT_FUZZ_REQUIRE(exact > 3.4e38L * (1 - 1e-6L), context + ": refused a product the single range holds");
        return 0;
    }

    const float factor = combination->factor;
    const float density = combination->density;
    const std::string shown =
        context + " gives " + Quote(combination->factorText) + " and " + Quote(combination->densityText);
    OMBRAFOT_FUZZ_REQUIRE(std::isfinite(factor) && factor >= 1, shown);
    OMBRAFOT_FUZZ_REQUIRE(std::fabs(static_cast<long double>(factor) - exact) <= exact * 1e-6L, shown);
    OMBRAFOT_FUZZ_REQUIRE(std::isfinite(density) && density >= 0, shown);
    const double logarithm = std::log10(static_cast<double>(factor));
    OMBRAFOT_FUZZ_REQUIRE(std::fabs(static_cast<double>(density) - logarithm) <= 1e-5, shown);
    OMBRAFOT_FUZZ_REQUIRE(mirrored->factorText == SwapSeparators(combination->factorText), shown);
    OMBRAFOT_FUZZ_REQUIRE(mirrored->densityText == SwapSeparators(combination->densityText), shown);

    const double f = static_cast<double>(factor);
    const double d = static_cast<double>(density);
    RequireWrittenWithin(combination->factorText, separator, f * (1 + 6e-7), f * (1 - 6e-7), shown + ": factor text");
    RequireWrittenWithin(combination->densityText, separator, d * (1 + 6e-7), d - 0.01 - 1e-6,
                         shown + ": density text");

    const TransferTexts transfer = TransferValues(factor, density, separator);
    const std::string transferred =
        shown + ", transferred " + Quote(transfer.densityText) + " and " + Quote(transfer.factorText);
    RequireWrittenWithin(transfer.densityText, separator, d * (1 + 6e-7), d - 0.1 - 1e-6, transferred);
    RequireWrittenWithin(transfer.factorText, separator, f * (1 + 6e-7), (f - 0.1) * (1 - 6e-7), transferred);
    OMBRAFOT_FUZZ_REQUIRE(IsNumeric(transfer.factorText, separator), transferred);
    OMBRAFOT_FUZZ_REQUIRE(*ParseDouble(transfer.factorText, separator) >= 1, transferred);
    return 0;
}
