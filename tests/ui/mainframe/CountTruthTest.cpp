// Counts a user can trust. The local demo as a user lives with it: the engine killed while
// many offers waited for their details and photos, then the program started over the same
// data folder with its main window, completing them; a pass of the seeded request; a new
// request that overlaps it and a pass of both that finds offers the site added; offers read,
// marked new, deleted, restored from the bin and deleted for good. After each step every
// count the search-request tree, the recycle bin and the offer lists' footers show is
// compared with what the database holds, counted by SQL of its own, and printed; and what
// those windows show on the screen is compared with what they draw when asked to draw
// everything afresh, since a count that is right in the tree's model but never drawn is as
// wrong to the user as a wrong count.
#include "DemoFixture.h"
#include "data/CatalogItem.h"
#include "data/CombinationCriteria.h"
#include "data/ItemOrGroupData.h"
#include "data/Parameter.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "support/ModalAnswers.h"
#include "ui/bintree/BinTree.h"
#include "ui/bintree/BinTreeItemData.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/MessageListBox.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/filtertree/FilterTreeItemInfoData.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/NavigateTreeModel.h"
#include "ui/screens/filterscreen/FilterScreen.h"
#include "ui/screens/filterscreen/ParamControlRelation.h"
#include "ui/screens/filterscreen/Relations.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "workflowcore/WorkFlowCore.h"

#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <algorithm>
#include <functional>
#include <gtk/gtk.h>
#include <iostream>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{

namespace
{

/// One count a window shows next to what the database holds.
struct ShownCount
{
    std::string where;
    long shown = 0;
    long stored = 0;
};

class CountTruthTest : public DemoWindowTest
{
protected:
    UI::BinTree* Bin() const { return m_window->GetBinTree(); }
    UI::MessagesView* BinList() const { return Bin()->GetMessageScreen()->GetItemsView(false); }

    /// A count of offers in the database file, read through a connection of its own; -1 when
    /// it cannot be read, a failure of the test unless `quiet` (a database still being made).
    long Stored(const std::string& where, bool quiet = false)
    {
        const std::string sql = "SELECT COUNT(*) FROM CatalogItem WHERE " + where;
        std::string error;
        const long count = SqlCount(m_model.HomeDir().File("dravnel.db"), sql, &error);
        if (count < 0 && !quiet)
            ADD_FAILURE() << sql << ": " << error;
        return count;
    }

    static std::string IdList(const Core::ArraySizeT& ids)
    {
        std::string list;
        for (size_t id : ids)
            list += (list.empty() ? "" : ",") + std::to_string(id);
        return list;
    }

    /// The offers a row of the search-request tree stands for: a site's or a page's by the
    /// page the offers came from (a global one's by their global page), a request's as its
    /// page's narrowed by what the test made it search for.
    std::string RowOffers(const Core::CombinationCriteria& node) const
    {
        if (node.IsSite() && node.GetSite())
        {
            const bool global = node.GetSite()->GetType() == Core::WebSite::WEB_SITE_GLOBAL;
            return std::string(global ? "globalPageId" : "pageID") + " IN (" + IdList(node.GetSite()->GetWebPageIds()) +
                   ")";
        }
        const auto pageOffers = [](const Core::WebPage* page)
        {
            const bool global = page->GetWebSite() && page->GetWebSite()->GetType() == Core::WebSite::WEB_SITE_GLOBAL;
            return std::string(global ? "globalPageId=" : "pageID=") + std::to_string(page->GetId());
        };
        if (node.IsPage() && node.GetPage())
            return pageOffers(node.GetPage());
        const Core::SearchCriteria* criteria = node.GetCriteria();
        if (!criteria || !criteria->GetPage())
            return "0";
        const auto make = m_makes.find(criteria->GetId());
        return pageOffers(criteria->GetPage()) +
               (make == m_makes.end() ? std::string() : " AND mark='" + make->second + "'");
    }

    /// Every row of a tree, expanded as a user opens them to see all.
    static std::vector<wxDataViewItem> Rows(Controls::wxNavigateTreeCtrl* tree)
    {
        std::vector<wxDataViewItem> rows;
        const std::function<void(const wxDataViewItem&)> visit = [&](const wxDataViewItem& parent)
        {
            wxDataViewItemArray children;
            tree->GetStore()->GetChildren(parent, children);
            for (const wxDataViewItem& child : children)
            {
                rows.push_back(child);
                if (tree->GetStore()->IsContainer(child))
                {
                    if (!tree->IsExpanded(child))
                        tree->Expand(child);
                    visit(child);
                }
            }
        };
        visit(wxDataViewItem());
        return rows;
    }

