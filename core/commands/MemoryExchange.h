#pragma once

#include "exchange/TmxFile.h"

namespace lexifold {

class TDM;

/// The project's translated, live phrases as memory units of one language pair.
TMemoryUnits TranslatedUnits(TDM &dm, const QString &projectId, const QString &sourceLanguage,
                             const QString &targetLanguage);

/// Stores units in the translation memory's own table, leaving out those it holds already;
/// returns how many were added. One transaction.
int AddMemoryUnits(TDM &dm, const TMemoryUnits &units);

} // namespace lexifold
