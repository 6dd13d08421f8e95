/*
 * Drives a print screen inside a test frame and checks what comes out: the HTML pages, the number
 * of sheets each offer takes, the preview, the page and zoom controls, and the stored choices.
 * Most tests first fill the screen with offers, then act by sending events to its list, popup,
 * buttons or canvas, and read the result back from the screen. Page tests need no preview and may
 * add an offer and press the popup's Ok instead of filling. Where keys go through the simulator,
 * focus has to arrive first and the outcome is waited for. Settings and exchange rates are shared
 * by the whole process, so the fixture sets them before each test.
 */
#include "PrintScreenFixture.h"
#include "support/TextFit.h"
#include "ui/screens/printscreen/PrintFileFolder.h"

#include <functional>
#include <gtk/gtk.h>
#include <utility>
#include <wx/gtk/print.h>
#include <wx/html/htmprint.h>

using namespace Dravnel;
using namespace Dravnel::Test;

namespace
{

// ---- The printed pages ----

struct CountCase
{
    // Becomes the last part of the test's name through the generator below, so it may hold only
    // letters, digits and underscores and must differ from case to case.
    const char* name;
    wxString description;
    // Sheets the offer should report through GetPrintPages once its page has been built.
    uint64_t pages;
};

class PrintPageCounts : public PrintScreenTest, public testing::WithParamInterface<CountCase>
{
};

// The count is stored on the offer as a side effect of building its page, so one call with a loose
// offer is enough; the screen's own list stays empty.
TEST_P(PrintPageCounts, DescriptionLinesDecideTheSecondSheet)
{
    const CountCase& given = GetParam();
    auto offer = PrintOffer("Alfa", 10000, given.description);
    m_screen->CreatePageMessage(offer.get());
    EXPECT_EQ(given.pages, offer->GetPrintPages());
}

// The limit lies between 20 and 21 breaks, and the kinds are added together: 7 + 7 + 7 = 21 gives
// two sheets, 7 + 7 + 6 = 20 gives one. No single kind reaches the limit in the mixed cases, so
// counting just one of them would fail the first.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, PrintPageCounts,
    testing::Values(CountCase{"TwentyOneMixed", Lines("<br>", 7) + Lines("<li>", 7) + Lines("<p>", 7), 2},
                    CountCase{"TwentyMixed", Lines("<br>", 7) + Lines("<li>", 7) + Lines("<p>", 6), 1},
                    CountCase{"UpperCaseBreaks", Lines("<BR>", 21), 2},
                    CountCase{"LineEndsCountAsBreaks", Lines("\r\n", 21), 2},
                    CountCase{"BareNewLinesDoNotCount", Lines("\n", 21), 1}, CountCase{"NoDescription", wxString(), 1}),
    [](const testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

TEST_F(PrintScreenTest, FurtherPhotosMakeRowsOfThreeAndOneMorePage)
{
    TempDir photos;
    const wxString folder = photos.Path() + wxFileName::GetPathSeparator();
    auto images = std::make_unique<Core::CatalogItemImages>(folder);
    // The first image added, p0, is the main photo, so eight images leave seven for the table.
    for (int i = 0; i < 8; ++i)
    {
        const wxString name = wxString::Format("p%d", i);
        images->AddImage(folder + "M" + name + ".jpg");
        // The file holds one letter and no picture: the test looks at the markup only, not at a
        // decoded image.
        wxFFile(folder + "M" + name + ".jpg", "w").Write("x");
    }
    auto offer = PrintOffer("Alfa", 10000);
    // The offer takes the raw pointer, so the unique_ptr has to let go of it here, as it does for
    // the offer itself on the next line.
    offer->SetImageList(images.release());
    m_screen->GetCatalogItems().Add(offer.release());
    // FillScreen is not called here; pressing the popup's Ok is what builds the pages read below.
    // The arguments are no address, the seller's price, an unused profit and photos on.
    ChooseInPopup(0, 1, 0.1, true);

    const wxString page = m_screen->GetPages()[0];
    // Cuts from the table to the end of the page, so that quotes and rows elsewhere are not
    // counted. A pair of single quotes stands for one photo below: 14 quotes halved are seven
    // photos.
    const wxString table = page.Mid(page.find("<table width=100% border=0 cellpadding=5 cellspacing=5>"));
    // If the table is missing, find gives npos and the cut above is empty, so the test stops here
    // before it counts in it.
    ASSERT_NE(wxString::npos, page.find("<table width=100% border=0 cellpadding=5 cellspacing=5>"));
    // Seven photos besides the main one (p0): rows of 3, 3 and 1.
    EXPECT_EQ(7u, table.Freq('\'') / 2);
    size_t rowCount = 0;
    // The search goes on one character past the last hit, otherwise it would find the same row for
    // ever.
    for (size_t at = table.find("<tr>"); at != wxString::npos; at = table.find("<tr>", at + 1))
        ++rowCount;
    EXPECT_EQ(3u, rowCount);
    // The main photo must not come up a second time among the further ones.
    EXPECT_EQ(wxString::npos, table.find("Mp0.jpg"));
    const size_t lastRow = table.rfind("<tr>");
    // 3 + 3 leaves one photo for the last row, which is closed without being filled up to three.
    EXPECT_EQ(1, wxString(table.Mid(lastRow)).Freq('\'') / 2);
    EXPECT_TRUE(table.EndsWith("</tr></table><div style=\"page-break-before:always\"></div>"));
    // One sheet for the offer itself, as it has no description, and one for the photo table.
    EXPECT_EQ(2u, m_screen->GetCatalogItems()[0]->GetPrintPages());
}

// The lower edge of the test above: with photos switched on but only the main one present, nothing
// is left for the table, so neither its markup nor its extra sheet may appear.
TEST_F(PrintScreenTest, MainPhotoAloneAddsNoTableAndNoPage)
{
    TempDir photos;
    const wxString folder = photos.Path() + wxFileName::GetPathSeparator();
    auto images = std::make_unique<Core::CatalogItemImages>(folder);
    images->AddImage(folder + "Mmain.jpg");
    wxFFile(folder + "Mmain.jpg", "w").Write("x");
    auto offer = PrintOffer("Alfa", 10000);
    offer->SetImageList(images.release());
    m_screen->GetCatalogItems().Add(offer.release());
    ChooseInPopup(0, 1, 0.1, true);

    EXPECT_EQ(wxString::npos, m_screen->GetPages()[0].find("cellpadding=5 cellspacing=5"));
    EXPECT_EQ(1u, m_screen->GetCatalogItems()[0]->GetPrintPages());
}

struct PriceCase
{
    const char* name;
    // Row of the price choice in the popup: 0 no price, 1 the seller's, 2 the seller's with
    // profit, 3 the user's own.
    size_t mode;
    /// Texts the page must hold and must not hold.
    std::vector<wxString> present;
    std::vector<wxString> absent;
};

class PrintPrices : public PrintScreenTest, public testing::WithParamInterface<PriceCase>
{
};

TEST_P(PrintPrices, PriceModeDecidesThePriceLines)
{
    // The expected texts have a comma between thousands, so the locale must not depend on the
    // machine.
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    const PriceCase& given = GetParam();
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000));
    offers.push_back(PrintOffer("Bravo", 20000));
    ASSERT_TRUE(Fill(std::move(offers)));
    // Building a page with another price must not leave that price in the offer; this copy of the
    // details is compared again after the build.
    const wxString before = Core::DetailInfoHendler::CreateString(m_screen->GetCatalogItems()[0]->GetDetailInfo());

