#pragma once

#include <QList>
#include <QString>

namespace lexifold {

/// One message of a PO file.
struct TPoEntry {
    QString Context;     ///< msgctxt; none when empty
    QString Source;      ///< msgid
    QString Translation; ///< msgstr
};

/// A PO file (UTF-8, with the header entry) holding the entries in order; line breaks inside
/// a message split it over lines after each "\n", as gettext writes them.
QString PoText(const QList<TPoEntry> &entries);

} // namespace lexifold
