#pragma once

#include "data/Contact.h"

#include <wx/clntdata.h>

namespace Dravnel::UI
{

/// The kind of contacts a row of the contacts tree stands for; owned by the row.
class ContactTreeItemData : public wxClientData
{
public:
    explicit ContactTreeItemData(Core::Contact::Type type) : m_type(type) {}

    Core::Contact::Type GetType() const { return m_type; }

private:
    Core::Contact::Type m_type;
};

} // namespace Dravnel::UI
