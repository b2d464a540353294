#include "commands/Translation.h"

#include "CoreText.h"
#include "Error.h"
#include "WindowState.h"
#include "commands/PhraseFit.h"
#include "data/IntegerText.h"
#include "data/PhraseState.h"
#include "data/Transaction.h"
#include "text/SaveRun.h"
#include "translate/LineBreaks.h"
#include "translate/PhrasePattern.h"
#include "translate/PhraseReplacer.h"
#include "translate/ReadBack.h"
#include "translate/TranslatedPath.h"

#include <QScopeGuard>
#include <QSqlQuery>

#include <exception>
#include <functional>
#include <optional>

namespace lexifold {

namespace {

bool IsBlank(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() <= u' '; });
}

bool IsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// A translation of nothing but blanks and control characters counts as missing, unless a
// person marked it translated (a blank thousands separator).
QString PhraseTranslation(const QString &srcWord, const QString &dstWord, TPhraseState state)
{
    return IsBlank(dstWord) && state != TPhraseState::Translated ? srcWord : dstWord;
}

// The text of a run: searched near each phrase's literal where the pattern allows it, by the
// sequential search of ReplacePhrase otherwise; both give the same text.
class TWorkingText {
public:
    explicit TWorkingText(const QString &text) : m_flat(text) {}

    // Whether a replacement changed the text (which may since have come back to what it was).
    bool Changed() const { return m_changed || (m_chunked && m_chunked->Changed()); }

    void Replace(TWindowState &state, const QString &srcWord, const QString &translation, const QString &token,
                 bool useToken)
    {
        const TPhrasePattern pattern = BuildTranslationPattern(state.View().ExpressionText(), EscapePhrase(token),
                                                               EscapePhrase(srcWord), useToken);
        if (pattern.Pattern.isEmpty())
            return;
        const QString &literal = useToken ? token : srcWord;
        if (pattern.PinnedStart > 0) {
            // Replace itself refuses what it cannot take; Accepts only decides whether to chunk.
            if (!m_chunked && TPhraseReplacer::Accepts(pattern.Pattern, pattern.PinnedStart, literal, translation))
                m_chunked = std::make_unique<TPhraseReplacer>(std::exchange(m_flat, QString()));
            if (m_chunked
                && m_chunked->Replace(state.FRegExpr, pattern.Pattern, pattern.PinnedStart, literal, translation,
                                      SlotPattern(state, useToken), m_slots.Literals(token, srcWord)))
                return;
        }
        if (m_chunked) {
            m_changed = Changed();
            m_flat = m_chunked->TakeText();
            m_chunked.reset();
        }
        // Handed over, not shared, so the replacements are made in the text's own memory.
        m_flat = ReplacePhrase(state, std::exchange(m_flat, QString()), srcWord, translation, token, useToken,
                               &m_changed);
    }

    // The text at the end of the run; the replacer's chunks and index are let go as it is made.
    QString Take()
    {
        if (m_chunked) {
            m_changed = Changed();
            m_flat = m_chunked->TakeText();
            m_chunked.reset();
        }
        return std::exchange(m_flat, QString());
    }

private:
    // The one compiled form of the run's phrase patterns, where the engine takes it.
    const TSlotPattern *SlotPattern(TWindowState &state, bool useToken)
    {
        if (!m_slotsKnown) {
            m_slotsKnown = true;
            m_slots = BuildSlotPattern(state.View().ExpressionText(), useToken);
            try {
                state.FRegExpr.SetExpression(m_slots.Pattern, m_slots.Slots);
                m_slotsExact = !m_slots.Slots.isEmpty() && state.FRegExpr.SlotsExact();
            } catch (const Error &) {
                m_slotsExact = false; // each phrase's own pattern reports the error
            }
        }
        return m_slotsExact ? &m_slots : nullptr;
    }

    bool m_slotsKnown = false;
    bool m_slotsExact = false;
    TSlotPattern m_slots;
    QString m_flat;
    bool m_changed = false; // by the sequential search, or by a replacer since let go
    std::unique_ptr<TPhraseReplacer> m_chunked;
};

// The current file's phrases as a run writes them, in the run's order.
QList<TWrittenPhrase> WrittenPhrases(TDM &dm)
{
    QList<TWrittenPhrase> phrases;
    QSqlQuery query = dm.Select(QStringLiteral("select Token, SrcWord, DstWord, State from WordsList"
                                               " where ProductID=? and FileNameID=? and Obsolete=0 order by id"),
                                {dm.ProductsList.FieldAsString(QStringLiteral("id")),
                                 dm.FileName.FieldAsString(QStringLiteral("id"))});
    while (query.next()) {
        const QString srcWord = query.value(1).toString();
        phrases.append({query.value(0).toString(), srcWord,
                        PhraseTranslation(srcWord, query.value(2).toString(), PhraseStateOf(query.value(3)))});
    }
    return phrases;
}

} // namespace

