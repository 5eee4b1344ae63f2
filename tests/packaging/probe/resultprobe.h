#pragma once

// Waits until the program shows a window holding the result label, writes
// what a user would read there into a file, and ends the program. The file
// holds one "key<TAB>value" line each for the window's title, the result
// text, whether the result label is visible, the sizes of the window's icon
// and the menu entry the program names as its own.

#include <QObject>
#include <QString>
#include <QTimer>

class ResultProbe : public QObject {
    Q_OBJECT

public:
    explicit ResultProbe(const QString &outputPath);

private:
    void Look();

    QString outputPath_;
    QTimer timer_;
};
