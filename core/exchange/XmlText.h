#pragma once

#include <QString>
#include <utility>

class QXmlStreamWriter;

namespace lexifold {

/// The first character of `text` that XML 1.0 cannot carry, even as a reference; -1 when none.
qsizetype FirstNonXmlCharacter(const QString &text);

/// Writes an element holding only text; a carriage return is written as a character reference,
/// or XML's line-end rule would read it back as a line feed. `attribute` (name, value) is
/// written when its name is not empty.
void WriteTextElement(QXmlStreamWriter &xml, const QString &name, const QString &text,
                      const std::pair<QString, QString> &attribute = {});

} // namespace lexifold