    static long Column(Controls::wxNavigateTreeCtrl* tree, const wxDataViewItem& item, unsigned column)
    {
        wxVariant value;
        tree->GetStore()->GetValue(value, item, column);
        return value.GetLong();
    }

    /// Every count shown, each with what the database holds.
    std::vector<ShownCount> Counts()
    {
        std::vector<ShownCount> counts;
        const auto add = [&](const std::string& where, long shown, long stored) {
            counts.push_back({where, shown, stored});
        };
        const std::string visible = " AND (stateTypeId&2)=0";
        const std::string unread = " AND stateTypeId=0";
        const std::string binned = " AND (stateTypeId&2)=2";
        const std::string binnedUnread = " AND stateTypeId=2";

        UI::FilterTree* tree = Tree();
        for (const wxDataViewItem& row : Rows(tree))
        {
            const auto* data = dynamic_cast<UI::FilterTreeItemInfoData*>(tree->GetItemData(row));
            if (!data || !data->GetCombination())
                continue;
            const std::string offers = "(" + RowOffers(*data->GetCombination()) + ")";
            const std::string name = "tree \"" + tree->GetStore()->GetItemText(row).utf8_string() + "\"";
            add(name + " New", Column(tree, row, 1), Stored(offers + unread));
            add(name + " Total", Column(tree, row, 2), Stored(offers + visible));
        }
        if (const Core::CombinationCriteria* active = tree->GetActiveItem())
            add("offer list footer", OfferList()->GetAggregateFooter()->GetInformation().count,
                Stored("(" + RowOffers(*active) + ")" + visible));

        UI::BinTree* bin = Bin();
        for (const wxDataViewItem& row : Rows(bin))
        {
            const auto* data = dynamic_cast<UI::BinTreeItemData*>(bin->GetItemData(row));
            const Core::WebSite* site = data ? data->GetSite() : nullptr;
            const std::string offers = site ? "pageID IN (" + IdList(site->GetWebPageIds()) + ")" : std::string("1");
            const std::string name = "bin \"" + bin->GetStore()->GetItemText(row).utf8_string() + "\"";
            add(name + " New", Column(bin, row, 1), Stored(offers + binnedUnread));
            add(name + " Total", Column(bin, row, 2), Stored(offers + binned));
        }
        if (bin->GetActiveTreeItem().IsOk())
        {
            const auto* data = dynamic_cast<UI::BinTreeItemData*>(bin->GetItemData(bin->GetActiveTreeItem()));
            const Core::WebSite* site = data ? data->GetSite() : nullptr;
            add("bin list footer", BinList()->GetAggregateFooter()->GetInformation().count,
                Stored((site ? "pageID IN (" + IdList(site->GetWebPageIds()) + ")" : std::string("1")) + binned));
        }
        return counts;
    }

    /// The parts of a window whose picture on the screen is not what the window draws now:
    /// its picture once its own changes are painted, against its picture after `redraw` made
    /// it draw everything afresh. Each part is named by the tree row it falls in (a window
    /// without `rows` is one part); empty when the pictures agree.
    std::vector<std::string> StaleParts(wxWindow* window, const std::function<void()>& redraw,
                                        Controls::wxNavigateTreeCtrl* rows = nullptr)
    {
        WaitForFrames(window);
        const Screenshot shown(window);
        redraw();
        WaitForFrames(window);
        const Screenshot drawn(window);
        const wxSize size = window->GetClientSize();
        const auto differs = [&](const wxRect& area)
        {
            const wxRect inside = area.Intersect(wxRect(size));
            for (int y = inside.GetTop(); y <= inside.GetBottom(); ++y)
                for (int x = inside.GetLeft(); x <= inside.GetRight(); ++x)
                    if (shown.ColourAt(x, y) != drawn.ColourAt(x, y))
                        return true;
            return false;
        };
        std::vector<std::string> stale;
        if (!differs(wxRect(size)))
            return stale;
        if (rows)
            for (const wxDataViewItem& row : Rows(rows))
                if (differs(rows->GetItemRect(row)))
                    stale.push_back("\"" + rows->GetStore()->GetItemText(row).utf8_string() + "\"");
        if (stale.empty())
            stale.push_back("its picture");
        shown.Save(wxString::Format("CountTruthTest-stale-%d", ++m_staleShots));
        return stale;
    }

