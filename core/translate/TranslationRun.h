#pragma once

#include "translate/ReadBack.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace lexifold {

class TRegExpr;

/// The text with group 2 of every match of the phrase's pattern (BuildTranslationPattern), left
/// to right, replaced by the translation with its line breaks written as the place's own (see
/// FitLineBreaks); text a replacement inserted is not searched again. The engine reads \xNN as
/// it was set up to.
QString ReplacePhraseIn(TRegExpr &engine, const QString &expression, const QString &text, const QString &srcWord,
                        const QString &translation, const QString &token, bool useToken);

/// Called after each phrase of a run with the number done; false stops the run.
using TRunStep = std::function<bool(int done)>;

/// The source text with every phrase replaced in the given order, as ReplacePhraseIn would one
/// after the other, searching near each phrase's literal where the pattern allows it. Plain
/// values only, so that it may run on a thread of its own with an engine of its own. Empty
/// when a step stopped it; raises the engine's errors.
std::optional<QString> TranslateText(TRegExpr &engine, const QString &expression, const QString &source,
                                     const QList<TWrittenPhrase> &phrases, bool useToken, const TRunStep &step);

} // namespace lexifold
