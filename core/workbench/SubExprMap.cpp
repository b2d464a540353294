/*
 * Finds the groups of a regular expression in one pass over its text, without compiling it, and
 * turns the outcome into messages, captions, caret lookups and selections. BuildSubExprMap appends
 * an entry at a numbered "(" and fills it at the matching ")", with a stack of open groups in
 * between, so entries stand in the order their groups open. SubExprDiagnostic and
 * SubExprDiagnosticPos both decode its return code and must agree with it on the encoding.
 * Positions in the map are 1-based, while the caret and the editor selection count from 0.
 */
#include "workbench/SubExprMap.h"

#include "CoreText.h"

namespace lexifold {

namespace {

struct TOpen {
    int entry;           // -1 for the constructs that nest like groups but are not numbered
    int start;           // 1-based
    bool extendedSyntax; // as it stood at the "(": a switch inside the group ends with it
};

// "(?:" "(?=" "(?!" "(?>" "(?<=" "(?<!": the length of the opener at 0-based i, else 0.
int NestingConstruct(const QString &s, int i)
{
    const int len = int(s.size());
    if (i + 2 >= len)
        return 0;
    const QChar k = s[i + 2];
    if (k == u':' || k == u'=' || k == u'!' || k == u'>')
        return 3;
    if (k == u'<' && i + 3 < len && (s[i + 3] == u'=' || s[i + 3] == u'!'))
        return 4;
    return 0;
}

// The letters of a switch construct; x sets the extended syntax, anything else leaves it.
void ApplySwitches(QStringView letters, bool &extendedSyntax)
{
    if (letters.isEmpty())
        return;
    bool on = true;
    int x = -1;
    for (QChar c : letters) {
        const char16_t u = c.unicode() | 0x20; // either case
        if (c == u'-')
            on = false;
        else if (u == u'x')
            x = on ? 1 : 0;
        else if (u != u'i' && u != u'r' && u != u's' && u != u'g' && u != u'm')
            return;
    }
    // Reached only when no foreign character was met, so "(?#x)" changes nothing. "i-x" gives x =
    // 0 and turns the syntax off.
    if (x >= 0)
        extendedSyntax = x == 1;
}

} // namespace

int BuildSubExprMap(const QString &expression, TSubExprMap &map, bool extendedSyntax)
{
    map.clear();
    const QString &s = expression;
    const int len = int(s.size());
    QList<TOpen> open;
    int code = 0;
    for (int i = 0; i < len; ++i) { // i is 0-based; positions reported are i + 1
        const QChar c = s[i];
        if (c == u'(' && i + 1 < len && s[i + 1] == u'?') {
            if (const int opener = NestingConstruct(s, i)) {
                open.append({-1, i + 1, extendedSyntax});
                // The loop's own ++i adds the last step: for "(?<=" i moves by 3 here, then on to
                // the first character of the body.
                i += opener - 1;
                continue;
            }
            const qsizetype close = s.indexOf(u')', i + 2);
            if (close < 0) {
                code = -1;
                break;
            }
            ApplySwitches(QStringView(s).mid(i + 2, close - i - 2), extendedSyntax);
            // Stops on the construct's own ")", which the loop then steps over; otherwise it would
            // be taken for the end of a group.
            i = int(close);
        } else if (c == u'(') {
            open.append({int(map.size()), i + 1, extendedSyntax});
            map.append(TSubExprEntry());
        } else if (c == u')') {
            if (open.isEmpty()) {
                // The scan goes on, so a later stray ")" overwrites the code: "a)b)" gives 4.
                code = i + 1;
                continue;
            }
            const TOpen group = open.takeLast();
            extendedSyntax = group.extendedSyntax;
            if (group.entry < 0)
                continue;
            TSubExprEntry &e = map[group.entry];
            e.Start = group.start;
            // In "a(bc)d" the ")" is at i = 4 and the start is 2, so Length is 4 and Text takes
            // the 2 characters in between.
            e.Length = i + 1 - group.start + 1;
            e.Text = s.mid(group.start, e.Length - 2);
        } else if (c == u'[') {
            const int setStart = i + 1;
            ++i;
            // A "]" right after "[" or "[^" is a member, as the engine reads it.
            if (i < len && s[i] == u'^')
                ++i;
            if (i < len && s[i] == u']')
                ++i;
            while (i < len && s[i] != u']')
                i += s[i] == u'\\' ? 2 : 1;
            // An escape at the very end can carry i beyond len.
            if (i >= len) {
                // Position plus one, negated: a "[" at 1 gives -2 and stays distinct from -1.
                code = -(setStart + 1);
                break;
            }
        } else if (c == u'\\') {
            ++i;
        } else if (c == u'#' && extendedSyntax) {
            while (i < len && s[i] != u'\r' && s[i] != u'\n')
                ++i;
            while (i + 1 < len && (s[i + 1] == u'\r' || s[i + 1] == u'\n'))
                ++i;
        }
    }
    // A group left open takes precedence over a stray ")" or an unclosed "[" noted during the
    // scan.
    if (!open.isEmpty())
        code = -1;
    // "(a)(b)" gets a whole-expression entry, since its first group is 3 long, not 6; "(a)" gets
    // none. An empty expression gets one too, so the map is never returned empty.
    if (map.isEmpty() || map[0].Start != 1 || map[0].Length != len)
        map.prepend({s, 1, len});
    return code;
}

QString SubExprDiagnostic(int code, bool showPosition)
{
    if (code == 0)
        return QString();
    if (code == -1)
        return TCoreText::tr("Not enough \")\"");
    const QString text = code < -1 ? TCoreText::tr("No \"]\" found for \"[\"") : TCoreText::tr("Unexpected \")\"");
    return showPosition ? TCoreText::tr("%1 at pos %2").arg(text).arg(SubExprDiagnosticPos(code))
                        : TCoreText::tr("%1. Doubleclick here!").arg(text);
}

int SubExprDiagnosticPos(int code)
{
    if (code > 0)
        return code;
    if (code < -1)
        return -code - 1;
    return 0;
}

QString SubExprCaption(int index, const TSubExprEntry &entry)
{
    return QLatin1Char('$') + QString::number(index) + QStringLiteral(": ") + entry.Text;
}

int SubExprAtCaret(const TSubExprMap &map, int caret)
{
    const int p = caret + 1;
    int best = -1;
    for (int k = 0; k < map.size(); ++k) {
        // A never-closed group has Length 0 and so encloses nothing.
        const TSubExprEntry &e = map[k];
        if (e.Start <= p && p < e.Start + e.Length && (best < 0 || e.Length < map[best].Length))
            best = k;
    }
    return best;
}

bool SubExprSelection(const TSubExprEntry &entry, int &start, int &length)
{
    // On false, start and length keep the caller's values.
    if (entry.Start <= 0)
        return false;
    start = entry.Start - 1;
    length = entry.Length;
    return true;
}

} // namespace lexifold
