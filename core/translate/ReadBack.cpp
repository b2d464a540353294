/*
 * Tests whether translations can still be read back by the file's own expression. TFileContexts
 * searches the source once, remembers where each token and phrase pair first stands, and tries a
 * translation in the lines around that place. For a whole file, ReadPairs lists the pairs of a
 * text, ReadBackProblems walks the source's list and the translated one side by side, and
 * TReadBackError makes a message of the differences. The searches set their own expression on the
 * engine passed in, so a search the caller has under way on it is lost. Engine positions are
 * 1-based, the stored ones 0-based.
 */
#include "translate/ReadBack.h"

#include "CoreText.h"
#include "regex/RegExpr.h"
#include "translate/LineBreaks.h"

#include <QSet>

namespace lexifold {

namespace {

int LineStartBefore(const QString &text, int position)
{
    while (position > 0 && text[position - 1] != u'\n' && text[position - 1] != u'\r')
        --position;
    return position;
}

// Stops on the line break itself, so a range that ends here leaves the break out.
int LineEndAfter(const QString &text, int position)
{
    const int size = int(text.size());
    while (position < size && text[position] != u'\n' && text[position] != u'\r')
        ++position;
    return position;
}

// Counts line breaks on from a known place, so that numbering all matches is one pass.
class TLineCounter {
public:
    explicit TLineCounter(const QString &text) : m_text(text) {}
    // The position must not go down from one call to the next, since the counter can't walk back.
    // A CR LF pair counts once, at its line feed, while a lone CR counts by itself.
    int LineAt(int position)
    {
        for (; m_position < position; ++m_position) {
            if (m_text[m_position] == u'\n'
                || (m_text[m_position] == u'\r' && (m_position + 1 >= m_text.size() || m_text[m_position + 1] != u'\n')))
                ++m_line;
        }
        return m_line;
    }

private:
    const QString &m_text;
    int m_position = 0;
    int m_line = 1;
};

// The cut comes before the escaping, so the result can be longer than the limit. Backslashes are
// doubled first; done last, that step would also double those just added for line breaks.
QString Quoted(const QString &text)
{
    static const int most = 60;
    QString shown = text.size() > most ? text.left(most) + QStringLiteral("...") : text;
    shown.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
    return u'"' + shown + u'"';
}

} // namespace

// With an empty expression the index stays empty, and Find then returns nullptr for each pair.
TFileContexts::TFileContexts(TRegExpr &engine, QString expression, QString text)
    : m_expression(std::move(expression)), m_text(std::move(text))
{
    if (m_expression.isEmpty())
        return;
    engine.SetExpression(m_expression);
    for (bool found = engine.Exec(m_text); found; found = engine.ExecNext()) {
        // A match without a position for group 2 has no phrase that could be replaced.
        if (engine.MatchPos(2) <= 0)
            continue;
        TPhraseContext context;
        context.MatchStart = engine.MatchPos(0) - 1;
        context.PhraseStart = engine.MatchPos(2) - 1;
        context.PhraseLength = engine.MatchLen(2);
        context.LineStart = LineStartBefore(m_text, context.MatchStart);
        // Taken from the end of the match, so that a match over several lines has all of them in
        // its piece.
        context.LineEnd = LineEndAfter(m_text, context.MatchStart + engine.MatchLen(0));
        context.Token = engine.Match(1);
        // The first match of a pair is its context.
        const std::pair<QString, QString> key{context.Token, engine.Match(2)};
        if (m_index.contains(key))
            continue;
        // The index holds places in the list, not addresses, because a later append may move the
        // elements.
        m_index.insert(key, int(m_contexts.size()));
        m_contexts.append(context);
    }
}

const TPhraseContext *TFileContexts::Find(const QString &token, const QString &phrase) const
{
    const auto it = m_index.constFind({token, phrase});
    return it == m_index.cend() ? nullptr : &m_contexts[it.value()];
}

// Tries the translation on the covered lines alone, which costs far less than a search of the
// whole file. What the expression would need from other lines is therefore not seen here.
bool TFileContexts::Fits(TRegExpr &engine, const TPhraseContext &c, const QString &translation,
                         const TEscaping &rule) const
{
    if (!IsEscaped(rule, translation))
        return false;
    const int phraseEnd = c.PhraseStart + c.PhraseLength;
    // For the line k="Hi" starting at 4, the phrase is at 7 with length 2. With Hallo the piece is
    // k="Hallo", and group 2 has to be found at 7 - 4 = 3 with length 5.
    QString piece;
    piece.reserve(c.LineEnd - c.LineStart - c.PhraseLength + translation.size());
    piece.append(QStringView(m_text).mid(c.LineStart, c.PhraseStart - c.LineStart));
    piece.append(translation);
    piece.append(QStringView(m_text).mid(phraseEnd, c.LineEnd - phraseEnd));
    const int matchStart = c.MatchStart - c.LineStart;
    const int phraseStart = c.PhraseStart - c.LineStart;
    engine.SetExpression(m_expression);
    engine.SetInputString(piece);
    // The exact length matters: where group 2 is [^"]*, a translation that holds a quote still
    // matches at the right place but is cut short at the quote.
    return engine.ExecPos(matchStart + 1) && engine.MatchPos(0) - 1 == matchStart && engine.Match(1) == c.Token
           && engine.MatchPos(2) - 1 == phraseStart && engine.MatchLen(2) == translation.size();
}

// Nothing comes back in two opposite cases: the translation fits already, or escaping does not
// make it fit. A caller that must tell them apart has to ask Fits itself.
std::optional<QString> TFileContexts::EscapedToFit(TRegExpr &engine, const TPhraseContext &context,
                                                   const QString &translation, const TEscaping &rule) const
{
    if (Fits(engine, context, translation, rule))
        return std::nullopt;
    const QString escaped = EscapeText(rule, translation);
    if (escaped == translation || !Fits(engine, context, escaped, rule))
        return std::nullopt;
    return escaped;
}

// Unlike TFileContexts this keeps repeated pairs and matches without a group 2, because
// ReadBackProblems compares the two lists place by place.
QList<TReadPair> ReadPairs(TRegExpr &engine, const QString &expression, const QString &text)
{
    QList<TReadPair> pairs;
    if (expression.isEmpty())
        return pairs;
    engine.SetExpression(expression);
    // Matches come in text order, which is what the counter needs.
    TLineCounter lines(text);
    for (bool found = engine.Exec(text); found; found = engine.ExecNext())
        pairs.append({engine.Match(1), engine.Match(2), lines.LineAt(engine.MatchPos(0) - 1)});
    return pairs;
}

// Line goes in first and takes %1. The other texts then go in through a single arg call, which
// fills its places in one pass, so a %3 inside a token or phrase is left as it is.
QString TReadBackProblem::Text() const
{
    switch (Kind) {
    case TKind::Phrase:
        return TCoreText::tr("line %1, token %2: read %3 instead of %4")
            .arg(Line)
            .arg(Quoted(Token), Quoted(Read), Quoted(Expected));
    case TKind::Token:
        return TCoreText::tr("line %1: read token %2 instead of %3").arg(Line).arg(Quoted(Read), Quoted(Expected));
    case TKind::Missing:
        return TCoreText::tr("line %1, token %2: not read back (expected %3); the line reads %4")
            .arg(Line)
            .arg(Quoted(Token), Quoted(Expected), Quoted(Read));
    // Expected holds the text of the escaping rule here, not a phrase, so it is shown without
    // quotes.
    case TKind::Unescaped:
        return TCoreText::tr("line %1, token %2: %3 is not escaped for the file (%4)")
            .arg(Line)
            .arg(Quoted(Token), Quoted(Read), Expected);
    case TKind::Extra:
        return TCoreText::tr("line %1, token %2: read %3, which the source does not hold")
            .arg(Line)
            .arg(Quoted(Token), Quoted(Read));
    }
    return QString();
}

namespace {

// What the run could have put in place of each source phrase.
class TExpectedTranslations {
public:
    TExpectedTranslations(const QList<TWrittenPhrase> &phrases, bool useToken) : m_useToken(useToken)
    {
        for (const TWrittenPhrase &p : phrases) {
            // A translation goes in with the line breaks of its place.
            m_byToken[p.Token].insert(WithLineFeeds(p.Translation));
            // When a token or a source phrase occurs more than once, its last translation is the
            // one shown in messages. Accepts still takes all of them.
            m_lastByToken[p.Token] = p.Translation;
            m_lastBySource[p.SrcWord] = p.Translation;
            m_all.insert(WithLineFeeds(p.Translation));
        }
    }
    // Translations are compared with their line breaks made uniform, so one written with CR LF
    // equals the same text with line feeds. The unchanged source phrase is accepted too.
    bool Accepts(const TReadPair &source, const QString &read) const
    {
        const QString fed = WithLineFeeds(read);
        return read == source.Phrase
               || (m_useToken ? m_byToken.value(source.Token).contains(fed) : m_all.contains(fed));
    }
    // Falls back to the source phrase when no translation is known for the pair.
    QString Expected(const TReadPair &source) const
    {
        return m_useToken ? m_lastByToken.value(source.Token, source.Phrase)
                          : m_lastBySource.value(source.Phrase, source.Phrase);
    }

private:
    bool m_useToken;
    QHash<QString, QSet<QString>> m_byToken;
    QHash<QString, QString> m_lastByToken;
    QHash<QString, QString> m_lastBySource;
    QSet<QString> m_all;
};

// How far ahead a lost or an added match is looked for before two tokens count as swapped.
constexpr qsizetype kLookAhead = 32;

// Looks at no more than kLookAhead pairs, the one at from included, and gives -1 when the token is
// not among them.
qsizetype NextWithToken(const QList<TReadPair> &pairs, qsizetype from, const QString &token)
{
    for (qsizetype k = from; k < pairs.size() && k < from + kLookAhead; ++k) {
        if (pairs[k].Token == token)
            return k;
    }
    return -1;
}

// The line a pair's phrase ends on: a translation with line breaks moves what follows it.
int LastLine(const TReadPair &pair)
{
    return pair.Line + int(pair.Phrase.count(u'\n'));
}

// Gives an empty string when the text has fewer lines, which can happen because the line asked for
// is an estimate.
QString LineOf(const QString &text, int line)
{
    qsizetype start = 0;
    for (int n = 1; n < line && start >= 0; ++n) {
        start = text.indexOf(u'\n', start);
        if (start >= 0)
            ++start;
    }
    if (start < 0)
        return QString();
    qsizetype end = text.indexOf(u'\n', start);
    if (end < 0)
        end = text.size();
    if (end > start && text[end - 1] == u'\r')
        --end;
    return text.mid(start, end - start).trimmed();
}

} // namespace

QList<TReadBackProblem> ReadBackProblems(const QList<TReadPair> &source, const QList<TReadPair> &translated,
                                         const QString &translatedText, const QList<TWrittenPhrase> &phrases,
                                         bool useToken, const TEscaping &rule)
{
    const TExpectedTranslations expected(phrases, useToken);
    QList<TReadBackProblem> problems;
    int shift = 0; // lines the translations added before the current place
    qsizetype i = 0, j = 0;
    const auto missing = [&](const TReadPair &s) {
        // The missing pair has no line in the translated text, so its source line is moved by the
        // shift of the last pair that was matched up.
        const int line = s.Line + shift;
        problems.append(
            {TReadBackProblem::TKind::Missing, line, s.Token, expected.Expected(s), LineOf(translatedText, line)});
    };
    const auto extra = [&](const TReadPair &t) {
        problems.append({TReadBackProblem::TKind::Extra, t.Line, t.Token, QString(), t.Phrase});
    };
    while (i < source.size() || j < translated.size()) {
        if (j >= translated.size()) {
            missing(source[i++]);
            continue;
        }
        if (i >= source.size()) {
            extra(translated[j++]);
            continue;
        }
        const TReadPair &s = source[i];
        const TReadPair &t = translated[j];
        if (s.Token == t.Token) {
            if (!expected.Accepts(s, t.Phrase))
                problems.append({TReadBackProblem::TKind::Phrase, t.Line, s.Token, expected.Expected(s), t.Phrase});
            else if (t.Phrase != s.Phrase && !IsEscaped(rule, t.Phrase))
                problems.append({TReadBackProblem::TKind::Unescaped, t.Line, s.Token, rule.Text(), t.Phrase});
            shift = LastLine(t) - LastLine(s);
            ++i;
            ++j;
            continue;
        }
        // A match that is gone or one that was added shifts the rest: align on the nearer token.
        const qsizetype sourceAhead = NextWithToken(source, i + 1, t.Token);
        const qsizetype readAhead = NextWithToken(translated, j + 1, s.Token);
        // With source tokens A B C and read tokens A C, the C is found one step ahead in the
        // source, so B is reported missing and C pairs with C. At equal distance the source side
        // wins: A B read as B A gives A missing, then A extra.
        if (sourceAhead >= 0 && (readAhead < 0 || sourceAhead - i <= readAhead - j)) {
            while (i < sourceAhead)
                missing(source[i++]);
        } else if (readAhead >= 0) {
            while (j < readAhead)
                extra(translated[j++]);
        } else {
            // Neither token turns up nearby, so the two count as one pair whose token changed.
            // Both sides move on, which keeps the loop going forward.
            problems.append({TReadBackProblem::TKind::Token, t.Line, s.Token, s.Token, t.Token});
            shift = LastLine(t) - LastLine(s);
            ++i;
            ++j;
        }
    }
    return problems;
}

namespace {

// Lists the first ten problems and counts the rest, so that a file with many differences still
// gives a readable message: with 12 problems the last line says 2 more.
QString RefusalText(const QString &fileName, const QList<TReadBackProblem> &problems)
{
    static const int shown = 10;
    QString text = TCoreText::tr("%1 was not written: the translated text does not read back as the file's phrases.")
                       .arg(fileName);
    for (qsizetype i = 0; i < problems.size() && i < shown; ++i)
        text += QStringLiteral("\n  ") + problems[i].Text();
    if (problems.size() > shown)
        text += TCoreText::tr("\n  ... and %1 more").arg(problems.size() - shown);
    return text;
}

} // namespace

TReadBackError::TReadBackError(const QString &fileName, const QList<TReadBackProblem> &problems)
    : Error(RefusalText(fileName, problems))
{}

} // namespace lexifold
