/*
 * Runs the options tree in a real frame beside its screen container and checks how a map of
 * settings pages becomes rows, shown pages and captions. A map comes from XML text or the
 * program's own file, is parsed into a MapGroup and handed to Fill; SetFocus, Activate or a
 * selection then picks a row, and the tree shows its page on a ConfigurationScreen inside the
 * container. The fixture records the caption, toolbar and activation events sent on the way. The
 * tree must be destroyed before the container, and both before the settings.
 */
#include "ui/optionstree/OptionsTree.h"

#include "configuration/MailingConfig.h"
#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/MapItem.h"
#include "configuration/MapPart.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "configuration/UserConfig.h"
#include "support/GuiTest.h"
#include "support/TestPaths.h"
#include "ui/artwork/Artwork.h"
#include "ui/dialogs/ISettingsHost.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/optionstree/OptionTreeItemInfoData.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/configurationscreen/ConfigurationScreen.h"

#include <gtk/gtk.h>
#include <memory>
#include <vector>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/weakref.h>
#include <wx/xml/xml.h>

namespace Dravnel::Test
{
namespace
{

using Configuration::MapGroup;
using Configuration::MapItem;
using UI::ConfigurationScreen;
using UI::OptionsTree;
using UI::ScreenContainer;

/// Nothing runs, nothing is written.
class QuietSettingsHost : public UI::ISettingsHost
{
public:
    Core::ModelApp* GetModel() override { return nullptr; }
    bool IsMonitoringRunning() override { return false; }
    bool IsMonitoringPaused() override { return false; }
    void StartMonitoring() override {}
    void StopMonitoring() override {}
    void SaveSettings() override {}
    void Restart(const wxString&) override {}
    wxString GetAccountPageUrl() override { return "https://127.0.0.1/account"; }
    bool IsStartAtLogin() override { return false; }
    wxString ChooseFile(wxWindow*, const wxString&, const wxString&, const wxString&) override { return wxString(); }
    wxString ChooseFolder(wxWindow*, const wxString&, const wxString&) override { return wxString(); }
};

/// A caption as the main window received it.
struct Caption
{
    wxString text;
    wxBitmap bitmap;
};

/// An item of the options map on one of the program's own layout files (`page` is the
/// panel's name there), without bindings.
wxString Item(const wxString& page, const wxString& title, int image)
{
    // The page name need not match its file or its pictures, as CallNotifications shows. A page
    // missing from this table makes at() throw, so a new page needs an entry here first.
    static const std::map<wxString, wxString> files = {{"General", "options_general"},
                                                       {"Search", "options_search"},
                                                       {"Language", "options_language"},
                                                       {"CallNotifications", "options_notifications"},
                                                       {"Account", "options_account"}};
    // Page and title are put into the XML unescaped, so they must not contain quotes, ampersands
    // or angle brackets.
    wxString text = wxString::Format("<item name=\"%s\" title=\"%s\" xrc=\"rc/%s.xrc\"", page, title, files.at(page));
    // A negative image leaves the attribute out altogether, which is how a test gets an item
    // without a picture.
    if (image >= 0)
        text += wxString::Format(" image=\"%d\"", image);
    return text + "/>";
}

std::unique_ptr<MapGroup> ReadMap(const wxString& text)
{
    // The memory stream reads this buffer in place without copying it, so the buffer has to stay
    // alive until the document is loaded.
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxMemoryInputStream stream(utf8.data(), utf8.length());
    wxXmlDocument document;
    // Malformed text gives a null map rather than a failed check.
    if (!document.Load(stream, "UTF-8"))
        return nullptr;
    return std::unique_ptr<MapGroup>(Configuration::MapGroupHendler::CreateMapGroup(
        document.GetRoot(), Configuration::Settings::GetInstance(), DRAVNEL_SOURCE_DIR));
}

/// Two groups of three and two pages.
wxString GroupedMap()
{
    // The group images 0 and 4 repeat the image of one page in each group, since groups and pages
    // draw on the same numbered pictures.
    return "<group name=\"Options\">"
           "<group name=\"Program\" image=\"0\">" +
           Item("General", "General settings", 0) + Item("Search", "Search settings", 1) +
           Item("Language", "Localization settings", 2) +
           "</group>"
           "<group name=\"People\" image=\"4\">" +
           Item("CallNotifications", "Call settings", 3) + Item("Account", "User profile settings", 4) +
           "</group></group>";
}

/// Pages at the top level, the first `count` of the five.
wxString FlatMap(size_t count)
{
    // The array has five entries, so count may be 0 to 5; 0 gives a group without items. The order
    // here fixes the row index of each page: Language is row 2.
    const wxString items[] = {Item("General", "General settings", 0), Item("Search", "Search settings", 1),
                              Item("Language", "Localization settings", 2),
                              Item("CallNotifications", "Call settings", 3),
                              Item("Account", "User profile settings", 4)};
    wxString text = "<group name=\"Options\">";
    for (size_t i = 0; i < count; ++i)
        text += items[i];
    return text + "</group>";
}

std::unique_ptr<MapGroup> ReadProgramMap()
{
    wxXmlDocument document;
    if (!document.Load(DRAVNEL_RC_DIR "/mapping.xml", "UTF-8"))
        return nullptr;
    return std::unique_ptr<MapGroup>(Configuration::MapGroupHendler::CreateMapGroup(
        document.GetRoot(), Configuration::Settings::GetInstance(), DRAVNEL_SOURCE_DIR));
}

bool SamePixels(const wxBitmap& a, const wxBitmap& b)
{
    // Two invalid bitmaps count as different. A picture name that is not found on either side
    // therefore fails the check instead of passing as equal.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return false;
    const wxImage x = a.ConvertToImage();
    const wxImage y = b.ConvertToImage();
    // wxImage keeps three bytes per pixel, so a 16 by 16 picture compares 16 * 16 * 3 = 768 bytes.
    // Transparency is stored apart and is not compared.
    return memcmp(x.GetData(), y.GetData(), static_cast<size_t>(x.GetWidth() * x.GetHeight() * 3)) == 0;
}

class OptionsTreeTest : public GuiTest
{
protected:
    OptionsTreeTest()
    {
        Configuration::SettingsFile::CompleteFromDefault(Configuration::Settings::GetInstance());
        // The host is a member of the fixture and only its address is handed over, so the
        // destructor has to take it back before the member dies.
        UI::ISettingsHost::Set(&m_host);
        SetFrameClientSize(wxSize(900, 700));
        GetFrame()->Bind(UI::Controls::wxEVT_SHOW_PANE_EVENT,
                         [this](wxCommandEvent& event)
                         {
                             const auto* info = static_cast<UI::CaptionInfo*>(event.GetClientData());
                             // Text and bitmap are copied while the event is being handled, so the
                             // record does not depend on the sender's pointers. An event without a
                             // bitmap is kept as an invalid one, which tests read with IsOk.
                             captions.push_back({*info->text, info->bitmap ? *info->bitmap : wxBitmap()});
                         });
        GetFrame()->Bind(UI::wxEVT_TOOLBAR_BUTTON_EVENT,
                         [this](wxCommandEvent& event) {
                             tools.push_back({event.GetId(), event.GetInt()});
                         });
        container = new ScreenContainer(GetFrame());
        tree = MakeTree(OptionsTree::ID_PAGE, 0);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(tree, 0, wxEXPAND);
        sizer->Add(container, 1, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
        tree->SetContainer(container);
        // This is the caption expected when the tree gets the focus and no page is shown.
        tree->SetCaptionText("Options");
    }
    ~OptionsTreeTest() override
    {
        // The tree takes its screen out of the container before the container goes.
        tree->Destroy();
        // Pump runs what the two destructions left pending while the host and the settings still
        // exist.
        container->Destroy();
        Pump();
        UI::ISettingsHost::Set(nullptr);
        // The typed views keep fields of the store they were made over.
        Configuration::UserConfig::Free();
        Configuration::MailingConfig::Free();
        delete Configuration::Settings::GetInstance();
    }

    OptionsTree* MakeTree(wxWindowID id, long style)
    {
        auto* made = new OptionsTree(GetFrame(), id, wxDefaultPosition, wxSize(240, 600), style);
        // Handlers bound later run first, so this one counts the activation before those the tree
        // bound in its constructor. Without Skip the event would stop here and they would never
        // see it.
        made->Bind(wxEVT_DATAVIEW_ITEM_ACTIVATED,
                   [this](wxDataViewEvent& event)
                   {
                       ++activations;
                       event.Skip();
                   });
        return made;
    }

    // An invalid parent stands for the root and gives the top-level rows. The result is a copy, so
    // rows added or deleted later do not show in it.
    std::vector<wxDataViewItem> Children(const wxDataViewItem& parent) const
    {
        wxDataViewItemArray items;
        tree->GetStore()->GetChildren(parent, items);
        return std::vector<wxDataViewItem>(items.begin(), items.end());
    }
    // Group rows carry no client data and give null; page rows give the map's own item.
    MapItem* ItemOf(const wxDataViewItem& row) const
    {
        auto* data = static_cast<UI::OptionTreeItemInfoData*>(tree->GetItemData(row));
        return data ? data->GetMapItem() : nullptr;
    }
    ConfigurationScreen* Screen() const { return tree->GetConfigurationScreen(); }
    // Null both when the tree has no screen yet and when its screen shows no page; ShownName turns
    // either case into an empty string.
    MapItem* ShownPage() const { return Screen() ? Screen()->GetCurrentPage() : nullptr; }
    wxString ShownName() const { return ShownPage() ? ShownPage()->GetName() : wxString(); }
    /// Lets the activation that follows a selection by 350 ms arrive; `before` is the count
    /// of activations taken before the selection.
    void WaitForActivation(int before)
    {
        // A failed assertion leaves only this method, not the calling test. Pump lets the handlers
        // behind the counting one finish before the caller looks at the page.
        ASSERT_TRUE(WaitFor([&] { return activations > before; }, 3000));
        Pump();
    }

    QuietSettingsHost m_host;
    ScreenContainer* container = nullptr;
    OptionsTree* tree = nullptr;
    std::vector<Caption> captions;
    /// The new-request tool's switches: id and integer.
    std::vector<std::pair<int, int>> tools;
    int activations = 0;
};

TEST_F(OptionsTreeTest, GroupsBecomeContainerRowsWithTheirPagesBelow)
{
    tree->Fill(ReadMap(GroupedMap()));
    const std::vector<wxDataViewItem> top = Children(wxDataViewItem());
    ASSERT_EQ(2u, top.size());
    struct Expected
    {
        const char* group;
        int image;
        std::vector<const char*> titles;
        std::vector<int> images;
    };
    const Expected expected[] = {
        {"Program", 0, {"General settings", "Search settings", "Localization settings"}, {0, 1, 2}},
        {"People", 4, {"Call settings", "User profile settings"}, {3, 4}}};
    // Indexed by the image number of the map, not by the row: image 4 gives options_account for
    // the People group as well as for its second page.
    const char* const rowImages[] = {"options_general", "options_search", "options_language", "options_call",
                                     "options_account"};
    for (size_t g = 0; g < top.size(); ++g)
    {
        SCOPED_TRACE(expected[g].group);
        EXPECT_TRUE(tree->GetStore()->IsContainer(top[g]));
        EXPECT_EQ(expected[g].group, tree->GetStore()->GetItemText(top[g]));
        // A group has no page behind it, so its row has no data; ItemOf relies on this.
        EXPECT_EQ(nullptr, tree->GetItemData(top[g]));
        const wxBitmap groupImage = UI::Artwork::GetBitmap("OptionsTree", rowImages[expected[g].image]);
        EXPECT_TRUE(SamePixels(groupImage, tree->GetStore()->GetItemBitmap(top[g])));
        // A group shows the same picture open and closed, while a page row gets no expanded
        // picture at all.
        EXPECT_TRUE(SamePixels(groupImage, tree->GetStore()->GetItemExpandedBitmap(top[g])));

        const std::vector<wxDataViewItem> rows = Children(top[g]);
        ASSERT_EQ(expected[g].titles.size(), rows.size());
        for (size_t r = 0; r < rows.size(); ++r)
        {
            EXPECT_FALSE(tree->GetStore()->IsContainer(rows[r]));
            EXPECT_EQ(expected[g].titles[r], tree->GetStore()->GetItemText(rows[r]));
            ASSERT_NE(nullptr, ItemOf(rows[r]));
            EXPECT_EQ(expected[g].titles[r], ItemOf(rows[r])->GetTitle());
            EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", rowImages[expected[g].images[r]]),
                                   tree->GetStore()->GetItemBitmap(rows[r])));
            EXPECT_FALSE(tree->GetStore()->GetItemExpandedBitmap(rows[r]).IsOk());
        }
    }
}

TEST_F(OptionsTreeTest, FirstFocusShowsTheFirstPageAndTheLaterActivationKeepsIt)
{
    tree->Fill(ReadMap(FlatMap(5)));
    // The count is taken before the focus call because that call selects a row, and the activation
    // for it arrives only later.
    const int before = activations;
    tree->SetFocus();
    Pump();

    const std::vector<wxDataViewItem> top = Children(wxDataViewItem());
    EXPECT_EQ(top[0], tree->GetSelection());
    EXPECT_EQ("General", ShownName());
    EXPECT_EQ(Screen(), container->GetCurrentScreen());
    EXPECT_TRUE(Screen()->IsShown());
    // Exactly one switch is expected: a second event, or another id or integer, fails here.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{9000, 0}}), tools);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ("General settings", captions.back().text);
    EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", "options_general_white"), captions.back().bitmap));

    // What the user typed into the page is still there after the activation: the page was
    // not loaded again.
    wxWeakRef<wxWindow> control = Screen()->FindControl("AutoSearch");
    ASSERT_TRUE(control);
    WaitForActivation(before);
    EXPECT_EQ(control.get(), Screen()->FindControl("AutoSearch"));
    EXPECT_EQ("General", ShownName());
    Settle(GetFrame());
    Shoot(GetFrame()).Save();
}

TEST_F(OptionsTreeTest, FocusOnAGroupFirstShowsNoPage)
{
    tree->Fill(ReadMap(GroupedMap()));
    tree->SetFocus();
    Pump();
    EXPECT_EQ(Children(wxDataViewItem())[0], tree->GetSelection());
    // The screen is already in the container, but a group has no page to put on it, so the caption
    // falls back to the text given to SetCaptionText.
    EXPECT_EQ(nullptr, ShownPage());
    EXPECT_EQ(nullptr, tree->GetCurrentItem());
    EXPECT_EQ(Screen(), container->GetCurrentScreen());
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ("Options", captions.back().text);
}

TEST_F(OptionsTreeTest, FocusOnAPageWithoutRowsSelectsNothing)
{
    struct Case
    {
        const char* name;
        bool fill;
    };
    // The case without a map has to come first, because the tree of this fixture has a map from
    // the first Fill on.
    for (const Case& c : {Case{"no map", false}, Case{"empty map", true}})
    {
        SCOPED_TRACE(c.name);
        if (c.fill)
            tree->Fill(ReadMap("<group name=\"Options\"/>"));
        // Each focus call must send the switch again, even when the tree had the focus before, so
        // the events are counted per case.
        tools.clear();
        tree->SetFocus();
        Pump();
        EXPECT_FALSE(tree->GetSelection().IsOk());
        EXPECT_EQ(nullptr, ShownPage());
        EXPECT_EQ(Screen(), container->GetCurrentScreen());
        EXPECT_EQ((std::vector<std::pair<int, int>>{{9000, 0}}), tools);
    }
}

TEST_F(OptionsTreeTest, MenuCommandsShowOnlyRowsThatExist)
{
    struct Case
    {
        size_t rows;
        size_t index;
        const char* shown; // empty: nothing selected or shown
    };
    // An index equal to the row count is the first one refused: 2 of 2, 0 of 0 and 5 of 5 show
    // nothing.
    const Case cases[] = {{5, 0, "General"}, {5, 2, "Language"}, {5, 4, "Account"}, {2, 2, ""},
                          {2, 1, "Search"},  {0, 0, ""},         {5, 5, ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, index " << c.index);
        // Filling also takes the old page off the screen. Without that, Account from the third
        // case would still be shown when index 2 of 2 rows is refused.
        tree->Fill(ReadMap(FlatMap(c.rows)));
        tree->Unselect(tree->GetSelection());
        captions.clear();
        // No events are pumped before the checks, so Activate has to select the row, show the page
        // and send its one caption before it returns.
        tree->Activate(c.index);
        EXPECT_EQ(wxString(c.shown), ShownName());
        if (*c.shown)
        {
            EXPECT_EQ(Children(wxDataViewItem())[c.index], tree->GetSelection());
            ASSERT_EQ(1u, captions.size());
            EXPECT_EQ(ShownPage()->GetTitle(), captions.back().text);
        }
        else
        {
            EXPECT_FALSE(tree->GetSelection().IsOk());
            EXPECT_TRUE(captions.empty());
        }
    }
}

TEST_F(OptionsTreeTest, TheProgramMapGivesThePagesOfTheFiveMenuCommands)
{
    // The commands reach pages by row index alone, so the order of the top-level items in the
    // program's map must stay as listed here.
    tree->Fill(ReadProgramMap());
    const char* const pages[] = {"General", "Search", "Language", "CallNotifications", "Account"};
    const char* const captionImages[] = {"options_general_white", "options_search_white", "options_language_white",
                                         "options_call_white", "options_account_white"};
    ASSERT_EQ(5u, Children(wxDataViewItem()).size());
    for (size_t k = 0; k < 5; ++k)
    {
        SCOPED_TRACE(pages[k]);
        tree->Activate(k);
        EXPECT_EQ(pages[k], ShownName());
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(ShownPage()->GetTitle(), captions.back().text);
        EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", captionImages[k]), captions.back().bitmap));
    }
    tree->SetFocus();
    Settle(GetFrame());
    Shoot(GetFrame()).Save();
}

TEST_F(OptionsTreeTest, APageWithoutACaptionPictureShowsNone)
{
    struct Case
    {
        int image;
        const char* picture; // null: none
    };
    // Pictures exist for 0 to 4. The last case puts image 3 on the Search page and gets the call
    // picture, so the number decides and not the page name.
    const Case cases[] = {{-1, nullptr}, {5, nullptr}, {99, nullptr}, {3, "options_call_white"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.image);
        tree->Fill(ReadMap("<group name=\"Options\">" + Item("Search", "Search settings", c.image) + "</group>"));
        captions.clear();
        tree->Activate(0);
        ASSERT_EQ(1u, captions.size());
        EXPECT_EQ("Search settings", captions.back().text);
        if (c.picture)
            EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", c.picture), captions.back().bitmap));
        else
            EXPECT_FALSE(captions.back().bitmap.IsOk());
        // Outside 0 to 4 the row's own icon is missing too, not only the caption's picture.
        if (c.image < 0 || c.image > 4)
        {
            EXPECT_FALSE(tree->GetStore()->GetItemBitmap(Children(wxDataViewItem())[0]).IsOk());
        }
    }
}

TEST_F(OptionsTreeTest, ActivatingAGroupChangesNeitherPageNorCaption)
{
    tree->Fill(ReadMap(GroupedMap()));
    const std::vector<wxDataViewItem> top = Children(wxDataViewItem());
    // The page row lies inside a collapsed group and has to be visible before it can be selected.
    tree->Expand(top[0]);
    int before = activations;
    tree->SelectItem(Children(top[0])[1]);
    WaitForActivation(before);
    ASSERT_EQ("Search", ShownName());
    captions.clear();

    before = activations;
    tree->SelectItem(top[1]);
    WaitForActivation(before);
    EXPECT_EQ("Search", ShownName());
    // The current item follows the selection, while the screen keeps the last page: after a group
    // is selected the two differ.
    EXPECT_EQ(nullptr, tree->GetCurrentItem());
    EXPECT_TRUE(captions.empty());
}

TEST_F(OptionsTreeTest, ActivationsCountOnlyUnderThePageId)
{
    tree->Destroy();
    // The new tree takes the place of the old one in the member, so the helpers and the destructor
    // work on it. The old one left the sizer when it was destroyed.
    tree = MakeTree(2005, 0);
    GetFrame()->GetSizer()->Prepend(tree, 0, wxEXPAND);
    GetFrame()->Layout();
    tree->SetContainer(container);
    tree->Fill(ReadMap(FlatMap(3)));
    const int before = activations;
    tree->SelectItem(Children(wxDataViewItem())[1]);
    // The activation does arrive, since the counting handler is bound to the tree whatever its id;
    // only the page is missing.
    WaitForActivation(before);
    EXPECT_EQ(nullptr, ShownPage());
}

TEST_F(OptionsTreeTest, NeverAHeaderAndRowsOf28Pixels)
{
    const auto firstTwoRows = [this](UI::Controls::wxNavigateTreeCtrl* control)
    {
        control->SetSize(0, 0, 240, 400);
        Settle(control);
        wxDataViewItemArray items;
        control->GetStore()->GetChildren(wxDataViewItem(), items);
        return std::make_pair(control->GetItemRect(items[0]), control->GetItemRect(items[1]));
    };
    // A plain navigator tree shows the toolkit's header above its rows, and the theme's gap
    // between rows comes on top of the row height.
    auto* plain = new UI::Controls::wxNavigateTreeCtrl(GetFrame(), wxID_ANY);
    plain->SetRowHeight(40);
    plain->AppendItem(wxDataViewItem(), "one");
    plain->AppendItem(wxDataViewItem(), "two");
    const auto [plainFirst, plainSecond] = firstTwoRows(plain);
    const int headerBottom = plainFirst.GetTop();
    // With first rows at 24 and 66 the gap would be 66 - 24 - 40 = 2, and the options trees below
    // would then need a distance of ROW_HEIGHT + 2.
    const int gap = plainSecond.GetTop() - plainFirst.GetTop() - 40;
    plain->Destroy();
    // Makes sure the plain tree really has a header; otherwise being above headerBottom would
    // prove nothing.
    ASSERT_GT(headerBottom, 10);

    // None of these styles asks for a hidden header, so the flag found below was added by the tree
    // itself.
    for (long style : {0L, long(wxDV_ROW_LINES), long(wxDV_MULTIPLE | wxDV_VERT_RULES)})
    {
        SCOPED_TRACE(style);
        OptionsTree* other = MakeTree(OptionsTree::ID_PAGE, style);
        other->Fill(ReadMap(FlatMap(3)));
        const auto [first, second] = firstTwoRows(other);
        EXPECT_TRUE(other->HasFlag(wxDV_NO_HEADER));
        EXPECT_LT(first.GetTop(), headerBottom);
        EXPECT_EQ(OptionsTree::ROW_HEIGHT + gap, second.GetTop() - first.GetTop());
        other->Destroy();
    }
}

TEST_F(OptionsTreeTest, TheColumnFollowsTheWindowWidth)
{
    tree->Fill(ReadMap(FlatMap(5)));
    wxDataViewColumn* column = tree->GetColumn(0);
    // The width shrinks and then grows, so a column that only ever follows in one direction fails.
    // The expected fixed widths are 295, 175 and 415.
    for (int width : {300, 180, 420})
    {
        SCOPED_TRACE(width);
        // The frame's sizer decides the tree's size.
        tree->SetInitialSize(wxSize(width, 500));
        GetFrame()->Layout();
        Settle(tree);
        // Stops here if the sizer gave the tree another width, as the column checks would then
        // measure the wrong thing.
        ASSERT_EQ(width, tree->GetSize().GetWidth());
        // The toolkit stretches the only column over what its frame leaves; the width the
        // tree asks for is the column's fixed width.
        EXPECT_EQ(width - 5, gtk_tree_view_column_get_fixed_width(GTK_TREE_VIEW_COLUMN(column->GetGtkHandle())));
        EXPECT_LE(column->GetWidth(), tree->GetClientSize().GetWidth());
    }
}

TEST_F(OptionsTreeTest, ASecondMapLeavesNoRowOfTheFirst)
{
    tree->Fill(ReadMap(GroupedMap()));
    tree->Activate(0);
    tree->Expand(Children(wxDataViewItem())[0]);
    tree->Activate(1);
    tree->Fill(ReadMap(FlatMap(2)));
    EXPECT_EQ(nullptr, tree->GetCurrentItem());
    EXPECT_EQ(nullptr, ShownPage());
    const std::vector<wxDataViewItem> top = Children(wxDataViewItem());
    ASSERT_EQ(2u, top.size());
    for (const wxDataViewItem& row : top)
    {
        ASSERT_NE(nullptr, ItemOf(row));
        bool inNewMap = false;
        // Items are compared by address, since both maps have a General and a Search page and
        // names could not tell an old row from a new one.
        for (const Configuration::MapPart* part : tree->GetMap()->GetArray())
            inNewMap = inNewMap || part->GetItem() == ItemOf(row);
        EXPECT_TRUE(inNewMap);
    }
    tree->Activate(0);
    EXPECT_EQ("General", ShownName());
}

TEST_F(OptionsTreeTest, TheScreenGoesWithItsContainerBindingAndWithTheTree)
{
    tree->Fill(ReadMap(FlatMap(2)));
    tree->SetFocus();
    Pump();
    wxWeakRef<wxWindow> first = Screen();
    ASSERT_TRUE(first);

    auto* other = new ScreenContainer(GetFrame());
    tree->SetContainer(other);
    // Binding another container destroys the old screen at once and makes a new one, which stays
    // hidden until the tree gets the focus.
    EXPECT_FALSE(first);
    ASSERT_NE(nullptr, Screen());
    EXPECT_FALSE(Screen()->IsShown());
    tree->SetFocus();
    Pump();
    EXPECT_EQ(Screen(), other->GetCurrentScreen());
    EXPECT_EQ("General", ShownName());

    wxWeakRef<wxWindow> second = Screen();
    tree->Destroy();
    // The fixture's destructor destroys whatever tree points to, so a fresh tree replaces the one
    // destroyed here.
    tree = MakeTree(OptionsTree::ID_PAGE, 0);
    EXPECT_FALSE(second);
    // The container outlives the tree here and must not keep a pointer to the destroyed screen.
    EXPECT_EQ(nullptr, other->GetCurrentScreen());
    other->Destroy();
}

TEST_F(OptionsTreeTest, NavigatorIconsAreTheirOwnPictures)
{
    EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", "options_xpm"), *tree->GetIcon()));
    EXPECT_TRUE(SamePixels(UI::Artwork::GetBitmap("OptionsTree", "options_active_xpm"), *tree->GetActiveIcon()));
    EXPECT_STREQ(L"OptionsTree", tree->GetClassInfo()->GetClassName());
}

} // namespace
} // namespace Dravnel::Test
