#pragma once

#include "ScriptDocument.h"

#include <QList>
#include <QPlainTextEdit>

namespace lexifold {

/// A plain-text view that keeps a text's exact line ends. The document turns LF, CR LF and CR
/// alike into one paragraph separator, so positions in the exact text (what the core searches
/// and reports) differ from document positions on CR LF text; this view maps between the two.
/// Each paragraph remembers the line end it had; one the user makes takes the text's usual one.
class TScriptView : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TScriptView(QWidget *parent = nullptr);

    /// Shows a text; ExactText() gives it back unchanged until the user edits it.
    void SetExactText(const QString &text);
    QString ExactText() const;
    /// What the view sets on its document, for a document made elsewhere.
    TDocumentLook Look() const;
    /// Shows a document made (on any thread) for the view with Look(): as SetExactText of its
    /// text, without building the document here.
    void SetExactDocument(TScriptDocument shown);

    /// Selects a span of the exact text, limited to the text, and scrolls it into view.
    void SelectExact(int start, int length);
    int ExactSelStart() const;
    int ExactSelLength() const;
    /// Puts the caret at a position of the exact text.
    void SetExactCaret(int position);

    int ToDocumentPos(int exactPos) const;
    int ToExactPos(int documentPos) const;

private:
    struct TBlockStart {
        int Document;
        int Exact;
    };
    void WatchDocument();
    const QList<TBlockStart> &BlockStarts() const;
    /// Scrolls sideways so that a marked line shows from its start where the mark allows.
    void ShowLineStart(const QTextCursor &selection);
    QString LineEndOf(int userState) const;

    QString m_defaultLineEnd = QStringLiteral("\n");
    // Both cached until the document changes: the core reads the text and maps positions often.
    mutable QString m_exact;
    mutable bool m_exactValid = false;
    mutable QList<TBlockStart> m_blockStarts;
    mutable bool m_blockStartsValid = false;
};

} // namespace lexifold
