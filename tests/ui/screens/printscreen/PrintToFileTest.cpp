// Printing the screen's document as the user does: the Print button opens GTK's print
// dialog, "Print to File" writes a PDF, and the test reads its text back with poppler's
// pdftotext and looks at its sheets rendered by pdftoppm.
#include "PrintScreenFixture.h"
#include "support/ScopedEnv.h"
#include "support/TestPaths.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/prntbase.h>
#include <wx/regex.h>

using namespace Dravnel;
using namespace Dravnel::Test;

namespace
{

/// Every sheet of the PDF file as text, one entry a sheet.
std::vector<wxString> PdfPages(const wxString& file)
{
    wxArrayString output, errors;
    if (wxExecute(wxString::Format("pdftotext -layout -enc UTF-8 \"%s\" -", file), output, errors,
                  wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return {};
    // pdftotext ends every sheet with a form feed.
    std::vector<wxString> pages(1);
    for (const wxString& line : output)
    {
        const wxArrayString parts = wxSplit(line, '\f', '\0');
        for (size_t i = 0; i < parts.size(); ++i)
        {
            if (i > 0)
                pages.emplace_back();
            pages.back() << parts[i] << "\n";
        }
    }
    if (pages.back().Strip(wxString::both).empty())
        pages.pop_back();
    return pages;
}

/// Where the first word equal to `word` starts on each sheet, in points from the left edge;
/// -1 on a sheet without it.
std::vector<double> WordLeftEdges(const wxString& file, const wxString& word)
{
    wxArrayString output, errors;
    std::vector<double> edges;
    if (wxExecute(wxString::Format("pdftotext -bbox -enc UTF-8 \"%s\" -", file), output, errors,
                  wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return edges;
    const wxRegEx box("<word xMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>", wxRE_EXTENDED);
    for (const wxString& line : output)
    {
        if (line.Contains("<page "))
            edges.push_back(-1);
        else if (!edges.empty() && edges.back() < 0 && box.Matches(line) && box.GetMatch(line, 2) == word)
            box.GetMatch(line, 1).ToCDouble(&edges.back());
    }
    return edges;
}

/// The first sheet rendered in grey at 72 dots an inch, one dot a PDF point.
wxImage FirstSheet(const wxString& file, const wxString& folder)
{
    wxArrayString output, errors;
    const wxString stem = folder + "/sheet";
    if (wxExecute(wxString::Format("pdftoppm -gray -r 72 -f 1 -l 1 -singlefile \"%s\" \"%s\"", file, stem), output,
                  errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return wxImage();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNM))
        wxImage::AddHandler(new wxPNMHandler);
    return wxImage(stem + ".pgm", wxBITMAP_TYPE_PNM);
}

/// The columns of the sheet that hold anything darker than near white.
std::pair<int, int> InkColumns(const wxImage& sheet)
{
    int left = sheet.GetWidth(), right = -1;
    for (int y = 0; y < sheet.GetHeight(); ++y)
        for (int x = 0; x < sheet.GetWidth(); ++x)
            if (sheet.GetRed(x, y) < 200)
            {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

/// The printer GTK names "Print to File", in the language GTK speaks now.
wxString FilePrinterName() { return wxString::FromUTF8(g_dgettext("gtk30", "Print to File")); }

/// The page size of the PDF file's first sheet in points, as pdfinfo reads it.
wxSize FirstPageSize(const wxString& file)
{
    wxArrayString output, errors;
    if (wxExecute(wxString::Format("pdfinfo \"%s\"", file), output, errors, wxEXEC_SYNC | wxEXEC_NODISABLE) != 0)
        return wxSize();
    const wxRegEx size("^Page size: +([0-9.]+) x ([0-9.]+) pts", wxRE_EXTENDED);
    for (const wxString& line : output)
    {
        double width = 0, height = 0;
        if (size.Matches(line) && size.GetMatch(line, 1).ToCDouble(&width) && size.GetMatch(line, 2).ToCDouble(&height))
            return wxSize(static_cast<int>(width + 0.5), static_cast<int>(height + 0.5));
    }
    return wxSize();
}

class PrintToFileTest : public PrintScreenTest
{
protected:
    /// Chooses "Print to File" in GTK's print dialog, as a user does; with a folder, an
    /// earlier print there left its file's name in the print settings.
    void ChooseFilePrinter(const wxString& earlierFolder = wxString())
    {
        wxPrintData* data = m_screen->GetPrintData();
        data->SetPrinterName(FilePrinterName());
        GtkPrintSettings* settings = static_cast<wxGtkPrintNativeData*>(data->GetNativeData())->GetPrintConfig();
        gtk_print_settings_set_printer(settings, FilePrinterName().utf8_str());
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
        if (!earlierFolder.empty())
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI,
                                   wxFileSystem::FileNameToURL(wxFileName(earlierFolder, "earlier.pdf")).utf8_str());
    }

    /// Prints as the Print button does and presses the dialog's Print once "Print to File"
    /// is chosen; the file the dialog offered (empty when it offered none), and whether the
    /// print went through.
    std::pair<wxString, bool> PrintThroughDialog(bool failureBoxExpected = false)
    {
        wxString offered;
        m_modal.ShowAndRun(
            [this, &offered](wxDialog*)
            {
                GtkWidget* dialog = nullptr;
                EXPECT_TRUE(WaitFor(
                    [&dialog]
                    {
                        GList* windows = gtk_window_list_toplevels();
                        for (GList* window = windows; window; window = window->next)
                            if (GTK_IS_PRINT_UNIX_DIALOG(window->data) &&
                                gtk_widget_get_visible(GTK_WIDGET(window->data)))
                                dialog = GTK_WIDGET(window->data);
                        g_list_free(windows);
                        GtkPrinter* printer =
                            dialog ? gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog))
                                   : nullptr;
                        return printer && wxString::FromUTF8(gtk_printer_get_name(printer)) == FilePrinterName();
                    },
                    20000));
                if (!dialog)
                    return;
                GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(GTK_PRINT_UNIX_DIALOG(dialog));
                const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
                if (gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr)
                {
                    offered = wxString::FromUTF8(path);
                    g_free(path);
                }
                g_object_unref(settings);
                gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
            });
        if (failureBoxExpected)
            m_modal.Answer(wxID_OK);
        const bool printed = m_screen->Print(true);
        return {offered, printed};
    }

    /// Prints through the dialog, which must offer the file; the sheets' text.
    std::vector<wxString> PrintedPages(const wxString& file)
    {
        const auto [offered, printed] = PrintThroughDialog();
        EXPECT_EQ(file, offered);
        EXPECT_TRUE(printed);
        EXPECT_TRUE(WaitFor([&file] { return wxFileExists(file) && wxFileName::GetSize(file) > 0; }));
        return PdfPages(file);
    }

    TempDir m_out;
};

TEST_F(PrintToFileTest, EachOfferStartsANewPageInListOrder)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    // Named after the first offer printed, in the folder printed to before.
    const wxString file = m_out.Path() + "/Alfa.pdf";
    ChooseFilePrinter(m_out.Path());
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000, "Runs well <GOOGLEMAP SRC='x' /> & <b>bold</b>"));
    offers.push_back(PrintOffer("Bravo", 20000));
    offers.push_back(PrintOffer("Charlie", 30000));
    ASSERT_TRUE(Fill(std::move(offers)));
    ChooseInPopup(0, 2, 0.25, false);
    Settle(m_screen);
    Shoot(m_screen).Save();

    const std::vector<wxString> pages = PrintedPages(file);
    // No blank sheet after the last offer.
    ASSERT_EQ(3u, pages.size());
    const char* makes[] = {"ALFA", "BRAVO", "CHARLIE"};
    const char* prices[] = {"12,500", "25,000", "37,500"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_NE(wxString::npos, pages[i].find(makes[i])) << pages[i];
        EXPECT_NE(wxString::npos, pages[i].find(prices[i])) << pages[i];
        for (size_t j = 0; j < 3; ++j)
        {
            if (j != i)
            {
                EXPECT_EQ(wxString::npos, pages[i].find(makes[j])) << pages[i];
            }
        }
    }
    // The description's markup prints as text.
    EXPECT_NE(wxString::npos, pages[0].find("<GOOGLEMAP SRC='x' /> & <b>bold</b>")) << pages[0];
    // Every sheet starts at the left margin: a fact row without values once moved each
    // following offer further to the right, out of the sheet.
    for (const char* make : makes)
    {
        const std::vector<double> edges = WordLeftEdges(file, make);
        ASSERT_EQ(3u, edges.size());
        EXPECT_NEAR(15 * 72 / 25.4, *std::max_element(edges.begin(), edges.end()), 1.0) << make;
    }
}

TEST_F(PrintToFileTest, NoPriceModePrintsNoPriceCurrencyOrVat)
{
    const wxString file = m_out.Path() + "/Alfa.pdf";
    ChooseFilePrinter(m_out.Path());
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000));
    ASSERT_TRUE(Fill(std::move(offers)));
    ChooseInPopup(0, 0, 0.25, false);
    const std::vector<wxString> pages = PrintedPages(file);
    ASSERT_FALSE(pages.empty());
    EXPECT_NE(wxString::npos, pages[0].find("ALFA"));
    for (const char* text : {"10000", "EUR", "VAT"})
        EXPECT_EQ(wxString::npos, pages[0].find(text)) << text;
}

