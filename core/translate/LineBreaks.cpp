#include "translate/LineBreaks.h"

#include <algorithm>

namespace lexifold {

namespace {

constexpr int kStep = 256; // characters read at a time while looking for a line break

bool IsBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// The line break starting at index i of the piece, which holds at least one character after a CR
// unless the text ends there.
QString BreakAt(QStringView piece, qsizetype i)
{
    if (piece[i] == u'\r')
        return i + 1 < piece.size() && piece[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    return QStringLiteral("\n");
}

QString FirstBreak(const TTextSlice &slice, int from, int to)
{
    for (int at = from; at < to; at += kStep) {
        // One character more, to tell CR LF from a lone CR.
        const QString piece = slice(at, qMin(to, at + kStep) + 1);
        for (qsizetype i = 0; i < qMin<qsizetype>(piece.size(), qMin(to, at + kStep) - at); ++i) {
            if (IsBreak(piece[i]))
                return BreakAt(piece, i);
        }
    }
    return QString();
}

QString LastBreak(const TTextSlice &slice, int to, int length)
{
    for (int at = to; at > 0; at -= kStep) {
        const int from = qMax(0, at - kStep);
        // One character more on either side, to see both halves of a CR LF.
        const int pieceStart = qMax(0, from - 1);
        const QString piece = slice(pieceStart, qMin(length, at + 1));
        for (qsizetype i = at - pieceStart - 1; i >= from - pieceStart; --i) {
            if (piece[i] == u'\n')
                return i > 0 && piece[i - 1] == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
            if (piece[i] == u'\r')
                return BreakAt(piece, i);
        }
    }
    return QString();
}

// The text with each of its line breaks written as lineBreak.
QString WithBreak(const QString &text, const QString &lineBreak)
{
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!IsBreak(c)) {
            out += c;
            continue;
        }
        out += lineBreak;
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
    }
    return out;
}

} // namespace

QString FitLineBreaks(const QString &translation, const TTextSlice &slice, int length, int start, int end)
{
    if (std::none_of(translation.cbegin(), translation.cend(), IsBreak) || slice(start, end) == translation)
        return translation;
    QString lineBreak = FirstBreak(slice, start, length);
    if (lineBreak.isEmpty())
        lineBreak = LastBreak(slice, start, length);
    if (lineBreak.isEmpty())
        return translation;
    return WithBreak(translation, lineBreak);
}

QString WithLineFeeds(const QString &text)
{
    if (!text.contains(u'\r'))
        return text;
    return WithBreak(text, QStringLiteral("\n"));
}

} // namespace lexifold
