#include "scan/EasyFileSearch.h"

namespace lexifold {

TEasyFileSearch::TEasyFileSearch()
    : DateFilterFirstDate(QDate::currentDate().startOfDay()), DateFilterSecondDate(DateFilterFirstDate)
{
    m_engine.Filter = QStringLiteral("*.*");
    m_engine.RootPath = QStringLiteral("./");
    m_engine.OnFileFinded = [this](const TFileInformations &info) { FileFinded(info); };
    m_engine.OnChangeFolder = [this](const QString &path) { ChangeFolder(path); };
    m_engine.OnStatistics = [this](const TStatistics &stats) { Statistics(stats); };
}

TOptions TEasyFileSearch::AllOptions()
{
    return {TOptionsKind::okIncludeSubfolder,  TOptionsKind::okLookForReadOnlyFile,
            TOptionsKind::okLookForHiddenFile, TOptionsKind::okLookForSystemFile,
            TOptionsKind::okLookForDirectory,  TOptionsKind::okLookForArchiveFile,
            TOptionsKind::okLookForAnyFile};
}

bool TEasyFileSearch::Execute()
{
    m_engine.okIncludeSubfolder = SearchOptions.Contains(TOptionsKind::okIncludeSubfolder);
    m_engine.okLookForReadOnlyFile = SearchOptions.Contains(TOptionsKind::okLookForReadOnlyFile);
    m_engine.okLookForHiddenFile = SearchOptions.Contains(TOptionsKind::okLookForHiddenFile);
    m_engine.okLookForSystemFile = SearchOptions.Contains(TOptionsKind::okLookForSystemFile);
    m_engine.okLookForDirectory = SearchOptions.Contains(TOptionsKind::okLookForDirectory);
    m_engine.okLookForArchiveFile = SearchOptions.Contains(TOptionsKind::okLookForArchiveFile);
    m_engine.okLookForAnyFile = SearchOptions.Contains(TOptionsKind::okLookForAnyFile);

    m_engine.FilterOnDate = FilterKind.Contains(TFilterKind::fkFilterOnDate);
    m_engine.FilterOnSize = FilterKind.Contains(TFilterKind::fkFilterOnSize);
    m_engine.DateFilterFileAccess = DateFilterFileAccess;
    m_engine.DateFilterKind = DateFilterKind;
    m_engine.DateFilterFirstDate = DateFilterFirstDate;
    m_engine.DateFilterSecondDate = DateFilterSecondDate;
    m_engine.SizeFilterKind = SizeFilterKind;
    m_engine.SizeFilterSize = SizeFilterSize;
    return m_engine.Execute();
}

void TEasyFileSearch::FileFinded(const TFileInformations &FileFinded)
{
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