    // The own price starts as the first offer's; the user gives another.
    EXPECT_EQ(10000, m_screen->GetCustomPrice());
    m_screen->GetSettingsPopup()->SetCustomPrice(17350);
    // ChooseInPopup has no argument for the own price, so its steps are written out here with that
    // price added.
    UI::PrintSettingsPopup* popup = m_screen->GetSettingsPopup();
    popup->SelectAddress(0);
    popup->SelectPrice(given.mode);
    // A share and not a percentage: 10000 with 0.25 on top is 12500, shown as "12,500".
    popup->SetPersentPrice(0.25);
    popup->SetCustomPrice(17350);
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(popup);
    popup->GetEventHandler()->ProcessEvent(ok);

    // The first page belongs to Alfa, so Bravo's 20000 plays no part in the texts looked for.
    const wxString page = m_screen->GetPages()[0];
    for (const wxString& text : given.present)
        EXPECT_NE(wxString::npos, page.find(text)) << text;
    for (const wxString& text : given.absent)
        EXPECT_EQ(wxString::npos, page.find(text)) << text;
    // The offer keeps the seller's values for the next build.
    EXPECT_EQ(before, Core::DetailInfoHendler::CreateString(m_screen->GetCatalogItems()[0]->GetDetailInfo()));
    // Going back to the seller's price shows that the first build replaced nothing for good: the
    // figure stands between its marker comments again, whatever mode came before.
    ChooseInPopup(0, 1, 0.25, false);
    EXPECT_NE(wxString::npos, m_screen->GetPages()[0].find("<!--8-->10000<!--8-->")) << m_screen->GetPages()[0];
}

