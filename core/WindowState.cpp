#include "WindowState.h"

namespace lexifold {

TWindowState::TWindowState(TMainView *view)
{
    if (view)
        DM.View = view;
}

} // namespace lexifold
