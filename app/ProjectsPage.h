#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QSettings;

namespace lexifold {

class TDM;
class TDBGrid;
class TDBNavigator;
class TScriptView;

/// The "Projects" page: the project list with its description, folders and file-name word
/// replacement, the search criteria with the Scan button, and the project's file list. It keeps
/// its controls to itself: the window works with it through the operations and signals below.
class TProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit TProjectsPage(TDM &dm, QWidget *parent = nullptr);

    /// The file name mask as shown; a typed mask is stored in the project's search at once.
    QString MaskText() const;
    /// Shows a mask and stores it; the store's errors reach the caller.
    void SetMaskText(const QString &text);
    /// The scan's option set: CheckBox1 to CheckBox7 as bits 0 to 6.
    unsigned SearchOptions() const;
    /// The pop-up menu of the project and file grids.
    void SetGridMenu(QMenu *menu);
    /// The grids' columns as the user left them, under the window's settings group.
    void SaveLayout(QSettings &settings) const;
    void RestoreLayout(const QSettings &settings);
    /// Shows the file list's progress column anew.
    void RefreshFileProgress();
    /// The file list's column of each file's progress, and what fills it.
    static constexpr int ProgressColumn = 2;
    std::function<QString(qint64 fileId)> FileProgressText;

signals:
    /// The "..." buttons of the source and destination folders, and "Scan".
    void SourceFolderAsked();
    void DestinationFolderAsked();
    void ScanAsked();

private:
    QWidget *BuildProjects(TDM &dm);
    QWidget *BuildFilesPath(TDM &dm);
    QWidget *BuildCriteria();
    QWidget *BuildFilesList(TDM &dm);
    void NameControls();

    TDM &m_dm;
    TDBGrid *cxGrid2 = nullptr;
    TDBNavigator *DBNavigator2 = nullptr;
    TScriptView *cxDBMemo1 = nullptr;
    TScriptView *cxDBMemo3 = nullptr;
    QLineEdit *cxDBTextEdit1 = nullptr;
    QPushButton *Button1 = nullptr;
    QLineEdit *cxDBTextEdit2 = nullptr;
    QPushButton *Button2 = nullptr;
    QLineEdit *cxDBTextEdit3 = nullptr;
    QLineEdit *cxDBTextEdit4 = nullptr;
    QComboBox *cbEncoding = nullptr;
    /// The project's target language, a BCP 47 tag.
    QLineEdit *edLanguage = nullptr;
    QComboBox *cbFileExt = nullptr;
    /// CheckBox1 to CheckBox7, in the order of the scan's option set.
    QCheckBox *CheckBoxes[7] = {};
    QPushButton *Button4 = nullptr;
    TDBGrid *cxGrid3 = nullptr;
    TDBNavigator *DBNavigator4 = nullptr;
};

} // namespace lexifold
