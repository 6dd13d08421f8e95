/*
 * Drives the request editor on a model with a fresh database and checks what Ok and Cancel do to
 * the request, its children and the stored rows. NewRequest makes a request, Open loads it into
 * the screen, and Press, Toggle and hand-made events stand in for the user. The screen reports its
 * end by a close event collected in m_results, so an empty list means it is still open. Message
 * boxes come up while a press is handled, so their answers are queued beforehand. StoredGlobalTest
 * starts from a request already in the database.
 */
#include "ModelFixture.h"
#include "addinctrl/BackGroundPanel.h"
#include "core/model/StorageData.h"
#include "data/ExchangeRateInfo.h"
#include "data/ParameterParseInfo.h"
#include "data/SiteBuilder.h"
#include "data/ValidateExpression.h"
#include "data/WebPages.h"
#include "database/DataBaseProvider.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/ModalAnswers.h"
#include "support/Screenshot.h"
#include "ui/popups/CritariaPopup.h"
#include "ui/screens/filterscreen/FilterScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <map>
#include <memory>
#include <vector>
#include <wx/bmpbuttn.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Dravnel;
using namespace Dravnel::Core;
using Dravnel::Test::ModalAnswers;
using Dravnel::UI::FilterScreen;

namespace
{

/// Ids of the global make values and the per-site offset of each site's own make ids.
constexpr size_t kAudi = 1001;
constexpr size_t kBmw = 1002;

/// A global site (page 100 "Cars") and three classifieds sites "autoland", "carhub" and
/// "wheels" (ids 2 to 4, pages 200, 300, 400 of global page 100), each with a make combo
/// whose own values translate the global ones, and a mileage text field; the model holds
/// them and a fresh database.
class FilterSaveTest : public Dravnel::Test::GuiTest
{
protected:
    FilterSaveTest()
    {
        m_models.Start();
        // EXPECT rather than ASSERT, because ASSERT returns from the function, which does not
        // compile in a constructor.
        EXPECT_TRUE(Model().InitDB("dravnel.db"));
        // The sites below get the same currency id, so their prices are in the system currency.
        ExchangeRateInfo::GetInstance()->SetSystemCurrency(800);
        SetFrameClientSize(wxSize(1000, 760));
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        // Each close is appended with its result. Comparing the list with a single wxID_OK
        // therefore checks both the button and that the screen closed just once.
        m_caller->Bind(UI::wxEVT_SCREEN_CLOSE,
                       [this](UI::wxScreenEvent& event) { m_results.push_back(event.GetResult()); });

        Dravnel::Test::SiteBuilder global("global", WebSite::WEB_SITE_GLOBAL, 1);
        global.AddParameter(10, 1, "make", Parameter::CMT_MARK,
                            {{1000, "any", false, true}, {kAudi, "AUDI"}, {kBmw, "BMW"}});
        global.AddParameter(11, 2, "mileage", Parameter::CMT_MILEAGE, {}, ParameterUI::UI_TEXT);
        m_globalPage = global.AddPage(100, "Cars");
        global.Site()->SetCurrencyId(800);
        global.AllowAll(m_globalPage, 0);
        // The storage takes the site over from the builder. It is added first, so it is
        // GetSites()[0], which the gearbox test relies on; m_globalPage goes on pointing into it.
        Model().GetStorageData()->GetSites().Add(global.Release().release());

        const char* names[] = {"autoland", "carhub", "wheels"};
        for (size_t s = 0; s < 3; ++s)
        {
            // The ids are derived from the site id. For "carhub" (3) the page is 300, the make
            // parameter 310, its values 3000 to 3002 and the mileage 311.
            const size_t id = s + 2;
            Dravnel::Test::SiteBuilder site(names[s], WebSite::WEB_SITE_CLASSIFIEDS, id);
            Parameter* make =
                site.AddParameter(id * 100 + 10, 1, "make", Parameter::CMT_MARK,
                                  {{id * 1000, "any", false, true}, {id * 1000 + 1, "Audi"}, {id * 1000 + 2, "Bmw"}});
            // Maps a global value id to the site's own one, so a global choice can be carried to a
            // child request: on "carhub" 1002 leads to 3002.
            make->GetValuesIds().Add(1000, id * 1000);
            make->GetValuesIds().Add(kAudi, id * 1000 + 1);
            make->GetValuesIds().Add(kBmw, id * 1000 + 2);
            site.AddParameter(id * 100 + 11, 2, "mileage", Parameter::CMT_MILEAGE, {}, ParameterUI::UI_TEXT);
            site.Site()->SetCurrencyId(800);
            WebPage* page = site.AddPage(id * 100, "Used", nullptr);
            // Ties the page to the global "Cars" page; a global request on that page gets a child
            // for this one.
            page->SetGlobalPageId(100);
            site.AllowAll(page, 0);
            m_pages.push_back(page);
            // Both raw pointers are taken before Release, after which the builder no longer holds
            // the site.
            m_sites.push_back(site.Site());
            Model().GetStorageData()->GetSites().Add(site.Release().release());
        }
    }
    ~FilterSaveTest() override
    {
        // The screen works on the request and the model, so it goes first, then the events still
        // queued, then the request, and the model last.
        if (m_screen)
            m_screen->Destroy();
        Pump();
        m_request.reset();
        m_models.Stop();
    }

    Core::ModelApp& Model() { return m_models.Model(); }

    size_t Count(const wxString& sql)
    {
        size_t count = 0;
        // A query that cannot be run is reported with its SQL. ASSERT is no choice here either,
        // since the method returns a value.
        EXPECT_TRUE(Model().GetDataBaseProvider()->GetCount(sql, count)) << sql;
        return count;
    }
    size_t Rows() { return Count("SELECT COUNT(*) FROM SearchCriteria"); }
    size_t ValueRows() { return Count("SELECT COUNT(*) FROM SearchCriteriaParameters"); }

    /// A new request of the page with the model's defaults.
    SearchCriteria* NewRequest(WebPage* page, SearchCriteria::SearchCriteriaType type, const wxString& name)
    {
        // Id 0 marks a request that is not stored yet; saving gives it another. The assignment
        // destroys the request made before, so a test that still needs that one moves it out of
        // m_request first, and no open screen may be using it.
        m_request = std::make_unique<SearchCriteria>(0, name, type, page, 0);
        Model().InitializeNewCriteria(m_request.get());
        return m_request.get();
    }

