#pragma once

#include "ui/controls/IControlsHost.h"

#include <algorithm>
#include <vector>

namespace Dravnel::Test
{

/// The application core as the controls see it, for tests: the database a test lends (none
/// by default), the engine accepts or refuses as told, and every call is recorded.
class ControlsHostDouble : public UI::Controls::IControlsHost
{
public:
    Core::DataBaseProvider* GetDataBaseProvider() override { return m_database; }
    bool Process(Core::CatalogItem* item) override
    {
        m_processed.push_back(item);
        return m_engineAccepts;
    }
    wxString GetISOLang() const override { return m_language; }
    wxString GetFullPath(const wxString& path, bool addSeparator) const override
    {
        wxString full = path.StartsWith("/") ? path : m_resources + "/" + path;
        if (addSeparator && !full.EndsWith("/"))
            full += "/";
        return full;
    }
    void RegisterContact(UI::Controls::SellerPopup* popup) override { m_popups.push_back(popup); }
    void UnRegisterContact(UI::Controls::SellerPopup* popup) override
    {
        m_popups.erase(std::remove(m_popups.begin(), m_popups.end(), popup), m_popups.end());
    }
    void Restart(const wxString& command) override { m_restarts.push_back(command); }

    Core::DataBaseProvider* m_database = nullptr; // not owned
    bool m_engineAccepts = true;
    wxString m_language = "en";
    wxString m_resources = "/tmp";
    std::vector<Core::CatalogItem*> m_processed;
    std::vector<UI::Controls::SellerPopup*> m_popups;
    std::vector<wxString> m_restarts;
};

} // namespace Dravnel::Test
