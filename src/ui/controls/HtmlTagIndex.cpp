#include "ui/controls/HtmlTagIndex.h"

#include <cstdlib>

namespace Dravnel::UI::Controls
{

int ParseTagIndex(const wxString& text)
{
    // strtol with base 0 accepts exactly what "%i" does.
    const std::string bytes = text.utf8_string();
    return static_cast<int>(std::strtol(bytes.c_str(), nullptr, 0));
}

} // namespace Dravnel::UI::Controls
