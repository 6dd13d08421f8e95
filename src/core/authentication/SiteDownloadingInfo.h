#pragma once

#include "core/authentication/ArraySitesToDownloading.h"

#include <cstdint>
#include <wx/string.h>

class wxVariant;

namespace Dravnel::Core
{

/// One site definition the content service offers, and whether the user wants it
/// downloaded and monitored. The user's choice is the setting "DownloadingSites" of class
/// "Core": a list value of six unnamed items per entry, in the order of the fields here
/// (text, long, long, text, long, bool), in the service's order of (site id, language id).
class SiteDownloadingInfo
{
public:
    SiteDownloadingInfo() = default;
    SiteDownloadingInfo(const wxString& groupCaption, int32_t siteId, int32_t langId, const wxString& siteCaption,
                        int32_t listed, bool download);

    /// One entry per complete group of six items of the list value; items after the last
    /// complete group are ignored.
    static ArraySitesToDownloading Convert(wxVariant& list);
    /// Replaces the list value's items with six items per entry.
    static void Assign(const ArraySitesToDownloading& entries, wxVariant& list);

    /// Orders entries by site id, then language id.
    int Compare(const SiteDownloadingInfo& other) const;

    wxString m_groupCaption;
    int32_t m_siteId = 0;
    int32_t m_langId = 0;
    wxString m_siteCaption;
    /// Non-zero: the chooser shows the entry.
    int32_t m_listed = 0;
    bool m_download = false;
};

} // namespace Dravnel::Core
