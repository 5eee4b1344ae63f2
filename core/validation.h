// SPDX-License-Identifier: MIT
#pragma once

// The checks every input passes before anything is computed from it. Each
// takes the text as it stands in its box and answers true or false; the
// window decides what to show.

#include <span>
#include <string_view>

#include "filters.h"

namespace ombrafot {

// f-number: greater than 0, at most 200.
bool CheckF(std::string_view text, char decimalSeparator);

// Film sensitivity: 10 to 10000.
bool CheckISO(std::string_view text, char decimalSeparator);

// Filter factor of the main window: 1 to 1000000000.
bool CheckX(std::string_view text, char decimalSeparator);

// The ISO text holds at most one decimal separator, the point and the comma
// counted alike. Any text with at most one of them passes, numeric or not.
bool CheckVirgolePuntiTxtISO(std::string_view text);

// The main window's inputs as one unit: all four checks above, always all of
// them, in order.
bool Check(std::string_view fNumber, std::string_view iso, std::string_view factor, char decimalSeparator);

// One filter of the multi-filter window: an X filter 1 to 1000000, an ND
// filter 0 to 6.1. A filter with neither kind selected passes.
bool CheckFilter(const FilterEntry &filter, char decimalSeparator);

// The filters in use, in order, the first failure ending the check.
bool CheckFi(std::span<const FilterEntry> filters, char decimalSeparator);

}  // namespace ombrafot
