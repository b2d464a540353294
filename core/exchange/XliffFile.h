#pragma once

#include "exchange/ExchangeUnit.h"

#include <QByteArray>
#include <QString>

namespace lexifold {

/// The languages an XLIFF document names on each of its files.
struct TXliffLanguages {
    QString source = QStringLiteral("en");
    /// "" leaves target-language out.
    QString target;
};

/// Writes XLIFF 1.2: one <file> per script file (in the order the units first name them),
/// one <trans-unit> per phrase with id = the phrase id, resname = token, the translation's
/// state on <target>. Obsolete phrases are left out. A text holding a character that XML
/// cannot carry raises an error naming the phrase.
QByteArray WriteXliff(const TExchangeUnits &units, const TXliffLanguages &languages);

/// Reads an XLIFF 1.2 document back; an error names `name` and the line.
TExchangeUnits ReadXliff(const QByteArray &bytes, const QString &name);

} // namespace lexifold