// The seller's figure appears as it was given, without a comma, while reckoned and own prices are
// grouped. That is why "10000" and "12,500" tell the modes apart.
INSTANTIATE_TEST_SUITE_P(
    Modes, PrintPrices,
    testing::Values(PriceCase{"None", 0, {}, {"10000", "EUR", "VAT reclaimable", "12,500", "17,350"}},
                    PriceCase{"Seller", 1, {"10000", "EUR", "VAT reclaimable"}, {"12,500"}},
                    PriceCase{"WithProfit", 2, {"12,500", "EUR", "VAT reclaimable"}, {"10000"}},
                    // The own price is in the display currency, named right after it.
                    PriceCase{"Own", 3, {"17,350", wxString::FromUTF8("\xE2\x82\xAC")}, {"10000", "12,500", "EUR"}}),
    [](const testing::TestParamInfo<PriceCase>& param) { return std::string(param.param.name); });

// The profit goes on the price as the page shows it, in the display currency the currency
// line names, not on the number in the seller's own currency.
TEST_F(PrintScreenTest, ProfitIsReckonedInTheDisplayCurrency)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    // One unit of currency 800 is worth half a euro, so 10000 becomes 5000, and a quarter on top
    // makes 6250. Adding the profit before converting the currency line would show 12,500 instead.
    Core::ExchangeRateInfo::GetInstance()->SetRate(800, kEuro, 0.5);
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000, wxString(), 800));
    ASSERT_TRUE(Fill(std::move(offers)));
    EXPECT_EQ(5000, m_screen->GetCustomPrice());
    ChooseInPopup(0, 2, 0.25, false);
    EXPECT_NE(wxString::npos, m_screen->GetPages()[0].find("6,250"));
    EXPECT_EQ(wxString::npos, m_screen->GetPages()[0].find("12,500"));
}

// Without a known rate a price stays in its own currency: the profit goes on the seller's
// figure, and the own price does not start from a figure of another currency.
TEST_F(PrintScreenTest, WithoutARateThePriceStaysInItsOwnCurrency)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    // Currency 800 gets no rate in this test, and the system currency is the euro, so there is
    // nothing to convert with.
    offers.push_back(PrintOffer("Alfa", 10000, wxString(), 800));
    ASSERT_TRUE(Fill(std::move(offers)));
    // Zero and not 10000, since that figure would be read as euros.
    EXPECT_EQ(0, m_screen->GetCustomPrice());
    ChooseInPopup(0, 2, 0.25, false);
    EXPECT_NE(wxString::npos, m_screen->GetPages()[0].find("12,500"));
    // The search is literal: "$" is the currency sign after the figure, not an end-of-line mark.
    // The list must show the same profit price as the page.
    EXPECT_NE(wxString::npos, m_screen->GetCheckList()->GetPriceLine(0).find("/12,500$"));
}

TEST_F(PrintScreenTest, EmptyOfferArrayIsRefused)
{
    LogCapture log;
    EXPECT_FALSE(m_screen->FillScreen());
    EXPECT_FALSE(m_screen->IsActivate());
    // CurrentPage in the fixture follows this pointer without a check, so call it only after a
    // fill that succeeded.
    EXPECT_EQ(nullptr, m_screen->GetPrintPreview());
}

