/*
 * Words the progress of bulk commands and walks, as whole translatable sentences for each case.
 */
#include "CommandProgress.h"

#include "CoreText.h"

namespace lexifold {

QString ProgressDoneText(TProgressUnit unit, int done, int count)
{
    const QString text = unit == TProgressUnit::Files ? TCoreText::tr("files done: %1/%2")
                                                      : TCoreText::tr("phrases done: %1/%2");
    // The first arg() fills %1 and the second %2, so 3 and 20 give "3/20".
    return text.arg(done).arg(count);
}

QString TCommandProgress::FoundText(int found)
{
    return TCoreText::tr("files and folders found: %1").arg(found);
}

} // namespace lexifold
