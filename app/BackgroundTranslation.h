#pragma once

#include "ScriptDocument.h"
#include "commands/Translation.h"

#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <optional>

class QThread;

namespace lexifold {

/// A translation run of one file on a thread of its own, so that the window stays usable while
/// a large file is translated. The thread does the text work only (RunTranslation); what the
/// run reads and shows is read and shown on the window's thread (StartTranslation before,
/// ShowTranslation after, by whoever takes Finished). The thread also builds the finished
/// text's document, so that showing 7 MB does not stop the window either.
class TBackgroundTranslation : public QObject {
    Q_OBJECT
public:
    explicit TBackgroundTranslation(QObject *parent = nullptr);
    /// Stops a run under way.
    ~TBackgroundTranslation() override;

    /// Begins the text work of a run (a run under way is stopped first); its text's document
    /// gets `look`.
    void Start(TTranslationRun run, const TDocumentLook &look);
    bool IsRunning() const { return m_thread != nullptr; }
    /// The run under way or last finished.
    const TTranslationRun &Run() const { return m_run; }
    /// The document of the text Finished gives, while Finished is under way (once).
    TScriptDocument TakeDocument() { return std::move(m_document); }
    /// Stops the run under way; its text is never given.
    void Cancel();
    /// Waits for the run under way to end and gives its text before returning.
    void Finish();

signals:
    /// How many of the run's phrases are done, a few times a second.
    void Progressed(int done);
    /// The run's finished text; not given when it was stopped or failed.
    void Finished(const QString &text);
    /// The run ended by an error of the engine (not when it was stopped).
    void Failed();
    /// The run is over, whichever way it ended (after Finished).
    void Ended();

private:
    void Deliver();

    TTranslationRun m_run;
    std::unique_ptr<QThread> m_thread;
    TDocumentLook m_look;
    std::optional<QString> m_text; // written by the thread, read after it ended
    TScriptDocument m_document;    // likewise
    bool m_failed = false;         // likewise
    std::atomic<int> m_done{0};
    std::atomic<bool> m_stop{false};
    int m_runs = 0; // runs started
    QTimer m_progress;
};

} // namespace lexifold