TEST_F(PrintScreenTest, PrintToFileDefaultsToTheDocumentsFolderNotTheStartFolder)
{
    // GTK writes into the folder the program was started from unless the print settings
    // name another, and takes that folder as a path (an address there made it offer a blank
    // name). A file printed to before keeps its folder while it exists; the name always
    // follows the offer printed now.
    const wxString documents = UI::PrintFileFolder::Get();
    EXPECT_TRUE(wxFileName::DirExists(documents)) << documents;
    // Both sides go through DirName, so a trailing separator on one of them cannot make equal
    // folders look different.
    EXPECT_NE(wxFileName::DirName(wxGetCwd()).GetFullPath(), wxFileName::DirName(documents).GetFullPath());
    TempDir earlier;
    // The titles also cover the making of the name: outer blanks go, runs of blanks and tabs
    // become one space, a slash becomes a dash since it would split the path, and a blank title
    // falls back to a fixed name. In the third case the temporary folder exists but its "gone"
    // subfolder was not created.
    const struct
    {
        const char* name;
        wxString earlierFile;
        wxString title;
        wxString folder;
        const char* basename;
    } cases[] = {
        {"first print", wxString(), "Alfa Romeo 156 ", documents, "Alfa Romeo 156"},
        {"folder of the file printed before", earlier.Path() + "/Bravo.pdf", "VW  Golf\tVariant", earlier.Path(),
         "VW Golf Variant"},
        {"that folder is gone", earlier.Path() + "/gone/Bravo.pdf", "AC/DC", documents, "AC-DC"},
        {"no title", wxString(), "  ", documents, "Dravnel"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        wxPrintData data;
        // The settings belong to the print data, so they must not be released here and are valid
        // only while data lives.
        GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
        if (!test.earlierFile.empty())
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI,
                                   wxFileSystem::FileNameToURL(wxFileName(test.earlierFile)).utf8_str());
        UI::PrintFileFolder::Apply(data, test.title);
        // An output URI names a whole file and would win over folder and base name, so Apply has
        // to take it out after learning the folder from it.
        EXPECT_EQ(nullptr, gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI));
        const gchar* folder = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR);
        // The lookup gives null for a key that is not set, and the string below must not be built
        // from null.
        ASSERT_NE(nullptr, folder);
        EXPECT_EQ(test.folder, wxString(folder, wxConvFile));
        EXPECT_STREQ(test.basename, gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME));
    }
}

// ---- The preview and its page bar ----

TEST_F(PrintScreenTest, PreviewOpensAtOneHundredTenPercentWithoutAPrinter)
{
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    // No message box may have come up, for instance about a missing printer.
    EXPECT_TRUE(m_modal.GetShown().empty());
    EXPECT_EQ(110, m_screen->GetZoomControl());
    EXPECT_EQ("110%", m_screen->GetZoomText()->GetLabel());
    EXPECT_EQ(110, m_screen->GetPrintPreview()->GetZoom());
    EXPECT_EQ(1, CurrentPage());
    EXPECT_EQ("1", m_screen->GetPageText()->GetValue());
    // Three offers without descriptions take one sheet each.
    EXPECT_EQ("of 3", m_screen->GetMaxPageText()->GetLabel());
    Shoot(m_screen).Save();
}

TEST_F(PrintScreenTest, CtrlWheelNotchZoomsByTen)
{
    ASSERT_TRUE(FillThree());
    UI::PreviewCanvas* canvas = m_screen->GetCanvas();
    // Sends one Ctrl+wheel event straight to the canvas's handler, so its effect is there when the
    // call returns. With a delta of 120, a rotation of 120 is one full notch.
    auto wheel = [canvas](int rotation)
    {
        wxMouseEvent event(wxEVT_MOUSEWHEEL);
        event.SetEventObject(canvas);
        event.m_wheelRotation = rotation;
        event.m_wheelDelta = 120;
        event.m_controlDown = true;
        event.m_wheelAxis = wxMOUSE_WHEEL_VERTICAL;
        canvas->GetEventHandler()->ProcessEvent(event);
    };
    wheel(120);
    EXPECT_EQ("100%", m_screen->GetZoomText()->GetLabel());
    // The slider counts in tens of percent: 100 % is position 10.
    EXPECT_EQ(10, m_screen->GetZoomSlider()->GetValue());
    EXPECT_EQ(100, m_screen->GetPrintPreview()->GetZoom());
    // Negative turns zoom in; at 200 % a further turn changes nothing.
    for (int i = 0; i < 12; ++i)
        wheel(-120);
    // Twelve notches from 100 % would reach 220 %, so the last two meet the limit.
    EXPECT_EQ(200, m_screen->GetZoomControl());
    EXPECT_FALSE(m_screen->IsZoomInEnabled());
    EXPECT_TRUE(m_screen->IsZoomOutEnabled());
    // Called directly, past the disabled state of the button, to show that the limit is kept by
    // the step itself.
    m_screen->DoZoomIn();
    EXPECT_EQ(200, m_screen->GetZoomControl());
    Settle(m_screen);
    Shoot(m_screen).Save();
}

