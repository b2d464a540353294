#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace lexifold {

/// One translation unit of a translation memory: a source text and its translation.
struct TMemoryUnit {
    QString sourceLanguage;
    QString targetLanguage;
    QString source;
    QString translation;
    /// Where it came from: the token, or the note of an imported unit.
    QString origin;

    bool operator==(const TMemoryUnit &) const = default;
};

using TMemoryUnits = QList<TMemoryUnit>;

/// Writes TMX 1.4 for one language pair: a <tu> per unit with the source and target <tuv>,
/// the origin as a "x-token" property. A text holding a character XML cannot carry raises
/// an error naming the unit.
QByteArray WriteTmx(const TMemoryUnits &units, const QString &sourceLanguage, const QString &targetLanguage);

/// Reads the units of a TMX document: for each <tu>, the variant in the header's srclang
/// (or the first) and the first variant in another language. An error names `name` and the line.
TMemoryUnits ReadTmx(const QByteArray &bytes, const QString &name);

} // namespace lexifold
