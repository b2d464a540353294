#pragma once

#include <QList>
#include <QString>

namespace lexifold {

class TRegExpr;

/// The "First"/"Next" logic of the expression test bench, without widgets. It works on the
/// window's one engine, which other commands may use between two presses.
class TTestBench {
public:
    explicit TTestBench(TRegExpr &engine);

    struct TSubMatch {
        QString Caption;
        int Start;  // 1-based, -1 for a group that did not take part
        int Length; // -1 likewise
    };
    struct TResult {
        enum Kind { Found, NotFound, Failed } kind;
        QString message;        // the message-line text
        QList<TSubMatch> items; // group 0 to the highest that took part; empty unless Found
    };

    /// Searches the sample from its first character.
    TResult First(const QString &expression, const QString &sample);
    /// Continues the bench's own last search after its last match, in the sample "First" searched.
    TResult Next(const QString &expression);

private:
    TResult Collect(bool found);

    TRegExpr &FEngine;
    QString FSample;
    enum class TState { NoSearch, Found, NotFound } FState = TState::NoSearch;
    int FResumePos = 1; // where "Next" searches from
};

} // namespace lexifold