// The sheet a user gets with the built-in choices: every fact of the offer as text (a
// table cell with a background colour once turned the rest of the sheet into a picture),
// the price, where and since when the offer is, its address, the seller's contact, all
// inside the sheet's margins.
TEST_F(PrintToFileTest, BuiltInChoicesPrintEveryFactOfTheOfferAsTextInsideTheMargins)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    const wxString file = m_out.Path() + "/Alfa.pdf";
    ChooseFilePrinter(m_out.Path());
    std::unique_ptr<Core::CatalogItem> offer = PrintOffer(
        "Alfa", 10000, wxString::FromUTF8("One owner, full service history. Unfallfrei, Scheckheft gepflegt."));
    offer->GetDetailInfo()->AddItem(
        []
        {
            auto* item = new Core::DetailInfoItem(0, 0, "2019");
            item->SetModelType(5);
            item->SetArea(1);
            item->SetUIType(5);
            item->SetValueLabel("2019");
            return item;
        }());
    offer->SetDetailUrls("https://cars.example.test/offer/4711");
    offer->SetDateCreated(wxDateTime(14, wxDateTime::Mar, 2026, 9, 30));
    auto* seller = new Core::Contact();
    seller->SetType(Core::Contact::CONTACT_DEALER);
    seller->SetName(wxString::FromUTF8("Autohaus Süd"));
    seller->SetZipCode("80331");
    seller->SetCity(wxString::FromUTF8("München"));
    seller->SetPhone1("+49 89 1234567");
    offer->GetDetailInfo()->FillContact(seller);
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(std::move(offer));
    ASSERT_TRUE(Fill(std::move(offers)));
    Settle(m_screen);
    Shoot(m_screen).Save();

    const std::vector<wxString> pages = PrintedPages(file);
    ASSERT_EQ(1u, pages.size());
    const wxString& page = pages[0];
    const std::vector<wxString> facts = {"ALFA MODEL ALFA",
                                         "10000EUR",
                                         "VAT reclaimable",
                                         "registration:",
                                         "2019",
                                         "154000",
                                         "cars.example.test",
                                         wxDateTime(14, wxDateTime::Mar, 2026).FormatDate(),
                                         "https://cars.example.test/offer/4711",
                                         "Information from seller:",
                                         "Unfallfrei, Scheckheft gepflegt.",
                                         wxString::FromUTF8("Autohaus Süd"),
                                         wxString::FromUTF8("München"),
                                         "80331",
                                         "4567"};
    for (const wxString& fact : facts)
        EXPECT_NE(wxString::npos, page.find(fact)) << fact << "\n" << page;
    for (const char* leftover : {"*Item_", "<!--", "%s"})
        EXPECT_EQ(wxString::npos, page.find(leftover)) << leftover << "\n" << page;

    // 15 mm on the left, 10 mm on the right: nothing is drawn in the margins, the rules
    // of the sections included. A dot is a point here.
    const wxImage sheet = FirstSheet(file, m_out.Path());
    ASSERT_TRUE(sheet.IsOk());
    const auto [left, right] = InkColumns(sheet);
    const double pointsPerMm = 72 / 25.4;
    EXPECT_GE(left, static_cast<int>(15 * pointsPerMm) - 1);
    EXPECT_LE(right, sheet.GetWidth() - static_cast<int>(10 * pointsPerMm) + 1);
    // The printed sheet beside the screenshots, for a person to look at.
    sheet.SaveFile(wxString(DRAVNEL_TEST_OUTPUT_DIR) + "/PrintToFileTest.BuiltInChoicesSheet.png", wxBITMAP_TYPE_PNG);
}

