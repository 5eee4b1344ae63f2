// SPDX-License-Identifier: MIT
// The number boxes' accessible interface held against Qt's own for a line
// edit, method by method and offset by offset. The program's interface
// exists for one reason, the text attributes: Qt 6.4 reports an empty run at
// the offset asked for, and Orca reads a value only up to where its run ends
// ("10" for 100). Everything else a screen reader asks (the text, the words
// and characters around an offset, the caret, the selection, where a
// character is, what is at a point, the edits) must come back as Qt's own
// interface gives it, so that reading and editing a box sounds the same as
// in any Qt program.
//
// Both boxes sit side by side in one window with the same size, font, text,
// caret and selection. Qt's interface is the one its factory gives a class
// derived from QLineEdit: the program's factory takes over the plain class
// only.

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "accessibility.h"
#include "accessiblelineedit.h"
#include "appfonts.h"

namespace {

// A line edit the program's factory leaves to Qt.
class PlainLineEdit : public QLineEdit {
    Q_OBJECT

public:
    using QLineEdit::QLineEdit;
};

constexpr int kNoOffset = -7;  // what an out parameter holds until it is set

// One state of a box: its text, how it echoes, its caret and its selection
// (a length of 0 for none).
struct BoxState {
    QString text;
    QLineEdit::EchoMode echo = QLineEdit::Normal;
    int caret = 0;
    int selectionStart = 0;
    int selectionLength = 0;
};

// The same box twice, once read through the program's interface and once
// through Qt's.
class Boxes {
public:
    Boxes()
    {
        window_ = std::make_unique<QWidget>();
        window_->resize(320, 120);
        ours_ = new QLineEdit(window_.get());
        qts_ = new PlainLineEdit(window_.get());
        int top = 8;
        for (QLineEdit *box : Both()) {
            auto *label = new QLabel(QStringLiteral("ISO"), window_.get());
            label->setGeometry(8, top, 60, 33);
            label->setBuddy(box);
            box->setGeometry(72, top, 105, 33);
            box->setFont(ombrafot::DefaultFont(9.75));
            box->setToolTip(QStringLiteral("Sensibilità della pellicola"));
            top += 48;
        }
        window_->show();
    }

    QList<QLineEdit *> Both() const { return {ours_, qts_}; }
    QLineEdit *Ours() const { return ours_; }
    QLineEdit *Qts() const { return qts_; }
    QWidget *Window() const { return window_.get(); }
    QAccessibleInterface *OurInterface() const { return QAccessible::queryAccessibleInterface(ours_); }
    QAccessibleInterface *QtInterface() const { return QAccessible::queryAccessibleInterface(qts_); }

    void Set(const BoxState &state) const
    {
        for (QLineEdit *box : Both()) {
            box->setEchoMode(state.echo);
            box->setText(state.text);
            box->setCursorPosition(state.caret);
            if (state.selectionLength != 0) {
                box->setSelection(state.selectionStart, state.selectionLength);
            }
        }
    }

private:
    std::unique_ptr<QWidget> window_;
    QLineEdit *ours_ = nullptr;
    QLineEdit *qts_ = nullptr;
};

// The differences found, each as "what was asked: ours | Qt's".
class Differences {
public:
    template <typename T> void Compare(const QString &asked, const T &ours, const T &qts)
    {
        if (!(ours == qts)) {
            list_ << QStringLiteral("%1: ours %2 | Qt's %3").arg(asked, Show(ours), Show(qts));
        }
    }

    bool None() const { return list_.isEmpty(); }
    QString Report() const
    {
        return QStringLiteral("%1 differences from Qt's interface:\n  %2")
            .arg(list_.size())
            .arg(list_.mid(0, 40).join(QStringLiteral("\n  ")));
    }

private:
    static QString Show(const QString &s) { return QLatin1Char('"') + s + QLatin1Char('"'); }
    static QString Show(int i) { return QString::number(i); }
    static QString Show(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }
    static QString Show(const QRect &r)
    {
        return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    static QString Show(QAccessible::Role role) { return QString::number(role); }

    QStringList list_;
};

// A piece of text with where it starts and ends, as the text interface
// hands it out.
struct Range {
    QString text;
    int start = kNoOffset;
    int end = kNoOffset;

