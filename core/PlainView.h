/*
 * Answers the core's questions from public members and records its orders in others, so a caller
 * can set the inputs before a command and read the results after it. The setters defined here only
 * store; those that also limit a value or reach the data module are in the source file.
 */
#pragma once

#include "MainView.h"

#include <QStringList>
#include <optional>

namespace lexifold {

// A forward declaration is enough, as only a pointer is kept here.
class TDM;

/// The window interface with plain members, for the command line and for tests.
class TPlainView : public TMainView {
public:
    explicit TPlainView(TDM *dm = nullptr) : m_dm(dm) {}

    // Assigning Source directly leaves the selection as it was; SetSourceText resets it.
    QString Source;
    int SourceSelStart = 0;
    int SourceSelLength = 0;
    QString Translation;
    int TranslationCaret = 0;
    // Assigning this directly does not run StoreFileMask; SetMaskText does when the text differs.
    QString Mask;
    /// When unset, the expression is the current stored one (what the editor would show).
    std::optional<QString> Expression;
    bool UseTokenChecked = true;
    bool AutosaveChecked = false;
    bool TranslateAfterLoadingChecked = false;
    bool MainPage = false;
    // Bits 0 to 6 set; without option 2 it would be 127 - 4 = 123.
    unsigned Options = 127;
    QString Message;
    int ProgressMinimum = 0;
    int ProgressMaximum = 100;
    int Progress = 0;

    QString SourceText() const override { return Source; }
    void SetSourceText(const QString &text) override;
    void SelectSource(int start, int length) override;
    QString TranslationText() const override { return Translation; }
    void SetTranslationText(const QString &text) override
    {
        Translation = text;
        // The caret goes back to the start with each new text, so a caller sets the text first and
        // the caret after it.
        TranslationCaret = 0;
    }
    void SetTranslationCaret(int position) override { TranslationCaret = position; }
    QString MaskText() const override { return Mask; }
    void SetMaskText(const QString &text) override;
    QString ExpressionText() const override;
    bool UseToken() const override { return UseTokenChecked; }
    bool Autosave() const override { return AutosaveChecked; }
    bool TranslateAfterLoading() const override { return TranslateAfterLoadingChecked; }
    bool MainPageActive() const override { return MainPage; }
    unsigned SearchOptions() const override { return Options; }
    void SetMessage(const QString &text) override { Message = text; }
    void SetProgressRange(int minimum, int maximum) override
    {
        ProgressMinimum = minimum;
        ProgressMaximum = maximum;
    }
    void SetProgress(int position) override { Progress = position; }
    // There is no window to repaint and no input to take.
    void ProcessEvents() override {}

private:
    // Not owned, and may be null: the mask is then only stored and an unset expression reads as
    // empty.
    TDM *m_dm;
};

} // namespace lexifold
