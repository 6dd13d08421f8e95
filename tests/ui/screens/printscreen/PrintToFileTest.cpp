// Printing the screen's document to a file, in a test program of its own: the tests switch
// the toolkit's printing to its generic PostScript printing for the rest of the process.
#include "PrintScreenFixture.h"

#include <wx/prntbase.h>

using namespace Dravnel;
using namespace Dravnel::Test;

namespace
{

class PrintToFileTest : public PrintScreenTest
{
protected:
    // GTK's printing finds no printer under a bare X server without a print server (even
    // its "Print to File" printer is not found without a dialog): the tests print through
    // the toolkit's generic PostScript printing, to a file, and read the text back with
    // Ghostscript.
    PrintToFileTest() { wxPrintFactory::SetPrintFactory(new wxNativePrintFactory); }

    /// Points the screen's print data at a PostScript file.
    void PrintInto(const wxString& file)
    {
        wxPrintData* data = m_screen->GetPrintData();
        data->SetPrintMode(wxPRINT_MODE_FILE);
        data->SetFilename(file);
    }

    /// Prints the screen's document without a dialog; the pages' text.
    std::vector<wxString> PrintedPages(const wxString& file)
    {
        EXPECT_TRUE(m_screen->Print(false));
        EXPECT_TRUE(wxFileExists(file));
        return PostScriptPages(file);
    }

    TempDir m_out;
};

TEST_F(PrintToFileTest, EachOfferStartsANewPageInListOrder)
{
    PinnedLocale locale(wxLANGUAGE_ENGLISH_US);
    const wxString file = m_out.Path() + "/offers.ps";
    PrintInto(file);
    std::vector<std::unique_ptr<Core::CatalogItem>> offers;
    offers.push_back(PrintOffer("Alfa", 10000, "Runs well <GOOGLEMAP SRC='x' /> & <b>bold</b>"));
    offers.push_back(PrintOffer("Bravo", 20000));
    offers.push_back(PrintOffer("Charlie", 30000));
    ASSERT_TRUE(Fill(std::move(offers)));
    ChooseInPopup(0, 2, 0.25, false);
    // The preview of the generic printing, for comparison with GTK's in the screen tests.
    Settle(m_screen);
    Shoot(m_screen).Save();

    const std::vector<wxString> pages = PrintedPages(file);
    // No blank sheet after the last offer.
    ASSERT_EQ(3u, pages.size());
    wxString postScript;
    ASSERT_TRUE(wxFFile(file).ReadAll(&postScript, wxConvISO8859_1));
    EXPECT_EQ(3u, postScript.Replace("\n%%Page:", "", true));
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
    // The description's markup prints as text (the straight quote comes back typographic).
    EXPECT_NE(wxString::npos, pages[0].find("<GOOGLEMAP SRC=")) << pages[0];
    EXPECT_NE(wxString::npos, pages[0].find("& <b>bold</b>")) << pages[0];
}

TEST_F(PrintToFileTest, NoPriceModePrintsNoPriceCurrencyOrVat)
{
    const wxString file = m_out.Path() + "/noprice.ps";
    PrintInto(file);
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

} // namespace
