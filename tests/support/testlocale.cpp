// SPDX-License-Identifier: MIT
#include "testlocale.h"

#include <QByteArray>
#include <QLocale>
#include <QtGlobal>

#include <clocale>

namespace ombrafot::testing {

QString DecimalPoint() { return QLocale().decimalPoint(); }

QString Loc(QString text) { return text.replace(QLatin1Char('.'), DecimalPoint()); }

QString ExpectedDecimalPoint() { return qEnvironmentVariable("OMBRAFOT_EXPECTED_SEPARATOR", QStringLiteral(".")); }

QString LocaleMismatch()
{
    const QString expected = ExpectedDecimalPoint();
    if (DecimalPoint() != expected) {
        return QStringLiteral("Qt's locale %1 writes \"%2\", the run expects \"%3\"")
            .arg(QLocale().name(), DecimalPoint(), expected);
    }
    return CLibraryLocaleMismatch(expected);
}

QString CLibraryLocaleMismatch(const QString &expected)
{
#ifdef Q_OS_WIN
    // Qt does not call setlocale on Windows: the C runtime stays in the "C"
    // locale and its point says nothing about the run's locale.
    Q_UNUSED(expected);
    return QString();
#else
    const QString separator = QString::fromLocal8Bit(std::localeconv()->decimal_point);
    if (separator != expected) {
        return QStringLiteral("the C library's locale %1 writes \"%2\", the run expects \"%3\"")
            .arg(QString::fromLocal8Bit(std::setlocale(LC_NUMERIC, nullptr)), separator, expected);
    }
    return QString();
#endif
}

}  // namespace ombrafot::testing
