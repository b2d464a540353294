#include "ScriptView.h"

#include <QScrollBar>
#include <QTextBlock>

#include <algorithm>

namespace lexifold {

TScriptView::TScriptView(QWidget *parent) : QPlainTextEdit(parent)
{
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The marked phrase or match stays visible while another control has the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
    WatchDocument();
}

// The connection belongs to the current document only, so it must be made again whenever another
// one is set; without it edits would leave stale caches.
void TScriptView::WatchDocument()
{
    connect(document(), &QTextDocument::contentsChanged, this, [this] { m_blockStartsValid = m_exactValid = false; });
}

void TScriptView::SetExactText(const QString &text)
{
    const TSplitText split = SplitLineEnds(text);
    m_defaultLineEnd = split.UsualLineEnd;
    setPlainText(split.Shown);
    MarkLineEnds(*document(), split.Ends);
    // Setting block states sends no contentsChanged, so starts cached by a slot during
    // setPlainText would lack the new line ends.
    m_blockStartsValid = false;
    m_exact = text;
    // Comes after setPlainText, whose change notice clears this flag.
    m_exactValid = true;
}

TDocumentLook TScriptView::Look() const
{
    return {document()->defaultFont(), document()->defaultTextOption(), document()->documentMargin()};
}

void TScriptView::SetExactDocument(TScriptDocument shown)
{
    // The view deletes only the document it made itself; one adopted before is ours to delete.
    QTextDocument *old = document();
    const bool adoptedBefore = old->parent() == this;
    // Expects a filled TScriptDocument whose home is this view's thread, because setParent needs
    // an object, and one of the same thread.
    QTextDocument *adopted = shown.Take();
    adopted->setParent(this);
    setDocument(adopted);
    // The old document goes only after setDocument, since the view uses it until then.
    if (adoptedBefore)
        delete old;
    WatchDocument();
    m_defaultLineEnd = shown.UsualLineEnd();
    m_blockStartsValid = false;
    m_exact = shown.Text();
    m_exactValid = true;
}

QString TScriptView::LineEndOf(int userState) const
{
    switch (userState) {
    case leLF:
        return QStringLiteral("\n");
    case leCRLF:
        return QStringLiteral("\r\n");
    case leCR:
        return QStringLiteral("\r");
    // leNone equals Qt's state for an unmarked block, so paragraphs the user makes end up here.
    default:
        return m_defaultLineEnd;
    }
}

QString TScriptView::ExactText() const
{
    if (m_exactValid)
        return m_exact;
    m_exact.clear();
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        m_exact += block.text();
        if (block.next().isValid())
            m_exact += LineEndOf(block.userState());
    }
    m_exactValid = true;
    return m_exact;
}

// For "ab\r\ncd\nef" the pairs of document and exact start are 0 and 0, 3 and 4, 6 and 7. Both
// columns ascend, as the binary searches below require.
const QList<TScriptView::TBlockStart> &TScriptView::BlockStarts() const
{
    if (m_blockStartsValid)
        return m_blockStarts;
    m_blockStarts.clear();
    int exact = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        m_blockStarts.append({block.position(), exact});
        exact += int(block.text().size()) + int(LineEndOf(block.userState()).size());
    }
    m_blockStartsValid = true;
    return m_blockStarts;
}

// Takes the last paragraph starting at or before the position. In "ab\r\ncd", exact 3 lies inside
// the CR LF and is limited to offset 2, the separator, while exact 5 gives 3 + 1 = 4. A negative
// position gives 0 and one past the end gives the document's end.
int TScriptView::ToDocumentPos(int exactPos) const
{
    const QList<TBlockStart> &starts = BlockStarts();
    auto it = std::upper_bound(starts.cbegin(), starts.cend(), exactPos,
                               [](int pos, const TBlockStart &s) { return pos < s.Exact; });
    if (it == starts.cbegin())
        return 0;
    --it;
    const QTextBlock block = document()->findBlock(it->Document);
    // Every position inside a paragraph's line end (CR LF is two) lands on its separator.
    const int offset = std::min(exactPos - it->Exact, int(block.text().size()));
    return std::min(it->Document + offset, document()->characterCount() - 1);
}

// In "ab\r\ncd", document 2 gives exact 2, before the CR LF, and document 3 gives 4, after it.
int TScriptView::ToExactPos(int documentPos) const
{
    const QList<TBlockStart> &starts = BlockStarts();
    auto it = std::upper_bound(starts.cbegin(), starts.cend(), documentPos,
                               [](int pos, const TBlockStart &s) { return pos < s.Document; });
    if (it == starts.cbegin())
        return 0;
    --it;
    const QTextBlock block = document()->findBlock(it->Document);
    const int offset = documentPos - it->Document;
    if (offset > block.text().size()) // past the paragraph's end: after its whole line end
        return it->Exact + int(block.text().size()) + int(LineEndOf(block.userState()).size());
    return it->Exact + offset;
}

void TScriptView::SelectExact(int start, int length)
{
    const int end = ToDocumentPos(std::max(0, start) + std::max(0, length));
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToDocumentPos(std::max(0, start)));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
    // Runs after ensureCursorVisible, which may scroll sideways to the caret at the selection's
    // end.
    ShowLineStart(cursor);
}

void TScriptView::ShowLineStart(const QTextCursor &selection)
{
    // From the start of the line, unless the end of the selection would then be cut off; then
    // as little to the right as shows that end, the selection's start if it can.
    QScrollBar *bar = horizontalScrollBar();
    const int scrolled = bar->value();
    QTextCursor start = selection;
    start.setPosition(selection.selectionStart());
    QTextCursor end = selection;
    end.setPosition(selection.selectionEnd());
    // cursorRect is relative to the viewport, so adding the scroll value gives positions that do
    // not depend on the current scrolling.
    const int startX = cursorRect(start).left() + scrolled;
    const int endX = cursorRect(end).right() + scrolled;
    const int width = viewport()->width();
    const int margin = fontMetrics().averageCharWidth() * 2;
    // With width 400, margin 20 and a mark from 500 to 600, the bar goes to min(480, 220) = 220. A
    // mark from 100 to 900 gives min(80, 520) = 80, so its start shows and its end is cut off.
    bar->setValue(endX + margin <= width ? 0 : std::max(0, std::min(startX - margin, endX + margin - width)));
}

void TScriptView::SetExactCaret(int position)
{
    QTextCursor cursor = textCursor();
    cursor.setPosition(ToDocumentPos(position));
    setTextCursor(cursor);
    ensureCursorVisible();
}

int TScriptView::ExactSelStart() const
{
    return ToExactPos(textCursor().selectionStart());
}

int TScriptView::ExactSelLength() const
{
    const QTextCursor cursor = textCursor();
    // Both ends are converted because a selected CR LF is one document position but two exact
    // ones.
    return ToExactPos(cursor.selectionEnd()) - ToExactPos(cursor.selectionStart());
}

} // namespace lexifold