    /// The editor as the tree opens it: hidden, loaded, with the model's save step.
    FilterScreen* Open(SearchCriteria* request, bool withSaveStep = true)
    {
        // Earlier results are dropped, so m_results speaks of this opening alone. A screen still
        // open has to go through Close before, because m_screen is simply overwritten.
        m_results.clear();
        m_screen = new FilterScreen;
        m_screen->Create(GetFrame(), 32303, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
        m_screen->SetCaller(m_caller);
        m_screen->SetModel(&Model());
        if (withSaveStep)
            m_screen->SetSaveStep(FilterScreen::SaveThroughModel(Model()));
        // The request is loaded after the caller, the model and the save step are set, and the
        // real size comes after that, once the controls exist.
        m_screen->InitScreen(request);
        m_screen->SetSize(GetFrame()->GetClientSize());
        m_screen->Layout();
        Settle(m_screen);
        return m_screen;
    }
    void Close()
    {
        if (m_screen)
            m_screen->Destroy();
        // Cleared so that the fixture's destructor does not destroy the screen a second time. Ok
        // and Cancel leave the object alive, which lets tests ask it for its boxes or set-aside
        // children after the press.
        m_screen = nullptr;
        Pump();
    }

    void Press(int id)
    {
        // The event is handled before ProcessEvent returns, including any message box it brings
        // up; an answer queued after the press would come too late. Pump then delivers what the
        // handler left in the queue.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(m_screen->GetMainPanel()->FindWindow(id));
        m_screen->GetEventHandler()->ProcessEvent(event);
        Pump();
    }
    // at() throws when there is no such box; the index follows the order of the sites.
    wxCheckBox* Box(size_t i) const { return dynamic_cast<wxCheckBox*>(m_screen->GetSiteBoxes().at(i)); }
    void Toggle(size_t i, bool checked)
    {
        // SetValue changes the box without sending an event, so the click is sent by hand for the
        // screen to notice it.
        Box(i)->SetValue(checked);
        wxCommandEvent event(wxEVT_CHECKBOX, Box(i)->GetId());
        event.SetEventObject(Box(i));
        event.SetInt(checked ? 1 : 0);
        Box(i)->GetEventHandler()->ProcessEvent(event);
    }
    // Finds the make field by its model type instead of its position, so it works on the global
    // page and on the site pages alike. It is null when the form has no such field or its control
    // is no combo box.
    wxComboBox* MakeCombo() const
    {
        for (size_t i = 0; i < m_screen->GetRelations().GetCount(); ++i)
            if (m_screen->GetRelations()[i]->m_pParameter->GetParameter()->GetModelType() == Parameter::CMT_MARK)
                return dynamic_cast<wxComboBox*>(m_screen->GetRelations()[i]->m_pControl);
        return nullptr;
    }

    // Holds the model and with it the storage that owns the sites; the page and site pointers
    // below are borrowed from there.
    Dravnel::Test::ModelHolder m_models;
    /// Every message box is answered here; one nobody expected fails the test.
    ModalAnswers m_answers;
    wxPanel* m_caller = nullptr;
    WebPage* m_globalPage = nullptr;
    std::vector<WebPage*> m_pages;
    std::vector<WebSite*> m_sites;
    // The request being edited. It has to outlive the screen opened on it.
    std::unique_ptr<SearchCriteria> m_request;
    FilterScreen* m_screen = nullptr;
    std::vector<int> m_results;
};

TEST_F(FilterSaveTest, NewRequestIsStoredAndAnIdenticalOneIsRefused)
{
    SearchCriteria* first = NewRequest(m_pages[0], SearchCriteria::SEARCH_CRITERIA_LOCAL, "Audi");
    Open(first);
    // Index 0 is "any", so this chooses "Audi".
    MakeCombo()->SetSelection(1);
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    ASSERT_NE(0u, first->GetId());
    EXPECT_EQ(1u, Rows());
    // The expected numbers are read from the request itself, so the test checks that the row
    // agrees with the object and does not depend on the model's defaults.
    EXPECT_EQ(1u, Count(wxString::Format("SELECT COUNT(*) FROM SearchCriteria WHERE name='Audi' AND isEnabled=1 AND "
                                         "maxMessagesCount=%zu AND refreshTimePeriod=%d AND priorityPower=%g",
                                         first->GetMaxMessagesCount(), first->GetRefreshTimePeriod(),
                                         first->GetPriority()->GetPower())));
    const size_t values = ValueRows();
    EXPECT_GT(values, 0u);
    // Kept alive here, since NewRequest below would destroy whatever m_request still holds.
    std::unique_ptr<SearchCriteria> stored = std::move(m_request);
    Close();

    SearchCriteria* second = NewRequest(m_pages[0], SearchCriteria::SEARCH_CRITERIA_LOCAL, "Again");
    Open(second);
    // Same page and same make, only the name differs. That it is refused shows the name does not
    // count when requests are compared; the message gives the name of the stored one, "Audi".
    MakeCombo()->SetSelection(1);
    {
        m_answers.Answer(wxID_OK);
        Press(wxID_OK);
        ASSERT_EQ(1u, m_answers.GetShown().size());
        EXPECT_EQ("Information", m_answers.GetShown()[0].title);
        EXPECT_EQ("You cannot save this search criteria as you already have a similar: Audi.\nChange this search "
                  "criteria.",
                  m_answers.GetShown()[0].message);
    }
    EXPECT_TRUE(m_results.empty()) << "the editor stays open";
    EXPECT_EQ(1u, Rows());
    // Neither the request nor any of its parameter values may have been written before the
    // refusal.
    EXPECT_EQ(values, ValueRows());
    Close();

    // The stored request, unchanged, is no duplicate of itself.
    Open(stored.get());
    // The stored request has the same make as itself, so the comparison has to leave out its own
    // id or no request could ever be saved again.
    Press(wxID_OK);
    EXPECT_EQ(std::vector<int>{wxID_OK}, m_results);
    // Handed back to the fixture: as a local it would be destroyed at the end of the test body,
    // while the screen that uses it lives until the fixture's destructor.
    m_request = std::move(stored);
}

TEST_F(FilterSaveTest, ComboTextIsMatchedIgnoringCaseOrRefusedNamingTheField)
{
    SearchCriteria* request = NewRequest(m_pages[1], SearchCriteria::SEARCH_CRITERIA_LOCAL, "typed");
    Open(request);
    wxComboBox* combo = MakeCombo();
    combo->SetValue("nothing like it");
    {
        m_answers.Answer(wxID_OK);
        Press(wxID_OK);
        ASSERT_EQ(1u, m_answers.GetShown().size());
        EXPECT_EQ("Error", m_answers.GetShown()[0].title);
        EXPECT_EQ(wxString::Format("Please fill in the field: %s\n", Parameter::GetText(Parameter::CMT_MARK)),
                  m_answers.GetShown()[0].message);
    }
    EXPECT_TRUE(m_results.empty());
    EXPECT_EQ(0u, Rows());
    // Depending on the platform the focus sits on the combo box or on its inner text window, so
    // either is accepted.
    EXPECT_TRUE(combo->HasFocus() || wxWindow::FindFocus() == combo ||
                (wxWindow::FindFocus() && wxWindow::FindFocus()->GetParent() == combo));

    // The site writes it "Bmw". The text is typed, not selected, so the match has to be made when
    // saving.
    combo->SetValue("bMW");
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    const SearchCriteriaParameter* make = request->GetParameters()[0];
    ASSERT_NE(nullptr, make->GetValue());
    // Value 2 of site 3: 3 * 1000 + 2.
    EXPECT_EQ(3002u, make->GetValue()->GetId());
}

// "30.000" was saved as typed and read as 30, "abc" in a figure box and an upper price below
// the lower one were saved without a word, and "20k" was refused as an unfilled field. Now
// each is named in the editor as it is typed (the box marked, a sentence above the buttons,
// no message box), Ok keeps the editor open, and what is saved are the figures the user meant.
TEST_F(FilterSaveTest, RegressionTypedFiguresAreReadAsMeantAndWhatIsWrongIsNamedInTheEditor)
{
    Dravnel::Test::SiteBuilder site("pricey", WebSite::WEB_SITE_CLASSIFIEDS, 5);
    // Each price parameter is handed its own expression, and below its own range, with the same
    // bounds.
    auto* check = new ValidateExpression();
    check->SetCondition(ValidateExpression::CONDITION_INSIDE);
    check->SetLower(new ClassValue(1));
    check->SetUpper(new ClassValue(1000000));
    auto* checkTo = new ValidateExpression();
    checkTo->SetCondition(ValidateExpression::CONDITION_INSIDE);
    checkTo->SetLower(new ClassValue(1));
    checkTo->SetUpper(new ClassValue(1000000));
    // The first two numbers are the ids of the pair's ends, the third is the position of the lower
    // one in the site's list. Both ends get the same three: pair(510, 511, 0) gives positions 0
    // and 1 to 510 and to 511.
    const auto pair = [](size_t from, size_t to, size_t at)
    {
        auto* range = new Range(from, to, "pair");
        range->SetIndexFrom(at);
        range->SetIndexTo(at + 1);
        return range;
    };
    site.AddParameter(510, 1, "price_from", Parameter::CMT_PRICE, {{5100, "any", false, true}}, ParameterUI::UI_TEXT,
                      pair(510, 511, 0), check);
    site.AddParameter(511, 2, "price_to", Parameter::CMT_PRICE, {{5110, "any", false, true}}, ParameterUI::UI_TEXT,
                      pair(510, 511, 0), checkTo);
    site.AddParameter(512, 3, "mileage_from", Parameter::CMT_MILEAGE, {{5120, "any", false, true}},
                      ParameterUI::UI_TEXT, pair(512, 513, 2));
    site.AddParameter(513, 4, "mileage_to", Parameter::CMT_MILEAGE, {{5130, "any", false, true}}, ParameterUI::UI_TEXT,
                      pair(512, 513, 2));
    // A year range of two drop-down lists.
    site.AddParameter(514, 5, "year", Parameter::CMT_FIRST_REGISTRATION,
                      {{5140, "any", false, true}, {5141, "2005"}, {5142, "2015"}}, ParameterUI::UI_COMBOBOX,
                      pair(514, 515, 4));
    site.AddParameter(515, 6, "year", Parameter::CMT_FIRST_REGISTRATION,
                      {{5150, "any", false, true}, {5151, "2005"}, {5152, "2015"}}, ParameterUI::UI_COMBOBOX,
                      pair(514, 515, 4));
    site.Site()->SetCurrencyId(800);
    WebPage* page = site.AddPage(500, "Priced", nullptr);
    // Positions 0 to 5 are the six parameters in the order added; the positions given to the
    // ranges above count in that same order.
    for (size_t k = 0; k < 6; ++k)
        site.AllowAll(page, k);
    Model().GetStorageData()->GetSites().Add(site.Release().release());

    SearchCriteria* request = NewRequest(page, SearchCriteria::SEARCH_CRITERIA_LOCAL, "priced");
    Open(request);
    // Keyed by parameter id, so that 510 + b below is the box of the b-th text in a step.
    std::map<size_t, wxTextCtrl*> boxes;
    std::map<size_t, wxComboBox*> years;
    for (size_t i = 0; i < m_screen->GetRelations().GetCount(); ++i)
    {
        const size_t id = m_screen->GetRelations()[i]->m_pParameter->GetParameter()->GetId();
        if (auto* text = dynamic_cast<wxTextCtrl*>(m_screen->GetRelations()[i]->m_pControl))
            boxes[id] = text;
        else if (auto* combo = dynamic_cast<wxComboBox*>(m_screen->GetRelations()[i]->m_pControl))
            years[id] = combo;
    }
    // These must be ASSERTs: operator[] on a missing id would quietly add a null pointer, which
    // the steps below would then use.
    ASSERT_EQ(4u, boxes.size());
    ASSERT_EQ(2u, years.size());
    wxStaticText* note = m_screen->GetEntryNote();
    ASSERT_NE(nullptr, note);
    EXPECT_FALSE(note->IsShown()) << "nothing is wrong in an empty form";

    // In the last step "90.000" is read as 90000 and "150 000" as 150000, so the pair is upside
    // down; the sentence still quotes both as typed. The upper box is the one marked, index 3.
    const struct
    {
        const char* texts[4]; // price from, to, mileage from, to
        const char* note;     // empty: nothing is wrong
        int marked;           // the box marked, -1 none
    } steps[] = {
        {{"abc", "30000", "", ""}, "\"abc\" is no number: type the lower Price in digits, such as 30000 or 30 000.", 0},
        {{"20k", "30000", "", ""}, "\"20k\" is no number: type the lower Price in digits, such as 30000 or 30 000.", 0},
        {{"5000", "1000", "", ""}, "The upper Price (1000) is below the lower one (5000).", 1},
        {{"5000", "2 000 000", "", ""}, "The upper Price takes figures from 1 to 1000000, not 2 000 000.", 1},
        {{"5000", "30000", "150 000", "90.000"}, "The upper Mileage (90.000) is below the lower one (150 000).", 3},
    };
    for (const auto& step : steps)
    {
        // SetValue of a text box sends a text event, so the check runs as it does while typing.
        // The boxes change one after another, and the note is looked at only when all four hold
        // the step's texts.
        for (size_t b = 0; b < 4; ++b)
            boxes[510 + b]->SetValue(wxString::FromUTF8(step.texts[b]));
        Pump();
        EXPECT_TRUE(note->IsShown()) << step.note;
        EXPECT_EQ(wxString::FromUTF8(step.note), note->GetLabel());
        // Checks the other three boxes too, so a mark left over from the step before is caught.
        for (size_t b = 0; b < 4; ++b)
            EXPECT_EQ(int(b) == step.marked, m_screen->IsMarked(boxes[510 + b])) << step.note << " box " << b;
        // True for the two steps about the upper price; one box is enough to check the look of the
        // mark.
        if (step.marked == 1)
        {
            // The note has just appeared, so the screen is laid out again before its height is
            // read and the pictures are taken.
            m_screen->SetSize(GetFrame()->GetClientSize());
            Settle(m_screen);
            EXPECT_GT(note->GetSize().y, 0) << "the sentence takes its room above the buttons";
            const Dravnel::Test::Screenshot shot = Shoot(boxes[511]);
            const wxSize size = boxes[511]->GetClientSize();
            // A quarter of the area is asked for, not all of it, as the text covers part of the
            // background.
            EXPECT_GT(shot.CountColour(wxRect(size), wxColour(255, 210, 210)), size_t(size.x * size.y / 4))
                << "the marked box shows its mark";
            shot.Save();
            Shoot(m_screen).Save("FilterSaveTest.TypedFigureEditor");
        }
        // Ok keeps the editor open and says the same, without a message box (one would fail
        // the test) and without calling a filled box unfilled.
        Press(wxID_OK);
        EXPECT_TRUE(m_results.empty()) << step.note;
        EXPECT_TRUE(m_answers.GetShown().empty()) << step.note;
        EXPECT_EQ(wxString::FromUTF8(step.note), note->GetLabel());
        EXPECT_EQ(0u, Rows());
    }

    // A year range chosen upside down in its two lists is named at the upper list, as a
    // typed range is, and Ok keeps the editor open; choosing a later upper year clears it.
    const auto choose = [this](wxComboBox* combo, const char* year)
    {
        // SetSelection sends no event, so the choice is announced by hand, as in Toggle.
        combo->SetSelection(combo->FindString(year));
        wxCommandEvent event(wxEVT_COMBOBOX, combo->GetId());
        event.SetEventObject(combo);
        event.SetInt(combo->GetSelection());
        combo->GetEventHandler()->ProcessEvent(event);
        Pump();
    };
    // The last step left an inverted mileage pair; it has to go so that the years are the only
    // thing the note can be about.
    for (size_t b = 0; b < 4; ++b)
        boxes[510 + b]->SetValue(wxString());
    // Each choice is handled by itself. After this one the upper list has no year yet, which is an
    // open end.
    choose(years[514], "2015");
    choose(years[515], "2005");
    const wxString inverted = wxString::Format("The upper %s (2005) is below the lower one (2015).",
                                               Parameter::GetText(Parameter::CMT_FIRST_REGISTRATION));
    EXPECT_TRUE(note->IsShown());
    EXPECT_EQ(inverted, note->GetLabel());
    EXPECT_TRUE(m_screen->IsMarked(years[515]));
    EXPECT_FALSE(m_screen->IsMarked(years[514]));
    Shoot(m_screen).Save("FilterSaveTest.InvertedYearLists");
    Press(wxID_OK);
    EXPECT_TRUE(m_results.empty());
    EXPECT_TRUE(m_answers.GetShown().empty());
    EXPECT_EQ(inverted, note->GetLabel());
    EXPECT_EQ(0u, Rows());
    // Equal years make a range of one year, so note and mark both have to disappear.
    choose(years[515], "2015");
    EXPECT_FALSE(note->IsShown()) << note->GetLabel();
    EXPECT_FALSE(m_screen->IsMarked(years[515]));

    // Grouped figures are what the user meant; they are saved as plain digits, the one form
    // the list and the site both read.
    const char* grouped[] = {"5.000", "30\u00A0000", "", "120,000"};
    // Three ways of grouping digits: a dot, a no-break space and a comma. The lower mileage stays
    // empty and must neither be marked nor saved as a figure.
    for (size_t b = 0; b < 4; ++b)
        boxes[510 + b]->SetValue(wxString::FromUTF8(grouped[b]));
    Pump();
    EXPECT_FALSE(note->IsShown()) << note->GetLabel();
    for (size_t b = 0; b < 4; ++b)
        EXPECT_FALSE(m_screen->IsMarked(boxes[510 + b])) << b;
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    std::map<size_t, wxString> saved;
    // An entry without a value is taken as an empty text and not asked for its string. The year
    // entries land in the map as well but are not compared.
    for (const SearchCriteriaParameter* entry : request->GetParameters())
        saved[entry->GetParameter()->GetId()] = entry->IsNull() ? wxString() : entry->GetString();
    EXPECT_EQ("5000", saved[510]);
    EXPECT_EQ("30000", saved[511]);
    EXPECT_EQ("", saved[512]);
    EXPECT_EQ("120000", saved[513]);
}

// A month and year typed into a registration box was not looked at: "June 2015" and an upper
// month before the lower one were saved without a word. Both are named in the editor as the
// typed figures are, and what the list reads is saved as typed.
TEST_F(FilterSaveTest, RegressionTypedMonthsAndYearsAreNamedInTheEditor)
{
    Dravnel::Test::SiteBuilder site("dated", WebSite::WEB_SITE_CLASSIFIEDS, 6);
    // As in the test above, both ends get the same ids and positions: 610 at 0 and 611 at 1.
    const auto pair = [](size_t at)
    {
        auto* range = new Range(610, 611, "registered");
        range->SetIndexFrom(at);
        range->SetIndexTo(at + 1);
        return range;
    };
    Parameter* from = site.AddParameter(610, 1, "registered_from", Parameter::CMT_FIRST_REGISTRATION,
                                        {{6100, "", false, true}}, ParameterUI::UI_TEXT, pair(0));
    Parameter* to = site.AddParameter(611, 2, "registered_to", Parameter::CMT_FIRST_REGISTRATION,
                                      {{6110, "", false, true}}, ParameterUI::UI_TEXT, pair(0));
    // With a value of this type the box is read as month and year. The conversion has to come
    // before the screen is opened, which checks the boxes by it.
    for (Parameter* registered : {from, to})
        ASSERT_TRUE(registered->GetValues()[0]->GetValue()->TryConvert(ClassValue::TYPE_SHORTDATE));
    site.Site()->SetCurrencyId(800);
    WebPage* page = site.AddPage(600, "Dated", nullptr);
    for (size_t k = 0; k < 2; ++k)
        site.AllowAll(page, k);
    Model().GetStorageData()->GetSites().Add(site.Release().release());

    SearchCriteria* request = NewRequest(page, SearchCriteria::SEARCH_CRITERIA_LOCAL, "dated");
    Open(request);
    std::map<size_t, wxTextCtrl*> boxes;
    for (size_t i = 0; i < m_screen->GetRelations().GetCount(); ++i)
        if (auto* text = dynamic_cast<wxTextCtrl*>(m_screen->GetRelations()[i]->m_pControl))
            boxes[m_screen->GetRelations()[i]->m_pParameter->GetParameter()->GetId()] = text;
    ASSERT_EQ(2u, boxes.size());
    wxStaticText* note = m_screen->GetEntryNote();
    ASSERT_NE(nullptr, note);

    const wxString caption = Parameter::GetText(Parameter::CMT_FIRST_REGISTRATION);
    // A year alone at the lower end counts from its first month: 2016 starts at 1/2016, which is
    // after 12/2015, so the upper box 611 is named. In the second step the lower text cannot be
    // read, so the two are not compared and just 610 is marked.
    const struct
    {
        const char* texts[2];
        wxString note;
        size_t marked; // the id of the box marked, 0 none
    } steps[] = {
        {{"2016", "12/2015"}, wxString::Format("The upper %s (12/2015) is below the lower one (2016).", caption), 611},
        {{"June 2015", "2015"},
         wxString::Format("\"June 2015\" is no month and year: type the lower %s as 6/2015 or 2015.", caption),
         610},
    };
    for (const auto& step : steps)
    {
        boxes[610]->SetValue(step.texts[0]);
        boxes[611]->SetValue(step.texts[1]);
        Pump();
        EXPECT_TRUE(note->IsShown()) << step.note;
        EXPECT_EQ(step.note, note->GetLabel());
        // Both boxes are checked, so the mark has to move from 611 to 610 between the steps.
        for (size_t id : {610, 611})
            EXPECT_EQ(id == step.marked, m_screen->IsMarked(boxes[id])) << step.note << " box " << id;
        Press(wxID_OK);
        EXPECT_TRUE(m_results.empty()) << step.note;
        EXPECT_TRUE(m_answers.GetShown().empty()) << step.note;
        EXPECT_EQ(0u, Rows());
    }

    // A year alone at the upper end takes in its last month: June 2015 to 2015 is a range.
    boxes[610]->SetValue("6/2015");
    // Read as 12/2015, which is not before 6/2015.
    boxes[611]->SetValue("2015");
    Pump();
    EXPECT_FALSE(note->IsShown()) << note->GetLabel();
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    std::map<size_t, wxString> saved;
    for (const SearchCriteriaParameter* entry : request->GetParameters())
        saved[entry->GetParameter()->GetId()] = entry->IsNull() ? wxString() : entry->GetString();
    // Unlike figures, which are saved without their separators, a month and year keeps the typed
    // form.
    EXPECT_EQ("6/2015", saved[610]);
    EXPECT_EQ("2015", saved[611]);
}

TEST_F(FilterSaveTest, NewGlobalRequestGetsOneChildPerMonitoredSite)
{
    // Done before the screen opens, because the boxes take their state from the site at that time.
    m_sites[2]->SetEnabled(false);
    SearchCriteria* request = NewRequest(m_globalPage, SearchCriteria::SEARCH_CRITERIA_GLOBAL, "everywhere");
    Open(request);
    ASSERT_EQ(3u, m_screen->GetSiteBoxes().size());
    const char* labels[] = {"autoland", "carhub", "wheels"};
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(FilterScreen::ID_SITE_BOX + static_cast<int>(i), Box(i)->GetId());
        EXPECT_EQ(labels[i], Box(i)->GetLabel());
    }
    EXPECT_TRUE(Box(0)->IsChecked() && Box(0)->IsEnabled());
    EXPECT_FALSE(Box(2)->IsChecked());
    EXPECT_FALSE(Box(2)->IsEnabled());
    // The children are made when the screen opens, one per box, and so before anything is saved.
    ASSERT_EQ(3u, request->GetChildren().GetCount()) << "an unmonitored site keeps its child";
    Shoot(m_screen).Save();
    // The boxes' panel is framed on the left, bottom and right; the bar sits on its top.
    wxWindow* panel = Box(0)->GetParent();
    // Scroll counts in scroll steps, not in pixels, hence the division. The panel has to be in
    // view before it is pictured.
    m_screen->GetScrolledArea()->Scroll(0, panel->GetPosition().y / 5);
    Settle(m_screen);
    const Dravnel::Test::Screenshot frame = Shoot(panel);
    const wxSize size = panel->GetClientSize();
    const wxColour grey(134, 134, 134);
    EXPECT_EQ(grey, frame.ColourAt(0, size.y / 2));
    EXPECT_EQ(grey, frame.ColourAt(size.x / 2, size.y - 1));
    EXPECT_EQ(grey, frame.ColourAt(size.x - 1, size.y / 2));
    // The top edge belongs to the bar, so the frame's grey must be missing there.
    EXPECT_NE(grey, frame.ColourAt(size.x / 2, 0));