TEST_F(PrintScreenTest, SetZoomControlLabelsThePercentAndRoundsTheSlider)
{
    ASSERT_TRUE(FillThree());
    // 105 % lies between two slider positions and lands on 10, while the label keeps the exact
    // figure.
    m_screen->SetZoomControl(105);
    EXPECT_EQ("105%", m_screen->GetZoomText()->GetLabel());
    EXPECT_EQ(10, m_screen->GetZoomSlider()->GetValue());
    // The preview is left as it was.
    EXPECT_EQ(110, m_screen->GetPrintPreview()->GetZoom());
}

TEST_F(PrintScreenTest, NarrowScreenHidesTheFourOuterBarButtons)
{
    ASSERT_TRUE(FillThree());
    auto shown = [this](int id) { return m_screen->FindWindow(id)->IsShown(); };
    // Both sides of the limit of 650 pixels, and back again, so that hiding is tested after
    // showing as well.
    for (const int width : {649, 650, 649})
    {
        SetFrameClientSize(wxSize(width, 600));
        // The X server answers the resize in its own time on a loaded machine.
        ASSERT_TRUE(WaitFor([this, width] { return m_screen->GetSize().GetWidth() == width; }))
            << width << " " << m_screen->GetSize().GetWidth();
        Pump();
        // First, last, zoom in and zoom out; previous and next, 3 and 2, stay at any of these
        // widths.
        for (const int id : {6, 7, 9, 10})
            EXPECT_EQ(width >= 650, shown(id)) << width << " " << id;
        EXPECT_TRUE(shown(2));
        EXPECT_TRUE(shown(3));
    }
    Settle(m_screen);
    Shoot(m_screen).Save();
}

TEST_F(PrintScreenTest, CanvasKeys)
{
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    UI::PreviewCanvas* canvas = m_screen->GetCanvas();
    // Simulated keys go to the window that has the focus, so without this wait they could land
    // elsewhere.
    canvas->SetFocus();
    ASSERT_TRUE(WaitFor([canvas] { return canvas->HasFocus(); }));
    // Start from the last page and scrolled down, so that a wrong page change or a missing scroll
    // on Home would show.
    m_screen->OnLast();
    ASSERT_EQ(3, CurrentPage());
    canvas->Scroll(0, 20);
    Pump();
    // If the page fitted into the canvas there would be nothing to scroll and the check after Home
    // would prove nothing.
    ASSERT_GT(canvas->GetViewStart().y, 0);

    // Home alone goes on to the scrolling: the page stays, the view goes to the top.
    m_simulator.Char(WXK_HOME);
    ASSERT_TRUE(WaitFor([canvas] { return canvas->GetViewStart().y == 0; }));
    EXPECT_EQ(3, CurrentPage());

    m_simulator.Char(WXK_HOME, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return CurrentPage() == 1; }));
    m_simulator.Char(WXK_PAGEDOWN, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return CurrentPage() == 2; }));
    m_simulator.Char(WXK_END, wxMOD_CONTROL);
    ASSERT_TRUE(WaitFor([this] { return CurrentPage() == 3; }));

    // From 110 % one step up to 120 % and one back; the plus is sent with Shift, as on keyboards
    // where it needs that key.
    m_simulator.Char('+', wxMOD_SHIFT);
    ASSERT_TRUE(WaitFor([this] { return m_screen->GetZoomControl() == 120; }));
    EXPECT_EQ("120%", m_screen->GetZoomText()->GetLabel());
    m_simulator.Char('-');
    ASSERT_TRUE(WaitFor([this] { return m_screen->GetZoomControl() == 110; }));
}

