#pragma once

#include <wx/hashmap.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class SimpleOCRMaskArray;

WX_DECLARE_STRING_HASH_MAP(SimpleOCRMaskArray*, MainMasksHashBase);

/// A site's OCR mask sets by name (exact comparison). The map does not delete its
/// arrays: the site that owns it deletes every array and then empties it.
class MainMasksHash : public MainMasksHashBase
{
public:
    MainMasksHash() : MainMasksHashBase(100) {}

    /// Fills the map from a site's mask text: sets separated by vertical tabs, each
    /// "name=>" NAME CR LF and its masks. A malformed set is logged and ends the reading;
    /// the sets before it stay. A set read again under the same name replaces the
    /// earlier one, which is deleted.
    void Parse(const wxString& text);
};

} // namespace Dravnel::Core
