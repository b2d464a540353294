/*
 * Holds the settings of a file search and copies them into its own TFileSearch on each Execute,
 * which then runs the walk. The mask and the folders are the exception: their setters write
 * straight into the engine. Events come back through lambdas tied in the constructor to private
 * methods, which pass them to the public handlers where these are set.
 */
#include "scan/EasyFileSearch.h"

namespace lexifold {

// Both dates start as today's midnight; the second copies the first, so the first must stay
// declared before it.
TEasyFileSearch::TEasyFileSearch()
    : DateFilterFirstDate(QDate::currentDate().startOfDay()), DateFilterSecondDate(DateFilterFirstDate)
{
    m_engine.Filter = QStringLiteral("*.*");
    m_engine.RootPath = QStringLiteral("./");
    m_engine.OnFileFinded = [this](const TFileInformations &info) { FileFinded(info); };
    m_engine.OnChangeFolder = [this](const QString &path) { ChangeFolder(path); };
    m_engine.OnStatistics = [this](const TStatistics &stats) { Statistics(stats); };
}

const std::array<TOptionsKind, 7> &TEasyFileSearch::OptionKinds()
{
    static constexpr std::array<TOptionsKind, 7> kinds{TOptionsKind::okIncludeSubfolder,
                                                       TOptionsKind::okLookForReadOnlyFile,
                                                       TOptionsKind::okLookForHiddenFile,
                                                       TOptionsKind::okLookForSystemFile,
                                                       TOptionsKind::okLookForDirectory,
                                                       TOptionsKind::okLookForArchiveFile,
                                                       TOptionsKind::okLookForAnyFile};
    return kinds;
}

TOptions TEasyFileSearch::AllOptions()
{
    TOptions all;
    for (TOptionsKind kind : OptionKinds())
        all.Include(kind);
    return all;
}

bool TEasyFileSearch::Execute()
{
    // Writes every flag, true or false, so an option removed since the last run is switched off in
    // the engine.
    for (TOptionsKind kind : OptionKinds())
        m_engine.Option(kind) = SearchOptions.Contains(kind);

    // Settings changed after this copying, say from a handler during the walk, reach the engine
    // only at the next Execute.
    m_engine.FilterOnDate = FilterKind.Contains(TFilterKind::fkFilterOnDate);
    m_engine.FilterOnSize = FilterKind.Contains(TFilterKind::fkFilterOnSize);
    m_engine.DateFilterFileAccess = DateFilterFileAccess;
    m_engine.DateFilterKind = DateFilterKind;
    m_engine.DateFilterFirstDate = DateFilterFirstDate;
    m_engine.DateFilterSecondDate = DateFilterSecondDate;
    m_engine.SizeFilterKind = SizeFilterKind;
    m_engine.SizeFilterSize = SizeFilterSize;
    m_engine.ReadStatus = ReadStatus;
    m_engine.WalkAhead = WalkAhead;
    return m_engine.Execute();
}

void TEasyFileSearch::FileFinded(const TFileInformations &FileFinded)
{
    // Tested at each event, so a handler may be set or replaced after construction.
    if (OnFileFinded)
        OnFileFinded(FileFinded);
}

void TEasyFileSearch::ChangeFolder(const QString &NewPath)
{
    if (OnChangeFolder)
        OnChangeFolder(NewPath);
}

void TEasyFileSearch::Statistics(const TStatistics &Stats)
{
    if (OnStatistics)
        OnStatistics(Stats);
}

} // namespace lexifold