TEST_F(PrintScreenTest, PageEntryFallsBackToTheShownPage)
{
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    UI::PrintPageTextCtrl* entry = m_screen->GetPageText();
    // With three pages, one value below the range, one empty and one just above it.
    for (const char* typed : {"0", "", "4"})
    {
        entry->SetFocus();
        ASSERT_TRUE(WaitFor([entry] { return entry->HasFocus(); }));
        entry->SetValue(typed);
        // Return on a page out of range changes nothing.
        m_simulator.Char(WXK_RETURN);
        Pump();
        EXPECT_EQ(1, CurrentPage());
        // Leaving the field is what puts the shown page's number back, so the text is checked only
        // after the focus has gone.
        m_screen->GetCanvas()->SetFocus();
        ASSERT_TRUE(WaitFor([entry] { return !entry->HasFocus(); }));
        EXPECT_EQ("1", entry->GetValue()) << "typed '" << typed << "'";
    }
}

// The program sends idle and update-UI events only to the windows that ask for them.
class OnlyAskingWindowsGetIdleEvents
{
public:
    // Both modes are static to their event classes and would reach into later tests, so the old
    // ones are kept and put back by the destructor, also when an ASSERT leaves the test early.
    OnlyAskingWindowsGetIdleEvents() : m_idle(wxIdleEvent::GetMode()), m_updates(wxUpdateUIEvent::GetMode())
    {
        // From here on a window gets these events only if it carries the matching extra style.
        wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
        wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    }
    ~OnlyAskingWindowsGetIdleEvents()
    {
        wxIdleEvent::SetMode(m_idle);
        wxUpdateUIEvent::SetMode(m_updates);
    }

private:
    wxIdleMode m_idle;
    wxUpdateUIMode m_updates;
};

TEST_F(PrintScreenTest, RegressionBarButtonsFollowThePreviewWhenOnlyAskingWindowsGetUpdates)
{
    // Set before the fill, so that filling and settling already run under the narrow modes.
    OnlyAskingWindowsGetIdleEvents modes;
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    struct Button
    {
        int id;
        // The screen's own answer for the button, against which the real window's enabled state is
        // compared.
        bool (UI::PrintScreen::*enabled)() const;
    };
    const Button buttons[] = {{6, &UI::PrintScreen::IsFirstEnabled},    {3, &UI::PrintScreen::IsPreviousEnabled},
                              {2, &UI::PrintScreen::IsNextEnabled},     {7, &UI::PrintScreen::IsLastEnabled},
                              {10, &UI::PrintScreen::IsZoomOutEnabled}, {9, &UI::PrintScreen::IsZoomInEnabled}};
    // The command event climbs from the button to its parents as a real click's does, but the
    // button's disabled state does not hold it back, so surplus clicks at the largest zoom are
    // harmless.
    auto click = [this](int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        m_screen->FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    };
    // Each step disables a button that the one before enabled: on the first page "previous",
    // on the last "next", at the largest zoom "zoom in".
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"first page", [] {}},
        {"last page", [&click] { click(7); }},
        {"largest zoom",
         [&click]
         {
             for (int i = 0; i < 12; ++i)
                 click(9);
         }},
    };
    for (const auto& [name, step] : steps)
    {
        step();
        // The buttons change on update-UI events and not in the click itself, so these have to run
        // before the states are compared.
        Pump();
        for (const Button& button : buttons)
            EXPECT_EQ((m_screen->*button.enabled)(), m_screen->FindWindow(button.id)->IsEnabled())
                << name << ", button " << button.id;
    }
    // The comparison above would also pass if neither side ever changed; this makes sure the last
    // step did reach the limit, as nine of its twelve clicks lead from 110 % to 200 %.
    EXPECT_FALSE(m_screen->IsZoomInEnabled());
}

// The preview brings the page's picture up to date in the canvas's idle time; the toolkit's
// canvas asks for idle events itself.
TEST_F(PrintScreenTest, CanvasKeepsItsIdleTimeWhenOnlyAskingWindowsGetIt)
{
    OnlyAskingWindowsGetIdleEvents modes;
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    int idle = 0;
    // A handler bound this way runs before the canvas's own, so it must skip the event or it would
    // take away the very idle work it counts.
    m_screen->GetCanvas()->Bind(wxEVT_IDLE,
                                [&idle](wxIdleEvent& event)
                                {
                                    ++idle;
                                    event.Skip();
                                });
    // Hands out idle events at once instead of waiting for the event loop to run dry.
    wxTheApp->ProcessIdle();
    EXPECT_GT(idle, 0);
}

