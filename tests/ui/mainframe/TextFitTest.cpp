// Every screen and dialog of the program over the local demo's offers, at a large window and
// at the main window's smallest size: each visible label, button, list row and page word
// gets the room it needs, and no text is drawn over another. A picture of each screen goes
// to the test output folder.
#include "support/TextFit.h"

#include "DemoFixture.h"
#include "configuration/Settings.h"
#include "ui/basepopup/BasePopup.h"
#include "ui/bintree/BinTree.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/controls/AggregateFooterCtrl.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/SearchFilterStrip.h"
#include "ui/controls/wxHtmlListCtrl.h"
#include "ui/controls/wxHtmlListHeaderWindow.h"
#include "ui/controls/wxListHtmlHeaderData.h"
#include "ui/dialogs/StartupDialogs.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/messagedetail/MessageDetail.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/optionstree/OptionsTree.h"
#include "ui/screens/IScreen.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"
#include "ui/screens/printscreen/PrintScreen.h"

#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/html/htmlwin.h>
#include <wx/imaglist.h>

namespace Dravnel::Test
{

namespace
{

using UI::MainFrame;
namespace Controls = UI::Controls;

/// The column labels of a report list's header: each within its column, left of its sort
/// picture.
bool HeaderLabels(wxWindow* window, std::vector<TextFitCheck::Placed>& out)
{
    auto* header = dynamic_cast<UI::Controls::wxHtmlListHeaderWindow*>(window);
    auto* owner = header ? dynamic_cast<UI::Controls::wxHtmlListCtrl*>(header->GetParent()) : nullptr;
    if (!owner)
        return false;
    wxClientDC dc(header);
    dc.SetFont(header->GetFont());
    int shift = 0;
    owner->GetViewStart(&shift, nullptr);
    const int height = header->GetClientSize().y;
    int x = -shift;
    for (size_t i = 0; i < owner->GetColumnCount(); ++i)
    {
        const UI::Controls::wxListHtmlHeaderData* column = owner->GetColumnData(static_cast<int>(i));
        int pictureWidth = 0, pictureHeight = 0;
        if (column->HasImage() && owner->GetImageList())
            owner->GetImageList()->GetSize(column->GetImage(), pictureWidth, pictureHeight);
        const wxSize text = dc.GetTextExtent(column->GetText());
        const int picture = pictureWidth ? pictureWidth + 2 : 0;
        out.push_back({column->GetText(), wxRect(x + 4, height / 2 - text.y / 2, text.x, text.y),
                       wxRect(x, 0, column->GetWidth() - picture, height)});
        x += column->GetWidth();
    }
    return true;
}

/// The items of the offer list's price footer, each within the footer.
bool FooterItems(wxWindow* window, std::vector<TextFitCheck::Placed>& out)
{
    const auto* footer = dynamic_cast<UI::Controls::AggregateFooterCtrl*>(window);
    if (!footer)
        return false;
    const wxSize size = footer->GetClientSize();
    TextRecordingDC dc(size);
    footer->Draw(dc, size);
    for (const DrawnText& text : dc.GetTexts())
        out.push_back({text.text, text.rect, wxRect(size)});
    return true;
}

/// The shown balloon under the window: balloons are children of the window they open over.
UI::BasePopup* FindPopup(wxWindow* window)
{
    if (auto* popup = dynamic_cast<UI::BasePopup*>(window); popup && popup->IsShown())
        return popup;
    for (wxWindow* child : window->GetChildren())
        if (UI::BasePopup* popup = FindPopup(child))
            return popup;
    return nullptr;
}

class TextFitTest : public DemoWindowTest
{
protected:
    TextFitTest()
    {
        m_check.AddProbe(HeaderLabels);
        m_check.AddProbe(FooterItems);
    }

    /// Lays the window out, takes its picture as "TextFit.<size>.<name>" and checks it.
    void Look(wxWindow* window, const wxString& name)
    {
        Settle(window);
        const wxString screen = m_size + "." + name;
        Screenshot(window).Save("TextFit." + screen);
        m_check.Check(window, screen);
        CheckPagesAreCurrent(window, screen);
    }

