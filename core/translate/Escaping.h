#pragma once

#include <QString>

namespace lexifold {

/// How a file writes text inside its strings: the escaping rule of a stored expression.
/// Stored as text: "none", "backslash:" followed by the characters that take a backslash,
/// "json", "properties" or "xml".
struct TEscaping {
    enum class TKind { None, Backslash, Json, Properties, Xml };
    TKind Kind = TKind::None;
    QString Characters; ///< the set of a backslash rule

    /// The rule a stored text names; an empty text is "none". Raises an Error naming an
    /// unknown rule.
    static TEscaping FromText(const QString &text);
    QString Text() const;
};

/// The text escaped by the rule. Escapes already in the text are kept, so a text that the
/// rule leaves alone comes back unchanged (escaping twice gives what escaping once gave).
QString EscapeText(const TEscaping &rule, const QString &text);

/// True when the file reads the text as it stands: the rule has nothing left to escape.
inline bool IsEscaped(const TEscaping &rule, const QString &text)
{
    return EscapeText(rule, text) == text;
}

} // namespace lexifold
