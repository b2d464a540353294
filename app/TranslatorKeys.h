#pragma once

#include <QObject>
#include <functional>

class QAction;
class QWidget;

namespace lexifold {

class TDBGrid;
class TPhraseFilter;
class TWindowState;

/// The translator's keys on the phrase list, in the grid's order (Poedit's keys): accept as
/// translated and go on to the next unfinished phrase, copy the source, previous and next
/// unfinished phrase, mark for review; and marking the chosen rows reviewed. Unfinished means
/// untranslated or to review. Each works on the current phrase, whether the grid or the
/// phrase editor shows it.
class TTranslatorKeys : public QObject {
    Q_OBJECT
public:
    TTranslatorKeys(TWindowState &state, TDBGrid *grid, TPhraseFilter *filter,
                    std::function<void(const QString &)> showError, QObject *parent = nullptr);

    QAction *AcceptAndNext = nullptr;      // Ctrl+Enter
    QAction *CopySource = nullptr;         // Ctrl+B
    QAction *PreviousUnfinished = nullptr; // Ctrl+Shift+Up
    QAction *NextUnfinished = nullptr;     // Ctrl+Shift+Down
    QAction *NeedsReview = nullptr;        // Ctrl+U
    QAction *MarkReviewed = nullptr;       // the chosen rows; Ctrl+R

    /// Makes the keys work while the focus is inside the widget (the grid, the phrase editor);
    /// the phrase editor has a Ctrl+Enter of its own.
    void AddTo(QWidget *widget, bool withAccept = true);

    /// The dataset row of the nearest unfinished phrase after (direction 1) or before (-1) the
    /// current one in the grid's order, round past the end; -1 when there is none.
    int UnfinishedRow(int direction) const;

    void AcceptAndNextClick();
    void CopySourceClick();
    void StepUnfinished(int direction);
    void NeedsReviewClick();
    void MarkReviewedClick();

protected:
    /// Text boxes take some of these keys for themselves (Ctrl+U deletes the line): inside the
    /// grid and the phrase editor the keys go to the translator's commands instead.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Guarded(const std::function<void()> &work);

    TWindowState &m_state;
    TDBGrid *m_grid;
    TPhraseFilter *m_filter;
    std::function<void(const QString &)> m_showError;
    QList<QWidget *> m_widgets;
};

} // namespace lexifold
