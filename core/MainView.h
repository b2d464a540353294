#pragma once

#include <QString>

namespace lexifold {

/// What the core needs of the main window. The desktop window implements it with widgets;
/// tests and the command line with plain members (TPlainView).
class TMainView {
public:
    virtual ~TMainView() = default;

    // The source view (the current file's text) and the translation view.
    virtual QString SourceText() const = 0;
    virtual void SetSourceText(const QString &text) = 0;
    /// Selects a 0-based span of the source view (and scrolls it into view).
    virtual void SelectSource(int start, int length) = 0;
    virtual QString TranslationText() const = 0;
    virtual void SetTranslationText(const QString &text) = 0;
    virtual void SetTranslationCaret(int position) = 0;

    /// The mask box. Setting a different text must run TDM::StoreFileMask, as typing does;
    /// setting the text it already has runs nothing.
    virtual QString MaskText() const = 0;
    virtual void SetMaskText(const QString &text) = 0;

    /// The expression editor's text (edits not yet posted included).
    virtual QString ExpressionText() const = 0;

    virtual bool UseToken() const = 0;
    virtual bool Autosave() const = 0;
    virtual bool TranslateAfterLoading() const = 0;
    virtual bool MainPageActive() const = 0;
    /// The seven search check boxes as a set: bit i for option i, all seven = 127.
    virtual unsigned SearchOptions() const = 0;

    /// The message line (first panel of the status bar).
    virtual void SetMessage(const QString &text) = 0;
    virtual void SetProgressRange(int minimum, int maximum) = 0;
    virtual void SetProgress(int position) = 0;
    /// The progress in words ("phrases done: 3/20"), said beside SetProgress for a view that
    /// writes it out rather than drawing a bar; empty once the run ends. A bar needs none of it.
    virtual void SetProgressText(const QString &) {}
    /// Lets the window repaint and take input during a long run.
    virtual void ProcessEvents() = 0;
};

} // namespace lexifold
