/*
 * Converts the user's choice of sites between a flat variant list, as the settings keep it, and a
 * vector of owned entries, and defines the order of those entries. The merge with the service's
 * list reads the setting with Convert, walks both lists by Compare and writes the result back with
 * Assign.
 */
#include "core/authentication/SiteDownloadingInfo.h"

#include <wx/variant.h>

namespace Dravnel::Core
{

namespace
{

// Convert's offsets and the sequence of Append calls in Assign must both match this layout.
constexpr size_t ItemsPerEntry = 6;

} // namespace

SiteDownloadingInfo::SiteDownloadingInfo(const wxString& groupCaption, int32_t siteId, int32_t langId,
                                         const wxString& siteCaption, int32_t listed, bool download)
    : m_groupCaption(groupCaption), m_siteId(siteId), m_langId(langId), m_siteCaption(siteCaption), m_listed(listed),
      m_download(download)
{
}

ArraySitesToDownloading SiteDownloadingInfo::Convert(wxVariant& list)
{
    ArraySitesToDownloading entries;
    // A value that is no list counts as an empty choice, so the merge treats each offered site as
    // new.
    if (list.GetType() != "list")
        return entries;
    // Rounds down to whole entries: of 14 items 12 are read, and the incomplete rest is ignored.
    const size_t count = list.GetCount() / ItemsPerEntry * ItemsPerEntry;
    for (size_t i = 0; i < count; i += ItemsPerEntry)
        entries.push_back(
            std::make_unique<SiteDownloadingInfo>(list[i].GetString(), static_cast<int32_t>(list[i + 1].GetLong()),
                                                  static_cast<int32_t>(list[i + 2].GetLong()), list[i + 3].GetString(),
                                                  static_cast<int32_t>(list[i + 4].GetLong()), list[i + 5].GetBool()));
    return entries;
}

void SiteDownloadingInfo::Assign(const ArraySitesToDownloading& entries, wxVariant& list)
{
    // Replaced whole, so that a value of another type becomes a list; the name stays.
    list = wxVariant(wxVariantList(), list.GetName());
    for (const auto& entry : entries)
    {
        list.Append(wxVariant(entry->m_groupCaption));
        list.Append(wxVariant(static_cast<long>(entry->m_siteId)));
        list.Append(wxVariant(static_cast<long>(entry->m_langId)));
        list.Append(wxVariant(entry->m_siteCaption));
        list.Append(wxVariant(static_cast<long>(entry->m_listed)));
        list.Append(wxVariant(entry->m_download));
    }
}

// Orders by site id, then language id: (3, 2) comes before (5, 0), and that before (5, 2).
// Captions and flags are left out, so a renamed site still matches its stored entry and keeps the
// download flag.
int SiteDownloadingInfo::Compare(const SiteDownloadingInfo& other) const
{
    if (m_siteId != other.m_siteId)
        return m_siteId < other.m_siteId ? -1 : 1;
    if (m_langId != other.m_langId)
        return m_langId < other.m_langId ? -1 : 1;
    return 0;
}

} // namespace Dravnel::Core
