// SPDX-License-Identifier: MIT
// Compares the pictures the desktop-session tests take.
//   picturecheck same A.png AX AY B.png BX BY W H
//       the W x H pixels at (AX, AY) in A equal those at (BX, BY) in B;
//       prints how many differ and where the differences lie
//   picturecheck find SHOT.png PART.png
//       PART appears whole, pixel for pixel, in SHOT; prints its place "X Y"
//   picturecheck crop IN.png X Y W H OUT.png
//       the W x H pixels at (X, Y) of IN
//   picturecheck grab-x11 OUT.png
//       the whole X screen (DISPLAY) as it is now, for a nested compositor
// Exit code 0 when the check holds, 1 when it does not, 2 on a usage error.

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTextStream>

#include <cstring>

namespace {

QImage Load(const QString &path)
{
    QImage image(path);
    if (image.isNull()) {
        QTextStream(stderr) << "cannot read " << path << "\n";
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

int Same(const QStringList &a)
{
    const QImage first = Load(a.at(2));
    const QImage second = Load(a.at(5));
    const QRect one(a.at(3).toInt(), a.at(4).toInt(), a.at(8).toInt(), a.at(9).toInt());
    const QRect two(QPoint(a.at(6).toInt(), a.at(7).toInt()), one.size());
    if (!first.rect().contains(one) || !second.rect().contains(two)) {
        QTextStream(stdout) << "the region lies outside a picture\n";
        return 1;
    }
    int differ = 0;
    QRect where;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            if (first.pixel(one.x() + x, one.y() + y) != second.pixel(two.x() + x, two.y() + y)) {
                ++differ;
                where |= QRect(x, y, 1, 1);
            }
        }
    }
    QTextStream out(stdout);
    out << differ << " pixels differ";
    if (differ > 0) {
        out << ", within (" << where.x() << ", " << where.y() << ") " << where.width() << " x " << where.height();
    }
    out << "\n";
    return differ == 0 ? 0 : 1;
}

int Find(const QStringList &a)
{
    const QImage shot = Load(a.at(2));
    const QImage part = Load(a.at(3));
    const qsizetype rowBytes = qsizetype(part.width()) * 4;
    for (int y = 0; y + part.height() <= shot.height(); ++y) {
        for (int x = 0; x + part.width() <= shot.width(); ++x) {
            bool match = true;
            for (int row = 0; match && row < part.height(); ++row) {
                match = std::memcmp(shot.constScanLine(y + row) + qsizetype(x) * 4, part.constScanLine(row),
                                    size_t(rowBytes)) == 0;
            }
            if (match) {
                QTextStream(stdout) << x << " " << y << "\n";
                return 0;
            }
        }
    }
    QTextStream(stdout) << "not found\n";
    return 1;
}

}  // namespace

int main(int argc, char *argv[])
{
    QStringList a;
    for (int i = 0; i < argc; ++i) {
        a << QString::fromLocal8Bit(argv[i]);
    }
    if (a.size() == 10 && a.at(1) == QStringLiteral("same")) {
        return Same(a);
    }
    if (a.size() == 4 && a.at(1) == QStringLiteral("find")) {
        return Find(a);
    }
    if (a.size() == 8 && a.at(1) == QStringLiteral("crop")) {
        const QImage part =
            Load(a.at(2)).copy(QRect(a.at(3).toInt(), a.at(4).toInt(), a.at(5).toInt(), a.at(6).toInt()));
        return part.save(a.at(7)) ? 0 : 1;
    }
    if (a.size() == 3 && a.at(1) == QStringLiteral("grab-x11")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        QGuiApplication app(argc, argv);
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        return !screen.isNull() && screen.save(a.at(2)) ? 0 : 1;
    }
    QTextStream(stderr) << "usage: picturecheck same A.png AX AY B.png BX BY W H | find SHOT.png PART.png | "
                           "crop IN.png X Y W H OUT.png | grab-x11 OUT.png\n";
    return 2;
}