TEST_F(PrintScreenTest, PageEntryGoesToTheTypedPage)
{
    ASSERT_TRUE(FillThree());
    Settle(m_screen);
    EXPECT_FALSE(m_screen->IsPreviousEnabled());
    // Unlike "previous", "first" stays enabled on the first page.
    EXPECT_TRUE(m_screen->IsFirstEnabled());
    for (int i = 0; i < 2; ++i)
    {
        wxCommandEvent next(wxEVT_BUTTON, 2);
        m_screen->FindWindow(2)->GetEventHandler()->ProcessEvent(next);
    }
    ASSERT_EQ(3, CurrentPage());
    EXPECT_EQ("3", m_screen->GetPageText()->GetValue());
    EXPECT_FALSE(m_screen->IsNextEnabled());

    UI::PrintPageTextCtrl* entry = m_screen->GetPageText();
    entry->SetFocus();
    ASSERT_TRUE(WaitFor([entry] { return entry->HasFocus(); }));
    // The field holds "3"; without the selection the typed digit would be added to it and give a
    // page out of range.
    entry->SelectAll();
    Type("1");
    m_simulator.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return CurrentPage() == 1; }));
    EXPECT_EQ(1, entry->GetPage());
}

TEST_F(PrintScreenTest, SelectingATickedRowShowsItsFirstPage)
{
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    // 21 breaks give this offer two sheets, so the rows start on pages 1, 3 and 4.
    offers.push_back(PrintOffer("Alfa", 10000, Lines("<br>", 21)));
    offers.push_back(PrintOffer("Bravo", 20000));
    offers.push_back(PrintOffer("Charlie", 30000));
    ASSERT_TRUE(Fill(std::move(offers)));
    EXPECT_EQ("of 4", m_screen->GetMaxPageText()->GetLabel());
    SelectRow(2);
    EXPECT_EQ(4, CurrentPage());
    EXPECT_EQ("4", m_screen->GetPageText()->GetValue());

    // Unticked rows neither count before others nor move the preview.
    ToggleTick(1);
    // Without Bravo's sheet Charlie moves up from page 4 to page 3.
    SelectRow(2);
    EXPECT_EQ(3, CurrentPage());
    // Row 1 has no page now, so the preview stays where the step before left it.
    SelectRow(1);
    EXPECT_EQ(3, CurrentPage());
}

TEST_F(PrintScreenTest, TheOnlyTickedOfferStaysTicked)
{
    ASSERT_TRUE(FillThree());
    m_screen->UnCheckAll();
    m_screen->Check(1, true);
    // Kept only to be compared: a tick that counts replaces the preview, so this pointer must not
    // be followed later on.
    const wxPrintPreviewBase* preview = m_screen->GetPrintPreview();
    ToggleTick(1);
    EXPECT_TRUE(m_screen->GetCheckList()->IsChecked(1));
    EXPECT_EQ(preview, m_screen->GetPrintPreview());
    EXPECT_EQ("of 1", m_screen->GetMaxPageText()->GetLabel());

    // A second ticked offer does build a new preview, which shows that the refusal above was about
    // the last tick and not about ticking as such.
    ToggleTick(0);
    EXPECT_NE(preview, m_screen->GetPrintPreview());
    EXPECT_EQ("of 2", m_screen->GetMaxPageText()->GetLabel());
}

// ---- Settings and reuse ----

