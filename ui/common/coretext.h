// SPDX-License-Identifier: MIT
#pragma once

// The windows' side of the core's texts (core/numerictext.h): the core
// works on UTF-8 and is told the decimal separator; the windows work on
// QString and follow the system locale. These functions hand texts across
// and give the core the locale's separator.

#include <QLocale>
#include <QString>

#include <string>

namespace ombrafot {

// The decimal separator of the locale, as the one character the core takes.
// A locale whose separator is not a single ASCII character falls back to the
// point.
char DecimalSeparator(const QLocale &locale = QLocale());

std::string ToCore(const QString &text);
QString FromCore(const std::string &text);

}  // namespace ombrafot