    bool operator==(const Range &other) const { return text == other.text && start == other.start && end == other.end; }
};

QString Show(const Range &range)
{
    return QStringLiteral("\"%1\" %2..%3").arg(range.text).arg(range.start).arg(range.end);
}

void CompareRanges(QStringList &differences, const QString &asked, const Range &ours, const Range &qts)
{
    if (!(ours == qts)) {
        differences << QStringLiteral("%1: ours %2 | Qt's %3").arg(asked, Show(ours), Show(qts));
    }
}

const QList<std::pair<QAccessible::TextBoundaryType, const char *>> kBoundaries = {
    {QAccessible::CharBoundary, "char"},         {QAccessible::WordBoundary, "word"},
    {QAccessible::SentenceBoundary, "sentence"}, {QAccessible::ParagraphBoundary, "paragraph"},
    {QAccessible::LineBoundary, "line"},         {QAccessible::NoBoundary, "whole"},
};

using TextAt = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int *, int *) const;

const QList<std::pair<TextAt, const char *>> kAround = {
    {&QAccessibleTextInterface::textAtOffset, "textAtOffset"},
    {&QAccessibleTextInterface::textBeforeOffset, "textBeforeOffset"},
    {&QAccessibleTextInterface::textAfterOffset, "textAfterOffset"},
};

// The offsets a screen reader may ask for: the caret's (-2), one before the
// text, every offset in it, its end and one past the end.
QList<int> Offsets(const QString &text)
{
    QList<int> offsets = {-2, -1};
    for (int offset = 0; offset <= text.size() + 1; ++offset) {
        offsets << offset;
    }
    return offsets;
}

quint64 Bits(const QAccessible::State &state)
{
    quint64 bits = 0;
    static_assert(sizeof(state) == sizeof(bits));
    std::memcpy(&bits, &state, sizeof(bits));
    return bits;
}

void AddStates()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("echo");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    // clang-format off
    QTest::addRow("an empty box") << "" << int(QLineEdit::Normal) << 0 << 0 << 0;
    QTest::addRow("100, the caret at the end") << "100" << int(QLineEdit::Normal) << 3 << 0 << 0;
    QTest::addRow("100, the caret inside") << "100" << int(QLineEdit::Normal) << 1 << 0 << 0;
    QTest::addRow("100, the caret at the start") << "100" << int(QLineEdit::Normal) << 0 << 0 << 0;
    QTest::addRow("100 with 00 selected forwards") << "100" << int(QLineEdit::Normal) << 0 << 1 << 2;
    QTest::addRow("100 with 10 selected backwards") << "100" << int(QLineEdit::Normal) << 0 << 2 << -2;
    QTest::addRow("100 all selected") << "100" << int(QLineEdit::Normal) << 0 << 0 << 3;
    QTest::addRow("5,6, the caret after the comma") << "5,6" << int(QLineEdit::Normal) << 2 << 0 << 0;
    QTest::addRow("5,6 with the comma selected") << "5,6" << int(QLineEdit::Normal) << 0 << 1 << 1;
    QTest::addRow("3.16 E-2, words and a sentence") << "3.16 E-2" << int(QLineEdit::Normal) << 5 << 0 << 0;
    QTest::addRow("a password box of 100") << "100" << int(QLineEdit::Password) << 1 << 0 << 0;
    QTest::addRow("a box that shows nothing of 100") << "100" << int(QLineEdit::NoEcho) << 1 << 0 << 0;
    // clang-format on
}

// Qt's own search for the word or the sentence at an offset never returns
// when the offset is the end of the text (seen in Qt 6.4.2: the boundary
// finder has no next boundary there and the search goes on from -1): the end
// itself, -1, which stands for it, and the caret's offset when the caret is
// there, which is where it stays after typing.
bool HangsInQt(const BoxState &state, int caret, QAccessible::TextBoundaryType boundary, int offset)
{
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    const int length = static_cast<int>(state.text.size());
    const bool atTheEnd = offset == length || offset == -1 || (offset == -2 && caret == length);
    return state.echo == QLineEdit::Normal && length > 0 && atTheEnd &&
           (boundary == QAccessible::WordBoundary || boundary == QAccessible::SentenceBoundary);
#else
    Q_UNUSED(state);
    Q_UNUSED(caret);
    Q_UNUSED(boundary);
    Q_UNUSED(offset);
    return false;
#endif
}

