#pragma once

#include "Error.h"

#include <QString>
#include <functional>

namespace lexifold::test {

/// The message of the Error a call raises, or "<no error>".
inline QString ErrorOf(const std::function<void()> &call)
{
    try {
        call();
    } catch (const Error &e) {
        return e.message();
    }
    return QStringLiteral("<no error>");
}

} // namespace lexifold::test
