/*
 * Drives the print list inside a real frame and reads the result back as row HTML, check states,
 * page totals and screen pixels. Offers go into a catalogue array that the fixture holds, and the
 * list receives them in one SetItems call, so a test adds its offers first and reads or clicks
 * rows afterwards. The exchange rates object is shared beyond the fixture, which is why its system
 * currency is saved before a test and put back after it. The last test does the same with the data
 * path setting.
 */
#include "ui/controls/PritnCheckListBox.h"

#include "TestHttpServer.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/ExchangeRateInfo.h"
#include "data/StandardPaths.h"
#include "support/GuiTest.h"
#include "support/TempDir.h"

#include <memory>
#include <vector>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/panel.h>
#include <wx/sizer.h>

using namespace Dravnel::UI::Controls;
using Dravnel::Core::CatalogItem;

namespace
{

/// The list with its row HTML in reach.
class PrintList : public PritnCheckListBox
{
public:
    using PritnCheckListBox::OnGetItem;
    using PritnCheckListBox::PritnCheckListBox;
};

/// The text of the bold green price cell of a row.
wxString PriceCell(const wxString& html)
{
    // The cell is found by its colour tag alone, so a row whose price is drawn in another colour
    // reports "(no price cell)".
    const wxString start = "<FONT COLOR=#5B8959>";
    const int from = html.Find(start);
    if (from == wxNOT_FOUND)
        return "(no price cell)";
    // Skips the tag itself and stops at the first closing one, so "<FONT
    // COLOR=#5B8959>16,200$</FONT>" gives "16,200$".
    const wxString rest = html.Mid(from + start.length());
    return rest.Left(rest.Find("</FONT>"));
}

class PritnCheckListBoxTest : public Dravnel::Test::GuiTest
{
protected:
    // The size event makes the frame lay out the panel and its sizer, and Pump handles what that
    // queues, so the list has its real width before rows are laid out or clicked.
    PritnCheckListBoxTest()
    {
        SetFrameClientSize(wxSize(420, 600));
        m_parent = new wxPanel(GetFrame(), 77);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_parent->SetSizer(sizer);
        m_list = new PrintList(m_parent, false);
        sizer->Add(m_list, 1, wxEXPAND | wxALL, 5);
        GetFrame()->SendSizeEvent();
        Pump();
        m_rates = Dravnel::Core::ExchangeRateInfo::GetInstance();
        m_previousCurrency = m_rates->GetSystemCurrency();
    }

    // Destroying the panel takes the list with it as a child. This runs before the members go, so
    // the array and the offers still exist while the list is torn down.
    ~PritnCheckListBoxTest() override
    {
        m_parent->Destroy();
        m_rates->SetSystemCurrency(m_previousCurrency);
    }

    // The price and its text are set independently, so a test can tell which of the two a row
    // shows. The returned pointer stays valid while more offers are added, because the vector
    // moves its unique_ptrs and not the items.
    CatalogItem* AddOffer(const wxString& mark, double price, int currency, const wxString& priceText)
    {
        m_offers.push_back(std::make_unique<CatalogItem>());
        CatalogItem* offer = m_offers.back().get();
        offer->SetMark(mark);
        offer->SetModel("Octavia");
        offer->SetModelVariant("Combi");
        offer->SetCategory("Estate");
        offer->SetColor("grey");
        offer->SetZipCode("10115");
        offer->SetPrice(price);
        offer->SetCurrencyId(currency);
        offer->SetPriceText(priceText);
        m_array.Add(offer);
        return offer;
    }

    void Show()
    {
        m_list->SetItems(&m_array);
        Settle(m_list);
    }