// Run as a process of its own (--at-the-end): the word and the sentence at
// the end of each text, one line each, through the program's interface,
// beside what Qt's gives for the text's last character.
int AskAtTheEnd()
{
    ombrafot::InstallAccessibility();
    Boxes boxes;
    for (const QString &text : {QStringLiteral("100"), QStringLiteral("5,6"), QStringLiteral("3.16 E-2")}) {
        const int length = static_cast<int>(text.size());
        boxes.Set({text, QLineEdit::Normal, length});
        for (auto [boundary, boundaryName] :
             {std::pair{QAccessible::WordBoundary, "word"}, std::pair{QAccessible::SentenceBoundary, "sentence"}}) {
            Range last;
            last.text =
                boxes.QtInterface()->textInterface()->textAtOffset(length - 1, boundary, &last.start, &last.end);
            for (int offset : {length, -1, -2}) {
                std::printf("textAtOffset(%d, %s) of \"%s\": ", offset, boundaryName, qPrintable(text));
                std::fflush(stdout);
                Range ours;
                ours.text =
                    boxes.OurInterface()->textInterface()->textAtOffset(offset, boundary, &ours.start, &ours.end);
                std::printf("ours %s | Qt's at the last character %s\n", qPrintable(Show(ours)),
                            qPrintable(Show(last)));
                std::fflush(stdout);
            }
        }
    }
    return 0;
}

BoxState FetchState()
{
    QFETCH(QString, text);
    QFETCH(int, echo);
    QFETCH(int, caret);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    return {text, static_cast<QLineEdit::EchoMode>(echo), caret, selectionStart, selectionLength};
}

}  // namespace

class tst_AccessibleLineEdit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void theBoxesAreReadThroughBothInterfaces();
    void theTextIsReadAsQtReadsIt_data();
    void theTextIsReadAsQtReadsIt();
    void theTextAroundEachOffsetIsQts_data();
    void theTextAroundEachOffsetIsQts();
    void theWordAndTheSentenceAtTheEndAreAnswered();
    void charactersArePlacedAsQtPlacesThem_data();
    void charactersArePlacedAsQtPlacesThem();
    void theAttributesAreOneRunOverTheWholeText_data();
    void theAttributesAreOneRunOverTheWholeText();
    void theAttributesNameTheBoxsFont_data();
    void theAttributesNameTheBoxsFont();
    void theCaretAndTheSelectionAreSetAsQtSetsThem_data();
    void theCaretAndTheSelectionAreSetAsQtSetsThem();
    void editsChangeTheTextAsQtsDo_data();
    void editsChangeTheTextAsQtsDo();

private:
    std::unique_ptr<Boxes> boxes_;
};

void tst_AccessibleLineEdit::initTestCase()
{
    // As the program starts.
    ombrafot::InstallAccessibility();
    ombrafot::InstallFonts();
    QApplication::setFont(ombrafot::DefaultFont());
}

void tst_AccessibleLineEdit::init()
{
    boxes_ = std::make_unique<Boxes>();
    QVERIFY(QTest::qWaitForWindowExposed(boxes_->Window()));
}

void tst_AccessibleLineEdit::cleanup() { boxes_.reset(); }

void tst_AccessibleLineEdit::theBoxesAreReadThroughBothInterfaces()
{
    QAccessibleInterface *ours = boxes_->OurInterface();
    QAccessibleInterface *qts = boxes_->QtInterface();
    QVERIFY(dynamic_cast<ombrafot::AccessibleLineEdit *>(ours) != nullptr);
    QVERIFY(dynamic_cast<ombrafot::AccessibleLineEdit *>(qts) == nullptr);
    QVERIFY(qts->textInterface() != nullptr);
    QVERIFY(qts->editableTextInterface() != nullptr);
    QVERIFY(ours->textInterface() != nullptr);
    QVERIFY(ours->editableTextInterface() != nullptr);
    // What the program's interface is for: Qt's reports an empty run where
    // the text is "100".
    boxes_->Set({QStringLiteral("100"), QLineEdit::Normal, 3});
    int start = kNoOffset;
    int end = kNoOffset;
    QCOMPARE(qts->textInterface()->attributes(0, &start, &end), QString());
    QCOMPARE(start, 0);
    QCOMPARE(end, 0);
}