TEST_F(PrintScreenTest, ChoicesReachTheSettingsWhenTheScreenIsDestroyed)
{
    ASSERT_TRUE(FillThree());
    ChooseInPopup(2, 3, 0.4, true);
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    auto value = [settings](const char* name) { return settings->GetField("PrintScreen", name)->GetValue(); };
    // Still the fixture's value: the popup's Ok changes the screen, and the settings follow only
    // when the screen goes.
    EXPECT_EQ(1, value("VendorPrice").GetLong());

    m_screen->Destroy();
    // The fixture's destructor destroys whatever this points to, so it must be null once the
    // screen is gone.
    m_screen = nullptr;
    EXPECT_EQ(2, value("VendorAddress").GetLong());
    EXPECT_EQ(3, value("VendorPrice").GetLong());
    EXPECT_DOUBLE_EQ(0.4, value("CustomPercentPrice").GetDouble());
    EXPECT_TRUE(value("Photo").GetBool());
    const wxString file = Home() + "print.config";
    ASSERT_TRUE(Configuration::SettingsFile::Save(file));
    wxString text;
    ASSERT_TRUE(wxFFile(file).ReadAll(&text));
    // Blanks and line ends are dropped so that the search does not depend on how the file is
    // indented.
    text.Replace(" ", "");
    text.Replace("\n", "");
    for (const char* stored : {"<CustomPercentPrice><double>0.4</double>", "<Photo><bool>1</bool>",
                               "<VendorAddress><long>2</long>", "<VendorPrice><long>3</long>"})
        EXPECT_NE(wxString::npos, text.find(stored)) << stored;

    // A new screen starts from the stored choices.
    m_screen = MakeScreen();
    EXPECT_EQ(2, m_screen->GetVendorAddress());
    EXPECT_EQ(3, m_screen->GetVendorPrice());
    EXPECT_TRUE(m_screen->IsUseAddinPhoto());
}

TEST_F(PrintScreenTest, SecondUseTicksEveryOfferAndTakesTheNewOwnPrice)
{
    ASSERT_TRUE(FillThree());
    // Leaves one tick and choices of its own behind, so that the second use can show which of them
    // survive: the choices do, the ticks and the own price do not.
    m_screen->UnCheckAll();
    m_screen->Check(2, true);
    ChooseInPopup(1, 2, 0.3, false);

    wxWindow caller(GetFrame(), wxID_ANY);
    m_screen->SetCaller(&caller);
    // Closing empties the offer list, which is why the second fill starts with Delta in row 0 and
    // not after the first three.
    wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
    m_screen->GetEventHandler()->ProcessEvent(close);
    EXPECT_TRUE(m_screen->GetCatalogItems().IsEmpty());
    EXPECT_FALSE(m_screen->IsActivate());

    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Delta", 8000));
    offers.push_back(PrintOffer("Echo", 9000));
    ASSERT_TRUE(Fill(std::move(offers)));
    EXPECT_TRUE(m_screen->GetCheckList()->IsChecked(0));
    EXPECT_TRUE(m_screen->GetCheckList()->IsChecked(1));
    // Taken from the new first offer, not left at Alfa's 10000.
    EXPECT_EQ(8000, m_screen->GetCustomPrice());
    EXPECT_EQ(1, m_screen->GetVendorAddress());
    EXPECT_EQ(2, m_screen->GetVendorPrice());
    EXPECT_DOUBLE_EQ(0.3, m_screen->GetCustomPercentPrice());
    EXPECT_EQ("of 2", m_screen->GetMaxPageText()->GetLabel());
    // The caller lives on this function's stack, while the fixture destroys the screen afterwards,
    // so the screen must not keep pointing to it.
    m_screen->SetCaller(nullptr);
}

} // namespace

TEST_F(PrintScreenTest, PrintedValuesAreNotDrawnOverTheirLabels)
{
    // The page's marker comments made the toolkit's parser miss the end tags after them, so
    // values were laid out in one font and drawn in another: "EZ/AZ2022", "154000km".
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000));
    ASSERT_TRUE(Fill(std::move(offers)));
    wxHtmlDCRenderer renderer;
    TextRecordingDC dc(wxSize(800, 1200));
    // The renderer measures text with the device and wraps at the size, so both must be set before
    // the text is given to it.
    renderer.SetDC(&dc);
    renderer.SetSize(800, 1200);
    renderer.SetHtmlText(m_screen->CreateHtml(), wxString(), true);
    renderer.Render(0, 0, 0);
    std::vector<TextFitCheck::Placed> words;
    // Each drawn piece is paired with the page's rectangle as the area it has to stay in.
    for (const DrawnText& text : dc.GetTexts())
        words.push_back({text.text, text.rect, wxRect(0, 0, 800, 1200)});
    TextFitCheck check;
    check.CheckPlaced("printed page", m_screen, words);
    EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
}
