// Arbitrary bytes through the expression engine, the sub-expression map and the bench:
// the part before the first 0xFF byte is the expression, the rest the input. Any crash,
// sanitizer report, hang or broken invariant is a finding; ERegExpr is an expected outcome.
#include "regex/RegExpr.h"
#include "workbench/SubExprMap.h"
#include "workbench/TestBench.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Unlike assert, this also works in builds with NDEBUG; the abort is what makes the fuzzer keep
// the input.
void Check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "broken invariant: %s\n", what);
        std::abort();
    }
}

// The length up to the first NUL, or the full size without one; CheckMatch holds the spans to this
// bound.
int TextEnd(const QString &input)
{
    const qsizetype nul = input.indexOf(QChar(0));
    return int(nul < 0 ? input.size() : nul);
}

void CheckMatch(const lexifold::TRegExpr &re, int end)
{
    Check(re.SubExprMatchCount() >= 0 && re.SubExprMatchCount() <= lexifold::TRegExpr::MaxSubExpr,
          "group count in range");
    for (int g = 0; g <= re.SubExprMatchCount(); ++g) {
        const int pos = re.MatchPos(g);
        if (pos < 0) {
            // Group 0 is the match itself, so it may not be absent.
            Check(g > 0 && re.MatchLen(g) == -1 && re.Match(g).isEmpty(), "absent group reported as absent");
            continue;
        }
        // Positions are 1-based, hence end + 1: in a text of 3, an empty match at 4 still passes.
        Check(pos >= 1 && re.MatchLen(g) >= 0 && pos + re.MatchLen(g) <= end + 1, "span inside the text");
        Check(re.Match(g).size() == re.MatchLen(g), "text as long as the span");
    }
    // The count must stop at the last group that took part; absent groups may only lie below it.
    Check(re.MatchPos(re.SubExprMatchCount()) > 0, "highest group took part");
}

void Search(const QString &expression, const QString &input)
{
    lexifold::TRegExpr re;
    re.SetExpression(expression);
    const int end = TextEnd(input);
    try {
        int lastStart = 0, lastEnd = 0;
        int steps = 0;
        for (bool ok = re.Exec(input); ok; ok = re.ExecNext()) {
            CheckMatch(re, end);
            const int start = re.MatchPos(0) - 1;
            // After an empty match at 2 the next must start at 3 or later; after a match over 2
            // and 3 it may start at 4.
            Check(steps == 0 || start > lastStart || (start == lastStart && lastEnd > lastStart),
                  "each continuation moves on");
            Check(steps == 0 || start >= lastEnd, "matches do not overlap");
            lastStart = start;
            lastEnd = start + re.MatchLen(0);
            // Rising starts from 0 to end allow end + 1 matches, so the limit has one to spare. It
            // reports an endless loop at once instead of waiting for a timeout.
            Check(++steps <= end + 2, "the search loop ends");
        }
        Check(re.SubExprMatchCount() == -1 && re.MatchPos(0) == -1, "no match reported after the end");
    } catch (const lexifold::ERegExpr &e) {
        Check(!e.message().isEmpty(), "error has a message");
        // 0 stands for an error without a position.
        if (e.CompilerErrorPos() != 0)
            Check(e.CompilerErrorPos() >= 1 && e.CompilerErrorPos() <= expression.size(),
                  "error position inside the expression");
    }
}

void Map(const QString &expression, bool extended)
{
    lexifold::TSubExprMap map;
    const int code = lexifold::BuildSubExprMap(expression, map, extended);
    Check(!map.isEmpty(), "map has the whole-expression entry");
    // The lowest code comes from a "[" in last place: "a[" gives -3, which is -size - 1.
    Check(code >= -int(expression.size()) - 1 && code <= expression.size(), "code in range");
    for (const lexifold::TSubExprEntry &e : map) {
        // A group that was never closed has no span to check.
        if (e.Start == 0)
            continue;
        Check(e.Start >= 1 && e.Length >= 0 && e.Start - 1 + e.Length <= expression.size(), "entry inside");
    }
    const int at = lexifold::SubExprAtCaret(map, int(expression.size() / 2));
    Check(at >= -1 && at < map.size(), "caret item in range");
    // The text is dropped, as the call is made just to run the code. Passing extended as
    // showPosition exercises both message forms over the two calls of Map.
    lexifold::SubExprDiagnostic(code, extended);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // 0xFF never occurs in valid UTF-8, so the separator cannot fall inside a well-formed
    // character.
    const auto *split = static_cast<const uint8_t *>(std::memchr(data, 0xFF, size));
    const size_t exprSize = split ? size_t(split - data) : size;
    const QString expression = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(exprSize));
    // Without a separator the rest is empty and the engine searches an empty input.
    const uint8_t *rest = split ? split + 1 : data + size;
    const size_t restSize = size_t(data + size - rest);
    // An odd first byte takes the input as raw UTF-16, lone surrogates and all.
    QString input;
    if (restSize > 0 && (rest[0] & 1)) {
        // The flag byte is not part of the text, and an odd byte at the end is dropped: 6 bytes
        // give 2 UTF-16 units.
        input = QString(qsizetype((restSize - 1) / 2), Qt::Uninitialized);
        std::memcpy(input.data(), rest + 1, size_t(input.size()) * 2);
    } else
        input = QString::fromUtf8(reinterpret_cast<const char *>(rest), qsizetype(restSize));

    Search(expression, input);
    Map(expression, false);
    // With extended syntax "#" starts a comment that hides parentheses, so the same expression can
    // give another map.
    Map(expression, true);

    // Declared before the bench, which keeps a reference to it, and so destroyed after it.
    lexifold::TRegExpr engine;
    lexifold::TTestBench bench(engine);
    bench.First(expression, input);
    // Next is called whatever First gave, so it also runs after a failure and after the last
    // match.
    for (int k = 0; k < 3; ++k)
        bench.Next(expression);
    return 0;
}
