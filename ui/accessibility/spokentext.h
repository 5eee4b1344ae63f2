// SPDX-License-Identifier: MIT
#pragma once

// The results as they are said, not as they are shown. The speech server
// reads symbols by name under its Italian symbol settings: "1/388 di
// secondo" reached the synthesizer as "1 barra 388 di secondo", and the
// colon after a caption as "due punti". What is said holds neither: the
// fraction of a second as a photographer says it, "un trecentottantottesimo
// di secondo", a whole second as "1 secondo", everything else as shown.

#include <QString>

namespace ombrafot {

// A whole number from 1 in Italian words: "trecentottantotto",
// "millecinquecentocinquantatré", "due milioni trecentomila".
QString CardinalWords(qint64 number);

// The denominator of a fraction in Italian words, as in "un quarto", "un
// trecentottantottesimo", "un milionesimo"; from 2.
QString FractionWords(qint64 denominator);

// A result label's text for the ear: "1/388 di secondo" is "un
// trecentottantottesimo di secondo", "1 secondi" is "1 secondo"; any other
// text is returned as it is.
QString SpokenResult(const QString &shown);

}  // namespace ombrafot
