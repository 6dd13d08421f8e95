/*
 * Formats with wxDateTime, testing validity first because wxDateTime asserts on an invalid moment.
 */
#include "data/MomentText.h"

namespace Dravnel::Core
{

wxString FormatMoment(const wxDateTime& moment)
{
    if (!moment.IsValid())
        return wxString();
    return moment.FormatDate() + " " + moment.FormatTime();
}

} // namespace Dravnel::Core
