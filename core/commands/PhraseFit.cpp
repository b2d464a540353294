/*
 * Answers whether a translation fits its file, or how to escape it so that it does, from contexts
 * kept per file. Fits and EscapedToFit both go through Context, which reads and searches a file
 * when it is first asked for and serves later phrases from m_files. The expression and the
 * escaping rule are taken once, in the constructor, so later changes to them in the window need a
 * new object.
 */
#include "commands/PhraseFit.h"

#include "CoreText.h"
#include "WindowState.h"
#include "translate/StoredTranslations.h"

#include <QSqlQuery>

namespace lexifold {

// Falls back to the default rule when the list is closed, has no row or lacks the Escaping column.
TEscaping ExpressionEscaping(const TDM &dm)
{
    const Dataset &expressions = dm.RegExpr;
    if (!expressions.IsOpen() || expressions.RecordCount() == 0 || !expressions.HasField(QStringLiteral("Escaping")))
        return TEscaping();
    return TEscaping::FromText(expressions.FieldAsString(QStringLiteral("Escaping")));
}

TProjectFit::TProjectFit(TWindowState &state)
    : m_dm(state.DM), m_expression(state.View().ExpressionText()), m_rule(ExpressionEscaping(state.DM))
{}

// A failure is kept too: the message goes to m_errors and empty contexts to m_files, so a file
// that cannot be read is not tried again for its next phrase. The pointer returned belongs to the
// cached contexts and is used before another file is added.
const TPhraseContext *TProjectFit::Context(qint64 fileId, const QString &token, const QString &srcWord)
{
    auto it = m_files.find(fileId);
    if (it == m_files.end()) {
        TFileContexts contexts;
        try {
            QSqlQuery file = m_dm.Select(QStringLiteral("select FilePath, FileName from FileName where id=?"), {fileId});
            if (!file.next())
                throw Error(TCoreText::tr("No file with the id \"%1\"").arg(fileId));
            const TScriptFile script = ReadScriptFile(file.value(0).toString() + file.value(1).toString(),
                                                      m_dm.ProjectEncoding());
            contexts = TFileContexts(m_engine, m_expression, script.FText);
        } catch (const Error &e) {
            m_errors.insert(fileId, e.message());
        }
        it = m_files.insert(fileId, contexts);
    }
    return it->Find(token, srcWord);
}

std::optional<bool> TProjectFit::Fits(qint64 fileId, const QString &token, const QString &srcWord,
                                      const QString &translation)
{
    // Answered before the file is looked up, so a blank translation causes no read.
    if (IsBlankText(translation))
        return std::nullopt;
    const TPhraseContext *context = Context(fileId, token, srcWord);
    if (!context)
        return std::nullopt;
    // Context has already entered the file in m_files, so this lookup adds nothing.
    return m_files[fileId].Fits(m_engine, *context, translation, m_rule);
}

std::optional<QString> TProjectFit::EscapedToFit(qint64 fileId, const QString &token, const QString &srcWord,
                                                 const QString &translation)
{
    if (IsBlankText(translation))
        return std::nullopt;
    const TPhraseContext *context = Context(fileId, token, srcWord);
    if (!context)
        return std::nullopt;
    return m_files[fileId].EscapedToFit(m_engine, *context, translation, m_rule);
}

} // namespace lexifold
