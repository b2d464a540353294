#pragma once

#include <QCoreApplication>

namespace lexifold {

/// The command line's messages and help texts go through TCliText::tr(), so that they are
/// translated as the window's captions are. Listings' column names and JSON keys are not:
/// scripts read them.
class TCliText {
    Q_DECLARE_TR_FUNCTIONS(TCliText)
};

} // namespace lexifold
