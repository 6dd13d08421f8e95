#pragma once

#include "data/WebSite.h"
#include "ui/htmldetaiupdater/IHtmlDetailHost.h"

#include <map>
#include <memory>

namespace Dravnel::Test
{

/// The application core as the fillers see it: a fixed language and a table of sites by
/// page id. Installs itself while it lives.
class FakeDetailHost : public UI::IHtmlDetailHost
{
public:
    FakeDetailHost() { Set(this); }
    ~FakeDetailHost() override { Set(nullptr); }
    FakeDetailHost(const FakeDetailHost&) = delete;
    FakeDetailHost& operator=(const FakeDetailHost&) = delete;

    wxString GetISOLang() const override { return m_iso; }
    int GetServerLanguge() const override { return m_serverLanguage; }
    const Core::WebSite* FindSiteByPageId(size_t pageId) const override
    {
        const auto found = m_sites.find(pageId);
        return found == m_sites.end() ? nullptr : found->second.get();
    }

    void AddSite(size_t pageId, const wxString& name)
    {
        m_sites[pageId] =
            std::make_unique<Core::WebSite>(name, Core::WebSite::WEB_SITE_CLASSIFIEDS, 1, false, nullptr, nullptr);
    }

    wxString m_iso = "en";
    int m_serverLanguage = 2;

private:
    std::map<size_t, std::unique_ptr<Core::WebSite>> m_sites;
};

} // namespace Dravnel::Test
