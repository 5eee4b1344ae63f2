#include "resultprobe.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLabel>
#include <QStringList>
#include <QTextStream>
#include <QWidget>

ResultProbe::ResultProbe(const QString &outputPath) : outputPath_(outputPath)
{
    // The plugin is created inside the application object's constructor; the
    // timer fires only once the program's event loop runs, after its main
    // window has been shown.
    connect(&timer_, &QTimer::timeout, this, &ResultProbe::Look);
    timer_.start(50);
}

void ResultProbe::Look()
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (!window->isVisible()) {
            continue;
        }
        const QLabel *result = window->findChild<QLabel *>(QStringLiteral("lblRisultato"));
        if (result == nullptr) {
            continue;
        }
        timer_.stop();
        QStringList iconSizes;
        const QList<QSize> sizes = window->windowIcon().availableSizes();
        for (const QSize &size : sizes) {
            iconSizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        }
        QFile file(outputPath_);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            QTextStream out(&file);
            out.setEncoding(QStringConverter::Utf8);
            out << "title\t" << window->windowTitle() << '\n';
            out << "result\t" << result->text() << '\n';
            out << "resultVisible\t" << (result->isVisible() ? "yes" : "no") << '\n';
            out << "icon\t" << iconSizes.join(QLatin1Char(' ')) << '\n';
            out << "desktopFile\t" << QGuiApplication::desktopFileName() << '\n';
        }
        QCoreApplication::exit(0);
        return;
    }
}
