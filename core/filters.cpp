// SPDX-License-Identifier: MIT
#include "filters.h"

#include "numerictext.h"

namespace ombrafot {

namespace {

// Turns filter factors into densities and display texts. CombineFilters folds the entries into one
// single-precision factor, then derives the density and both texts from it. DensityOf rounds the
// logarithm to single before any truncation: 1000 gives 2.9999999999999996 in double, which
// becomes 3 and prints as "3", not "2.99".
float DensityOf(double factor) { return static_cast<float>(Log10(factor)); }

}  // namespace

std::optional<std::string> FactorDensityText(std::string_view factor, char decimalSeparator)
{
    const std::optional<double> x = ParseDouble(factor, decimalSeparator);
    if (!x || !(*x > 0)) {
        return std::nullopt;
    }
    return TruncateToText(DensityOf(*x), 100, decimalSeparator);
}

std::optional<Combination> CombineFilters(std::span<const FilterEntry> filters, char decimalSeparator)
{
    float product = 1.0F;
    for (const FilterEntry &filter : filters) {
        if (filter.kind == FilterKind::None) {
            continue;
        }
        const std::optional<float> v = ParseSingle(filter.text, decimalSeparator);
        if (!v) {
            return std::nullopt;
        }
        const double contribution =
            filter.kind == FilterKind::X ? static_cast<double>(*v) : Power(10, static_cast<double>(*v));
        // The product is rounded to single after each filter, so an overflow midway ends the loop.
        // X 8 and ND 3 give 8 * 1000 = 8000; an empty span leaves 1, density 0.
        const std::optional<float> next = RoundToSingle(contribution * static_cast<double>(product));
        if (!next) {
            return std::nullopt;
        }
        product = *next;
    }

    Combination result;
    result.factor = product;
    result.density = DensityOf(product);
    result.factorText = SingleToText(product, decimalSeparator);
    result.densityText = TruncateToText(result.density, 100, decimalSeparator);
    return result;
}

TransferTexts TransferValues(float factor, float density, char decimalSeparator)
{
    // Density comes first, as in TransferTexts; both fields are strings, so a swap would still
    // compile.
    return {TruncateToText(density, 10, decimalSeparator), TruncateToText(factor, 10, decimalSeparator)};
}

}  // namespace ombrafot
