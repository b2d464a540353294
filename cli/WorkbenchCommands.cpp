// map, try: the expression workbench without a window.

#include "CliContext.h"
#include "CliText.h"
#include "Commands.h"
#include "Table.h"
#include "regex/CodePageBytes.h"
#include "text/ScriptFile.h"
#include "workbench/SubExprMap.h"
#include "workbench/TestBench.h"

#include <QFile>

namespace lexifold {

// The bracket diagnostic is part of the output and not a failure: the status stays 0, so a caller
// tells balanced from unbalanced by the first line.
int MapCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(
        QStringLiteral("map EXPRESSION"),
        TCliText::tr(
            "Prints the bracket diagnostic (empty when balanced), then one line per group: caption, start, length."),
        argv, {}, 1, 1, {TCliText::tr("The expression to read.")});
    TSubExprMap map;
    const int code = BuildSubExprMap(args->positional[0], map);
    // The newline is added even when the diagnostic is empty, so the groups start on the second
    // line either way.
    QString out = SubExprDiagnostic(code, false) + u'\n';
    // Tabs separate the three columns and a newline ends the group, so the caption passes through
    // EscapeLine before it is placed between them.
    for (int i = 0; i < map.size(); ++i)
        out += EscapeLine(SubExprCaption(i, map[i])) + u'\t' + QString::number(map[i].Start) + u'\t'
               + QString::number(map[i].Length) + u'\n';
    ctx.Print(out);
    return 0;
}

// Returns 0 after at least one match and 1 when the first search finds nothing; a failed search
// throws Error, which main turns into status 2. The matches are gathered in one string and printed
// at the end, so a failure in a later search under --all prints none of the earlier ones.
int TryCommand(TCliContext &ctx, const QStringList &argv)
{
    auto args = ctx.Parse(
        QStringLiteral("try EXPRESSION [SAMPLE-FILE]"),
        TCliText::tr(
            "Tries an expression on a sample file (or standard input): the first match, or every match with --all."),
        argv,
        {{QStringLiteral("all"), TCliText::tr("Goes on with Next until nothing more is found.")},
         {QStringLiteral("encoding"),
          TCliText::tr("Reads the sample as a project of this legacy code page reads its scripts: "
                       "when it is not valid UTF-8, in this code page; and \\xNN (NN 80 or more) in "
                       "the expression stands for the character that byte is in it. Without it a "
                       "sample that is not UTF-8 is read as windows-1252 and \\xNN is U+00NN."),
          QStringLiteral("NAME")}},
        1, 2,
        {TCliText::tr("The expression to try."), TCliText::tr("The sample to search; standard input when left out.")});
    const QString expression = args->positional[0];
    const QString encoding = args->Value(QStringLiteral("encoding")).trimmed();
    // Must come before the first search: the bench below works on this same FRegExpr, and the
    // setting decides what \xNN in the expression matches.
    ctx.State.FRegExpr.SetHighBytes(CodePageHighBytes(encoding));
    TScriptFile sample;
    if (args->positional.size() == 2) {
        sample = ReadScriptFile(args->positional[1], encoding);
    } else {
        QFile in;
        in.open(stdin, QIODevice::ReadOnly);
        sample = DecodeScript(in.readAll(), encoding, TCliText::tr("standard input"));
    }
    TTestBench bench(ctx.State.FRegExpr);
    TTestBench::TResult result = bench.First(expression, sample.FText);
    if (result.kind == TTestBench::TResult::Failed)
        throw Error(result.message);
    // Finding nothing is reported through the view, not through ctx.Print, and ends the command
    // before any match text is built.
    if (result.kind == TTestBench::TResult::NotFound) {
        ctx.View.SetMessage(result.message);
        return 1;
    }
    QString out;
    // The first turn is certain, as the other two outcomes have left above. `first` only puts an
    // empty line between matches: two matches of two items each print as two lines, an empty one,
    // two lines.
    for (bool first = true; result.kind == TTestBench::TResult::Found; first = false) {
        if (!first)
            out += u'\n';
        for (const TTestBench::TSubMatch &item : result.items)
            out += EscapeLine(item.Caption) + u'\n';
        if (!args->Has(QStringLiteral("all")))
            break;
        // The sample is not passed again; the bench goes on in the text given to First. Running
        // out of matches here just ends the loop, so the status is still 0.
        result = bench.Next(expression);
        if (result.kind == TTestBench::TResult::Failed)
            throw Error(result.message);
    }
    ctx.Print(out);
    return 0;
}

} // namespace lexifold