    /// Each shown HTML window shows its page as laid out now: painting it afresh changes
    /// nearly no pixel. A page laid out again without a paint kept an older layout on the screen.
    void CheckPagesAreCurrent(wxWindow* window, const wxString& screen)
    {
        if (!window->IsShown())
            return;
        if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
        {
            // The client area only: the scroll bars fade in and out by themselves.
            const Screenshot shown(html);
            html->Refresh();
            Settle(html);
            const Screenshot fresh(html);
            const wxSize client = html->GetClientSize();
            size_t differ = 0;
            for (int y = 0; y < client.y; ++y)
                for (int x = 0; x < client.x; ++x)
                    if (shown.ColourAt(x, y) != fresh.ColourAt(x, y))
                        ++differ;
            // A column of a smoothed edge may come out a shade apart; an older layout moves
            // whole words and pictures.
            EXPECT_LT(differ, 100u) << screen << ": " << DescribeWindow(html)
                                    << " shows another layout than its own until it is painted again";
        }
        for (wxWindow* child : window->GetChildren())
            if (!child->IsTopLevel())
                CheckPagesAreCurrent(child, screen);
    }

    void Command(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_window);
        m_window->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    void TreeCommand(int id)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        m_window->GetFilter()->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    /// Makes the page the navigator's open one, as a click on its caption does.
    void ActivatePage(wxWindow* page)
    {
        page->SetFocus();
        m_window->GetNavigator()->ActivatePane(page);
        Pump();
    }
    /// Closes the screen shown in the centre with its cancel or close button.
    void CloseScreen()
    {
        UI::IScreen* screen = m_window->GetScreenContainer()->GetCurrentScreen();
        auto* window = dynamic_cast<wxWindow*>(screen);
        ASSERT_NE(nullptr, window);
        wxCommandEvent press(wxEVT_BUTTON, wxID_CANCEL);
        press.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(press);
        ASSERT_TRUE(WaitFor([&] { return m_window->GetScreenContainer()->GetCurrentScreen() != screen; }));
        Pump();
    }
    /// Runs the action and waits until it placed another screen in the centre.
    void OpenScreen(const std::function<void()>& action)
    {
        const UI::IScreen* before = m_window->GetScreenContainer()->GetCurrentScreen();
        action();
        EXPECT_TRUE(WaitFor([&] { return m_window->GetScreenContainer()->GetCurrentScreen() != before; }));
        Pump();
    }
    void Resize(const wxSize& size, const wxString& name)
    {
        m_size = name;
        m_window->SetSize(wxRect(wxPoint(0, 0), size));
        ASSERT_TRUE(WaitFor([&] { return m_window->GetSize() == size; }));
        Pump();
    }
    UI::MessagesView* OfferList() const { return m_window->GetFilter()->GetMessageScreen()->GetItemsView(false); }
    /// Selects the first rows as a click does, once the list read that the last step asked
    /// for is in: a new list does not take over the rows selected in the list before it.
    void SelectOffers(size_t count)
    {
        ASSERT_TRUE(WaitFor([&] { return !OfferList()->IsReadingRows(); }));
        UI::Controls::MessageListBox* body = OfferList()->GetBody();
        body->DeselectAll();
        for (size_t row = 0; row < count && row < body->GetItemCount(); ++row)
            body->Select(row, true);
        wxCommandEvent chosen(wxEVT_LISTBOX, body->GetId());
        chosen.SetEventObject(body);
        chosen.SetInt(0);
        body->GetEventHandler()->ProcessEvent(chosen);
        Pump();
    }

