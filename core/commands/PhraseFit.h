#pragma once

#include "regex/RegExpr.h"
#include "translate/Escaping.h"
#include "translate/ReadBack.h"

#include <QHash>
#include <QString>
#include <optional>

namespace lexifold {

class TDM;
class TWindowState;

/// The escaping rule of the current project's stored expression ("none" without one).
TEscaping ExpressionEscaping(const TDM &dm);

/// "Fits the file" for the phrases of the current project's files: each file is read and
/// searched once, with the expression editor's text and the stored expression's escaping rule.
/// Has an engine of its own, so that it leaves the window's engine alone. One thread only.
class TProjectFit {
public:
    explicit TProjectFit(TWindowState &state);

    /// Whether the translation fits where the phrase stands in its file; nothing for a blank
    /// translation (the source text goes back) and for a phrase its file does not hold or a
    /// file that cannot be read (see FileError).
    std::optional<bool> Fits(qint64 fileId, const QString &token, const QString &srcWord, const QString &translation);
    /// "Escape for the file" for the phrase (TFileContexts::EscapedToFit).
    std::optional<QString> EscapedToFit(qint64 fileId, const QString &token, const QString &srcWord,
                                        const QString &translation);
    /// Why the file could not be searched; empty when it could.
    QString FileError(qint64 fileId) const { return m_errors.value(fileId); }
    const TEscaping &Rule() const { return m_rule; }

private:
    const TPhraseContext *Context(qint64 fileId, const QString &token, const QString &srcWord);

    TDM &m_dm;
    QString m_expression;
    TEscaping m_rule;
    TRegExpr m_engine;
    QHash<qint64, TFileContexts> m_files;
    QHash<qint64, QString> m_errors;
};

} // namespace lexifold
