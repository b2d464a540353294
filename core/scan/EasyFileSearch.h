#pragma once

#include "scan/EnumSet.h"
#include "scan/FileSearch.h"

#include <array>

namespace lexifold {

/// The two optional filters of TEasyFileSearch.
enum class TFilterKind { fkFilterOnDate, fkFilterOnSize };

using TOptions = TEnumSet<TOptionsKind>;
using TFilter = TEnumSet<TFilterKind>;

/// Holds the search settings, hands them to its own TFileSearch on every Execute and passes
/// the engine's callbacks on as its own events. Not copyable: the engine calls back into it.
class TEasyFileSearch {
public:
    TEasyFileSearch();
    TEasyFileSearch(const TEasyFileSearch &) = delete;
    TEasyFileSearch &operator=(const TEasyFileSearch &) = delete;

    /// The component's fixed version text.
    static QString Version() { return QStringLiteral("TEasyFileSearch v1.00"); }

    /// Every option flag, as SearchOptions starts.
    static TOptions AllOptions();
    /// Every option member, in declaration order.
    static const std::array<TOptionsKind, 7> &OptionKinds();

    /// Copies the settings into the engine and runs it; false when a folder could not be listed.
    bool Execute();

    /// The folder that stopped the last Execute, empty when every folder was listed.
    const QString &FailedFolder() const { return m_engine.FailedFolder(); }

    /// The entries the last Execute left out for names that are no valid text (see TFileSearch).
    const QStringList &SkippedNames() const { return m_engine.SkippedNames(); }

    /// The mask text, kept in the engine.
    const QString &Filter() const { return m_engine.Filter; }
    void SetFilter(const QString &filter) { m_engine.Filter = filter; }

    /// The folder where the walk starts, kept in the engine.
    const QString &RootPath() const { return m_engine.RootPath; }
    void SetRootPath(const QString &rootPath) { m_engine.RootPath = rootPath; }

    /// A folder left out of the walk (see TFileSearch::ExcludedFolder), kept in the engine.
    void SetExcludedFolder(const QString &folder) { m_engine.ExcludedFolder = folder; }

    TOptions SearchOptions = AllOptions();
    TFilter FilterKind;
    TDateFilterAccessKind DateFilterFileAccess = TDateFilterAccessKind::dfakAnyFiles;
    TDateFilterKind DateFilterKind = TDateFilterKind::dfkSame;
    QDateTime DateFilterFirstDate;
    QDateTime DateFilterSecondDate;
    TSizeFilterKind SizeFilterKind = TSizeFilterKind::sfkSmallerOrEqualTo;
    qint64 SizeFilterSize = 0;
    /// Passed to the engine: whether reported entries carry their status (TFileSearch::ReadStatus).
    bool ReadStatus = true;
    /// Passed to the engine: whether the listing runs ahead on a thread (TFileSearch::WalkAhead).
    bool WalkAhead = false;

    TOnFileFinded OnFileFinded;
    TOnChangeFolder OnChangeFolder;
    TOnStatistics OnStatistics;

private:
    void FileFinded(const TFileInformations &FileFinded);
    void ChangeFolder(const QString &NewPath);
    void Statistics(const TStatistics &Stats);

    TFileSearch m_engine;
};

} // namespace lexifold
