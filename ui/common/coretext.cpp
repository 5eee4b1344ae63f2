// SPDX-License-Identifier: MIT
#include "coretext.h"

#include "numerictext.h"

namespace ombrafot {

// Passes text between QString and the core's UTF-8, and reduces the locale's separator to one
// char.
char DecimalSeparator(const QLocale &locale)
{
    const QString point = locale.decimalPoint();
    // The size test comes first so at(0) never reads an empty string.
    if (point.size() == 1 && point.at(0).unicode() < 0x80) {
        return static_cast<char>(point.at(0).unicode());
    }
    return kDefaultDecimalSeparator;
}

std::string ToCore(const QString &text) { return text.toStdString(); }

QString FromCore(const std::string &text) { return QString::fromStdString(text); }

}  // namespace ombrafot