void tst_AccessibleLineEdit::theTextIsReadAsQtReadsIt_data() { AddStates(); }

// What the box is, what it says and what it holds, with every range of
// offsets in and around the text.
void tst_AccessibleLineEdit::theTextIsReadAsQtReadsIt()
{
    const BoxState state = FetchState();
    boxes_->Set(state);
    QAccessibleInterface *ours = boxes_->OurInterface();
    QAccessibleInterface *qts = boxes_->QtInterface();
    Differences differences;
    differences.Compare(QStringLiteral("role"), ours->role(), qts->role());
    // Each box's state while it has the focus, as a screen reader reads it
    // (the focus leaving a box clears its selection, so each is set again).
    QApplication::setActiveWindow(boxes_->Window());
    QVERIFY(QTest::qWaitForWindowActive(boxes_->Window()));
    boxes_->Ours()->setFocus();
    QTRY_VERIFY(boxes_->Ours()->hasFocus());
    boxes_->Set(state);
    const QAccessible::State ourState = ours->state();
    boxes_->Qts()->setFocus();
    QTRY_VERIFY(boxes_->Qts()->hasFocus());
    boxes_->Set(state);
    differences.Compare(QStringLiteral("state"), QString::number(Bits(ourState), 2),
                        QString::number(Bits(qts->state()), 2));
    boxes_->Set(state);
    for (auto [t, name] : {std::pair{QAccessible::Name, "name"}, std::pair{QAccessible::Value, "value"},
                           std::pair{QAccessible::Description, "description"}, std::pair{QAccessible::Help, "help"},
                           std::pair{QAccessible::Accelerator, "accelerator"}}) {
        differences.Compare(QString::fromLatin1(name), ours->text(t), qts->text(t));
    }
    differences.Compare(QStringLiteral("actions"), ours->actionInterface()->actionNames().join(u','),
                        qts->actionInterface()->actionNames().join(u','));

    QAccessibleTextInterface *ourText = ours->textInterface();
    QAccessibleTextInterface *qtText = qts->textInterface();
    differences.Compare(QStringLiteral("characterCount"), ourText->characterCount(), qtText->characterCount());
    differences.Compare(QStringLiteral("cursorPosition"), ourText->cursorPosition(), qtText->cursorPosition());
    differences.Compare(QStringLiteral("selectionCount"), ourText->selectionCount(), qtText->selectionCount());
    for (int index : {-1, 0, 1}) {
        Range ourSelection;
        Range qtSelection;
        ourText->selection(index, &ourSelection.start, &ourSelection.end);
        qtText->selection(index, &qtSelection.start, &qtSelection.end);
        differences.Compare(QStringLiteral("selection(%1) start").arg(index), ourSelection.start, qtSelection.start);
        differences.Compare(QStringLiteral("selection(%1) end").arg(index), ourSelection.end, qtSelection.end);
    }
    const QList<int> offsets = Offsets(state.text);
    for (int start : offsets) {
        for (int end : offsets) {
            differences.Compare(QStringLiteral("text(%1, %2)").arg(start).arg(end), ourText->text(start, end),
                                qtText->text(start, end));
        }
    }
    QVERIFY2(differences.None(), qPrintable(differences.Report()));
}

void tst_AccessibleLineEdit::theTextAroundEachOffsetIsQts_data() { AddStates(); }

