/*
 * Carries site choices between the loaded sites and one flat variant list, three elements to a
 * site: id, power, enabled flag. Restore reads the list and sets the matching sites; Store
 * replaces its content from the sites, then puts back the triples whose id matched none. Both look
 * ids up through FindSiteById and work directly on the value held by the settings field.
 */
#include "core/model/SitesConfig.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/Priority.h"
#include "data/WebSite.h"
#include "data/WebSites.h"

#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

constexpr size_t TripleSize = 3;

} // namespace

SitesConfig::SitesConfig(WebSites* sites)
    : m_field(Configuration::Settings::GetInstance()->GetField("Core", "SitesConfig")), m_sites(sites)
{
}

bool SitesConfig::Restore()
{
    if (!m_field || m_field->GetValue().GetType() != "list")
    {
        wxLogError("The setting \"SitesConfig\" of class \"Core\" is not a list (\"%s\").",
                   m_field ? m_field->GetValue().GetType() : wxString("missing"));
        return false;
    }
    const wxVariant& list = m_field->GetValue();
    // Whole triples only: 8 elements give 8 / 3 * 3 = 6, so list[i + 2] stays in range and a
    // cut-off tail is ignored.
    const size_t count = list.GetCount() / TripleSize * TripleSize;
    for (size_t i = 0; i < count; i += TripleSize)
    {
        WebSite* site = FindSiteById(static_cast<unsigned long>(list[i].GetLong()));
        if (!site)
            continue;
        if (site->GetPriority())
            site->GetPriority()->SetPower(list[i + 1].GetDouble());
        site->SetEnabled(list[i + 2].GetBool());
    }
    return true;
}

void SitesConfig::Store()
{
    if (!m_field || !m_sites)
        return;
    wxVariant& list = m_field->GetValue();

    // A site that is not loaded now (an off-line start, a failed load) keeps the choice the
    // user made for it in an earlier run.
    std::vector<wxVariant> kept;
    if (list.GetType() == "list")
    {
        const size_t count = list.GetCount() / TripleSize * TripleSize;
        for (size_t i = 0; i < count; i += TripleSize)
            if (!FindSiteById(static_cast<unsigned long>(list[i].GetLong())))
                for (size_t j = 0; j < TripleSize; ++j)
                    kept.push_back(list[i + j]);
    }

    // Append needs a variant of type list, so either branch leaves an empty one. The kept values
    // are copied out before this, since clearing deletes the elements.
    if (list.GetType() == "list")
        list.ClearList();
    else
        list = wxVariant(wxVariantList(), list.GetName());
    for (WebSite* site : *m_sites)
    {
        // The order must match the offsets Restore reads. A site without a priority stores 0.0,
        // which keeps its triple whole.
        list.Append(wxVariant(static_cast<long>(site->GetId())));
        list.Append(wxVariant(site->GetPriority() ? site->GetPriority()->GetPower() : 0.0));
        list.Append(wxVariant(site->IsEnabled()));
    }
    for (const wxVariant& value : kept)
        list.Append(value);
}

WebSite* SitesConfig::FindSiteById(unsigned long id) const
{
    if (!m_sites)
        return nullptr;
    for (WebSite* site : *m_sites)
        if (site->GetId() == id)
            return site;
    return nullptr;
}

} // namespace Dravnel::Core
