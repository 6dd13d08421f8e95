#pragma once

// The search-request tree in a real window: a navigator panel that records what the tree
// sends its parent, a screen container beside it, the model of the model tests with its
// database, and hand-built sites:
// - "autoland" (site 2, power 3): page 200 "Used" (icon type 1, child of global page 100)
//   with requests 21 "audi" (power 2), 22 "bmw" (power 1) and 23 "ford" (power 5, disabled);
//   page 201 "Parts" without requests, group type 1; page 202 "Trucks" without requests,
//   group type 0;
// - "global" (site 1, type 0): page 100 "Cars" (icon type 0) with request 11 "all cars";
// - "carmarket" (site 3, power 1): page 300 "Cars" (child of 100) with request 31 "vw";
// - "closed" (site 4, power 2, monitoring stopped): page 400 "Vans" with request 41 "van";
// - "empty" (site 5, power 0): no pages.

#include "ModelFixture.h"
#include "SiteBuilder.h"
#include "data/ArraySortedSizeT.h"
#include "support/GuiTest.h"
#include "ui/controls/IControlsHost.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"

#include <atomic>
#include <initializer_list>
#include <vector>
#include <wx/dataview.h>
#include <wx/panel.h>

namespace Dravnel::UI
{
class FilterTree;
class ScreenContainer;
} // namespace Dravnel::UI

namespace Dravnel::Test
{

/// A sorted id list as the counters keep it.
Core::ArraySortedSizeT Ids(std::initializer_list<size_t> ids);

class TreeControlsHost : public UI::Controls::IControlsHost
{
public:
    Core::DataBaseProvider* GetDataBaseProvider() override { return database; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool) const override { return path; }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}

    Core::DataBaseProvider* database = nullptr;
};

/// The navigator accordion as the tree sees it: its parent, which hears the captions and the
/// new-offer events.
class NavigatorPanel : public wxPanel
{
public:
    explicit NavigatorPanel(wxWindow* parent);

    std::vector<wxString> captions;
    /// The integers of the new-request tool events, in order (1 enabled, 0 disabled).
    std::vector<int> toolStates;
    /// Presses of the new-request tool raised by the page.
    int toolPresses = 0;
    std::atomic<int> newOfferEvents{0};
    std::atomic<int> offThreadEvents{0};
};

class FilterTreeFixture : public GuiTest
{
protected:
    FilterTreeFixture();
    ~FilterTreeFixture() override;

    Core::ModelApp& Model() { return m_models.Model(); }
    /// Makes the tree (with container and wiring) and fills it.
    UI::FilterTree* MakeTree(bool fill = true);
    void DestroyTree();
    /// The top-level row of the site, a child row by name, a row's share.
    wxDataViewItem Row(const wxString& site, const wxString& page = {}, const wxString& request = {}) const;
    double Share(const wxDataViewItem& item) const;
    long New(const wxDataViewItem& item) const;
    long Total(const wxDataViewItem& item) const;
    std::vector<wxString> TopNames() const;
    /// Fires the refresh timer's handler.
    void Tick();

    ModelHolder m_models;
    ModelViewsHost m_viewsHost;
    TreeControlsHost m_controlsHost;
    Core::WebSite* m_autoland = nullptr;
    Core::WebSite* m_global = nullptr;
    Core::WebSite* m_carmarket = nullptr;
    Core::WebSite* m_closed = nullptr;
    Core::WebPage* m_used = nullptr;
    Core::WebPage* m_cars = nullptr;
    Core::WebPage* m_marketCars = nullptr;
    Core::SearchCriteria* m_audi = nullptr;
    Core::SearchCriteria* m_bmw = nullptr;
    Core::SearchCriteria* m_ford = nullptr;
    Core::SearchCriteria* m_allCars = nullptr;
    Core::SearchCriteria* m_vw = nullptr;
    NavigatorPanel* m_navigator = nullptr;
    UI::ScreenContainer* m_container = nullptr;
    UI::FilterTree* m_tree = nullptr;
};

} // namespace Dravnel::Test
