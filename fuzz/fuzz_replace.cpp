// Differential fuzzing of the translation run: for each phrase, the replacer that searches
// only near the phrase's literal must give exactly the text of the sequential search. The
// bytes choose an expression (a stored shape or one of their own), a text built from words
// that meet each other, and the phrases. A difference, crash, sanitizer report or hang is a
// finding; an engine error is expected when both searches raise it.
#include "Error.h"
#include "WindowState.h"
#include "commands/Translation.h"
#include "translate/PhrasePattern.h"
#include "translate/PhraseReplacer.h"
#include "workbench/SubExprMap.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace lexifold;

// Each expression with the form of one entry it recognises (%1 the token, %2 the phrase).
const char *const kExpressions[][2] = {
    {"(\\w+)=([^;]*);", "%1=%2;"},
    {"\\$\\w+\\[\\s*'([^'\\\\]*)'\\s*\\]\\s*=\\s*'(([^'\\\\]|\\\\.)*)'\\s*;", "$l['%1'] = '%2';"},
    {"(?m)^[ \\t]*([\\w.\\-]+)[ \\t]*[=:][ \\t]*([^\\r\\n]*)", "\n%1 = %2\n"},
    {"\"([^\"\\\\]*)\"\\s*:\\s*\"(([^\"\\\\]|\\\\.)*)\"", "\"%1\": \"%2\", "},
    {"(\\w+)\\s*=\\s*'(.*?)'", "%1 = '%2'"},
    {"(\\w+)=(\\w*)", "%1=%2 "},
    {"<(\\w+)>([^<]{0,8})</\\w+>", "<%1>%2</%1>"},
    {"(\\w*)=([^;]?);", "%1=%2;"},
};
const char *const kTokens[] = {"a", "ab", "key", "title", "x", "b", ""};
const char *const kPhrases[] = {"x", "ab", "a b", "", "key", "it\\'s", "title", "\xc3\xa9t\xc3\xa9"};
const char *const kWords[] = {"a", "ab", "key", "title", "x",   "it\\'s", "=",    ";",  "'", "\"",       ":",
                              "(", " ",  "\n",  "\r\n",  "<a>", "</a>",   "$l['", "']", "b", "\xc3\xa9", "\\"};

class TBytes {
public:
    TBytes(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}
    bool Empty() const { return m_pos >= m_size; }
    uint8_t Next() { return Empty() ? 0 : m_data[m_pos++]; }
    QString Words(int most)
    {
        QString text;
        for (int n = Next() % (most + 1); n > 0 && !Empty(); --n)
            text += QString::fromUtf8(kWords[Next() % std::size(kWords)]);
        return text;
    }
    QString Pick(const char *const *list, size_t count) { return QString::fromUtf8(list[Next() % count]); }
    QString Raw()
    {
        const int n = Next() % 24;
        QByteArray bytes;
        for (int i = 0; i < n && !Empty(); ++i)
            bytes += char(Next());
        return QString::fromLatin1(bytes);
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_pos = 0;
};

void Differ(const char *what, const QString &expected, const QString &actual)
{
    std::fprintf(stderr, "%s\nsequential: %s\nnear the literal: %s\n", what, qPrintable(expected), qPrintable(actual));
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static TWindowState state; // no database: the replacement reads only the view and the engine
    TBytes bytes(data, size);
    const uint8_t choice = bytes.Next();
    const auto &shape = kExpressions[choice % std::size(kExpressions)];
    const QString expression = choice < 240 ? QString::fromLatin1(shape[0]) : bytes.Raw();
    state.DM.OwnView.Expression = expression;
    TSubExprMap map;
    BuildSubExprMap(expression, map);
    // Entries of the expression's form among words that meet them.
    QString text;
    for (int n = bytes.Next() % 40; n > 0 && !bytes.Empty(); --n) {
        if (bytes.Next() & 3)
            text += QString::fromUtf8(shape[1]).arg(bytes.Pick(kTokens, std::size(kTokens)),
                                                    bytes.Pick(kPhrases, std::size(kPhrases)));
        else
            text += bytes.Words(2);
    }
    for (int phrase = 0; phrase < 4 && !bytes.Empty(); ++phrase) {
        const bool useToken = bytes.Next() & 1;
        const QString token = bytes.Next() & 7 ? bytes.Pick(kTokens, std::size(kTokens)) : bytes.Words(2);
        const QString srcWord = bytes.Next() & 7 ? bytes.Pick(kPhrases, std::size(kPhrases)) : bytes.Words(3);
        const QString translation = bytes.Words(3);
        TPhrasePattern built;
        try {
            built = BuildTranslationPattern(expression, EscapePhrase(token), EscapePhrase(srcWord), useToken);
        } catch (const Error &) {
            continue; // no group 2 to pin
        }
        const QString &pattern = built.Pattern;
        if (pattern.isEmpty() || map.size() < 2)
            continue;
        const int pinnedStart = built.PinnedStart;
        const QString &literal = useToken ? token : srcWord;
        QString expected;
        bool sequentialFailed = false;
        try {
            expected = ReplacePhrase(state, text, srcWord, translation, token, useToken);
        } catch (const Error &) {
            sequentialFailed = true;
        }
        if (!TPhraseReplacer::Accepts(pattern, pinnedStart, literal, translation))
            continue;
        // Both forms the run searches with: the phrase's own pattern and the one compiled form.
        const TSlotPattern slot = BuildSlotPattern(expression, useToken);
        for (const bool slotted : {false, true}) {
            TPhraseReplacer replacer(text);
            try {
                if (!replacer.Replace(state.FRegExpr, pattern, pinnedStart, literal, translation,
                                      slotted ? &slot : nullptr, slot.Literals(token, srcWord)))
                    continue;
                if (sequentialFailed)
                    Differ("only the sequential search failed", QString(), replacer.Text());
                if (replacer.Text() != expected)
                    Differ("the two searches differ", expected, replacer.Text());
            } catch (const Error &e) {
                if (!sequentialFailed)
                    Differ("only the search near the literal failed", expected, e.message());
            }
        }
        if (!sequentialFailed)
            text = expected;
    }
    return 0;
}