namespace {

// What the read-back needs of the source: nothing for an unchanged copy, which reads back as
// its source whatever the expression (even one that does not compile, after a failed run);
// otherwise the pairs the expression reads from it.
std::optional<QList<TReadPair>> SourcePairs(TWindowState &state, const QString &source, bool unchanged)
{
    if (unchanged)
        return std::nullopt;
    return ReadPairs(state.FRegExpr, state.View().ExpressionText(), source);
}

void CheckReadBack(TWindowState &state, const QString &fileName, const std::optional<QList<TReadPair>> &source,
                   const QString &translation)
{
    if (!source)
        return;
    const TMainView &view = state.View();
    const QList<TReadPair> translated = ReadPairs(state.FRegExpr, view.ExpressionText(), translation);
    const QList<TReadBackProblem> problems = ReadBackProblems(*source, translated, translation,
                                                              WrittenPhrases(state.DM), view.UseToken(),
                                                              ExpressionEscaping(state.DM));
    if (!problems.isEmpty())
        throw TReadBackError(fileName, problems);
}

// Where the current file's translation is saved; raises when there is none to save.
QString SavePath(TDM &dm)
{
    const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!IsIntegerText(file))
        throw Error(TCoreText::tr("There is nothing to save: choose a file of the project first."));
    if (dm.TranslatedFileId != file)
        throw Error(TCoreText::tr("There is no translation of %1 to save: translate it first (\"Translate\").")
                        .arg(dm.FileName.FieldAsString(QStringLiteral("FileName"))));
    const Dataset &project = dm.ProductsList;
    return TranslatedFilePath(dm.FileName.FieldAsString(QStringLiteral("FilePath")),
                              dm.FileName.FieldAsString(QStringLiteral("FileName")),
                              project.FieldAsString(QStringLiteral("SrcPath")),
                              project.FieldAsString(QStringLiteral("DstPath")),
                              project.FieldAsString(QStringLiteral("ReplaceWord")),
                              project.FieldAsString(QStringLiteral("ForWord")));
}

TScriptEncoding SaveEncoding(TDM &dm, const QString &source)
{
    TScriptEncoding encoding = dm.SourceEncoding;
    // A pure-ASCII source reads as UTF-8, but a project that names its code page wants its
    // translations in that code page.
    const QString codePage = dm.ProjectEncoding();
    if (!codePage.isEmpty() && encoding.FUtf8 && !encoding.FBom && IsAscii(source))
        encoding = TScriptEncoding{false, false, codePage};
    return encoding;
}

void Write(TWindowState &state, const QString &path, const QString &translation, const TScriptEncoding &encoding)
{
    if (state.SaveRun)
        state.SaveRun->Write(path, translation, encoding);
    else
        WriteScriptFile(path, translation, encoding);
}

// Runs the current file's phrases over a copy of the source view; begin runs once the run holds
// that copy, finish takes the working text, both while the run's guards hold. False, running
// nothing, without a current file.
bool RunPhrases(TWindowState &state, const std::function<void()> &begin,
                const std::function<void(TWorkingText &)> &finish)
{
    TDM &dm = state.DM;
    TMainView &view = state.View();
    const QString project = dm.ProductsList.IsOpen() ? dm.ProductsList.FieldAsString(QStringLiteral("id")) : QString();
    const QString file = dm.FileName.IsOpen() ? dm.FileName.FieldAsString(QStringLiteral("id")) : QString();
    if (!IsIntegerText(project) || !IsIntegerText(file))
        return false;
    // An empty view where a file could not be read would translate to an empty file.
    if (dm.UnreadFileId == file)
        throw Error(TCoreText::tr("%1 could not be read, so there is nothing to translate.").arg(dm.CurrentFilePath()));
    // The closing steps of a run, taken also when an error ends it.
    const auto resetProgress = qScopeGuard([&view] { view.SetProgress(0); });
    TBusyGuard busy(dm);
    Dataset &phrases = dm.DstWordList;
    phrases.Close();
    // An obsolete phrase no longer occurs in the file: it is kept, not translated.
    phrases.SetSQL(QStringLiteral(
        "select * from vwWordsList where ProductID=:project and FileNameID=:file and Obsolete=0 order by id"));
    phrases.BindValue(QStringLiteral(":project"), project.toLongLong());
    phrases.BindValue(QStringLiteral(":file"), file.toLongLong());
    phrases.Open();

    view.SetTranslationText(view.SourceText());
    dm.TranslatedFileId = file;
    TWorkingText text(view.TranslationText());
    begin();
    TControlsGuard controls{&phrases};
    phrases.First();
    const int n = phrases.RecordCount();
    view.SetProgressRange(0, n - 1);
    for (int i = 0; i < n; ++i) {
        view.ProcessEvents();
        const QString srcWord = phrases.FieldAsString(QStringLiteral("SrcWord"));
        const QString translation = PhraseTranslation(srcWord, phrases.FieldAsString(QStringLiteral("DstWord")),
                                                      CurrentPhraseState(phrases));
        text.Replace(state, srcWord, translation, phrases.FieldAsString(QStringLiteral("Token")), view.UseToken());
        view.SetProgress(i);
        phrases.Next();
    }
    finish(text);
    return true;
}

} // namespace

