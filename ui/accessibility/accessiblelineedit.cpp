// SPDX-License-Identifier: MIT
#include "accessiblelineedit.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStringList>
#include <QValidator>
#include <QVariant>

namespace ombrafot {

namespace {

// AT-SPI splits the attributes at ';' and ':'; a family name holding either
// would be cut, so they are escaped as Qt escapes them for rich text.
QString AttributeValue(QString value)
{
    for (const QChar c : {u'\\', u':', u',', u'=', u';', u'"'}) {
        value.replace(c, QStringLiteral("\\") + c);
    }
    return value;
}

}  // namespace

AccessibleLineEdit::AccessibleLineEdit(QLineEdit *lineEdit) : QAccessibleWidget(lineEdit, QAccessible::EditableText)
{
    addControllingSignal(QStringLiteral("textChanged(const QString&)"));
    addControllingSignal(QStringLiteral("returnPressed()"));
}

QLineEdit *AccessibleLineEdit::LineEdit() const { return static_cast<QLineEdit *>(widget()); }

// A password box gives no text away, as in Qt's own interface.
bool AccessibleLineEdit::Readable() const { return LineEdit()->echoMode() == QLineEdit::Normal; }

QString AccessibleLineEdit::text(QAccessible::Text t) const
{
    QString str;
    if (t == QAccessible::Value) {
        if (Readable()) {
            str = LineEdit()->text();
        } else if (LineEdit()->echoMode() != QLineEdit::NoEcho) {
            str = QString(LineEdit()->text().size(), QLatin1Char('*'));
        }
    }
    if (str.isEmpty()) {
        str = QAccessibleWidget::text(t);
    }
    if (str.isEmpty() && t == QAccessible::Description) {
        str = LineEdit()->placeholderText();
    }
    return str;
}

void AccessibleLineEdit::setText(QAccessible::Text t, const QString &text)
{
    if (t != QAccessible::Value) {
        QAccessibleWidget::setText(t, text);
        return;
    }
    QString newText = text;
    if (const QValidator *validator = LineEdit()->validator()) {
        int pos = 0;
        if (validator->validate(newText, pos) != QValidator::Acceptable) {
            return;
        }
    }
    LineEdit()->setText(newText);
}

QAccessible::State AccessibleLineEdit::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    state.editable = true;
    state.readOnly = LineEdit()->isReadOnly();
    state.passwordEdit = LineEdit()->echoMode() != QLineEdit::Normal;
    state.selectableText = true;
    return state;
}

void *AccessibleLineEdit::interface_cast(QAccessible::InterfaceType t)
{
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface *>(this);
    }
    if (t == QAccessible::EditableTextInterface) {
        return static_cast<QAccessibleEditableTextInterface *>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

// As Qt's own interface: the first selection from its start to its end,
// -1 to -1 when there is none.
void AccessibleLineEdit::selection(int selectionIndex, int *startOffset, int *endOffset) const
{
    *startOffset = *endOffset = 0;
    if (selectionIndex != 0) {
        return;
    }
    *startOffset = LineEdit()->selectionStart();
    *endOffset = *startOffset + static_cast<int>(LineEdit()->selectedText().size());
}

int AccessibleLineEdit::selectionCount() const { return LineEdit()->hasSelectedText() ? 1 : 0; }

void AccessibleLineEdit::addSelection(int startOffset, int endOffset) { setSelection(0, startOffset, endOffset); }

void AccessibleLineEdit::removeSelection(int selectionIndex)
{
    if (selectionIndex == 0) {
        LineEdit()->deselect();
    }
}

void AccessibleLineEdit::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex == 0) {
        LineEdit()->setSelection(startOffset, endOffset - startOffset);
    }
}

int AccessibleLineEdit::cursorPosition() const { return LineEdit()->cursorPosition(); }

void AccessibleLineEdit::setCursorPosition(int position) { LineEdit()->setCursorPosition(position); }

QString AccessibleLineEdit::text(int startOffset, int endOffset) const
{
    if (startOffset > endOffset || !Readable()) {
        return QString();
    }
    return LineEdit()->text().mid(startOffset, endOffset - startOffset);
}

// -2 is the caret's offset for IAccessible2.
QString AccessibleLineEdit::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                             int *endOffset) const
{
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return QAccessibleTextInterface::textBeforeOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                      startOffset, endOffset);
}

