/*
 * Splits a text into paragraphs joined by LF, with the original line ends kept beside them, and
 * builds a document from the result. SplitLineEnds records one end per break, and MarkLineEnds
 * stores these as block states, from which the exact text can be put together again. The
 * TScriptDocument constructor runs both on the calling thread and gives the finished document away
 * as its last step.
 */
#include "ScriptDocument.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <algorithm>

namespace lexifold {

namespace {

QString LineEndText(TLineEnd end)
{
    switch (end) {
    case leCRLF:
        return QStringLiteral("\r\n");
    case leCR:
        return QStringLiteral("\r");
    default:
        return QStringLiteral("\n");
    }
}

} // namespace

TSplitText SplitLineEnds(const QString &text)
{
    TSplitText split;
    split.Shown.reserve(text.size());
    int counts[3] = {0, 0, 0};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            // CR LF is one break, so its LF is skipped; otherwise it would count as a second,
            // empty paragraph.
            const bool pair = i + 1 < text.size() && text[i + 1] == u'\n';
            split.Ends.append(pair ? leCRLF : leCR);
            i += pair ? 1 : 0;
        } else if (c == u'\n') {
            split.Ends.append(leLF);
        } else {
            split.Shown.append(c);
            continue;
        }
        ++counts[split.Ends.last()];
        split.Shown.append(u'\n');
    }
    // The enum values 0 to 2 index the counts, and max_element returns the first of equal ones:
    // "a\r\nb\nc" counts 1, 1, 0 and gives LF.
    const auto usual = TLineEnd(std::max_element(counts, counts + 3) - counts);
    split.UsualLineEnd = LineEndText(split.Ends.isEmpty() ? leLF : usual);
    return split;
}

void MarkLineEnds(QTextDocument &document, const QList<TLineEnd> &ends)
{
    int line = 0;
    // A text with n breaks has n + 1 paragraphs, so the last one gets leNone.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++line)
        block.setUserState(line < ends.size() ? ends[line] : leNone);
}

TScriptDocument::TScriptDocument() = default;
TScriptDocument::TScriptDocument(TScriptDocument &&) noexcept = default;
TScriptDocument &TScriptDocument::operator=(TScriptDocument &&) noexcept = default;
TScriptDocument::~TScriptDocument() = default;

TScriptDocument::TScriptDocument(const QString &text, const TDocumentLook &look, QThread *home)
    : m_document(std::make_unique<QTextDocument>()), m_text(text)
{
    const TSplitText split = SplitLineEnds(text);
    m_usualLineEnd = split.UsualLineEnd;
    // QPlainTextEdit accepts only a document with this kind of layout.
    m_document->setDocumentLayout(new QPlainTextDocumentLayout(m_document.get()));
    m_document->setDefaultFont(look.Font);
    m_document->setDefaultTextOption(look.Option);
    m_document->setDocumentMargin(look.Margin);
    m_document->setUndoRedoEnabled(false); // as a view's setPlainText: nothing to undo
    m_document->setPlainText(split.Shown);
    m_document->setUndoRedoEnabled(true);
    MarkLineEnds(*m_document, split.Ends);
    // Each paragraph's (empty) layout is made here; the view only resets them when it takes the document.
    for (QTextBlock block = m_document->begin(); block.isValid(); block = block.next())
        block.layout();
    m_document->setModified(false);
    // Only the thread that has an object can give it away; its layout goes with it.
    m_document->moveToThread(home);
}

} // namespace lexifold
