/*
 * Carries changed numbers and placeholders over into a remembered translation. One pattern cuts
 * both sources into fixed text and variables; where the fixed texts agree, variables pair up by
 * index, and each changed one is found in the translation by the same pattern and replaced there.
 */
#include "memory/SuggestionAdapter.h"

#include <QList>
#include <QRegularExpression>

namespace lexifold {

namespace {

// Numbers and placeholders, then runs of anything else.
const QRegularExpression &Variable()
{
    // The number branch refuses digits that touch a letter, so the 3 of "mp3" stays fixed text,
    // while "1,000.5" is one variable.
    static const QRegularExpression variable(
        QStringLiteral("%(?:\\d+\\$)?[-+ 0#]*\\d*(?:\\.\\d+)?[hlLqjzt]*[diouxXeEfFgGcsp]" // printf
                       "|%%"
                       "|\\{\\w*\\}"                               // {0}, {name}
                       "|%\\w+%"                                   // %name%
                       "|(?<![\\w:]):[A-Za-z_]\\w*"                // :name
                       "|\\$\\d+"                                  // $1
                       "|(?<![\\w.])\\d+(?:[.,]\\d+)*(?![\\w])")); // numbers
    return variable;
}

struct Pieces {
    QStringList text;      // what lies between the variables
    QStringList variables; // in order
};

Pieces Split(const QString &s)
{
    Pieces pieces;
    qsizetype at = 0;
    for (auto it = Variable().globalMatch(s); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        pieces.text << s.mid(at, m.capturedStart() - at);
        pieces.variables << m.captured();
        at = m.capturedEnd();
    }
    // The tail is added even when empty, so text has one entry more than variables; equal text
    // lists thus mean equally many variables, which the indexing in AdaptTranslation needs.
    pieces.text << s.mid(at);
    return pieces;
}

} // namespace

std::optional<QString> AdaptTranslation(const QString &rememberedSource, const QString &translation,
                                        const QString &newSource)
{
    const Pieces before = Split(rememberedSource);
    const Pieces after = Split(newSource);
    if (before.text != after.text || before.variables == after.variables)
        return std::nullopt;
    QString adapted = translation;
    // Replace by position in the translation, found before any change, so that a swap such
    // as 3 -> 5 and 5 -> 3 works.
    QList<std::pair<qsizetype, qsizetype>> spans; // start, index of the variable
    for (qsizetype i = 0; i < before.variables.size(); ++i) {
        if (before.variables[i] == after.variables[i])
            continue;
        const QString &old = before.variables[i];
        // From "3 of 3" to "3 of 5", nothing tells which 3 of the translation should change.
        if (before.variables.count(old) != 1)
            return std::nullopt;
        qsizetype found = -1;
        int occurrences = 0;
        for (auto it = Variable().globalMatch(translation); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Whole matches are compared, so a 3 inside 13 is not counted.
            if (m.captured() == old) {
                found = m.capturedStart();
                ++occurrences;
            }
        }
        if (occurrences != 1)
            return std::nullopt;
        spans.append({found, i});
    }
    // Replacing from the end keeps the earlier starts valid: in "3 von 5", turning 3 into 12 first
    // would move the 5 from index 6 to 7.
    std::sort(spans.begin(), spans.end(), [](auto &x, auto &y) { return x.first > y.first; });
    for (const auto &[start, i] : std::as_const(spans))
        adapted.replace(start, before.variables[i].size(), after.variables[i]);
    return adapted;
}

} // namespace lexifold