    /// Walks every screen at the window's present size.
    void WalkScreens()
    {
        // The search page with its offers, one of them open in the detail pane.
        ActivatePage(m_window->GetFilter());
        SelectOffers(1);
        const UI::MessageDetail* detail = m_window->GetFilter()->GetMessageScreen()->GetMessageDetail();
        // The detail pane shows the chosen offer after its delay; the page of an offer shown
        // before stays in the window meanwhile.
        const Core::CatalogItem* chosen = OfferList()->GetSelectedCatalog();
        ASSERT_NE(nullptr, chosen);
        ASSERT_TRUE(
            WaitFor([&] { return detail->GetCatalog() == chosen && !detail->GetHtml().empty(); }, 20000));
        Look(m_window, "OfferList");
        // The list's filter strip, open above it; closed again with its close button, so
        // the screen does not bring it back by itself.
        OfferList()->ShowHideFilter();
        // As the screen's caption button does: the screens' holder lays out the strip.
        m_window->GetFilter()->GetMessageScreen()->GetParent()->Layout();
        Pump();
        Look(m_window, "OfferListFilter");
        if (wxWindow* close = m_window->FindWindow(Controls::SearchFilterStrip::ID_FILTER_CLOSE))
        {
            wxCommandEvent press(wxEVT_BUTTON, close->GetId());
            press.SetEventObject(close);
            close->GetEventHandler()->ProcessEvent(press);
            Pump();
        }

        // The balloons of the list: adding the first offer to the favourites, calling its seller.
        UI::MessagesView* list = OfferList();
        Controls::FavoritePopUpStruct favorite;
        favorite.point = list->GetBody()->ClientToScreen(wxPoint(list->GetBody()->GetClientSize().x - 60, 40));
        favorite.messageId = list->GetSelectedCatalog()->GetId();
        favorite.lineId = 0;
        wxCommandEvent star(Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, list->GetId());
        star.SetEventObject(list);
        star.SetClientData(&favorite);
        list->GetEventHandler()->ProcessEvent(star);
        LookAtPopup("FavoritePopup");
        Core::CallPopUpStruct call;
        call.point = favorite.point;
        call.phones = "+49 30 1234567, +49 171 7654321";
        call.country = "DE";
        wxCommandEvent phone(Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, list->GetId());
        phone.SetEventObject(list);
        phone.SetClientData(&call);
        m_window->GetFilter()->GetMessageScreen()->GetEventHandler()->ProcessEvent(phone);
        LookAtPopup("CallPopup");
        // The photo viewer, from the page's photo link.
        LookAtDialog(
            [&]
            {
                auto* page = const_cast<UI::MessageDetail*>(detail);
                wxHtmlLinkEvent link(page->GetId(), wxHtmlLinkInfo("pictures"));
                link.SetEventObject(page);
                page->GetEventHandler()->ProcessEvent(link);
            },
            "PhotoViewer");

        SelectOffers(2);
        TreeCommand(UI::FilterTree::ID_COMPARE_OFFERS);
        Look(m_window, "Compare");
        CloseScreen();

        SelectOffers(2);
        Command(MainFrame::ID_PRINT_OFFERS);
        ASSERT_TRUE(WaitFor([&] { return m_window->GetFilter()->GetPrintScreen() != nullptr; }));
        Look(m_window, "Print");
        wxCommandEvent settings(wxEVT_BUTTON, m_window->GetFilter()->GetPrintScreen()->GetSettingsButton()->GetId());
        settings.SetEventObject(m_window->GetFilter()->GetPrintScreen()->GetSettingsButton());
        m_window->GetFilter()->GetPrintScreen()->GetSettingsButton()->GetEventHandler()->ProcessEvent(settings);
        LookAtPopup("PrintSettingsPopup");
        CloseScreen();

        // A new request on the demo site (one page: the criteria editor at once; the vehicle
        // wizard comes only for sites of several pages).
        m_window->GetFilter()->Select(TreeRow({"Demo classifieds"}));
        OpenScreen([&] { Command(MainFrame::ID_NEW_SEARCH_REQUEST); });
        Look(m_window, "CriteriaEditor");
        CloseScreen();
        // The site's screens: deleting its offers, the sites' monitoring priorities.
        m_window->GetFilter()->Select(TreeRow({"Demo classifieds"}));
        OpenScreen([&] { TreeCommand(UI::FilterTree::ID_DELETE_MESSAGES); });
        Look(m_window, "DeleteOffers");
        CloseScreen();
        m_window->GetFilter()->Select(TreeRow({"Demo classifieds"}));
        OpenScreen([&] { TreeCommand(UI::FilterTree::ID_SITES_PRIORITY); });
        Look(m_window, "SitesPriority");
        CloseScreen();
        m_window->GetFilter()->Select(TreeRow({"All sites"}));

        ActivatePage(m_window->GetFavoriteTree());
        Look(m_window, "Favorites");

        m_window->ActivateContact();
        Pump();
        Look(m_window, "Contacts");
        OpenScreen([&] { Command(MainFrame::ID_NEW_SEARCH_REQUEST); });
        Look(m_window, "ContactForm");
        CloseScreen();

        ActivatePage(m_window->GetBinTree());
        Look(m_window, "RecycleBin");

        for (int id = MainFrame::ID_OPTIONS_GENERAL; id <= MainFrame::ID_OPTIONS_USER_PROFILE; ++id)
        {
            Command(id);
            Look(m_window, wxString::Format("Options%d", id - MainFrame::ID_OPTIONS_GENERAL));
            // The localization page's exchange-rate dialog.
            if (wxWindow* rates =
                    id == MainFrame::ID_OPTIONS_LOCALIZATION ? m_window->FindWindow("ExchangeButton") : nullptr)
                LookAtDialog(
                    [&]
                    {
                        wxCommandEvent press(wxEVT_BUTTON, rates->GetId());
                        press.SetEventObject(rates);
                        rates->GetEventHandler()->ProcessEvent(press);
                    },
                    "ExchangeRates");
        }
        ActivatePage(m_window->GetFilter());
    }

