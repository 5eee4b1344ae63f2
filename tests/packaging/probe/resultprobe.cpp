// SPDX-License-Identifier: MIT
#include "resultprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStringList>
#include <QWidget>

#include <clocale>

namespace {

// Polls every 50 ms until a visible top-level window holds the result label, then writes that
// window's state as tab-separated lines and asks the event loop to end. With a density in the
// environment, Look passes its open stream on to Transfer, so both write to one file in order. The
// helpers answer "(missing)" for an absent control, which keeps it apart from an empty text.
QWidget *ShownWindow(const QString &name)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == name) {
            return window;
        }
    }
    return nullptr;
}

// Replaces a box's text key by key, as typing over a selection does.
void Type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    for (const QChar c : text) {
        // Key code 0 with the character as the event's text: QLineEdit inserts that text, so ","
        // and "." arrive as given, whatever the keyboard layout. sendEvent returns after the box
        // has handled the key, so order is kept.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(box, &release);
    }
}

template <typename T> QString Text(const QWidget *window, const char *name)
{
    const T *control = window != nullptr ? window->findChild<T *>(QLatin1String(name)) : nullptr;
    return control != nullptr ? control->text() : QStringLiteral("(missing)");
}

template <typename T> T *Find(const QWidget *window, const char *name)
{
    return window != nullptr ? window->findChild<T *>(QLatin1String(name)) : nullptr;
}

QString Shown(const QWidget *window, const char *name)
{
    const QWidget *control = Find<QWidget>(window, name);
    if (control == nullptr) {
        return QStringLiteral("(missing)");
    }
    return control->isVisible() ? QStringLiteral("yes") : QStringLiteral("no");
}

}  // namespace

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
    // Widgets can be listed only under a QApplication; without one this tick does nothing and the
    // timer tries again.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()) == nullptr) {
        return;
    }
    QWidget *main = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<QLabel *>(QStringLiteral("lblRisultato")) != nullptr) {
            main = window;
        }
    }
    if (main == nullptr) {
        return;
    }
    // Stopped before any click below, so that an event loop run by a click handler cannot fire the
    // timer and enter Look a second time.
    timer_.stop();
    const QLabel *result = main->findChild<QLabel *>(QStringLiteral("lblRisultato"));
    QStringList iconSizes;
    const QList<QSize> sizes = main->windowIcon().availableSizes();
    for (const QSize &size : sizes) {
        iconSizes << QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    }
    QFile file(outputPath_);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        // Declared after the file and inside this block, so it is destroyed first and flushes its
        // text while the file is still open.
        QTextStream out(&file);
        out.setEncoding(QStringConverter::Utf8);
        out << "title\t" << main->windowTitle() << '\n';
        out << "result\t" << result->text() << '\n';
        out << "resultVisible\t" << (result->isVisible() ? "yes" : "no") << '\n';
        out << "icon\t" << iconSizes.join(QLatin1Char(' ')) << '\n';
        out << "desktopFile\t" << QGuiApplication::desktopFileName() << '\n';
        out << "toolkitSeparator\t" << QLocale().decimalPoint() << '\n';
        // The toolkit's own texts, Italian when its translation was found.
        out << "toolkitCopy\t" << QCoreApplication::translate("QLineEdit", "&Copy") << '\n';
        // The C library keeps its own numeric locale, apart from QLocale above; the two can
        // differ, such as "," there and "." here.
        out << "cSeparator\t" << QString::fromLocal8Bit(std::localeconv()->decimal_point) << '\n';
        const QString density = qEnvironmentVariable("OMBRAFOT_PROBE_ND");
        if (!density.isEmpty()) {
            Transfer(main, density, out);
        }
    }
    QCoreApplication::exit(0);
}

void ResultProbe::Transfer(QWidget *main, const QString &density, QTextStream &out)
{
    if (auto *open = Find<QAbstractButton>(main, "Command2")) {
        open->click();
    }
    // click() runs the button's handlers before it returns, so the window can be looked up at
    // once. If it is not visible, "filtersShown no" is the last line written.
    QWidget *filters = ShownWindow(QStringLiteral("FrmFiltri"));
    out << "filtersShown\t" << (filters != nullptr ? "yes" : "no") << '\n';
    if (filters == nullptr) {
        return;
    }
    if (auto *nd = Find<QAbstractButton>(filters, "OptFND_0")) {
        nd->click();
    }
    for (const char *entry : {"TxtFi_0", "TxtFi_1"}) {
        if (auto *box = Find<QLineEdit>(filters, entry)) {
            Type(box, density);
        }
    }
    if (auto *compute = Find<QAbstractButton>(filters, "CmdCalcolaFiltro")) {
        compute->click();
    }
    out << "filtersFactor\t" << Text<QLabel>(filters, "LblXFiltri") << '\n';
    out << "filtersDensity\t" << Text<QLabel>(filters, "LblNDFiltri") << '\n';
    out << "filtersError\t" << Shown(filters, "LblErrore") << '\n';
    if (auto *transfer = Find<QAbstractButton>(filters, "CmdTrasferisci")) {
        transfer->click();
    }
    // Looked up afresh, since the transfer click may have hidden the window that filters points
    // to.
    out << "filtersShownAfter\t" << (ShownWindow(QStringLiteral("FrmFiltri")) != nullptr ? "yes" : "no") << '\n';
    out << "mainFactor\t" << Text<QLineEdit>(main, "TxtX") << '\n';
    out << "mainDensity\t" << Text<QLabel>(main, "LblND") << '\n';
    out << "mainResult\t" << Text<QLabel>(main, "lblRisultato") << '\n';
    out << "mainError\t" << Shown(main, "LblErrore") << '\n';
}
