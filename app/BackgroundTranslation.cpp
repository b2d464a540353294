/*
 * Runs a translation's text work on a worker thread and hands the result over on the object's own
 * thread. Start ends any earlier run, clears the results and launches the worker; Deliver joins it
 * and emits the outcome, reached from the thread's queued end or straight from Finish. Waiting for
 * the thread hands the plain result fields across, while the count and stop flag are atomic
 * because both threads use them during a run.
 */
#include "BackgroundTranslation.h"

#include <QThread>

namespace lexifold {

namespace {

constexpr int kProgressMs = 100;

} // namespace

TBackgroundTranslation::TBackgroundTranslation(QObject *parent) : QObject(parent)
{
    m_progress.setInterval(kProgressMs);
    connect(&m_progress, &QTimer::timeout, this, [this] { emit Progressed(m_done); });
}

TBackgroundTranslation::~TBackgroundTranslation()
{
    m_stop = true;
    if (m_thread)
        m_thread->wait();
}

void TBackgroundTranslation::Start(TTranslationRun run, const TDocumentLook &look)
{
    Cancel();
    m_run = std::move(run);
    m_look = look;
    m_text.reset();
    m_document = {};
    m_failed = false;
    m_done = 0;
    m_stop = false;
    QThread *home = thread();
    m_thread.reset(QThread::create([this, home] {
        try {
            m_text = RunTranslation(m_run, [this](int done) {
                m_done = done;
                return !m_stop;
            });
            // A stop can still arrive once the text is complete; building its document would then
            // be wasted work.
            if (!m_stop)
                m_document = TScriptDocument(*m_text, m_look, home);
        } catch (...) {
            m_text.reset();
            m_document = {};
            m_failed = true;
        }
    }));
    // Queued to this object's thread; the end of a run stopped or waited for meanwhile is
    // none of the current run's.
    const int started = ++m_runs;
    // If run 1 is cancelled and run 2 started before the queued end of run 1 arrives, that call
    // carries 1 while m_runs is 2, so it cannot make Deliver wait on run 2.
    connect(m_thread.get(), &QThread::finished, this, [this, started] {
        if (started == m_runs)
            Deliver();
    });
    m_thread->start();
    m_progress.start();
}

void TBackgroundTranslation::Cancel()
{
    if (!m_thread)
        return;
    m_stop = true;
    m_thread->wait();
    m_thread.reset();
    m_document = {};
    m_progress.stop();
    emit Ended();
}

void TBackgroundTranslation::Finish()
{
    if (!m_thread)
        return;
    m_thread->wait();
    Deliver();
}

void TBackgroundTranslation::Deliver()
{
    if (!m_thread)
        return;
    m_thread->wait(); // its work is done; this waits for it to leave
    m_thread.reset();
    m_progress.stop();
    if (m_text && !m_stop) {
        emit Progressed(m_done);
        emit Finished(*m_text);
    } else if (m_failed) {
        emit Failed();
    }
    m_text.reset();
    m_document = {};
    emit Ended();
}

} // namespace lexifold