QString AccessibleLineEdit::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                            int *endOffset) const
{
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    return QAccessibleTextInterface::textAfterOffset(offset == -2 ? cursorPosition() : offset, boundaryType,
                                                     startOffset, endOffset);
}

QString AccessibleLineEdit::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int *startOffset,
                                         int *endOffset) const
{
    if (!Readable()) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    if (offset == -2) {
        offset = cursorPosition();
    }
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.4's search for the word or the sentence at the end of the text
    // (the offset of the text's length, or -1, which stands for it) never
    // returns: its boundary finder has no next boundary there and the search
    // goes on for good, and the program hangs. The caret is there after
    // typing. The word or sentence that ends there is the one at the last
    // character, which is also what the AT-SPI bridge answers there.
    const int count = characterCount();
    if ((boundaryType == QAccessible::WordBoundary || boundaryType == QAccessible::SentenceBoundary) && count > 0 &&
        (offset == count || offset == -1)) {
        offset = count - 1;
    }
#endif
    return QAccessibleTextInterface::textAtOffset(offset, boundaryType, startOffset, endOffset);
}

int AccessibleLineEdit::characterCount() const { return static_cast<int>(LineEdit()->text().size()); }

// Qt's own interface asks the box's private text layout where a character
// starts. The box answers where its caret is (an input method's query: a
// rectangle with the caret in its middle), and the characters before the
// caret are as wide as the font makes them; the boxes hold one short line
// that never scrolls, so this is exact for them.
QRect AccessibleLineEdit::characterRect(int offset) const
{
    const QString ch = text(offset, offset + 1);
    if (ch.isEmpty()) {
        return QRect();
    }
    const QLineEdit *edit = LineEdit();
    const QFontMetrics metrics(edit->font());
    const QString shown = edit->displayText();
    const QRect caretRect = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    const int caretX = caretRect.left() + caretRect.width() / 2;
    const int origin = caretX - metrics.horizontalAdvance(shown.left(edit->cursorPosition()));
    QRect r(origin + metrics.horizontalAdvance(shown.left(offset)), caretRect.top(), metrics.horizontalAdvance(ch),
            metrics.height());
    r.moveTo(edit->mapToGlobal(r.topLeft()));
    return r;
}

int AccessibleLineEdit::offsetAtPoint(const QPoint &point) const
{
    return LineEdit()->cursorPositionAt(LineEdit()->mapFromGlobal(point));
}

void AccessibleLineEdit::scrollToSubstring(int startIndex, int endIndex)
{
    LineEdit()->setCursorPosition(endIndex);
    LineEdit()->setCursorPosition(startIndex);
}

// The whole text is one run: a line edit has one font. The caret's offset
// (-2) and the end of the text, where the caret usually is, belong to it.
QString AccessibleLineEdit::attributes(int offset, int *startOffset, int *endOffset) const
{
    const int count = characterCount();
    if (offset == -2) {
        offset = cursorPosition();
    }
    if (offset < 0 || offset > count) {
        *startOffset = *endOffset = -1;
        return QString();
    }
    *startOffset = 0;
    *endOffset = count;
    const QFont font = LineEdit()->font();
    QStringList attributes;
    if (const QString family = font.families().value(0); !family.isEmpty()) {
        attributes << QStringLiteral("font-family:\"%1\"").arg(AttributeValue(family));
    }
    if (const int size = font.pointSize(); size > 0) {
        attributes << QStringLiteral("font-size:%1pt").arg(size);
    }
    attributes << QStringLiteral("font-weight:%1").arg(font.weight() > QFont::Normal ? u"bold" : u"normal");
    attributes << QStringLiteral("font-style:%1")
                      .arg(font.style() == QFont::StyleItalic    ? u"italic"
                           : font.style() == QFont::StyleOblique ? u"oblique"
                                                                 : u"normal");
    return attributes.join(QLatin1Char(';'));
}

void AccessibleLineEdit::deleteText(int startOffset, int endOffset)
{
    LineEdit()->setText(LineEdit()->text().remove(startOffset, endOffset - startOffset));
}

void AccessibleLineEdit::insertText(int offset, const QString &text)
{
    LineEdit()->setText(LineEdit()->text().insert(offset, text));
}

void AccessibleLineEdit::replaceText(int startOffset, int endOffset, const QString &text)
{
    LineEdit()->setText(LineEdit()->text().replace(startOffset, endOffset - startOffset, text));
}

}  // namespace ombrafot