// The character, word, sentence, line or whole text at, before and after
// each offset: what a screen reader speaks as the caret moves.
void tst_AccessibleLineEdit::theTextAroundEachOffsetIsQts()
{
    const BoxState state = FetchState();
    boxes_->Set(state);
    QAccessibleTextInterface *ourText = boxes_->OurInterface()->textInterface();
    QAccessibleTextInterface *qtText = boxes_->QtInterface()->textInterface();
    QStringList differences;
    int asked = 0;
    for (auto [method, methodName] : kAround) {
        for (auto [boundary, boundaryName] : kBoundaries) {
            for (int offset : Offsets(state.text)) {
                if (method == &QAccessibleTextInterface::textAtOffset &&
                    HangsInQt(state, boxes_->Ours()->cursorPosition(), boundary, offset)) {
                    continue;  // asked in a process of its own, theWordAndTheSentenceAtTheEndAreAnswered
                }
                Range ours;
                Range qts;
                ours.text = (ourText->*method)(offset, boundary, &ours.start, &ours.end);
                qts.text = (qtText->*method)(offset, boundary, &qts.start, &qts.end);
                CompareRanges(differences, QStringLiteral("%1(%2, %3)").arg(methodName).arg(offset).arg(boundaryName),
                              ours, qts);
                ++asked;
            }
        }
    }
    QVERIFY2(differences.isEmpty(), qPrintable(QStringLiteral("%1 of %2 differ from Qt's:\n  %3")
                                                   .arg(differences.size())
                                                   .arg(asked)
                                                   .arg(differences.mid(0, 40).join(QStringLiteral("\n  ")))));
}

