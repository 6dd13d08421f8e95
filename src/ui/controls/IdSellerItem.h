#pragma once

#include "data/Contact.h"

#include <cstdint>
#include <wx/string.h>

namespace Dravnel::UI::Controls
{

/// One seller of the seller chooser: a contact of the contact book as the chooser lists it.
struct IdSellerItem
{
    IdSellerItem(unsigned long id, Core::Contact::Type contactType, const wxString& contactName)
        : contactId(id), name(contactName), type(contactType)
    {
    }

    /// The contact's id in the contact book.
    uint64_t contactId;
    /// The contact's name as shown (names can come from offers: data, never markup).
    wxString name;
    /// Car dealer or private person.
    Core::Contact::Type type;
};

} // namespace Dravnel::UI::Controls
