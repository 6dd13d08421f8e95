#include "data/CatalogItemImagesHandler.h"

#include "data/CatalogItemImages.h"
#include "data/TextNumbers.h"
#include "stringencoders/modp_numtoa.h"

#include <cstdint>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

const size_t g_maxDefaultIndex = 100;

/// Every field between separators, the empty ones at the start, middle and end included.
std::vector<wxString> SplitAll(const wxString& text, wxUniChar separator)
{
    std::vector<wxString> fields(1);
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it)
    {
        if (*it == separator)
            fields.emplace_back();
        else
            fields.back() += *it;
    }
    return fields;
}

/// The gallery names: an empty name between two commas counts, a trailing empty one
/// does not (so an empty field holds no names).
wxArrayString SplitNames(const wxString& field)
{
    std::vector<wxString> tokens = SplitAll(field, ',');
    if (tokens.back().empty())
        tokens.pop_back();
    wxArrayString names;
    for (const wxString& token : tokens)
        names.Add(token);
    return names;
}

/// The default index: the field's leading number, 0 when there is none, it lies outside 0
/// to 100 or it points past the `names` pictures of the list (so that it always names a
/// picture of a list that has any); a field that is not such a number is logged.
size_t ReadDefaultIndex(const wxString& field, const wxString& text, size_t names)
{
    long value = 0;
    const bool whole = ReadCLong(field, value);
    const bool inRange = value >= 0 && static_cast<size_t>(value) <= g_maxDefaultIndex &&
                         (value == 0 || static_cast<size_t>(value) < names);
    if (!inRange)
        value = 0;
    if (!field.empty() && !(whole && inRange))
        wxLogError("Invalid default index '%s' in the image list '%s'", field, text);
    return static_cast<size_t>(value);
}

} // namespace

wxString CatalogItemImagesHandler::GetString(const CatalogItemImages& images)
{
    char buffer[16];
    modp_uitoa10(static_cast<uint32_t>(images.GetDefault()), buffer);
    wxString text = wxString::FromAscii(buffer);
    text << ';' << images.GetCatalogImageName() << ';' << images.GetImageDir() << ';';
    const wxArrayString& names = images.GetRawNames();
    for (size_t i = 0; i < names.GetCount(); ++i)
    {
        if (i > 0)
            text << ',';
        text << names[i];
    }
    // The reader drops one trailing empty name, the one that an empty field would give:
    // a list that ends in an empty name gets a comma more, or it would lose that name and
    // its main index could point past the list.
    if (!names.IsEmpty() && names.Last().empty())
        text << ',';
    return text;
}

CatalogItemImages* CatalogItemImagesHandler::GetImages(const wxString& text)
{
    const std::vector<wxString> fields = SplitAll(text, ';');
    const size_t count = fields.size();
    // The writer puts three separators around the folder, the only field that can hold a
    // ";" (it comes from the user's data folder): fields beyond four belong to it.
    wxString folder, names;
    if (count >= 3)
    {
        folder = fields[2];
        for (size_t i = 3; i + 1 < count; ++i)
            folder << ';' << fields[i];
    }
    if (count >= 4)
        names = fields[count - 1];
    else if (!text.empty() && text != ";")
        wxLogError("Incomplete image list '%s'", text);

    auto* images = new CatalogItemImages(folder);
    if (count >= 2)
        images->SetCatalogImageName(fields[1]);
    images->SetRawNames(SplitNames(names));
    images->SetDefaultIndex(ReadDefaultIndex(fields[0], text, images->GetRawNames().GetCount()));
    return images;
}

} // namespace Dravnel::Core
