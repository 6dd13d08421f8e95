#pragma once

#include "data/UrlTemplateItem.h"

#include <memory>
#include <unordered_map>
#include <wx/string.h>

namespace Dravnel::Core
{

/// Template items by name; owns them. Formatting only reads it (use `find`, never `[]`).
class UrlTemplateItems : public std::unordered_map<wxString, std::unique_ptr<UrlTemplateItem>>
{
public:
    UrlTemplateItems() : std::unordered_map<wxString, std::unique_ptr<UrlTemplateItem>>(100) {}
};

} // namespace Dravnel::Core