// A screen reader asks for the word at the caret as the user moves by words
// (Orca on Ctrl+Right), and after typing the caret is at the end. Qt 6.4's
// own answer there never comes, so the question goes to a process of its
// own, with a bound; the answer must come, and be the word or sentence that
// ends there, which is what Qt gives for the last character.
void tst_AccessibleLineEdit::theWordAndTheSentenceAtTheEndAreAnswered()
{
    QProcess asker;
    asker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // On the platform this test runs on, whichever way it was chosen.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    asker.setProcessEnvironment(environment);
    asker.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--at-the-end")});
    QVERIFY2(asker.waitForStarted(), qPrintable(asker.errorString()));
    const bool answered = asker.waitForFinished(20000);
    if (!answered) {
        asker.kill();
        asker.waitForFinished();
    }
    const QStringList lines = QString::fromUtf8(asker.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(answered, qPrintable(QStringLiteral("no answer within 20 s to %1").arg(lines.value(lines.size() - 1))));
    QCOMPARE(asker.exitCode(), 0);
    QCOMPARE(lines.size(), 3 * 2 * 3);
    const QString oursMark = QStringLiteral(": ours ");
    const QString qtsMark = QStringLiteral(" | Qt's at the last character ");
    for (QString line : lines) {
        line = line.trimmed();  // Windows ends the child's lines with CR LF
        const qsizetype ours = line.indexOf(oursMark);
        const qsizetype qts = line.indexOf(qtsMark);
        QVERIFY2(ours > 0 && qts > ours, qPrintable(line));
        const qsizetype answer = ours + oursMark.size();
        QVERIFY2(line.mid(answer, qts - answer) == line.mid(qts + qtsMark.size()), qPrintable(line));
    }
}

void tst_AccessibleLineEdit::charactersArePlacedAsQtPlacesThem_data() { AddStates(); }

// Where each character is (a screen magnifier follows it, a braille display
// routes to it) and which offset lies under each point of the box, taken
// from each box's own corner. The offsets are Qt's. The characters' boxes
// differ on purpose: Qt 6.4 places the text at the box's corner, as if the
// box had no frame or margins (3 and 10 pixels too far up and left in these
// boxes); the program's boxes are where the characters are drawn. So each
// has the size of Qt's, all are moved by the same amount, and every pixel
// of the drawn text lies inside the box of its character.
void tst_AccessibleLineEdit::charactersArePlacedAsQtPlacesThem()
{
    const BoxState state = FetchState();
    // Drawn without the caret or the highlight of a selection, which are not
    // characters.
    for (QLineEdit *box : boxes_->Both()) {
        box->clearFocus();
    }
    boxes_->Set(state);
    QAccessibleTextInterface *ourText = boxes_->OurInterface()->textInterface();
    QAccessibleTextInterface *qtText = boxes_->QtInterface()->textInterface();
    const QPoint ourCorner = boxes_->Ours()->mapToGlobal(QPoint(0, 0));
    const QPoint qtCorner = boxes_->Qts()->mapToGlobal(QPoint(0, 0));
    Differences differences;
    const QSize size = boxes_->Ours()->size();
    for (int y : {1, size.height() / 2, size.height() - 2}) {
        for (int x = -2; x <= size.width() + 2; ++x) {
            differences.Compare(QStringLiteral("offsetAtPoint(%1, %2)").arg(x).arg(y),
                                ourText->offsetAtPoint(ourCorner + QPoint(x, y)),
                                qtText->offsetAtPoint(qtCorner + QPoint(x, y)));
        }
    }

    QList<QRect> characters;  // in the box, one for each character drawn
    QPoint shift;
    for (int offset : Offsets(state.text)) {
        QRect ours = ourText->characterRect(offset);
        QRect qts = qtText->characterRect(offset);
        differences.Compare(QStringLiteral("characterRect(%1) is none").arg(offset), ours.isNull(), qts.isNull());
        if (ours.isNull() || qts.isNull()) {
            continue;
        }
        ours.translate(-ourCorner);
        qts.translate(-qtCorner);
        differences.Compare(QStringLiteral("characterRect(%1) size").arg(offset), QRect(QPoint(), ours.size()),
                            QRect(QPoint(), qts.size()));
        if (characters.isEmpty()) {
            shift = ours.topLeft() - qts.topLeft();
        }
        differences.Compare(QStringLiteral("characterRect(%1) moved from Qt's").arg(offset),
                            QRect(ours.topLeft() - qts.topLeft(), QSize()), QRect(shift, QSize()));
        if (offset >= 0 && offset < state.text.size()) {
            characters << ours;
        }
    }
    QVERIFY2(differences.None(), qPrintable(differences.Report()));
    if (characters.isEmpty()) {
        return;
    }

    // The text's pixels: darker than the box's background, inside its frame,
    // but for the caret (drawn beside a selection even without the focus).
    const QImage drawn = boxes_->Ours()->grab().toImage();
    const QRect inside = boxes_->Ours()->rect().adjusted(2, 2, -2, -2);
    // The input method's rectangle has the caret's line in its middle.
    const QRect around = boxes_->Ours()->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const QRect caret(around.left() + around.width() / 2, around.top(), 1, around.height());
    QList<int> inked(characters.size(), 0);
    QStringList outside;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (qGray(drawn.pixel(x, y)) >= 128 || caret.contains(x, y)) {
                continue;
            }
            bool placed = false;
            for (qsizetype i = 0; i < characters.size(); ++i) {
                if (characters.at(i).contains(x, y)) {
                    ++inked[i];
                    placed = true;
                }
            }
            if (!placed) {
                outside << QStringLiteral("%1,%2").arg(x).arg(y);
            }
        }
    }
    QVERIFY2(outside.isEmpty(),
             qPrintable(QStringLiteral("text drawn outside every character's box, at %1").arg(outside.join(u' '))));
    const QString shown = boxes_->Ours()->displayText();
    for (qsizetype i = 0; i < characters.size(); ++i) {
        QVERIFY2(shown.at(i).isSpace() || inked.at(i) > 0,
                 qPrintable(QStringLiteral("nothing drawn in the box of character %1 (%2)").arg(i).arg(shown.at(i))));
    }
}

void tst_AccessibleLineEdit::theAttributesAreOneRunOverTheWholeText_data() { AddStates(); }

// Where the program's interface differs from Qt's on purpose: every offset
// of the text, its end (where the caret is after typing) and the caret's
// offset lie in one run over the whole text, so that Orca reads "100" and
// not "10"; offsets outside the text have no run. Qt's run is empty, at the
// offset asked for.
void tst_AccessibleLineEdit::theAttributesAreOneRunOverTheWholeText()
{
    const BoxState state = FetchState();
    boxes_->Set(state);
    QAccessibleTextInterface *ourText = boxes_->OurInterface()->textInterface();
    QAccessibleTextInterface *qtText = boxes_->QtInterface()->textInterface();
    const int length = static_cast<int>(state.text.size());
    // The family the boxes were given (the program's own face on Windows),
    // at 9.75 points.
    const QString font = QStringLiteral("font-family:\"%1\";font-size:10pt;font-weight:normal;font-style:normal")
                             .arg(ombrafot::DefaultFont(9.75).families().value(0));
    QStringList differences;
    for (int offset : Offsets(state.text)) {
        const bool inside = offset == -2 || (offset >= 0 && offset <= length);
        const Range intended = inside ? Range{font, 0, length} : Range{QString(), -1, -1};
        Range ours;
        ours.text = ourText->attributes(offset, &ours.start, &ours.end);
        CompareRanges(differences, QStringLiteral("our attributes(%1)").arg(offset), ours, intended);
        Range qts;
        qts.text = qtText->attributes(offset, &qts.start, &qts.end);
        CompareRanges(differences, QStringLiteral("Qt's attributes(%1)").arg(offset), qts,
                      Range{QString(), offset, offset});
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("\n  "))));
}

