// SPDX-License-Identifier: MIT
#pragma once

// Waits until the program shows a window holding the result label, writes
// what a user would read there into a file, and ends the program. The file
// holds one "key<TAB>value" line each for the window's title, the result
// text, whether the result label is visible, the sizes of the window's icon,
// the menu entry the program names as its own, and the decimal separators
// the toolkit and the C library follow.
//
// With OMBRAFOT_PROBE_ND set to a density text (such as "0.3" or "0,3") it
// then goes on as a user would: opens the multi-filter window, types that
// density into the first two filters (the first switched to ND), computes,
// transfers, and writes what both windows show afterwards.

#include <QObject>
#include <QString>
#include <QTextStream>
#include <QTimer>

class QWidget;

class ResultProbe : public QObject {
    Q_OBJECT

public:
    explicit ResultProbe(const QString &outputPath);

private:
    void Look();
    void Transfer(QWidget *main, const QString &density, QTextStream &out);

    QString outputPath_;
    QTimer timer_;
};
