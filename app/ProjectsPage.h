#pragma once

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace lexifold {

class TDM;
class TDBGrid;
class TDBNavigator;
class TScriptView;

/// The "Projects" page: the project list with its description, folders and file-name word
/// replacement, the search criteria with the Scan button, and the project's file list.
class TProjectsPage : public QWidget {
    Q_OBJECT
public:
    explicit TProjectsPage(TDM &dm, QWidget *parent = nullptr);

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
    /// The file list's column of each file's progress, and what fills it.
    static constexpr int ProgressColumn = 2;
    std::function<QString(qint64 fileId)> FileProgressText;

private:
    QWidget *BuildProjects(TDM &dm);
    QWidget *BuildFilesPath(TDM &dm);
    QWidget *BuildCriteria();
    QWidget *BuildFilesList(TDM &dm);
};

} // namespace lexifold