    /// Checks the balloon that the last step opened, then closes it as a click outside does.
    void LookAtPopup(const wxString& name)
    {
        UI::BasePopup* popup = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (popup = FindPopup(m_window)) != nullptr; })) << name;
        Look(popup, name);
        popup->DismissAndNotify();
        Pump();
    }

    /// Shows a modal dialog that `open` opens and checks it inside its modal loop.
    void LookAtDialog(const std::function<void()>& open, const wxString& name)
    {
        // The name is copied: a dialog that failed to open leaves its answer queued for the next.
        m_modal.ShowAndRun(
            [this, name](wxDialog* dialog)
            {
                Look(dialog, name);
                dialog->EndModal(wxID_CANCEL);
            });
        open();
    }

    TextFitCheck m_check;
    wxString m_size;
};

TEST_F(TextFitTest, EveryTextOfEveryScreenGetsItsRoom)
{
    ASSERT_TRUE(OpenDemo(30, 10));
    ASSERT_TRUE(WaitFor([&] { return OfferList()->GetItemCount() >= 10; }, 60000));

    Resize(wxSize(1600, 1000), "Large");
    WalkScreens();
    Resize(wxSize(MainFrame::MinWidth, MainFrame::MinHeight), "Smallest");
    WalkScreens();

    m_size = "Dialog";
    UI::StartupDialogs dialogs;
    LookAtDialog([&] { dialogs.ShowCrash(true); }, "AfterCrash");
    LookAtDialog([&] { dialogs.ShowCrash(false); }, "DataError");
    LookAtDialog([&] { dialogs.ShowServerFail(); }, "ServerFail");
    bool full = false;
    LookAtDialog([&] { dialogs.ShowRepairDataBase(full); }, "RepairDataBase");
    wxString description;
    LookAtDialog([&] { dialogs.ShowSendReport("Exit", description); }, "SendReport");
    LookAtDialog([&] { Command(wxID_ABOUT); }, "About");

    EXPECT_TRUE(m_check.GetFaults().empty()) << m_check.Report();
}

} // namespace

} // namespace Dravnel::Test
