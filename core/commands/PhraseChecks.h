#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace lexifold {

class TWindowState;

/// A problem one check found with one phrase.
struct TPhraseProblem {
    qint64 Id = 0;
    qint64 File = 0;
    QString Token;
    QString Check;
    QString Detail;
};

/// What a check run found: the problems in phrase id order (checks in table order), and why
/// files that could not be read were not tried for "does not fit".
struct TCheckResult {
    QList<TPhraseProblem> Problems;
    QStringList FileErrors;
};

/// Runs every check over the phrases of the current project (or one of its files) that are
/// still in their files; each file is read once for "does not fit".
TCheckResult CheckPhrases(TWindowState &state, std::optional<qint64> file = std::nullopt);

} // namespace lexifold
