#pragma once

#include "CoreText.h"
#include "Error.h"

namespace lexifold {

/// The file-name mask could not be compiled; the message names the mask and the 1-based fault position.
class EMaskError : public Error {
public:
    EMaskError(const QString &mask, int position)
        : Error(TCoreText::tr("'%1' is an invalid mask at (%2)").arg(mask).arg(position)), m_position(position)
    {}
    int position() const noexcept { return m_position; }

private:
    int m_position;
};

} // namespace lexifold
