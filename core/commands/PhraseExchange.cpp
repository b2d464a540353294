/*
 * Moves a project's phrases between the database and PO or XLIFF files. Both directions start from
 * StoredPhrases, which names files by their path below the source folder, so that an exported unit
 * can find its phrase again on import. Export copies the phrases into units and hands them to the
 * format's writer. Import parses the file, matches the units to phrases in memory, and only then
 * writes the differences in one transaction. A file that cannot be read or parsed therefore leaves
 * the database as it was.
 */
#include "commands/PhraseExchange.h"

#include "CoreText.h"
#include "Error.h"
#include "data/BulkUpdate.h"
#include "data/Transaction.h"
#include "data/datamodule.h"
#include "exchange/PoFile.h"
#include "exchange/XliffFile.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMultiHash>
#include <QSaveFile>

#include <optional>

namespace lexifold {

namespace {

// A row of WordsList as export and import both need it; `file` holds the result of RelativePath,
// not the stored folder and name.
struct StoredPhrase {
    qint64 id = 0;
    QString file;
    QString token;
    QString source;
    QString translation;
    TPhraseState state = TPhraseState::Untranslated;
    bool obsolete = false;
    QString previousSource;
};

// The file's path below the source folder, or its name where it lies outside.
QString RelativePath(const QString &srcPath, const QString &filePath, const QString &fileName)
{
    const QString full = QDir(filePath).filePath(fileName);
    if (srcPath.isEmpty())
        return fileName;
    // With /src as the source folder, /src/ui/a.txt gives ui/a.txt, while /old/a.txt gives
    // ../old/a.txt and is cut to a.txt. On Windows the result is absolute when the two lie on
    // different drives, and the bare name is used there too.
    const QString relative = QDir(srcPath).relativeFilePath(full);
    return relative.startsWith(QLatin1String("../")) || QDir::isAbsolutePath(relative) ? fileName : relative;
}

// An unknown project raises an error, so an empty list means a project (or file) without phrases.
// An empty `fileId` takes in the whole project. Obsolete phrases are included; callers that don't
// want them must look at the flag.
QList<StoredPhrase> StoredPhrases(TDM &dm, const QString &projectId, const QString &fileId)
{
    QSqlQuery project = dm.Select(QStringLiteral("select SrcPath from ProductsList where id=?"), {projectId});
    if (!project.next())
        throw Error(TCoreText::tr("No project with the id \"%1\"").arg(projectId));
    const QString srcPath = project.value(0).toString();
    QString sql = QStringLiteral(
        "select w.id, f.FilePath, f.FileName, w.Token, w.SrcWord, w.DstWord, w.State, w.Obsolete,"
        " w.PrevSrcWord from WordsList w join FileName f on f.id = w.FileNameID where w.ProductID=?");
    QVariantList values{projectId};
    if (!fileId.isEmpty()) {
        sql += QStringLiteral(" and w.FileNameID=?");
        values << fileId;
    }
    QSqlQuery query = dm.Select(sql + QStringLiteral(" order by f.id, w.id"), values);
    QList<StoredPhrase> phrases;
    while (query.next()) {
        phrases.append({query.value(0).toLongLong(),
                        RelativePath(srcPath, query.value(1).toString(), query.value(2).toString()),
                        query.value(3).toString(), query.value(4).toString(), query.value(5).toString(),
                        PhraseStateOf(query.value(6)), query.value(7).toInt() != 0, query.value(8).toString()});
    }
    return phrases;
}

// The null character keeps the two parts apart: without it, file "a" with token "bc" and file "ab"
// with token "c" would share a key.
QString Key(const QString &file, const QString &token)
{
    return file + QChar(0) + token;
}

} // namespace

TExchangeUnits ExportPhrases(TDM &dm, const QString &projectId, const QString &fileId)
{
    TExchangeUnits units;
    for (const StoredPhrase &p : StoredPhrases(dm, projectId, fileId)) {
        TExchangeUnit unit;
        unit.id = p.id;
        unit.file = p.file;
        unit.token = p.token;
        unit.source = p.source;
        unit.translation = p.translation;
        unit.state = p.state;
        unit.obsolete = p.obsolete;
        // A previous source goes out only with a phrase that needs review; for other states the
        // unit's field stays empty even if the row still holds one.
        unit.previousSource = p.state == TPhraseState::NeedsReview ? p.previousSource : QString();
        units << unit;
    }
    return units;
}

// Works in two phases: each unit is first resolved to the indexes of its phrases in `phrases`, and
// the database is written only when the whole list has been gone through. Units that match nothing
// are reported and do not stop the rest.
TImportResult ImportPhrases(TDM &dm, const QString &projectId, const TExchangeUnits &units)
{
    const QList<StoredPhrase> phrases = StoredPhrases(dm, projectId, {});
    QHash<qint64, int> byId;
    QMultiHash<QString, int> byFileToken; // file and token; "" as file for units that name none
    for (int i = 0; i < phrases.size(); ++i) {
        byId.insert(phrases[i].id, i);
        byFileToken.insert(Key(phrases[i].file, phrases[i].token), i);
        byFileToken.insert(Key(QString(), phrases[i].token), i);
    }

    TImportResult result;
    // The pointers lead into `units`, which the caller holds for the whole call; the numbers are
    // indexes into `phrases`, so neither list may change before the writes are done.
    QList<std::pair<int, const TExchangeUnit *>> updates;
    QHash<int, const TExchangeUnit *> taken;
    for (const TExchangeUnit &unit : units) {
        // These units are left out of all the figures of the result. An untranslated unit that
        // does carry text goes on, and so does an empty translation with another state.
        if (unit.obsolete || (unit.state == TPhraseState::Untranslated && unit.translation.isEmpty()))
            continue;
        QString token = unit.token;
        qint64 id = unit.id;
        // A context that carries an id is split into the real token and that id, which then takes
        // the place of the unit's own.
        if (const auto withId = PoContextWithId(unit.token)) {
            token = withId->first;
            id = withId->second;
        }
        QList<int> matches;
        const auto byIdFound = byId.constFind(id);
        // The id alone is not enough: token, source and, where given, file must agree as well.
        // Otherwise the unit is looked up by its texts, as if it had no id.
        if (id && byIdFound != byId.cend() && phrases[*byIdFound].token == token
            && phrases[*byIdFound].source == unit.source
            && (unit.file.isEmpty() || phrases[*byIdFound].file == unit.file)) {
            matches << *byIdFound;
        } else {
            // Remembers the source of a live phrase with the same token but another text, which
            // decides the message below: if "Open" was exported and the phrase now reads "Open
            // file", both texts are reported; if it stays null, the project has no such phrase.
            QString otherSource;
            // QMultiHash keeps the entries of one key together, so the walk can end at the first
            // other key.
            for (auto it = byFileToken.constFind(Key(unit.file, token));
                 it != byFileToken.cend() && it.key() == Key(unit.file, token); ++it) {
                if (phrases[*it].obsolete)
                    continue;
                // More than one phrase can match, and each of them gets the unit's translation.
                if (phrases[*it].source == unit.source)
                    matches << *it;
                else
                    otherSource = phrases[*it].source;
            }
            const QString where = unit.file.isEmpty() ? token : unit.file + QStringLiteral(": ") + token;
            if (matches.isEmpty()) {
                result.notApplied << (otherSource.isNull()
                                          ? TCoreText::tr("%1: the project has no such phrase").arg(where)
                                          : TCoreText::tr(
                                                "%1: the source text changed since the export (\"%2\", now \"%3\")")
                                                .arg(where, unit.source, otherSource));
                continue;
            }
        }
        for (const int at : std::as_const(matches)) {
            const StoredPhrase &p = phrases[at];
            // Counted per phrase, not per unit: a unit that matches three phrases, one of them
            // already equal, can add one to `unchanged` and two to `changed`.
            if (p.translation == unit.translation && p.state == unit.state) {
                ++result.unchanged;
                continue;
            }
            if (!taken.contains(at))
                updates.append({at, &unit});
            taken.insert(at, &unit);
        }
    }

    Transaction transaction(dm, Transaction::OnError::RollBack); // all of a file or nothing
    // Stays empty where the connection does not write in bulk, and each phrase then gets its own
    // update command. The values given to Write below must follow the order of these columns.
    std::optional<TBulkUpdate> bulk;
    if (dm.WritesInBulk())
        bulk.emplace(dm.Conn, QStringLiteral("WordsList"),
                     QStringList{QStringLiteral("DstWord"), phrase_fields::State, phrase_fields::PrevSrcWord});
    for (const auto &[at, unit] : std::as_const(updates)) {
        // The previous source kept is the one in the database, not the one the unit carries; a
        // state other than NeedsReview clears it.
        const QString previous = unit->state == TPhraseState::NeedsReview ? phrases[at].previousSource : QString();
        if (bulk)
            bulk->Write(phrases[at].id, {TBoundValue::TextOrNull(unit->translation),
                                         TBoundValue::Integer(int(unit->state)), TBoundValue::TextOrNull(previous)});
        else
            dm.RunCommand(QStringLiteral("update WordsList set DstWord=?, State=?, PrevSrcWord=? where id=?"),
                          {unit->translation, int(unit->state), previous.isNull() ? QVariant() : QVariant(previous),
                           phrases[at].id});
        ++result.changed;
    }
    transaction.Commit();
    return result;
}

QByteArray ReadExchangeFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
    return file.readAll();
}

void WriteExchangeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and puts it in place at commit(). A short write or a
    // failed commit ends in the error, and the temporary file is dropped with the object.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QStringLiteral("%1: %2").arg(path, file.errorString()));
}

int ExportPhrasesToFile(TDM &dm, TExchangeFormat format, const QString &projectId, const QString &fileId,
                        const QString &path, const TExchangeLanguages &languages)
{
    // The phrases are gathered before the file is opened, so an unknown project raises its error
    // with `path` untouched.
    const TExchangeUnits units = ExportPhrases(dm, projectId, fileId);
    QSqlQuery project = dm.Select(QStringLiteral("select ProductName from ProductsList where id=?"), {projectId});
    const QString name = project.next() ? project.value(0).toString() : QString();
    // Only PO is given the project's name, and only XLIFF the source language.
    WriteExchangeFile(path, format == TExchangeFormat::Po ? WritePo(units, {name, languages.target})
                                                          : WriteXliff(units, {languages.source, languages.target}));
    return int(units.size());
}

TImportResult ImportPhrasesFromFile(TDM &dm, TExchangeFormat format, const QString &projectId, const QString &path)
{
    const QByteArray bytes = ReadExchangeFile(path);
    return ImportPhrases(dm, projectId,
                         format == TExchangeFormat::Po ? ReadPo(bytes, path).units : ReadXliff(bytes, path));
}

} // namespace lexifold
