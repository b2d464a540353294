#pragma once

#include <QMainWindow>
#include <QString>

class QLabel;
class QProgressBar;
class QTimer;
class QAction;

namespace lexifold {

class TDM;

/// The main window. Its handlers stay short: they call the core and show its errors.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    /// databasePath is the file the one-shot start-up timer connects to.
    TfrmMain(TDM &dm, QString databasePath, QWidget *parent = nullptr);

    /// Connects to the database and opens the project list; errors go to the error box.
    void ConnectClick();
    void Exit1Click();
    void About2Click();
    /// The About text: version and the three maker lines.
    static QString AboutText();

    QLabel *MessageLine() const { return m_panels[0]; }
    QProgressBar *PB = nullptr;
    QTimer *Timer = nullptr;

private:
    void FormCreate();
    void BuildMenus();

    TDM &m_dm;
    QString m_databasePath;
    QLabel *m_panels[3] = {};
};

} // namespace lexifold