// GTK's dialog offered a blank file name (printing then wrote nothing and failed) in the
// folder the program was started from: it offers the first printed offer's title, in the
// user's documents folder.
TEST_F(PrintToFileTest, FileIsOfferedUnderTheFirstOffersTitleInTheDocumentsFolder)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    const wxString documents = m_out.Path() + "/Documents";
    ASSERT_TRUE(wxFileName::Mkdir(documents + "/config", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    ASSERT_TRUE(
        WriteBytes(documents + "/config/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + documents.utf8_string() + "\"\n"));
    ScopedEnv config("XDG_CONFIG_HOME", documents + "/config");
    ChooseFilePrinter();
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa/Romeo", 10000));
    offers.push_back(PrintOffer("Bravo", 20000));
    ASSERT_TRUE(Fill(std::move(offers)));
    const std::vector<wxString> pages = PrintedPages(documents + "/Alfa-Romeo.pdf");
    ASSERT_EQ(2u, pages.size());
    EXPECT_NE(wxString::npos, pages[1].find("BRAVO")) << pages[1];
}

// A print that fails was only logged ("Error while printing: ..."): the user is told why.
TEST_F(PrintToFileTest, AFailedPrintIsToldWithItsReason)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    // The file cannot be written: nobody makes files in /proc, not even root.
    ChooseFilePrinter("/proc");
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000));
    ASSERT_TRUE(Fill(std::move(offers)));
    LogCapture log;
    const auto [offered, printed] = PrintThroughDialog(true);
    EXPECT_EQ("/proc/Alfa.pdf", offered);
    EXPECT_FALSE(printed);
    ASSERT_EQ(1u, m_modal.GetShown().size() - 1) << "the print dialog, then one message";
    const ModalAnswers::Box& box = m_modal.GetShown().back();
    EXPECT_EQ("Error", box.title);
    EXPECT_TRUE(box.message.StartsWith("The offers could not be printed: ")) << box.message;
    // The toolkit's reason, as it logged it.
    EXPECT_GT(box.message.length(), wxString("The offers could not be printed: ").length()) << box.message;
    EXPECT_TRUE(log.Contains(box.message.Mid(wxString("The offers could not be printed: ").length())));
}

