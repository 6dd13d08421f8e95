#pragma once

#include <wx/string.h>

namespace Dravnel::Core
{

class CatalogItemImages;

/// The stored text of an offer's picture list (the offer's "images" column):
/// default index;list picture;folder;gallery names joined by ",".
class CatalogItemImagesHandler
{
public:
    CatalogItemImagesHandler() = delete;

    /// The text, which `GetImages` reads back to the same list.
    static wxString GetString(const CatalogItemImages& images);
    /// A new list (the caller owns it) read from the text. Never null: a damaged text
    /// gives what could be read, and is logged. Its main index names one of its pictures
    /// (0 for an empty list): one past the list is logged and read as 0.
    static CatalogItemImages* GetImages(const wxString& text);
};

} // namespace Dravnel::Core
