// SPDX-License-Identifier: MIT
#pragma once

// The locale a run is under. A test registered for an Italian run is told
// the separator it must find (OMBRAFOT_EXPECTED_SEPARATOR=","); every other
// run expects the point. Golden texts are written with a point and turned
// into the locale's form by Loc().

#include <QString>

namespace ombrafot::testing {

// The decimal separator of Qt's locale, as the windows read and write it.
QString DecimalPoint();

// The text with its points replaced by the locale's separator.
QString Loc(QString text);

// The separator the run asks for: "," in an Italian run, "." otherwise.
QString ExpectedDecimalPoint();

// Empty when both Qt's locale and the C library's use the separator the run
// asks for; otherwise what differs. A run that fell back to the point
// silently would leave the comma untried, and one where only Qt follows the
// locale would miss a conversion through the C library that reads "1,5" as 1.
QString LocaleMismatch();

// The C library's half of that check, on its own: empty when localeconv()
// gives the expected separator.
QString CLibraryLocaleMismatch(const QString &expected);

}  // namespace ombrafot::testing
