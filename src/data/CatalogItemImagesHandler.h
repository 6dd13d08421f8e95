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

    static wxString GetString(const CatalogItemImages& images);
    /// A new list (the caller owns it) read from the text. Never null: a damaged text
    /// gives what could be read, and is logged.
    static CatalogItemImages* GetImages(const wxString& text);
};

} // namespace Dravnel::Core