void ReadBackTranslation(TWindowState &state, const QString &fileName)
{
    const QString source = state.View().SourceText();
    const QString translation = state.View().TranslationText();
    CheckReadBack(state, fileName, SourcePairs(state, source, translation == source), translation);
}

void TranslateScriptOrFail(TWindowState &state)
{
    RunPhrases(
        state, [] {}, [&state](TWorkingText &text) { state.View().SetTranslationText(text.Take()); });
}

QString TranslateAndSave(TWindowState &state)
{
    TDM &dm = state.DM;
    TMainView &view = state.View();
    TScriptEncoding encoding;
    std::optional<QList<TReadPair>> source;
    std::exception_ptr unread; // why the source's pairs could not be read
    bool changed = false;
    const auto begin = [&] {
        {
            const QString sourceText = view.SourceText();
            encoding = SaveEncoding(dm, sourceText);
            try {
                source = SourcePairs(state, sourceText, false);
            } catch (const Error &) {
                unread = std::current_exception(); // an error only if the text changes
            }
        }
        // The working text is the only copy of the source now, so the run makes its replacements
        // in that memory and the file is never held twice.
        state.FRegExpr.SetInputString(QString());
        view.SetTranslationText(QString());
        view.SetSourceText(QString());
        dm.SourceFileId.clear();
    };
    const bool ran = RunPhrases(state, begin, [&](TWorkingText &text) {
        changed = text.Changed();
        view.SetTranslationText(text.Take());
    });
    if (!ran)
        return SaveTranslated(state); // which names what is missing
    const QString path = SavePath(dm);
    const QString translation = view.TranslationText();
    // A text no replacement changed is the source's copy, which reads back as its source.
    if (changed && unread)
        std::rethrow_exception(unread);
    CheckReadBack(state, path, changed ? source : std::nullopt, translation);
    Write(state, path, translation, encoding);
    return path;
}

void TranslateFile(TWindowState &state)
{
    if (state.DM.FBusy)
        return;
    TranslateScript(state);
    if (state.View().Autosave())
        SaveTranslated(state);
}

void TranslateScript(TWindowState &state)
{
    try {
        TranslateScriptOrFail(state);
    } catch (...) {
        // A failed run ends silently; the translation view keeps what it held at that moment.
    }
}

QString ReplacePhrase(TWindowState &state, QString text, const QString &srcWord, const QString &translation,
                      const QString &token, bool useToken, bool *changed)
{
    QString &result = text;
    const QString pattern = BuildTranslationPattern(state.View().ExpressionText(), EscapePhrase(token),
                                                    EscapePhrase(srcWord), useToken)
                                .Pattern;
    if (pattern.isEmpty())
        return result;
    TRegExpr &engine = state.FRegExpr;
    state.AssignExpression(pattern);
    const TTextSlice slice = [&result](int from, int to) { return result.mid(from, to - from); };
    bool found = engine.Exec(result);
    // A match without group 2 has nowhere to put the translation: the phrase's search ends.
    while (found && engine.SubExprMatchCount() >= 2 && engine.MatchPos(2) > 0) {
        const int matchStart = engine.MatchPos(0);
        const int start = engine.MatchPos(2);
        const int length = engine.MatchLen(2);
        const QString placed = FitLineBreaks(translation, slice, int(result.size()), start - 1, start - 1 + length);
        if (changed && QStringView(result).sliced(start - 1, length) != placed)
            *changed = true;
        // The engine lets go of the text meanwhile, so the replacement is made in its own memory.
        engine.SetInputString(QString());
        result.replace(start - 1, length, placed);
        engine.SetInputString(result);
        const int inserted = int(placed.size());
        found = engine.ExecPos(
            NextResume(matchStart, start, length, inserted, QStringView(result).mid(start - 1 + inserted)));
    }
    return result;
}

QString SaveTranslated(TWindowState &state)
{
    const QString path = SavePath(state.DM);
    const QString source = state.View().SourceText();
    const QString translation = state.View().TranslationText();
    const TScriptEncoding encoding = SaveEncoding(state.DM, source);
    CheckReadBack(state, path, SourcePairs(state, source, translation == source), translation);
    Write(state, path, translation, encoding);
    return path;
}

} // namespace lexifold