    /// The screen parts of the trees and footers shown that hold an earlier state than the
    /// one they would draw now, each named with its window.
    std::vector<std::string> StaleScreen()
    {
        std::vector<std::string> stale;
        const auto check = [&](const std::string& name, wxWindow* window, const std::function<void()>& redraw,
                               Controls::wxNavigateTreeCtrl* rows)
        {
            if (!window->IsShownOnScreen())
                return;
            for (const std::string& part : StaleParts(window, redraw, rows))
                stale.push_back(name + " " + part);
        };
        // The tree view inside the control is what draws the rows; asking it to draw is a
        // full redraw whatever the control does with its own refresh.
        const auto treeRedraw = [](Controls::wxNavigateTreeCtrl* tree)
        { return [tree] { gtk_widget_queue_draw(tree->GtkGetTreeView()); }; };
        check("tree", Tree(), treeRedraw(Tree()), Tree());
        check("bin", Bin(), treeRedraw(Bin()), Bin());
        for (UI::MessagesView* list : {OfferList(), BinList()})
        {
            wxWindow* footer = list->GetAggregateFooter();
            check(
                list == OfferList() ? "offer list footer" : "bin list footer", footer, [footer] { footer->Refresh(); },
                nullptr);
        }
        return stale;
    }

    /// Waits until every count shown matches the database (the tree refreshes on a timer),
    /// prints them all, and fails for each that stays wrong; then fails for each part of the
    /// screen that still shows an earlier state than the windows hold.
    void ExpectTrueCounts(const std::string& step)
    {
        std::vector<ShownCount> first;
        std::vector<ShownCount> counts;
        const wxLongLong started = wxGetLocalTimeMillis();
        const bool agreed = WaitFor(
            [&]
            {
                counts = Counts();
                if (first.empty())
                    first = counts;
                return std::all_of(counts.begin(), counts.end(),
                                   [](const ShownCount& count) { return count.shown == count.stored; });
            },
            10000);
        std::cout << "[ counts ] after " << step << " (" << (wxGetLocalTimeMillis() - started).ToString()
                  << " ms):" << std::endl;
        for (size_t k = 0; k < counts.size(); ++k)
        {
            const ShownCount& count = counts[k];
            std::cout << "    " << count.where << ": " << count.shown << " shown, " << count.stored << " stored"
                      << (count.shown == count.stored ? "" : "  <-- wrong");
            if (k < first.size() && first[k].where == count.where && first[k].shown != first[k].stored)
                std::cout << " (first " << first[k].shown << " shown, " << first[k].stored << " stored)";
            std::cout << std::endl;
        }
        if (!agreed)
        {
            for (const ShownCount& count : counts)
                EXPECT_EQ(count.stored, count.shown) << "after " << step << ": " << count.where;
            return;
        }
        // The engine may change a count while the pictures are read: they are read again
        // until the counts stayed the same over one reading.
        std::vector<std::string> stale;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            const std::vector<ShownCount> before = Counts();
            stale = StaleScreen();
            const std::vector<ShownCount> after = Counts();
            if (std::equal(before.begin(), before.end(), after.begin(), after.end(),
                           [](const ShownCount& one, const ShownCount& other)
                           { return one.where == other.where && one.shown == other.shown; }))
                break;
        }
        for (const std::string& part : stale)
            ADD_FAILURE() << "after " << step << ": the screen shows an earlier state than the window holds in the "
                          << part;
    }

    /// The request of the search-request tree's row at the path of row names.
    Core::SearchCriteria* TreeRequest(const std::vector<wxString>& path) const
    {
        const wxDataViewItem row = TreeRow(path);
        const auto* data = row.IsOk() ? dynamic_cast<UI::FilterTreeItemInfoData*>(Tree()->GetItemData(row)) : nullptr;
        return data && data->GetCombination() ? data->GetCombination()->GetCriteria() : nullptr;
    }

    /// Activates the row of a tree at once, as a click does after its delay, and waits for the
    /// rows of the tree's list, read off the main thread.
    void Activate(Controls::wxNavigateTreeCtrl* tree, const wxDataViewItem& item, UI::MessagesView* list)
    {
        tree->Select(item);
        wxDataViewEvent activated(wxEVT_DATAVIEW_ITEM_ACTIVATED, tree, item);
        activated.SetId(tree->GetId());
        tree->GetEventHandler()->ProcessEvent(activated);
        EXPECT_TRUE(WaitFor([list] { return !list->IsReadingRows(); })) << "the list's rows never came";
    }

    /// Selects the rows of the list, as clicks with Ctrl do.
    static void SelectRows(UI::MessagesView* list, const std::vector<size_t>& rows)
    {
        list->DeselectAll();
        for (size_t row : rows)
            list->GetBody()->Select(row, true);
    }

