// SPDX-License-Identifier: MIT
#include "spokentext.h"

#include <QStringList>
#include <QStringView>

#include <array>

namespace ombrafot {

namespace {

const std::array<const char *, 20> kUnits = {"",         "uno",    "due",         "tre",      "quattro",
                                             "cinque",   "sei",    "sette",       "otto",     "nove",
                                             "dieci",    "undici", "dodici",      "tredici",  "quattordici",
                                             "quindici", "sedici", "diciassette", "diciotto", "diciannove"};
const std::array<const char *, 10> kTens = {"",          "",         "venti",    "trenta",  "quaranta",
                                            "cinquanta", "sessanta", "settanta", "ottanta", "novanta"};

// Below a hundred: the tens lose their last vowel before "uno" and "otto"
// (ventuno, trentotto).
QString BelowHundred(int number)
{
    if (number < 20) {
        return QString::fromLatin1(kUnits[number]);
    }
    QString tens = QString::fromLatin1(kTens[number / 10]);
    const int units = number % 10;
    if (units == 1 || units == 8) {
        tens.chop(1);
    }
    return tens + QString::fromLatin1(kUnits[units]);
}

// Below a thousand: "cento" loses its "o" before "otto" and "ottanta"
// (centotto, centottanta).
QString BelowThousand(int number)
{
    const int hundreds = number / 100;
    const int rest = number % 100;
    QString words;
    if (hundreds > 0) {
        words = (hundreds == 1 ? QString() : QString::fromLatin1(kUnits[hundreds])) + QStringLiteral("cento");
        if (rest == 8 || rest / 10 == 8) {
            words.chop(1);
        }
    }
    return words + BelowHundred(rest);
}

// Below a million, with "mille" and "-mila".
QString BelowMillion(int number)
{
    const int thousands = number / 1000;
    const int rest = number % 1000;
    QString words;
    if (thousands == 1) {
        words = QStringLiteral("mille");
    } else if (thousands > 1) {
        words = BelowThousand(thousands) + QStringLiteral("mila");
    }
    return words + BelowThousand(rest);
}

// The words without the final accent, one group a word: "due milioni",
// "trecentomila".
QStringList Groups(qint64 number)
{
    QStringList groups;
    const qint64 billions = number / 1000000000;
    const qint64 millions = number / 1000000 % 1000;
    const int rest = static_cast<int>(number % 1000000);
    if (billions > 0) {
        groups << (billions == 1 ? QStringLiteral("un miliardo")
                                 : BelowMillion(static_cast<int>(billions)) + QStringLiteral(" miliardi"));
    }
    if (millions > 0) {
        groups << (millions == 1 ? QStringLiteral("un milione")
                                 : BelowThousand(static_cast<int>(millions)) + QStringLiteral(" milioni"));
    }
    if (rest > 0) {
        groups << BelowMillion(rest);
    }
    return groups;
}

}  // namespace

QString CardinalWords(qint64 number)
{
    if (number <= 0) {
        return QString::number(number);
    }
    QString words = Groups(number).join(QLatin1Char(' '));
    // A compound ending in "tre" carries the accent: ventitré, centotré.
    if (words.endsWith(QStringLiteral("tre")) && words.size() > 3 && words != QStringLiteral("tre")) {
        words.chop(1);
        words += QChar(0x00E9);
    }
    return words;
}

QString FractionWords(qint64 denominator)
{
    static const std::array<const char *, 11> kSmall = {"",      "",        "mezzo",  "terzo", "quarto", "quinto",
                                                        "sesto", "settimo", "ottavo", "nono",  "decimo"};
    if (denominator >= 2 && denominator <= 10) {
        return QString::fromLatin1(kSmall[denominator]);
    }
    if (denominator < 2) {
        return QString::number(denominator);
    }
    // The ordinal is one word: the cardinal's groups written together, its
    // last vowel giving way to "-esimo" (undicesimo, centesimo); "-mila"
    // becomes "-millesimo", and "tre" and "sei" keep their vowel
    // (ventitreesimo, ventiseiesimo).
    QString words = Groups(denominator).join(QString());
    words.remove(QLatin1Char(' '));
    if (words.startsWith(QStringLiteral("un")) && (denominator == 1000000 || denominator == 1000000000)) {
        words.remove(0, 2);
    }
    if (words.endsWith(QStringLiteral("mila"))) {
        words.chop(4);
        return words + QStringLiteral("millesimo");
    }
    if (words.endsWith(QStringLiteral("tre")) || words.endsWith(QStringLiteral("sei"))) {
        return words + QStringLiteral("esimo");
    }
    words.chop(1);
    return words + QStringLiteral("esimo");
}

namespace {

// The denominator of a time shown as "1/N di secondo", or 0 for any other text.
// Read by hand rather than with a regular expression: this runs as the main
// window opens, and in a web page the browser compiles the regular
// expression engine, one of the largest functions the program has, the first
// time it runs, before the window's first frame.
qint64 FractionDenominator(const QString &shown)
{
    const QLatin1String head("1/");
    const QLatin1String tail(" di secondo");
    if (!shown.startsWith(head) || !shown.endsWith(tail)) {
        return 0;
    }
    const QStringView digits = QStringView(shown).sliced(head.size(), shown.size() - head.size() - tail.size());
    if (digits.isEmpty()) {
        return 0;
    }
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
    }
    bool ok = false;
    const qint64 denominator = digits.toLongLong(&ok);
    return ok ? denominator : 0;
}

}  // namespace

QString SpokenResult(const QString &shown)
{
    const qint64 denominator = FractionDenominator(shown);
    if (denominator >= 2) {
        return QStringLiteral("un ") + FractionWords(denominator) + QStringLiteral(" di secondo");
    }
    if (shown == QStringLiteral("1 secondi")) {
        return QStringLiteral("1 secondo");
    }
    return shown;
}

}  // namespace ombrafot