    // Set on the parent alone; the children are expected to have taken over all three values when
    // the request is saved.
    request->GetPriority()->SetPower(42);
    request->SetMaxMessagesCount(70);
    request->SetRefreshTimePeriod(5);
    MakeCombo()->SetSelection(2);
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    // The parent and three children; the child of the disabled "wheels" is stored too.
    EXPECT_EQ(4u, Rows());
    EXPECT_EQ(3u, Count(wxString::Format("SELECT COUNT(*) FROM SearchCriteria WHERE parentId=%zu AND name='hide' AND "
                                         "type=1 AND priorityPower=42 AND maxMessagesCount=70 AND refreshTimePeriod=5",
                                         request->GetId())));
    for (size_t i = 0; i < 3; ++i)
    {
        const SearchCriteria* child = request->GetChildren()[i];
        EXPECT_EQ(m_pages[i], child->GetPage());
        ASSERT_NE(nullptr, child->GetParameters()[0]->GetValue());
        // The global choice 1002 turned into each site's own value: 2002, 3002 and 4002.
        EXPECT_EQ((i + 2) * 1000 + 2, child->GetParameters()[0]->GetValue()->GetId()) << "BMW translated";
    }
}

TEST_F(FilterSaveTest, NoCheckedEnabledSiteIsRefusedBeforeAnythingIsWritten)
{
    m_sites[2]->SetEnabled(false);
    SearchCriteria* request = NewRequest(m_globalPage, SearchCriteria::SEARCH_CRITERIA_GLOBAL, "before");
    Open(request);
    // The new name is there to show when the check happens: the request is still called "before"
    // afterwards, so the refusal comes before the form is copied into it.
    m_screen->GetNameCtrl()->SetValue("after");
    // "wheels" is disabled and already unchecked, so these two are the last sites that count.
    Toggle(0, false);
    Toggle(1, false);
    m_answers.Answer(wxID_OK);
    Press(wxID_OK);
    ASSERT_EQ(1u, m_answers.GetShown().size());
    EXPECT_EQ("Error", m_answers.GetShown()[0].title);
    EXPECT_EQ("All sites are unchecked. You need to select at least one.", m_answers.GetShown()[0].message);
    EXPECT_TRUE(m_results.empty());
    EXPECT_EQ("before", request->GetName());
    EXPECT_EQ(0u, Rows());
    // The focus goes to the first site box, where the user can put it right.
    EXPECT_EQ(Box(0), wxWindow::FindFocus());
}

/// A gearbox combo with an "any" and a "manual" value at the end of the site's list, on the
/// page; the values' global ids are given for a classifieds site.
Parameter* AddGearbox(WebSite* site, WebPage* page, size_t id, size_t firstValue, bool critical, bool global)
{
    // Built by hand, since the fixture's builders have already given their sites to the storage.
    auto* gear = new Parameter(
        Parameter::SEND_PARAMETER, 3, "gear", nullptr, Parameter::RANGE_SIGN_NONE,
        new ParameterUI(ParameterUI::UI_COMBOBOX, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE,
                        ParameterUI::COMPARE_NONE, "gear", nullptr, new DependentChanges()),
        critical ? new ParameterParseInfo(true, ParameterParseInfo::FIND_EXACT, wxString(), wxString()) : nullptr);
    gear->SetId(id);
    gear->SetModelType(Parameter::CMT_GEARBOX);
    const char* texts[] = {"any", "manual"};
    // Taken before the parameter is added, so it is the index the parameter will have: 2, after
    // make and mileage. The page refers to it by this index below.
    const size_t position = site->GetParameters().GetCount();
    site->GetParameters().Add(gear);
    for (size_t v = 0; v < 2; ++v)
    {
        auto* value = new ParameterValue(firstValue + v, 0, 0.0, static_cast<int>(v), nullptr, texts[v], texts[v],
                                         new ClassValue(wxString(texts[v])), false, v == 0);
        gear->GetValues().Add(value);
        gear->GetValuesIndexs().Add(firstValue + v, v);
        // Links global values 1200 and 1201 to the site's "any" and "manual". The global parameter
        // has to be created with first value 1200 for this to fit.
        if (!global)
            gear->GetValuesIds().Add(1200 + v, firstValue + v);
        // Allows both values on the page; without these entries the page would not offer the
        // parameter's values.
        const size_t entry = page->GetParameterIndexes().Add(position, v);
        page->GetParameterIndexes()[entry]->AddItem(value);
    }
    return gear;
}

TEST_F(FilterSaveTest, CriticalParameterMissingOnOneSiteExcludesItsChild)
{
    // The global gearbox is critical; the page of "wheels" has none.
    AddGearbox(Model().GetStorageData()->GetSites()[0], m_globalPage, 12, 1200, true, true);
    // Gives "autoland" parameter 212 with values 2200 and 2201, and "carhub" 312 with 3200 and
    // 3201. These are not critical themselves; it is the global one that demands a counterpart.
    for (size_t s = 0; s < 2; ++s)
        AddGearbox(m_sites[s], m_pages[s], m_sites[s]->GetId() * 100 + 12, m_sites[s]->GetId() * 1000 + 200, false,
                   false);

    SearchCriteria* request = NewRequest(m_globalPage, SearchCriteria::SEARCH_CRITERIA_GLOBAL, "gears");
    Open(request);
    ASSERT_EQ(3u, request->GetChildren().GetCount());
    // Has to exist before the press, as the message is logged while saving.
    Dravnel::Test::LogCapture log;
    m_answers.Answer(wxID_OK);
    Press(wxID_OK);
    ASSERT_EQ(1u, m_answers.GetShown().size());
    EXPECT_EQ("For some web sites monitoring will be excluded.", m_answers.GetShown()[0].message);
    EXPECT_EQ("Information", m_answers.GetShown()[0].title);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    // Saving itself unchecked the box and took the child off; the user touched neither.
    EXPECT_FALSE(Box(2)->IsChecked());
    ASSERT_EQ(2u, request->GetChildren().GetCount());
    EXPECT_EQ(m_pages[0], request->GetChildren()[0]->GetPage());
    EXPECT_EQ(m_pages[1], request->GetChildren()[1]->GetPage());
    // The parent and the two children that are left.
    EXPECT_EQ(3u, Rows());
    EXPECT_TRUE(log.Contains(wxString::Format("We did not find CRITICAL parameter by model type: %d for page: Used "
                                              "website: wheels",
                                              static_cast<int>(Parameter::CMT_GEARBOX))));
}

// Starts from a request that is already stored and remembers the row ids and the number of values,
// so a test can tell which rows an edit removed.
class StoredGlobalTest : public FilterSaveTest
{
protected:
    /// A global request stored with its three children, as the tree holds it.
    SearchCriteria* Stored()
    {
        SearchCriteria* request = NewRequest(m_globalPage, SearchCriteria::SEARCH_CRITERIA_GLOBAL, "stored");
        for (WebPage* page : m_pages)
        {
            auto* child = new SearchCriteria(0, "hide", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
            Model().InitializeNewCriteria(child);
            // Linked both ways before the insert: the child knows its parent and the parent lists
            // the child.
            child->SetParent(request);
            request->GetChildren().Add(child);
        }
        // One call stores the whole family, four rows in SearchCriteria.
        EXPECT_TRUE(Model().InsertCriteria(request));
        m_childIds.clear();
        // The ids are copied because a test may take a child off and still has to ask for its rows
        // afterwards.
        for (const SearchCriteria* child : request->GetChildren())
            m_childIds.push_back(child->GetId());
        m_values = ValueRows();
        return request;
    }
    // Adds the child's own row and its value rows. 0 means that nothing is left of it, and more
    // than 1 that the row and at least one value are still there.
    size_t ChildRows(size_t i)
    {
        return Count(wxString::Format("SELECT COUNT(*) FROM SearchCriteria WHERE criteriaId=%zu", m_childIds[i])) +
               Count(wxString::Format("SELECT COUNT(*) FROM SearchCriteriaParameters WHERE criteriaID=%zu",
                                      m_childIds[i]));
    }

    std::vector<size_t> m_childIds;
    size_t m_values = 0;
};

TEST_F(StoredGlobalTest, UncheckAndCancelChangesNothing)
{
    SearchCriteria* request = Stored();
    // A copy of the pointers, so that the end of the test can tell the original children from
    // equal new ones.
    std::vector<SearchCriteria*> children(request->GetChildren().begin(), request->GetChildren().end());
    Open(request);
    ASSERT_TRUE(Box(1)->IsChecked());
    Toggle(1, false);
    EXPECT_EQ(2u, request->GetChildren().GetCount());
    // The child is set aside, not deleted, so that Cancel can bring it back.
    EXPECT_EQ(1u, m_screen->GetSetAsideCount());
    // Checking the box again does not fetch the child set aside. Cancel therefore has to drop the
    // fresh one and put the old one back in its place.
    Toggle(1, true);
    EXPECT_EQ(3u, request->GetChildren().GetCount()) << "a fresh child";
    m_screen->GetNameCtrl()->SetValue("renamed");
    Press(wxID_CANCEL);
    ASSERT_EQ(std::vector<int>{wxID_CANCEL}, m_results);
    // Compares pointers and order: the same three objects, in the same places.
    EXPECT_EQ(children, std::vector<SearchCriteria*>(request->GetChildren().begin(), request->GetChildren().end()));
    EXPECT_EQ("stored", request->GetName());
    EXPECT_EQ(4u, Rows());
    EXPECT_EQ(m_values, ValueRows());
}

TEST_F(StoredGlobalTest, UncheckAndOkDeletesThatChildWithTheUpdate)
{
    SearchCriteria* request = Stored();
    Open(request);
    Toggle(1, false);
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    // The row and its values are both gone, while the children of the other two sites keep theirs.
    EXPECT_EQ(0u, ChildRows(1));
    EXPECT_GT(ChildRows(0), 1u);
    EXPECT_GT(ChildRows(2), 1u);
    EXPECT_EQ(3u, Rows());
    // Once the save has gone through, nothing is held back for a Cancel any more.
    EXPECT_EQ(0u, m_screen->GetSetAsideCount());
}

TEST_F(StoredGlobalTest, WithoutSaveStepTheChildTakenOffIsStillDeleted)
{
    SearchCriteria* request = Stored();
    // No save step is set, so the screen has nothing that would write the update for it. The rows
    // of the child taken off must go all the same.
    Open(request, false);
    Toggle(1, false);
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    EXPECT_EQ(0u, ChildRows(1));
    EXPECT_EQ(2u, request->GetChildren().GetCount());
}

TEST_F(StoredGlobalTest, RefusedWriteKeepsTheEditorAndCancelRestores)
{
    SearchCriteria* request = Stored();
    // Makes any update of a request fail while inserts and deletes still work. It is created after
    // Stored, and an Ok on a stored request runs into it.
    ASSERT_TRUE(Model().GetDataBaseProvider()->CreateDB(
        "CREATE TRIGGER refuse BEFORE UPDATE ON SearchCriteria BEGIN SELECT RAISE(ABORT, 'refused by test'); END;"));
    Open(request);
    Toggle(1, false);
    MakeCombo()->SetSelection(1);
    m_screen->GetNameCtrl()->SetValue("renamed");
    {
        m_answers.Answer(wxID_OK);
        Press(wxID_OK);
        ASSERT_EQ(1u, m_answers.GetShown().size());
        EXPECT_EQ("Error", m_answers.GetShown()[0].title);
        EXPECT_TRUE(m_answers.GetShown()[0].message.StartsWith("The search request could not be saved."));
        // The text raised by the trigger reaches the user inside the message.
        EXPECT_TRUE(m_answers.GetShown()[0].message.Contains("refused by test")) << m_answers.GetShown()[0].message;
    }
    EXPECT_TRUE(m_results.empty());
    EXPECT_EQ("renamed", m_screen->GetNameCtrl()->GetValue());
    // All four rows and their values are still there: the deletion of the unchecked child must not
    // survive an update that failed.
    EXPECT_EQ(4u, Rows());
    EXPECT_EQ(m_values, ValueRows());
    EXPECT_GT(ChildRows(1), 1u);

    Press(wxID_CANCEL);
    ASSERT_EQ(std::vector<int>{wxID_CANCEL}, m_results);
    EXPECT_EQ("stored", request->GetName());
    // The child set aside is back in the request, although an Ok was tried in between.
    EXPECT_EQ(3u, request->GetChildren().GetCount());
    // Back to "any", although "Audi" was chosen and had been on its way to the database.
    EXPECT_EQ(1000u, request->GetParameters()[0]->GetValue()->GetId()) << "the value before the edit";
}

TEST_F(FilterSaveTest, PopupAndToggleWorkOnTheRequestAndCancelPutsThemBack)
{
    SearchCriteria* request = NewRequest(m_pages[0], SearchCriteria::SEARCH_CRITERIA_LOCAL, "popup");
    // Values the popup cannot show as they are: it works with a whole number, so 37.9 appears as
    // 37, and 40 lies past the last refresh period, so the last one is chosen.
    request->GetPriority()->SetPower(37.9);
    request->SetRefreshTimePeriod(40);
    request->SetEnabled(false);
    request->SetHasErrors(true);
    Open(request);
    UI::CritariaPopup* popup = m_screen->GetPopup();

    wxCommandEvent click(wxEVT_BUTTON, m_screen->GetOptionsButton()->GetId());
    click.SetEventObject(m_screen->GetOptionsButton());
    m_screen->GetOptionsButton()->GetEventHandler()->ProcessEvent(click);
    // The popup may need some time to appear, so the test waits for it instead of checking at
    // once.
    ASSERT_TRUE(WaitFor([&] { return popup->IsShown(); }));
    EXPECT_EQ(37, popup->GetPriority());
    EXPECT_EQ(UI::CritariaPopup::PERIOD_COUNT - 1, popup->GetRefreshTimePeriod());
    // A second click while it is up neither refills nor moves it.
    const wxPoint where = popup->GetPosition();
    // Changed behind the popup's back: a click that refilled it would now show 80 instead of 37.
    request->GetPriority()->SetPower(80);
    m_screen->GetOptionsButton()->GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ(37, popup->GetPriority());
    EXPECT_EQ(where, popup->GetPosition());
    // Put back, so that the 37.0 after Ok can only come from the popup.
    request->GetPriority()->SetPower(37.9);

    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(popup);
    popup->GetEventHandler()->ProcessEvent(ok);
    ASSERT_TRUE(WaitFor([&] { return !popup->IsShown(); }));
    // Ok writes what the popup shows, so the fraction is lost and the period 40 becomes the last
    // index. Cancel of the editor has to undo both.
    EXPECT_EQ(37.0, request->GetPriority()->GetPower());
    EXPECT_EQ(UI::CritariaPopup::PERIOD_COUNT - 1, request->GetRefreshTimePeriod());

    // The popup's Cancel changes nothing.
    m_screen->GetOptionsButton()->GetEventHandler()->ProcessEvent(click);
    ASSERT_TRUE(WaitFor([&] { return popup->IsShown(); }));
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(popup);
    popup->GetEventHandler()->ProcessEvent(cancel);
    ASSERT_TRUE(WaitFor([&] { return !popup->IsShown(); }));
    EXPECT_EQ(37.0, request->GetPriority()->GetPower());

    // Toggling twice comes back to the first look.
    wxBitmapButton* toggle = m_screen->GetActiveButton();
    wxCommandEvent press(wxEVT_BUTTON, toggle->GetId());
    press.SetEventObject(toggle);
    toggle->GetEventHandler()->ProcessEvent(press);
    // The request was loaded disabled, so the first press enables it and turns the name field
    // white; the second brings the grey back.
    EXPECT_TRUE(request->IsEnabled());
    EXPECT_EQ(*wxWHITE, m_screen->GetNameCtrl()->GetBackgroundColour());
    toggle->GetEventHandler()->ProcessEvent(press);
    EXPECT_FALSE(request->IsEnabled());
    EXPECT_EQ(wxColour(176, 176, 176), m_screen->GetNameCtrl()->GetBackgroundColour());
    // A third press leaves the request enabled, so that finding it disabled after Cancel proves
    // that the state was put back.
    toggle->GetEventHandler()->ProcessEvent(press);
    EXPECT_TRUE(request->IsEnabled());

    // Cancel of the editor puts back what the request held when it was opened.
    Press(wxID_CANCEL);
    ASSERT_EQ(std::vector<int>{wxID_CANCEL}, m_results);
    // The exact number from before the popup, fraction included.
    EXPECT_EQ(37.9, request->GetPriority()->GetPower());
    EXPECT_EQ(40, request->GetRefreshTimePeriod());
    EXPECT_FALSE(request->IsEnabled());
    EXPECT_TRUE(request->HasErrors());
    // The screen is destroyed before another is opened on the same request.
    Close();

    // A request loaded with the error flag can be enabled after a good save.
    Open(request);
    Press(wxID_OK);
    ASSERT_EQ(std::vector<int>{wxID_OK}, m_results);
    // A save that succeeds clears the error flag the request was loaded with, whereas the Cancel
    // above kept it.
    EXPECT_FALSE(request->HasErrors());
}

} // namespace