    /// The offer of a row of the list's rows.
    static const Core::CatalogItem* OfferAt(UI::MessagesView* list, size_t row)
    {
        const Core::ItemOrGroupData* entry = list->GetBody()->GetMessages()->Item(row);
        return entry && !entry->IsGroup() && entry->GetItem() ? entry->GetItem()->GetCatalogItem() : nullptr;
    }

    int m_staleShots = 0;
    /// The make each request of the test takes, by request id; a request not named takes
    /// every offer of its page.
    std::map<size_t, std::string> m_makes;
};

TEST_F(CountTruthTest, EveryCountShownIsWhatTheDatabaseHoldsAfterEachStepOfAUsersDay)
{
    DemoSite::DemoSite::Options siteOptions;
    siteOptions.seed = 83;
    siteOptions.offers = 40;
    siteOptions.pageSize = 10;
    ASSERT_TRUE(StartDemoSite(siteOptions));

    // The engine in a process of its own, killed while the first catalog page's offers are
    // stored and wait for their detail pages and photos: a kill in the middle of a crawl, as
    // a user meets it, leaves many offers unfinished.
    {
        for (const char* held : {"/cars?page=2", "/offer/", "/photo/"})
            m_site.SetFault(held, DemoSite::Fault::Held(30000));
        Poco::Pipe output;
        Poco::ProcessHandle child =
            Poco::Process::launch(DRAVNEL_ROAD_CHILD, {m_site.Address(), m_model.HomeDir().Path().utf8_string(), "1"},
                                  nullptr, &output, nullptr);
        const bool waiting = WaitFor(
            [&]
            {
                if (Stored("1", true) < static_cast<long>(siteOptions.pageSize))
                    return false;
                for (const DemoSite::LoggedRequest& request : m_site.Requests())
                    if (request.target.rfind("/offer/", 0) == 0)
                        return true;
                return false;
            },
            90000);
        Poco::Process::kill(child);
        child.wait();
        m_site.ClearFaults();
        ASSERT_TRUE(waiting) << "the killed engine never stored a page of offers and asked for their details";
    }
    const long unfinished = Stored("(progressStateId&2)=0");
    std::cout << "[ counts ] the kill left " << unfinished << " of " << Stored("1") << " offers unfinished"
              << std::endl;
    ASSERT_GE(unfinished, static_cast<long>(siteOptions.pageSize)) << "the kill left the offers finished";

    // The next start, with the engine's clock held still: the requests run at once, and
    // again only when the test moves the clock past their period.
    ASSERT_TRUE(PrepareDemo());
    HoldEngineClock();
    ASSERT_TRUE(OpenWindow());
    ExpectTrueCounts("the start that followed a kill");
    ASSERT_TRUE(SettleRuns());
    ExpectTrueCounts("the first pass");

    // A new request on the demo's page that takes the BMWs, made in the editor.
    UI::FilterTree* tree = Tree();
    const wxDataViewItem pageRow = TreeRow({"Demo classifieds", "Cars"});
    ASSERT_TRUE(pageRow.IsOk());
    tree->Select(pageRow);
    wxCommandEvent create(wxEVT_MENU, UI::FilterTree::ID_NEW_CRITERIA);
    tree->GetEventHandler()->ProcessEvent(create);
    UI::FilterScreen* editor = tree->GetFilterScreen();
    ASSERT_NE(nullptr, editor);
    Core::SearchCriteria* bmw = editor->GetData();
    ASSERT_NE(nullptr, bmw);
    bool chosen = false;
    for (size_t r = 0; r < editor->GetRelations().GetCount(); ++r)
    {
        const UI::ParamControlRelation* relation = editor->GetRelations()[r];
        const Core::Parameter* parameter = relation->m_pParameter ? relation->m_pParameter->GetParameter() : nullptr;
        if (!parameter)
            continue;
        // The price fields take numbers only: the widest range the site accepts.
        if (auto* text = dynamic_cast<wxTextCtrl*>(relation->m_pControl))
        {
            if (parameter->GetName() == "price_from")
                text->SetValue("1");
            else if (parameter->GetName() == "price_to")
                text->SetValue("1000000");
        }
        auto* list = dynamic_cast<wxItemContainer*>(relation->m_pControl);
        if (parameter->GetName() != "make" || !list)
            continue;
        const int item = list->FindString("BMW");
        ASSERT_NE(wxNOT_FOUND, item);
        list->SetSelection(item);
        chosen = true;
    }
    ASSERT_TRUE(chosen) << "the editor shows no make";
    editor->GetNameCtrl()->SetValue("BMW");
    // Checked less often than the first request, as the settings pop-up sets it.
    Core::SearchCriteria* cars = TreeRequest({"Demo classifieds", "Cars", "Cars"});
    ASSERT_NE(nullptr, cars);
    bmw->SetRefreshTimePeriod(cars->GetRefreshTimePeriod() + 2);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(editor);
    editor->GetEventHandler()->ProcessEvent(ok);
    ASSERT_TRUE(WaitFor([&] { return tree->GetFilterScreen() == nullptr; }));
    ASSERT_NE(0u, bmw->GetId());
    m_makes[bmw->GetId()] = "BMW";
    ExpectTrueCounts("a new request that overlaps the first");

    // The user looks at every site's offers while the site adds some, BMWs among them, and
    // the first request finds them.
    Activate(tree, TreeRow({"All sites"}), OfferList());
    ExpectTrueCounts("opening all sites");
    m_site.AddOffers(12);
    ASSERT_TRUE(RunAgain(cars));
    ExpectTrueCounts("a pass of the first request over the site's new offers");

    // Two BMWs and another offer read, the other one marked new again; a BMW read by
    // choosing it.
    UI::MessagesView* list = OfferList();
    std::vector<size_t> bmws;
    std::vector<size_t> others;
    for (size_t row = 0; row < list->GetItemCount(); ++row)
        if (const Core::CatalogItem* offer = OfferAt(list, row))
            (offer->GetMark() == "BMW" ? bmws : others).push_back(offer->GetId());
    const auto row = [&list](size_t id)
    {
        for (size_t at = 0; at < list->GetItemCount(); ++at)
            if (const Core::CatalogItem* offer = OfferAt(list, at); offer && offer->GetId() == id)
                return at;
        ADD_FAILURE() << "offer " << id << " is not listed";
        return size_t(0);
    };
    ASSERT_GE(bmws.size(), 3u);
    ASSERT_GE(others.size(), 4u);
    SelectRows(list, {row(bmws[0]), row(bmws[1]), row(others[0])});
    list->MarkSelectedMessagesAsReadUnRead(true);
    ExpectTrueCounts("marking three offers read");
    SelectRows(list, {row(others[0])});
    list->MarkSelectedMessagesAsReadUnRead(false);
    ExpectTrueCounts("marking one of them new again");
    list->DeselectAll();
    list->GetBody()->SetSelection(static_cast<int>(row(bmws[2])));
    wxCommandEvent choose(wxEVT_LISTBOX, list->GetBody()->GetId());
    choose.SetEventObject(list->GetBody());
    choose.SetInt(static_cast<int>(row(bmws[2])));
    list->GetBody()->GetEventHandler()->ProcessEvent(choose);
    ExpectTrueCounts("reading an offer by choosing it");

    // The new request's offers, then every site's again.
    Activate(tree, TreeRow({"Demo classifieds", "Cars", "BMW"}), OfferList());
    ExpectTrueCounts("opening the new request");
    Activate(tree, TreeRow({"All sites"}), OfferList());
    ExpectTrueCounts("opening all sites again");

    // Two offers deleted, one read and one new; the bin opened; one restored from it, then
    // the other, which empties it.
    const size_t before = list->GetItemCount();
    list->DeleteMessage(row(others[1]));
    list->DeleteMessage(row(bmws[0]));
    ASSERT_EQ(before - 2, list->GetItemCount());
    ExpectTrueCounts("deleting two offers");
    Activate(Bin(), Bin()->GetAllCarsItem(), BinList());
    UI::MessagesView* binList = BinList();
    ASSERT_TRUE(WaitFor([&] { return binList->GetItemCount() == 2; }));
    ExpectTrueCounts("opening the bin");
    binList->RestoreMessage(0);
    ExpectTrueCounts("restoring an offer from the bin");
    binList->RestoreMessage(0);
    ASSERT_EQ(0u, binList->GetItemCount());
    ExpectTrueCounts("restoring the last offer from the bin");

    // Two offers deleted again, and the bin emptied for good.
    list->DeleteMessage(row(others[3]));
    list->DeleteMessage(row(others[2]));
    ExpectTrueCounts("deleting two offers again");
    {
        ModalAnswers answers;
        answers.Answer(wxID_YES);
        Bin()->Select(Bin()->GetAllCarsItem());
        wxCommandEvent clean(wxEVT_MENU, UI::BinTree::ID_CLEAN_BIN);
        Bin()->GetEventHandler()->ProcessEvent(clean);
    }
    ExpectTrueCounts("emptying the bin");
}

} // namespace

} // namespace Dravnel::Test
