#pragma once

#include <QList>
#include <QString>

namespace lexifold {

/// One group of an expression: its inner text and where it stands, parentheses included.
struct TSubExprEntry {
    QString Text;
    int Start = 0;  // 1-based position of "("; 1 for the whole expression; 0 when never closed
    int Length = 0; // "(" to ")" inclusive; the text length for the whole expression; 0 when never closed
};

/// Entry k is the engine's group k, unless the whole expression is one group (then k + 1).
using TSubExprMap = QList<TSubExprEntry>;

/// Fills the map with the expression's groups; returns the balance code (0 balanced, -1 a group
/// left open, > 0 the position of an unexpected ")", < -1 an unclosed "[" at -code - 1).
int BuildSubExprMap(const QString &expression, TSubExprMap &map, bool extendedSyntax = false);

/// The message-line text for a balance code; "" when balanced.
QString SubExprDiagnostic(int code, bool showPosition);

/// The 1-based position of the character a balance code points at; 0 when it points at none.
int SubExprDiagnosticPos(int code);

/// The combo-box caption of an entry: "$" + index + ": " + text.
QString SubExprCaption(int index, const TSubExprEntry &entry);

/// Index of the innermost entry enclosing the character after the caret (caret = characters
/// before it); the first of equal lengths wins; -1 when none encloses it.
int SubExprAtCaret(const TSubExprMap &map, int caret);

/// The editor selection for an entry (0-based start, length); false for a never-closed group.
bool SubExprSelection(const TSubExprEntry &entry, int &start, int &length);

} // namespace lexifold
