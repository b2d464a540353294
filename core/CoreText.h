#pragma once

#include <QCoreApplication>

namespace lexifold {

/// The messages the core raises or shows, which the window and the command line pass on to
/// the user, go through TCoreText::tr() so that they are translated as the captions are.
class TCoreText {
    Q_DECLARE_TR_FUNCTIONS(TCoreText)
};

} // namespace lexifold
