#pragma once

#include "exchange/ExchangeUnit.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <utility>

namespace lexifold {

/// What a PO file says about itself in its header entry.
struct TPoHeader {
    QString project;
    /// The target language (BCP 47 tag), "" when the project has none.
    QString language;
};

/// Writes gettext's PO format: one message per phrase with msgctxt = token, msgid = source,
/// msgstr = translation, "#:" the file, "#, fuzzy" for needs review and "#~" for obsolete
/// phrases; lines wrapped at 79 columns as gettext's tools wrap them. Phrases that share
/// token, source and translation become one message with several references; where the
/// same token and source carry another translation elsewhere, that message's context gets
/// " #" and the phrase id, so every message stays unique and each translation survives.
QByteArray WritePo(const TExchangeUnits &units, const TPoHeader &header);

/// A PO file read back: its messages (the header entry left out) and its header.
struct TPoCatalog {
    TPoHeader header;
    TExchangeUnits units;
};

/// Reads a PO file in the charset its header names (UTF-8 when it names none). A unit gets
/// one entry per "#:" reference (file ""); an error names `name` and the line.
TPoCatalog ReadPo(const QByteArray &bytes, const QString &name);

/// Splits a context written for a repeated token back into token and phrase id; nothing
/// when the context carries no id.
std::optional<std::pair<QString, qint64>> PoContextWithId(const QString &context);

} // namespace lexifold
