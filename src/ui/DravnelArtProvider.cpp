/*
 * Looks a requested art id up in a fixed table and fetches the paired picture from Artwork by its
 * name.
 */
#include "ui/DravnelArtProvider.h"

#include "ui/artwork/Artwork.h"

namespace Dravnel
{

wxBitmap DravnelArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize&)
{
    static const struct
    {
        const char* id;
        const char* picture;
    } icons[] = {{"wxART_DRAVNEL_OPTIONS_WEBSITES", "web_sites_png"},
                 {"wxART_DRAVNEL_OPTIONS_ADV", "advanced_sett_png"},
                 {"wxART_DRAVNEL_OPTIONS_DATABASE", "database_png"},
                 {"wxART_DRAVNEL_OPTIONS_NOTIFY", "notifications_png"}};
    if (client != wxART_OTHER)
        return wxNullBitmap;
    for (const auto& icon : icons)
        if (id == icon.id)
            return UI::Artwork::GetBitmap("DravnelArtProvider", icon.picture);
    // An invalid bitmap makes wxArtProvider ask the next provider, so an unknown id is not an
    // error here.
    return wxNullBitmap;
}

} // namespace Dravnel