// The paper is the desktop's (its LC_PAPER), not that of the interface language, whose
// locale (here English, which the C library gives US Letter) the toolkit took it from.
TEST_F(PrintToFileTest, PaperFollowsTheDesktopLocale)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    const struct
    {
        const char* desktop;
        wxSize points;
    } cases[] = {
        {"de_DE.UTF-8", wxSize(595, 842)},
        {"ru_RU.UTF-8", wxSize(595, 842)},
        {"en_US.UTF-8", wxSize(612, 792)},
    };
    ScopedEnv all("LC_ALL", nullptr);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.desktop);
        ScopedEnv paper("LC_PAPER", test.desktop);
        // The print data, and so the paper, belongs to one screen.
        m_screen->Destroy();
        m_screen = MakeScreen();
        const wxString folder = m_out.Path() + "/" + test.desktop;
        ASSERT_TRUE(wxFileName::Mkdir(folder, wxS_DIR_DEFAULT));
        ChooseFilePrinter(folder);
        std::vector<std::unique_ptr<Core::CatalogItem>> offers;
        offers.push_back(PrintOffer("Alfa", 10000));
        ASSERT_TRUE(Fill(std::move(offers)));
        ASSERT_FALSE(PrintedPages(folder + "/Alfa.pdf").empty());
        EXPECT_EQ(test.points, FirstPageSize(folder + "/Alfa.pdf"));
    }
}

} // namespace
