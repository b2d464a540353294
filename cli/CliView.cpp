/*
 * Messages and progress share standard error: a message first erases any progress line, so both
 * never share a row.
 */
#include "CliView.h"

#include <cstdio>
#include <unistd.h>

namespace lexifold {

TCliView::TCliView(TDM *dm) : TPlainView(dm), m_terminal(isatty(STDERR_FILENO) == 1) {}

void TCliView::SetMessage(const QString &text)
{
    TPlainView::SetMessage(text);
    // The message line repeats itself once per match during extraction; say each text once.
    if (text.isEmpty() || text == m_lastMessage)
        return;
    // Only the last text is remembered: A, A, B, A comes out as A, B, A.
    m_lastMessage = text;
    EndProgress();
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void TCliView::SetProgressText(const QString &text)
{
    if (text.isEmpty())
        EndProgress();
    else
        ShowProgress(text);
}

void TCliView::ShowProgress(const QString &text)
{
    // Without a terminal m_progressShown stays false, so EndProgress() writes no escape codes
    // either.
    if (!m_terminal)
        return;
    std::fprintf(stderr, "\r\033[K%s", text.toLocal8Bit().constData());
    std::fflush(stderr);
    m_progressShown = true;
}

void TCliView::EndProgress()
{
    if (!m_progressShown)
        return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    m_progressShown = false;
}

} // namespace lexifold
