#include "lexifoldcode.h"

#include "BuildInfo.h"
#include "Error.h"
#include "MessageBox.h"
#include "Utils.h"
#include "data/datamodule.h"

#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>

namespace lexifold {

TfrmMain::TfrmMain(TDM &dm, QString databasePath, QWidget *parent)
    : QMainWindow(parent), m_dm(dm), m_databasePath(std::move(databasePath))
{
    FormCreate();
}

void TfrmMain::FormCreate()
{
    setWindowTitle(MainCaption(FileVersionString()));
    resize(770, 533);

    // Three panels of 200, 200 and 300 pixels; the first is the message line, the progress
    // bar lies over the second.
    const int widths[3] = {200, 200, 300};
    for (int i = 0; i < 3; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setFixedWidth(widths[i]);
        statusBar()->addWidget(m_panels[i]);
    }
    PB = new QProgressBar(statusBar());
    PB->setRange(0, 100);
    PB->setValue(0);
    PB->setTextVisible(false);
    PB->setFixedSize(200, 17);
    PB->move(widths[0] + 1, 2);

    BuildMenus();

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setInterval(10);
    connect(Timer, &QTimer::timeout, this, [this] { ConnectClick(); });
    Timer->start();
}

void TfrmMain::BuildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("File"));
    QAction *connectAction = file->addAction(QStringLiteral("Connect"), this, [this] { ConnectClick(); });
    connectAction->setVisible(false);
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"), this, [this] { Exit1Click(); });
    QMenu *help = menuBar()->addMenu(QStringLiteral("Help"));
    help->addAction(QStringLiteral("About"), this, [this] { About2Click(); });
}

void TfrmMain::ConnectClick()
{
    try {
        m_dm.Connect(m_databasePath);
        m_dm.ProductsList.Open();
    } catch (const Error &e) {
        TMessageBox::Error(this, e.message());
    }
}

void TfrmMain::Exit1Click()
{
    close();
}

QString TfrmMain::AboutText()
{
    return QStringLiteral("Lexifold ver. %1\n%2\n%3\n%4")
        .arg(FileVersionString(), QString::fromUtf8(build::rights), QString::fromUtf8(build::website),
             QString::fromUtf8(build::support));
}

void TfrmMain::About2Click()
{
    TMessageBox::Information(this, QStringLiteral("About"), AboutText());
}

} // namespace lexifold
