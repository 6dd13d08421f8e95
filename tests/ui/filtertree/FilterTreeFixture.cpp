/*
 * Builds the world the tree tests run in: a model with its database, five hand-built sites, and a
 * frame holding a recording navigator panel beside a screen container. The constructor sets up
 * model, hosts, sites and window in that order, and the destructor takes the window down first and
 * the model last. MakeTree joins the tree to both panels; after that Row finds a row by its names,
 * and Share, New and Total read that row's values from the tree's store. Those readers use m_tree
 * without a check, so MakeTree has to run before them.
 */
#include "FilterTreeFixture.h"

#include "core/model/StorageData.h"
#include "data/ExchangeRateInfo.h"
#include "data/Inform.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeEvents.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/screens/ScreenContainer.h"

#include <cmath>
#include <wx/sizer.h>

namespace Dravnel::Test
{

namespace
{

Core::SearchCriteria* AddRequest(Core::WebPage* page, size_t id, const wxString& name, double power,
                                 bool enabled = true)
{
    auto* criteria = new Core::SearchCriteria(id, name, Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
    criteria->GetPriority()->SetPower(power);
    criteria->SetEnabled(enabled);
    page->GetCriterias().Add(criteria);
    return criteria;
}

} // namespace

// The comparator handed to the array decides the order, so the ids may be listed in any order.
Core::ArraySortedSizeT Ids(std::initializer_list<size_t> ids)
{
    Core::ArraySortedSizeT array(Core::CompareIds);
    for (size_t id : ids)
        array.Add(id);
    return array;
}

NavigatorPanel::NavigatorPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    // The text is copied out while the event is handled, so the record does not depend on how long
    // the sender keeps its CaptionInfo.
    Bind(UI::Controls::wxEVT_SHOW_PANE_EVENT,
         [this](wxCommandEvent& event)
         {
             const auto* info = static_cast<UI::CaptionInfo*>(event.GetClientData());
             captions.push_back(*info->text);
         });
    Bind(UI::wxEVT_TOOLBAR_BUTTON_EVENT,
         [this](wxCommandEvent& event)
         {
             if (event.GetId() == UI::FilterTree::ID_NEW_SEARCH_REQUEST)
                 toolStates.push_back(event.GetInt());
         });
    Bind(UI::Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN,
         [this](UI::Controls::ToolBarEvent& event)
         {
             if (event.GetId() == UI::FilterTree::ID_NEW_SEARCH_REQUEST)
                 ++toolPresses;
         });
    // The handler runs on whichever thread processes the event, hence the atomic counters;
    // offThreadEvents lets a test tell that a notice arrived outside the main thread.
    Bind(UI::wxEVT_NEW_MESSAGE_COME_EVENT,
         [this](wxCommandEvent&)
         {
             ++newOfferEvents;
             if (!wxIsMainThread())
                 ++offThreadEvents;
         });
}

FilterTreeFixture::FilterTreeFixture()
{
    m_models.Start();
    // EXPECT is used because a fatal ASSERT returns from the function, which a constructor does
    // not allow. The hosts below take their pointers from the model, so this comes first.
    EXPECT_TRUE(Model().InitDB("dravnel.db"));
    m_viewsHost.model = &Model();
    UI::IOfferViewsHost::Set(&m_viewsHost);
    m_controlsHost.database = Model().GetDataBaseProvider();
    UI::Controls::IControlsHost::Set(&m_controlsHost);
    Core::Inform::GetInstance();

    SiteBuilder autoland("autoland", Core::WebSite::WEB_SITE_CLASSIFIEDS, 2, 3);
    SiteBuilder global("global", Core::WebSite::WEB_SITE_GLOBAL, 1, 1);
    SiteBuilder carmarket("carmarket", Core::WebSite::WEB_SITE_CLASSIFIEDS, 3, 1);
    SiteBuilder closed("closed", Core::WebSite::WEB_SITE_CLASSIFIEDS, 4, 2);
    SiteBuilder empty("empty", Core::WebSite::WEB_SITE_CLASSIFIEDS, 5, 0);

    // The global page is made first because "Used" and carmarket's "Cars" take it as their parent.
    m_cars = global.AddPage(100, "Cars");
    m_allCars = AddRequest(m_cars, 11, "all cars", 1);
    m_used = autoland.AddPage(200, "Used", m_cars);
    m_used->SetIconType(1);
    m_audi = AddRequest(m_used, 21, "audi", 2);
    m_bmw = AddRequest(m_used, 22, "bmw", 1);
    // Power 5 outweighs audi and bmw together, so counting this disabled request would be plain to
    // see: audi would drop from 2 of 3 to 2 of 8.
    m_ford = AddRequest(m_used, 23, "ford", 5, false);
    autoland.AddPage(201, "Parts")->SetGroupType(1);
    autoland.AddPage(202, "Trucks");
    m_marketCars = carmarket.AddPage(300, "Cars", m_cars);
    m_vw = AddRequest(m_marketCars, 31, "vw", 1);
    AddRequest(closed.AddPage(400, "Vans"), 41, "van", 1);
    closed.Site()->SetEnabled(false);

    // The site pointers are taken before the loop below calls Release on the builders.
    m_autoland = autoland.Site();
    m_global = global.Site();
    m_carmarket = carmarket.Site();
    m_closed = closed.Site();
    Core::WebSites& sites = Model().GetStorageData()->GetSites();
    for (SiteBuilder* builder : {&autoland, &global, &carmarket, &closed, &empty})
        sites.Add(builder->Release().release());

    SetFrameClientSize(wxSize(1000, 600));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_navigator = new NavigatorPanel(GetFrame());
    // MakeTree adds the tree to this sizer, so it must be there beforehand.
    m_navigator->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_container = new UI::ScreenContainer(GetFrame());
    sizer->Add(m_navigator, 0, wxEXPAND);
    sizer->Add(m_container, 1, wxEXPAND);
    m_navigator->SetMinSize(wxSize(380, 600));
    GetFrame()->SetSizer(sizer);
    GetFrame()->Layout();
}

FilterTreeFixture::~FilterTreeFixture()
{
    // The tree goes before its parent: DestroyChildren would delete it too and leave m_tree
    // pointing at freed memory. Pump then runs while the hosts and the model are still in place.
    DestroyTree();
    GetFrame()->DestroyChildren();
    Pump();
    if (Core::Inform* inform = Core::Inform::GetInstance())
        delete inform;
    UI::Controls::IControlsHost::Set(nullptr);
    UI::IOfferViewsHost::Set(nullptr);
    m_models.Stop();
}

UI::FilterTree* FilterTreeFixture::MakeTree(bool fill)
{
    m_tree = new UI::FilterTree(m_navigator, UI::FilterTree::ID_PAGE);
    m_navigator->GetSizer()->Add(m_tree, 1, wxEXPAND);
    m_tree->SetCaptionText("Car Search");
    m_tree->SetContainer(m_container);
    if (fill)
        m_tree->Fill();
    GetFrame()->Layout();
    m_navigator->Layout();
    return m_tree;
}

void FilterTreeFixture::DestroyTree()
{
    // A test may destroy the tree itself; the destructor's second call then does nothing.
    if (!m_tree)
        return;
    delete m_tree;
    m_tree = nullptr;
}

// Walks down one level per name and takes the first child whose text matches, for example
// "autoland", then "Used", then "audi". An empty page or request skips that level, and a name
// without a match yields an invalid item.
wxDataViewItem FilterTreeFixture::Row(const wxString& site, const wxString& page, const wxString& request) const
{
    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    const auto child = [store](const wxDataViewItem& parent, const wxString& name)
    {
        wxDataViewItemArray children;
        store->GetChildren(parent, children);
        for (const wxDataViewItem& item : children)
            if (store->GetItemText(item) == name)
                return item;
        return wxDataViewItem();
    };
    wxDataViewItem item = child(wxDataViewItem(), site);
    if (!page.empty())
        item = child(item, page);
    if (!request.empty())
        item = child(item, request);
    return item;
}

double FilterTreeFixture::Share(const wxDataViewItem& item) const
{
    wxVariant value;
    m_tree->GetStore()->GetValue(value, item, 3);
    // One decimal, as shown.
    return std::round(value.GetDouble() * 10) / 10;
}

long FilterTreeFixture::New(const wxDataViewItem& item) const
{
    wxVariant value;
    m_tree->GetStore()->GetValue(value, item, 1);
    return value.GetLong();
}

long FilterTreeFixture::Total(const wxDataViewItem& item) const
{
    wxVariant value;
    m_tree->GetStore()->GetValue(value, item, 2);
    return value.GetLong();
}

std::vector<wxString> FilterTreeFixture::TopNames() const
{
    wxDataViewItemArray children;
    m_tree->GetStore()->GetChildren(wxDataViewItem(), children);
    std::vector<wxString> names;
    for (const wxDataViewItem& item : children)
        names.push_back(m_tree->GetStore()->GetItemText(item));
    return names;
}

void FilterTreeFixture::Tick()
{
    // The timer is never started; it only serves to build the event, and the handler runs before
    // Tick returns.
    wxTimer timer;
    wxTimerEvent event(timer);
    m_tree->OnTimer(event);
}

} // namespace Dravnel::Test
