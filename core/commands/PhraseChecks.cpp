/*
 * One query lists the phrases still in their files, and a single loop carries each row through the
 * work: the row fills a phrase record, TProjectFit says whether the translation fits the file, and
 * the checks then judge the finished record. The fit must be set before the checks run, since they
 * see nothing but that record.
 */
#include "commands/PhraseChecks.h"

#include "WindowState.h"
#include "checks/Check.h"
#include "commands/PhraseFit.h"
#include "data/PhraseState.h"

#include <QSet>
#include <QSqlQuery>

namespace lexifold {

TCheckResult CheckPhrases(TWindowState &state, std::optional<qint64> file)
{
    TDM &dm = state.DM;
    QString sql = QStringLiteral("select id, FileNameID, Token, SrcWord, DstWord, State from vwWordsList"
                                 " where ProductID=? and Obsolete=0");
    QVariantList values{dm.ProductsList.FieldAsString(QStringLiteral("id"))};
    if (file) {
        sql += QStringLiteral(" and FileNameID=?");
        values << *file;
    }
    QSqlQuery query = dm.Select(sql + QStringLiteral(" order by id"), values);
    TProjectFit fit(state);
    TCheckResult result;
    QSet<qint64> files;
    // One record serves all rows, so a field added to it must be set inside the loop, or it keeps
    // the value of the row before.
    TCheckedPhrase phrase;
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        const qint64 fileId = query.value(1).toLongLong();
        phrase.Token = query.value(2).toString();
        phrase.Source = query.value(3).toString();
        phrase.Translation = query.value(4).toString();
        // A person who left a translation as the source, or blank, and called it translated meant it.
        phrase.MeantAsIs = PhraseStateOf(query.value(5)) == TPhraseState::Translated;
        phrase.Fits = fit.Fits(fileId, phrase.Token, phrase.Source, phrase.Translation);
        if (!files.contains(fileId)) {
            files.insert(fileId);
            if (!fit.FileError(fileId).isEmpty())
                result.FileErrors << fit.FileError(fileId);
        }
        for (const auto &check : Checks()) {
            // Null means no problem; an empty text that is not null is still listed as one.
            const QString detail = check->Problem(phrase);
            if (!detail.isNull())
                result.Problems.append({id, fileId, phrase.Token, check->Name(), detail});
        }
    }
    return result;
}

} // namespace lexifold
