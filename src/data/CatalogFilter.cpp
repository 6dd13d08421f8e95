/*
 * Keeps the captions of the age and status controls in two arrays shared by all filters.
 * Constructing a filter fills whichever array is still empty, and GetTextValues returns a pointer
 * to the shared array itself, not a copy.
 */
#include "data/CatalogFilter.h"

#include <wx/intl.h>

namespace Dravnel::Core
{

namespace
{

// Built by the first filter on the user-interface thread and kept for the program's life.
wxArrayString g_statusTextValues;
wxArrayString g_ageTextValues;

} // namespace

CatalogFilter::CatalogFilter()
{
    if (g_statusTextValues.IsEmpty())
    {
        g_statusTextValues.Add(_("All"));
        g_statusTextValues.Add(_("New"));
        g_statusTextValues.Add(_("Read"));
    }
    if (g_ageTextValues.IsEmpty())
    {
        // The order must follow EGE_VALUES, since the value is the position: EGE_60_MINUTES is 2,
        // so "1 hour" comes third.
        g_ageTextValues.Add(_("All"));
        g_ageTextValues.Add(_("10 minutes"));
        g_ageTextValues.Add(_("1 hour"));
        g_ageTextValues.Add(_("4 hours"));
        g_ageTextValues.Add(_("24 hours"));
    }
}

wxArrayString* CatalogFilter::GetTextValues(TYPE type)
{
    switch (type)
    {
    case TYPE_AGE:
        return g_ageTextValues.IsEmpty() ? nullptr : &g_ageTextValues;
    case TYPE_STATUS:
        return g_statusTextValues.IsEmpty() ? nullptr : &g_statusTextValues;
    default:
        return nullptr;
    }
}

} // namespace Dravnel::Core
