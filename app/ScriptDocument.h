#pragma once

#include <QFont>
#include <QList>
#include <QString>
#include <QTextOption>

#include <memory>

class QTextDocument;
class QThread;

namespace lexifold {

/// Paragraph states of a script view's document: the line end that followed the paragraph.
enum TLineEnd { leNone = -1, leLF = 0, leCRLF = 1, leCR = 2 };

/// A text as the document holds it: one LF between paragraphs, each paragraph's own line end
/// beside it, and the text's usual line end for paragraphs the user makes.
struct TSplitText {
    QString Shown;
    QList<TLineEnd> Ends;
    QString UsualLineEnd;
};
TSplitText SplitLineEnds(const QString &text);
/// Gives each paragraph of a document holding a split text's Shown its line end.
void MarkLineEnds(QTextDocument &document, const QList<TLineEnd> &ends);

/// What a view sets on its document beside the text.
struct TDocumentLook {
    QFont Font;
    QTextOption Option;
    qreal Margin = 0;
};

/// A script text's document for a TScriptView, made on any thread so that a large text does
/// not stop the window while its paragraphs are built: without undo history, unmodified.
class TScriptDocument {
public:
    TScriptDocument();
    /// Builds the document on the calling thread and hands it to `home` (the view's thread).
    TScriptDocument(const QString &text, const TDocumentLook &look, QThread *home);
    TScriptDocument(TScriptDocument &&) noexcept;
    TScriptDocument &operator=(TScriptDocument &&) noexcept;
    ~TScriptDocument();

    bool IsEmpty() const { return !m_document; }
    const QString &Text() const { return m_text; }
    const QString &UsualLineEnd() const { return m_usualLineEnd; }
    /// The document for the view to own (null once taken).
    QTextDocument *Take() { return m_document.release(); }

private:
    std::unique_ptr<QTextDocument> m_document;
    QString m_text;
    QString m_usualLineEnd;
};

} // namespace lexifold