void tst_AccessibleLineEdit::theAttributesNameTheBoxsFont_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("attributes");
    QFont font(QStringLiteral("Book Antiqua"));
    font.setPointSize(12);
    QTest::addRow("a plain font") << font
                                  << "font-family:\"Book Antiqua\";font-size:12pt;font-weight:normal;font-style:normal";
    font.setWeight(QFont::Bold);
    QTest::addRow("a bold font") << font
                                 << "font-family:\"Book Antiqua\";font-size:12pt;font-weight:bold;font-style:normal";
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleItalic);
    QTest::addRow("an italic font")
        << font << "font-family:\"Book Antiqua\";font-size:12pt;font-weight:normal;font-style:italic";
    font.setStyle(QFont::StyleOblique);
    QTest::addRow("an oblique font")
        << font << "font-family:\"Book Antiqua\";font-size:12pt;font-weight:normal;font-style:oblique";
    // AT-SPI splits the attributes at ';' and ':'.
    QFont odd(QStringLiteral("Sans;Serif: \"X\""));
    odd.setPointSize(9);
    QTest::addRow("a family with separators in its name")
        << odd << "font-family:\"Sans\\;Serif\\: \\\"X\\\"\";font-size:9pt;font-weight:normal;font-style:normal";
    QFont pixels(QStringLiteral("MS Sans Serif"));
    pixels.setPixelSize(13);
    QTest::addRow("a font sized in pixels has no size in points")
        << pixels << "font-family:\"MS Sans Serif\";font-weight:normal;font-style:normal";
}

// The attributes as the text AT-SPI hands to the screen reader.
void tst_AccessibleLineEdit::theAttributesNameTheBoxsFont()
{
    QFETCH(QFont, font);
    QFETCH(QString, attributes);
    boxes_->Ours()->setFont(font);
    boxes_->Set({QStringLiteral("100"), QLineEdit::Normal, 3});
    int start = kNoOffset;
    int end = kNoOffset;
    QCOMPARE(boxes_->OurInterface()->textInterface()->attributes(1, &start, &end), attributes);
    QCOMPARE(start, 0);
    QCOMPARE(end, 3);
}

void tst_AccessibleLineEdit::theCaretAndTheSelectionAreSetAsQtSetsThem_data() { AddStates(); }

