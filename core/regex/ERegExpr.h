#pragma once

#include "CoreText.h"
#include "Error.h"

namespace lexifold {

/// A syntax error of an expression or a failed search of TRegExpr.
class ERegExpr : public Error {
public:
    /// Error codes: 1xx for the expression, 1xxx for the search.
    enum Code {
        TooManyGroups = 102,
        UnclosedGroup = 103,
        UnexpectedClose = 104,
        NestedQuantifier = 107,
        BadHexCode = 108,
        InvalidRange = 109,
        HexCodeTooBig = 112,
        UnclosedSet = 113,
        QuantifierFollowsNothing = 115,
        TrailingBackslash = 116,
        BracesArgumentTooBig = 122,
        BracesMinGreaterThanMax = 124,
        UnclosedComment = 125,
        IncorrectBraces = 126,
        UnrecognizedModifier = 127,
        InvalidCharacter = 129,
        PatternRejected = 130,
        NoExpression = 1003,
        OffsetBelowOne = 1006,
        ExecNextWithoutExec = 1007,
        MatchLimitExceeded = 1014,
        SearchFailed = 1016,
    };

    ERegExpr(QString message, int errorCode, int compilerErrorPos)
        : Error(std::move(message)), m_code(errorCode), m_pos(compilerErrorPos)
    {}

    /// One of Code.
    int ErrorCode() const { return m_code; }
    /// Characters of the expression read when the error was found; 0 for errors of a search.
    int CompilerErrorPos() const { return m_pos; }

    /// The syntax error with its position appended, as the engine reports it.
    static ERegExpr Syntax(const QString &text, int errorCode, int pos)
    {
        return ERegExpr(TCoreText::tr("%1 (pos %2)").arg(text).arg(pos), errorCode, pos);
    }
    /// A continuation asked for when there is no search to continue.
    static ERegExpr NextWithoutExec()
    {
        return ERegExpr(TCoreText::tr("TRegExpr(exec): ExecNext Without Exec[Pos]"), ExecNextWithoutExec, 0);
    }

private:
    int m_code;
    int m_pos;
};

} // namespace lexifold
