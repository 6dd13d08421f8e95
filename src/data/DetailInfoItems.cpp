/*
 * Finds a line by scanning in list order; 0 is also a valid position, so callers must test found.
 */
#include "data/DetailInfoItems.h"

namespace Dravnel::Core
{

size_t DetailInfoItems::Search(Parameter::CarsModelType modelType, bool& found) const
{
    for (size_t i = 0; i < GetCount(); ++i)
    {
        if (Item(i)->GetModelType() == static_cast<int>(modelType))
        {
            found = true;
            return i;
        }
    }
    found = false;
    return 0;
}

} // namespace Dravnel::Core
