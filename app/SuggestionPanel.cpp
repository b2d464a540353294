/*
 * Fills three label rows with what Suggest returns for the current phrase. A move or reset of the
 * phrase list, or the panel being shown, runs Refresh, which replaces m_suggestions and redraws
 * the rows; Take writes an entry of that same list back into the phrase. Rows, shortcuts and
 * entries are matched by position alone: row 0 shows entry 0 and belongs to Ctrl+1.
 */
#include "SuggestionPanel.h"

#include "Error.h"
#include "data/PhraseState.h"
#include "data/datamodule.h"

#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

namespace lexifold {

namespace {

// Sets the number of rows and shortcuts and is passed to Suggest; the heading's "Ctrl+1..3" is
// plain text and has to be changed along with it.
constexpr int kShown = 3;

// The suggestion's source with what the current phrase's source has instead marked: removed
// words struck through, added ones underlined.
QString MarkedSource(const TSuggestion &s)
{
    QString html;
    for (const TDiffPiece &piece : s.differences) {
        // Escaped before the tags go round it, because the row is rich text: a source "a<b" would
        // otherwise be read as markup.
        const QString text = piece.text.toHtmlEscaped();
        switch (piece.kind) {
        case TDiffPiece::Kind::Same:
            html += text;
            break;
        case TDiffPiece::Kind::Removed:
            html += QStringLiteral("<s style=\"color:#b00\">") + text + QStringLiteral("</s>");
            break;
        case TDiffPiece::Kind::Added:
            html += QStringLiteral("<u style=\"color:#070\">") + text + QStringLiteral("</u>");
            break;
        }
    }
    return html;
}

} // namespace

TSuggestionPanel::TSuggestionPanel(TDM &dm, bool postTaken, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_postTaken(postTaken)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("Suggestions (Ctrl+1..3 takes one):"), this));
    m_empty = new QLabel(tr("No suggestion from the translation memory."), this);
    layout->addWidget(m_empty);
    for (int i = 0; i < kShown; ++i) {
        auto *row = new QLabel(this);
        row->setTextFormat(Qt::RichText);
        row->setWordWrap(true);
        row->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row->hide();
        layout->addWidget(row);
        m_rows << row;
        // The digit keys have consecutive codes, so i = 0, 1, 2 gives Ctrl+1, Ctrl+2, Ctrl+3.
        auto *key = new QShortcut(QKeySequence(Qt::CTRL | (Qt::Key_1 + i)), this);
        key->setContext(Qt::WindowShortcut);
        connect(key, &QShortcut::activated, this, [this, i] { Take(i); });
    }
    layout->addStretch(1);
    connect(&dm.WordsList, &Dataset::CurrentChanged, this, &TSuggestionPanel::Refresh);
    connect(&dm.WordsList, &Dataset::Reset, this, &TSuggestionPanel::Refresh);
}

void TSuggestionPanel::Refresh()
{
    // Emptied first: when the query is skipped or fails, Take must not find the previous phrase's
    // suggestions.
    m_suggestions.clear();
    Dataset &words = m_dm.WordsList;
    if (!m_dm.FBusy && isVisible() && words.IsOpen() && words.RecordCount() > 0) {
        try {
            m_suggestions = Suggest(m_dm, {words.FieldAsString(QStringLiteral("SrcWord")), m_dm.ProjectLanguage(),
                                           words.FieldAsString(QStringLiteral("id")).toLongLong(), 75, kShown});
        } catch (const Error &e) {
            m_empty->setText(tr("The translation memory cannot be asked: %1").arg(e.message()));
        }
    }
    Show();
}

void TSuggestionPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Refresh(); // what changed while it was hidden was not asked for
}

void TSuggestionPanel::Show()
{
    m_empty->setVisible(m_suggestions.isEmpty());
    for (int i = 0; i < kShown; ++i) {
        QLabel *row = m_rows[i];
        if (i >= m_suggestions.size()) {
            row->hide();
            continue;
        }
        const TSuggestion &s = m_suggestions[i];
        const QString origin = s.phraseId ? tr("%1, %2, %3").arg(s.project, s.file, s.token)
                                          : tr("memory %1").arg(s.token);
        // The two numbers go in one by one, the four texts in a single call that replaces %3 to %6
        // in one pass, so a phrase that itself contains "%4" is shown unchanged.
        row->setText(tr("<b>%1. %2%</b> %3<br>&rarr; %4%5<br><small>%6</small>")
                         .arg(i + 1)
                         .arg(s.score)
                         .arg(MarkedSource(s), s.translation.toHtmlEscaped(),
                              s.adapted ? tr(" <i>(numbers or placeholders adapted)</i>") : QString(),
                              origin.toHtmlEscaped()));
        row->show();
    }
}

bool TSuggestionPanel::Take(int index)
{
    // With two suggestions shown, Ctrl+3 arrives here as index 2 and changes nothing.
    if (index < 0 || index >= m_suggestions.size())
        return false;
    Dataset &words = m_dm.WordsList;
    // An edit already begun is carried on, so other fields typed in it are kept.
    if (!words.IsEditing())
        words.Edit();
    words.SetFieldAsString(QStringLiteral("DstWord"), m_suggestions[index].translation);
    SetPhraseState(words, TPhraseState::NeedsReview);
    // Without the post, text and state stay in the open edit until it is posted or cancelled.
    if (m_postTaken)
        words.Post();
    return true;
}

} // namespace lexifold