    // Owns the offers, while the array is given raw pointers. Declared before m_array, so it is
    // destroyed after it.
    std::vector<std::unique_ptr<CatalogItem>> m_offers;
    Dravnel::Core::ArrayCatalogs m_array;
    wxPanel* m_parent = nullptr;
    PrintList* m_list = nullptr;
    Dravnel::Core::ExchangeRateInfo* m_rates = nullptr;
    int m_previousCurrency = 0;
};

TEST_F(PritnCheckListBoxTest, EveryRowIsCheckedAfterSetItems)
{
    // The counts differ so that a total shows which rows were added up: 1 + 2 + 3 = 6 with all
    // checked, and 1 + 3 = 4 once row 1 is unchecked.
    const uint64_t pages[] = {1, 2, 3};
    for (const uint64_t count : pages)
        AddOffer("Skoda", 1000, 801, wxString::FromUTF8("1,000\xE2\x82\xAC"))->SetPrintPages(count);
    Show();
    ASSERT_EQ(3u, m_list->GetCount());
    ASSERT_EQ(3u, m_list->GetItemCount());
    for (size_t row = 0; row < 3; ++row)
    {
        EXPECT_TRUE(m_list->IsChecked(row));
        EXPECT_TRUE(m_list->OnGetItem(row).Contains("/checked.png'")) << row;
    }
    EXPECT_EQ(6u, m_list->GetPagesCount());
    // Row 3 is one past the end and gives an empty string.
    EXPECT_EQ("", m_list->OnGetItem(3));

    // The check picture is on the screen, drawn from the file.
    const Dravnel::Test::Screenshot shot = Shoot(m_list);
    wxImage checked;
    ASSERT_TRUE(
        checked.LoadFile(Dravnel::Core::StandardPaths::GetInstance()->GetResourcesDir() + "/rc/img/checked.png"));
    // A fully opaque pixel of the box's fill, away from the check mark.
    ASSERT_EQ(255, checked.GetAlpha(4, 12));
    const wxColour fill(checked.GetRed(4, 12), checked.GetGreen(4, 12), checked.GetBlue(4, 12));
    for (size_t row = 0; row < 3; ++row)
    {
        // The same offset (4, 12) is used in the picture and in the row, which relies on the
        // picture standing unscaled at the row's top-left corner.
        const wxRect rect = m_list->GetItemRect(row);
        EXPECT_EQ(fill, shot.ColourAt(rect.x + 4, rect.y + 12)) << row;
    }

    m_list->Check(1, false);
    EXPECT_TRUE(m_list->OnGetItem(1).Contains("/unchecked.png'"));
    EXPECT_EQ(4u, m_list->GetPagesCount());
    m_list->UnCheckAll();
    EXPECT_EQ(0u, m_list->GetPagesCount());

    m_list->Clear();
    EXPECT_EQ(0u, m_list->GetCount());
    EXPECT_EQ(0u, m_list->GetItemCount());
    EXPECT_EQ(0u, m_list->GetPagesCount());
    // Repeated on the emptied list, where there is no row left to uncheck.
    m_list->UnCheckAll();
    EXPECT_EQ("", m_list->OnGetItem(0));
}

TEST_F(PritnCheckListBoxTest, ClickOnTheCheckPictureTurnsTheCheckOver)
{
    for (int i = 0; i < 3; ++i)
        AddOffer("Skoda", 1000, 801, wxString::FromUTF8("1,000\xE2\x82\xAC"));
    Show();
    std::vector<std::pair<int, int>> events; // id, row
    // Bound on the parent and not on the list, so the test also shows that the event travels up
    // the window tree.
    m_parent->Bind(wxEVT_CHECKLISTBOX,
                   [&](wxCommandEvent& event) { events.emplace_back(event.GetId(), event.GetInt()); });

    // The middle row is clicked so that a neighbour on either side can show that its check did not
    // change.
    const wxRect row = m_list->GetItemRect(1);
    Click(m_list, wxPoint(row.x + 8, row.y + 8));
    ASSERT_EQ(1u, events.size());
    EXPECT_EQ(m_list->GetId(), events[0].first);
    EXPECT_EQ(1, events[0].second);
    EXPECT_FALSE(m_list->IsChecked(1));
    EXPECT_TRUE(m_list->IsChecked(0));
    EXPECT_TRUE(m_list->IsChecked(2));

    // The title is no link.
    Click(m_list, wxPoint(row.x + 80, row.y + 8));
    EXPECT_EQ(1u, events.size());
}

TEST_F(PritnCheckListBoxTest, PriceLineFollowsTheMode)
{
    // The expected prices are grouped with commas, as in "16,500", so the number format must not
    // depend on the machine's own locale.
    wxLocale locale(wxLANGUAGE_ENGLISH_US, wxLOCALE_DONT_LOAD_DEFAULT);
    ASSERT_TRUE(locale.IsOk());
    // Custom prices are shown in the system currency: both rows expect "14,000$" although the
    // offers are in 801 and 802.
    m_rates->SetSystemCurrency(800);
    AddOffer("Skoda", 15000, 801, "16,200$");
    AddOffer("Lada", 500000, 802, "6,000$");
    Show();
    // The first two modes leave the price text alone. The profit mode appends the offer's own
    // price raised by the share, in the offer's currency: 15000 * 1.1 = 16,500 and 500000 * 1.1 =
    // 550,000. The custom mode appends the custom price and ignores the profit.
    const struct
    {
        Dravnel::UI::VendorPrice mode;
        double profit;
        double custom;
        const char* first;
        const char* second;
    } cases[] = {
        {Dravnel::UI::VENDOR_PRICE_NONE, 0.1, 14000, "16,200$", "6,000$"},
        {Dravnel::UI::VENDOR_PRICE_SELLER, 0.1, 14000, "16,200$", "6,000$"},
        {Dravnel::UI::VENDOR_PRICE_PROFIT, 0.1, 14000, "16,200$/16,500\xE2\x82\xAC", "6,000$/550,000\xE2\x82\xBD"},
        {Dravnel::UI::VENDOR_PRICE_CUSTOM, 0.1, 14000, "16,200$/14,000$", "6,000$/14,000$"},
    };
    for (const auto& c : cases)
    {
        // Both amounts are set on each pass, so the mode alone decides which one appears. The row
        // HTML follows without another SetItems.
        m_list->SetPrice(c.mode, c.profit);
        m_list->SetCustomPrice(c.custom);
        EXPECT_EQ(wxString::FromUTF8(c.first), PriceCell(m_list->OnGetItem(0))) << c.mode;
        EXPECT_EQ(wxString::FromUTF8(c.second), PriceCell(m_list->OnGetItem(1))) << c.mode;
    }
}

TEST_F(PritnCheckListBoxTest, OfferTextsShowAsTextAndLoadNothing)
{
    Dravnel::Test::TempDir home;
    Dravnel::Test::TestHttpServer server;
    Dravnel::Configuration::FieldInfo* data =
        Dravnel::Configuration::Settings::GetInstance()->GetField("Model", "DataFilesPath");
    // Checked before the setting is changed, so an early return here leaves nothing to restore.
    ASSERT_NE(nullptr, data);
    const wxString previousData = data->GetValue().GetString();
    data->GetValue() = wxString(home.Path());
    // The folder exists beforehand, so a missing 1.png at the end cannot be put down to a missing
    // folder.
    wxFileName::Mkdir(home.File("maps"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);

    // The map tag carries id 1 and points at the local server. The checks at the end look for the
    // traces of its being run as a tag: a request to the server or the file maps/1.png.
    const wxString title = "<b>x</b><GOOGLEMAP CONTACT_ID=1 HREF='" + wxString(server.Url("/map.png")) + "'>";
    CatalogItem* offer = AddOffer(title, 1000, 801, "1,000 & more");
    offer->SetCategory("<IMG SRC='http://127.0.0.1:1/x.png'>");
    offer->SetColor("red\" onclick=\"x");
    Show();
    Shoot(m_list);

    // A plain HTML window parses the row, and ToText returns what a reader would see. Tags that
    // were parsed as markup would be gone from that text, so finding them whole shows that they
    // were escaped.
    auto* window = new wxHtmlWindow(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(400, 300));
    window->SetPage("<html><body>" + m_list->OnGetItem(0) + "</body></html>");
    const wxString text = window->ToText();
    window->Destroy();
    data->GetValue() = previousData;

    EXPECT_TRUE(text.Contains(title)) << text;
    EXPECT_TRUE(text.Contains("<IMG SRC='http://127.0.0.1:1/x.png'>")) << text;
    EXPECT_TRUE(text.Contains("red\" onclick=\"x")) << text;
    EXPECT_TRUE(text.Contains("1,000 & more")) << text;
    EXPECT_TRUE(server.Requests().empty());
    EXPECT_FALSE(wxFileName::FileExists(home.File("maps/1.png")));
}

} // namespace