// A screen reader moves the caret and selects (a braille display's routing
// keys, Orca's selection commands): every offset, every pair of offsets.
void tst_AccessibleLineEdit::theCaretAndTheSelectionAreSetAsQtSetsThem()
{
    const BoxState state = FetchState();
    Differences differences;
    auto compareBoxes = [&](const QString &after) {
        QLineEdit *ours = boxes_->Ours();
        QLineEdit *qts = boxes_->Qts();
        differences.Compare(after + QStringLiteral(": caret"), ours->cursorPosition(), qts->cursorPosition());
        differences.Compare(after + QStringLiteral(": selection start"), ours->selectionStart(), qts->selectionStart());
        differences.Compare(after + QStringLiteral(": selected"), ours->selectedText(), qts->selectedText());
        differences.Compare(after + QStringLiteral(": text"), ours->text(), qts->text());
    };
    auto onBoth = [&](const std::function<void(QAccessibleTextInterface *)> &act) {
        boxes_->Set(state);
        act(boxes_->OurInterface()->textInterface());
        act(boxes_->QtInterface()->textInterface());
    };
    const QList<int> offsets = Offsets(state.text);
    for (int offset : offsets) {
        onBoth([offset](QAccessibleTextInterface *text) { text->setCursorPosition(offset); });
        compareBoxes(QStringLiteral("setCursorPosition(%1)").arg(offset));
    }
    // Pairs inside the text: outside it, both leave the box as it was and
    // QLineEdit warns.
    QList<int> inside;
    for (int offset = 0; offset <= state.text.size(); ++offset) {
        inside << offset;
    }
    for (int start : inside) {
        for (int end : inside) {
            onBoth([start, end](QAccessibleTextInterface *text) { text->setSelection(0, start, end); });
            compareBoxes(QStringLiteral("setSelection(0, %1, %2)").arg(start).arg(end));
            onBoth([start, end](QAccessibleTextInterface *text) { text->addSelection(start, end); });
            compareBoxes(QStringLiteral("addSelection(%1, %2)").arg(start).arg(end));
            onBoth([start, end](QAccessibleTextInterface *text) { text->scrollToSubstring(start, end); });
            compareBoxes(QStringLiteral("scrollToSubstring(%1, %2)").arg(start).arg(end));
        }
    }
    for (int index : {-1, 0, 1}) {
        onBoth([index](QAccessibleTextInterface *text) { text->removeSelection(index); });
        compareBoxes(QStringLiteral("removeSelection(%1)").arg(index));
    }
    QVERIFY2(differences.None(), qPrintable(differences.Report()));
}

void tst_AccessibleLineEdit::editsChangeTheTextAsQtsDo_data() { AddStates(); }

// Text written through the screen reader: deleted, inserted, replaced at
// every pair of offsets, and the whole value set, with and without a
// validator that refuses it.
void tst_AccessibleLineEdit::editsChangeTheTextAsQtsDo()
{
    const BoxState state = FetchState();
    Differences differences;
    auto onBoth = [&](const QString &edit, const std::function<void(QAccessibleInterface *)> &act) {
        boxes_->Set(state);
        act(boxes_->OurInterface());
        act(boxes_->QtInterface());
        differences.Compare(edit + QStringLiteral(": text"), boxes_->Ours()->text(), boxes_->Qts()->text());
        differences.Compare(edit + QStringLiteral(": caret"), boxes_->Ours()->cursorPosition(),
                            boxes_->Qts()->cursorPosition());
    };
    const int length = static_cast<int>(state.text.size());
    for (int start = 0; start <= length; ++start) {
        for (int end = start; end <= length; ++end) {
            onBoth(QStringLiteral("deleteText(%1, %2)").arg(start).arg(end),
                   [=](QAccessibleInterface *box) { box->editableTextInterface()->deleteText(start, end); });
            onBoth(QStringLiteral("replaceText(%1, %2, \"42\")").arg(start).arg(end), [=](QAccessibleInterface *box) {
                box->editableTextInterface()->replaceText(start, end, QStringLiteral("42"));
            });
        }
        onBoth(QStringLiteral("insertText(%1, \"7\")").arg(start), [=](QAccessibleInterface *box) {
            box->editableTextInterface()->insertText(start, QStringLiteral("7"));
        });
    }
    onBoth(QStringLiteral("setText(value, \"400\")"),
           [](QAccessibleInterface *box) { box->setText(QAccessible::Value, QStringLiteral("400")); });
    QIntValidator validator(10, 999);
    for (QLineEdit *box : boxes_->Both()) {
        box->setValidator(&validator);
    }
    for (const QString &value : {QStringLiteral("400"), QStringLiteral("4000"), QStringLiteral("x")}) {
        onBoth(QStringLiteral("setText(value, \"%1\") with a validator of 10 to 999").arg(value),
               [&value](QAccessibleInterface *box) { box->setText(QAccessible::Value, value); });
    }
    for (QLineEdit *box : boxes_->Both()) {
        box->setValidator(nullptr);
    }
    QVERIFY2(differences.None(), qPrintable(differences.Report()));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--at-the-end") == 0) {
        return AskAtTheEnd();
    }
    tst_AccessibleLineEdit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_accessiblelineedit.moc"
