#pragma once

#include "Error.h"
#include "translate/Escaping.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace lexifold {

class TRegExpr;

/// Where a phrase stands in its file: the lines its match covers, and the match and its group
/// 2 in them (0-based positions in the file's text).
struct TPhraseContext {
    int LineStart = 0;
    int LineEnd = 0;
    int MatchStart = 0;
    int PhraseStart = 0;
    int PhraseLength = 0;
    QString Token;
};

/// Every match of the file's expression in a file's text, found again by its token and phrase:
/// one search over the file serves the "fits the file" test of all its phrases.
class TFileContexts {
public:
    TFileContexts() = default;
    /// Raises the engine's error when the expression does not compile.
    TFileContexts(TRegExpr &engine, QString expression, QString text);

    /// The first match with this token and phrase; nullptr when the text holds none.
    const TPhraseContext *Find(const QString &token, const QString &phrase) const;
    const QString &Expression() const { return m_expression; }

    /// True when the translation, put in place of the phrase in its context, is read back
    /// there: the match starts where it did, group 1 is the same token and group 2 exactly the
    /// translation, and the escaping rule finds nothing left to escape.
    bool Fits(TRegExpr &engine, const TPhraseContext &context, const QString &translation, const TEscaping &rule) const;
    /// "Escape for the file": the translation escaped by the rule, when it does not fit as it
    /// stands and does once escaped; nothing otherwise (a translation that fits is never
    /// escaped again).
    std::optional<QString> EscapedToFit(TRegExpr &engine, const TPhraseContext &context, const QString &translation,
                                        const TEscaping &rule) const;

private:
    QString m_expression;
    QString m_text;
    QList<TPhraseContext> m_contexts;
    QHash<std::pair<QString, QString>, int> m_index;
};

/// A phrase as a translation run writes it: its translation already formed (a blank one is
/// its source text).
struct TWrittenPhrase {
    QString Token;
    QString SrcWord;
    QString Translation;
};

/// A token and phrase that an expression reads from a text, and the 1-based line it starts on.
struct TReadPair {
    QString Token;
    QString Phrase;
    int Line = 0;
};

/// The pairs of every match of the expression, in text order. Raises the engine's error.
QList<TReadPair> ReadPairs(TRegExpr &engine, const QString &expression, const QString &text);

/// One place where the translated text does not read back as its source.
struct TReadBackProblem {
    enum class TKind { Phrase, Token, Missing, Extra, Unescaped };
    TKind Kind = TKind::Phrase;
    int Line = 0;
    QString Token;    ///< the source's token (for Extra: the token read)
    QString Expected; ///< the source's phrase or its translation (for Token: the source's token)
    QString Read;     ///< what was read instead (for Token: the token read; for Missing: the line)

    /// One line of the refusal: which token, where, and what was read instead.
    QString Text() const;
};

/// Compares the pairs read from the translated text with the source's: the same tokens in the
/// same order, each with its source phrase or a translation the run could have put there (of a
/// phrase with that token; without "Use token", of any phrase). An expression whose group 1 is
/// empty is compared on its phrases alone. A lost or an added match is reported once, and
/// the comparison goes on after it. A translation read back in its place must also be escaped
/// by the rule (a JSON string's line break the expression reads is still no JSON).
QList<TReadBackProblem> ReadBackProblems(const QList<TReadPair> &source, const QList<TReadPair> &translated,
                                         const QString &translatedText, const QList<TWrittenPhrase> &phrases,
                                         bool useToken, const TEscaping &rule = {});

/// The refusal to write a translated file that does not read back; the message names the file
/// and lists the problems.
class TReadBackError : public Error {
public:
    TReadBackError(const QString &fileName, const QList<TReadBackProblem> &problems);
};

} // namespace lexifold
