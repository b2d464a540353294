#pragma once

#include "exchange/ExchangeUnit.h"

#include <QStringList>

namespace lexifold {

class TDM;

/// A project's phrases (or one file's, when `fileId` is given) as exchange units: file by
/// file in list order, phrases in id order, obsolete ones included. A unit's file is its path
/// below the project's source folder.
TExchangeUnits ExportPhrases(TDM &dm, const QString &projectId, const QString &fileId = {});

/// What an import did.
struct TImportResult {
    int changed = 0;
    int unchanged = 0;
    /// One line per unit that was not applied, saying why (its source changed since the
    /// export, or the project has no such phrase).
    QStringList notApplied;
};

/// Gives the project's phrases the translations and states of exchange units, matched by
/// file, token (the context) and source text; a unit that carries a phrase id (XLIFF's
/// trans-unit id, a repeated PO context) is matched to that phrase when token and source
/// agree. A unit whose token is found with another source text is reported, not applied;
/// an untranslated unit and an obsolete one change nothing. One transaction.
TImportResult ImportPhrases(TDM &dm, const QString &projectId, const TExchangeUnits &units);

/// The exchange formats a project's phrases are written in and read from.
enum class TExchangeFormat { Po, Xliff };

/// The languages an export names: the source's, and the project's target language.
struct TExchangeLanguages {
    QString source = QStringLiteral("en");
    QString target;
};

/// Writes the project's phrases (or one file's) to `path` in the format, whole or not at all;
/// returns how many phrases it holds. Errors name the file.
int ExportPhrasesToFile(TDM &dm, TExchangeFormat format, const QString &projectId, const QString &fileId,
                        const QString &path, const TExchangeLanguages &languages);

/// Reads `path` in the format and imports its units (see ImportPhrases).
TImportResult ImportPhrasesFromFile(TDM &dm, TExchangeFormat format, const QString &projectId, const QString &path);

/// A file's bytes; an error names it.
QByteArray ReadExchangeFile(const QString &path);
/// Writes a file whole or not at all (a file that was there stays as it was when writing fails).
void WriteExchangeFile(const QString &path, const QByteArray &bytes);

} // namespace lexifold
