/*
 * Checks how the filter editor loads a request's values into its controls, applies the site's
 * rules when a control changes, and writes the choices back on Ok. A test describes parameters,
 * values and rules by id, and Open then builds the request from the collected choices, defaults
 * and texts and shows the editor on it. Choices, defaults and texts given after Open do not reach
 * that request. From there the tests work through real controls, found by parameter id, and
 * compare what is shown, enabled, named or saved. The site, the page, the request and the screen
 * are shared through the fixture, which takes the screen down before the request it works on.
 */
#include "addinctrl/CheckBox.h"
#include "addinctrl/CheckComboBox.h"
#include "addinctrl/CheckComboBoxPopup.h"
#include "addinctrl/RadioBox.h"
#include "data/ExchangeRateInfo.h"
#include "data/SiteBuilder.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "ui/screens/filterscreen/FilterScreen.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using namespace Dravnel;
using namespace Dravnel::Core;
using Dravnel::UI::FilterScreen;

namespace
{

/// The editor with its value steps reachable, and with buttons for the radio boxes of the
/// Others section: those are made empty, and a site's radio parameter brings its buttons.
class ValuesScreen : public FilterScreen
{
public:
    using FilterScreen::UpdateLabelAccourdingCurrency;

protected:
    // Swaps each empty radio box for one with buttons and only then lets the base class fill the
    // controls, so the base finds buttons it can select. The new box takes over the old one's
    // parent, label, sizer place and relation.
    void AddValueToControls(int currencyId) override
    {
        for (size_t i = 0; i < GetRelations().GetCount(); ++i)
        {
            UI::ParamControlRelation* relation = GetRelations()[i];
            // The cast gives null for other kinds of control, and a box that already has buttons
            // is kept, so a repeated call does not build it again.
            auto* empty = dynamic_cast<UI::Controls::RadioBox*>(relation->m_pControl);
            if (!empty || empty->GetCount() > 0)
                continue;
            SearchCriteriaValues supported;
            // Only the values supported for the current data become buttons, so a value the page
            // does not offer gets none.
            relation->m_pParameter->GetAllSupportedValues(GetData(), &supported);
            wxArrayString labels;
            std::vector<unsigned long> ids;
            for (size_t v = 0; v < supported.GetCount(); ++v)
            {
                // Labels and ids grow together: the button at index v has the label and the id of
                // supported value v.
                labels.Add(supported[v]->GetText());
                ids.push_back(supported[v]->GetId());
            }
            auto* box = new UI::Controls::RadioBox(empty->GetParent(), wxID_ANY, empty->GetLabel(), wxDefaultPosition,
                                                   wxDefaultSize, labels, ids.data(), 1, wxRA_SPECIFY_COLS,
                                                   wxDefaultValidator, "radioBox");
            // The sizer has to take the new box while the old one still exists. Destroying the old
            // box first would lose its place in the layout.
            empty->GetContainingSizer()->Replace(empty, box);
            empty->Destroy();
            // Lookups go through the relation, so it must point to the new box. Otherwise it would
            // keep the address of a destroyed window.
            relation->m_pControl = box;
            // The cast picks the client data of the event handler itself, which holds the
            // parameter for the whole box and not for a single button.
            static_cast<wxEvtHandler*>(box)->SetClientData(relation->m_pParameter);
        }
        FilterScreen::AddValueToControls(currencyId);
    }
};

// Short form of a parameter value, turned into a real ParameterValue by Add. The place in the list
// becomes the value's position, so the order matters to tests that compare items or indexes.
struct ValueShape
{
    size_t id;
    // Also decides the content of a check box value: "yes" becomes true and every other text
    // false.
    const char* text;
    bool any = false;
    /// The value's range, FROM first; none when 0.
    size_t rangeFrom = 0;
    // This end decides whether there is a range at all: with 0 here no range is made, whatever
    // rangeFrom holds.
    size_t rangeTo = 0;
};

const auto kTextUi = ParameterUI::UI_TEXT;
const auto kComboUi = ParameterUI::UI_COMBOBOX;
const auto kCheckUi = ParameterUI::UI_CHECKBOX;
const auto kRadio = ParameterUI::UI_RADIOBOX;

// The "any" entry comes first because a combo box without a chosen or default value shows its
// first item.
const std::vector<ValueShape> kMarks = {{100, "any", true}, {101, "Audi"}, {102, "BMW"}, {103, "Opel"}};
const std::vector<ValueShape> kModels = {{10, "any", true}, {11, "A3"}, {12, "A4"}, {13, "A6"}, {14, "Q5"}, {15, "X5"}};

// Collects what a test wants in maps keyed by parameter id and builds the request and screen from
// them in Open. The id based helpers ControlOf, Combo and Value then spare the tests from knowing
// positions.
class FilterValuesTest : public Dravnel::Test::GuiTest
{
protected:
    FilterValuesTest() : m_site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        SetFrameClientSize(wxSize(1000, 760));
        m_site.Site()->SetCurrencyId(800);
        m_page = m_site.AddPage(200, "Used");
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        // The display currency starts equal to the site's currency, so prices need no conversion
        // unless a test changes one of the two.
        ExchangeRateInfo::GetInstance()->SetSystemCurrency(800);
    }
    ~FilterValuesTest() override
    {
        // The screen goes first because it was given a raw pointer to the request, which is
        // released right after. A test that never called Open has no screen to destroy.
        if (m_screen)
            m_screen->Destroy();
        m_request.reset();
        ExchangeRateInfo::Free();
        delete SitePageDetector::GetInstance();
    }

    /// Adds a site parameter with its values; the page offers all but the unsupported ones.
    Parameter* Add(size_t id, Parameter::CarsModelType type, ParameterUI::HtmlUIType kind,
                   const std::vector<ValueShape>& values, const std::vector<size_t>& unsupported = {})
    {
        Parameter* parameter = m_site.AddParameter(id, static_cast<int>(m_parameters.size()) + 1,
                                                   wxString::Format("Caption %zu", id), type, {}, kind);
        for (const ValueShape& shape : values)
        {
            // Read before the value is added, so it is the index the value is about to get.
            const size_t position = parameter->GetValues().GetCount();
            // Check box values carry a boolean and all other kinds carry their text.
            ClassValue* content = kind == kCheckUi ? new ClassValue(wxString(shape.text) == "yes")
                                                   : new ClassValue(wxString::FromUTF8(shape.text));
            Range* range = shape.rangeTo ? new Range(shape.rangeFrom, shape.rangeTo, "span") : nullptr;
            parameter->GetValues().Add(new ParameterValue(shape.id, 0, 0.0, static_cast<int>(position), range,
                                                          wxString::FromUTF8(shape.text), shape.text, content, false,
                                                          shape.any));
            // Maps the id to the position, which is how Value finds it again: for kModels, id 12
            // leads to position 2, "A4".
            parameter->GetValuesIndexs().Add(shape.id, position);
            // An unsupported value stays in the parameter and keeps its position; only the page's
            // permission is left out. With {15} for kModels, X5 is still found at position 5 but
            // is not allowed on the page.
            if (std::find(unsupported.begin(), unsupported.end(), shape.id) == unsupported.end())
                m_site.AddAllowed(m_page, m_parameters.size(), position);
        }
        if (type == Parameter::CMT_PRICE)
            parameter->SetMeasureGroup(800);
        // Stored only after the loop, because the map's size serves as this parameter's index in
        // AddAllowed: 0 for the first one added, 1 for the second. Inserting earlier would allow
        // the values on the wrong parameter.
        m_parameters[id] = parameter;
        return parameter;
    }

    /// A rule of the owner's values on the page: the trigger, the parameters it enables
    /// (scope 1 all, 2 the listed; 0 no such part) and the values it offers or takes away.
    void Rule(size_t owner, std::vector<size_t> trigger, int scope, bool enable, std::vector<size_t> parameters,
              bool offerOnly = true, std::vector<Dravnel::Test::TestChangeEntry> entries = {})
    {
        // Rules belong to the owner parameter and are kept per page. The first rule creates the
        // page's list and later ones are appended to it, so one owner can react differently to
        // different values.
        DependentChanges* changes = m_parameters.at(owner)->GetParameterUI()->GetDependentChanges();
        DependentChangesItems* items = changes->GetItems(m_page->GetId());
        if (!items)
        {
            items = new DependentChangesItems();
            changes->SetItems(m_page->GetId(), items);
        }
        // The ids of the owner's values that set off the rule. Tests pass an empty list for a text
        // field, where a change to any text should count.
        auto* hook = new HookValues();
        for (size_t id : trigger)
            hook->GetValuesIds().Add(id);
        DependentChangesParameters* affected = nullptr;
        // Scope 0 leaves the pointer null, giving a rule that changes only offered values and
        // enables or disables nothing.
        if (scope)
        {
            affected = new DependentChangesParameters(scope, enable);
            for (size_t id : parameters)
                affected->GetParametersIds().Add(id);
        }
        // Without entries the value part has scope "all", with entries it is limited to those
        // listed. offerOnly then tells whether the listed values are the ones to offer or the ones
        // to take away.
        auto* values = new DependentChangesValues(
            entries.empty() ? DependentChangesValues::SCOPE_ALL : DependentChangesValues::SCOPE_LISTED, offerOnly);
        for (const auto& entry : entries)
        {
            // One entry names one parameter and its values: {2, {12, 15}} means values 12 and 15
            // of parameter 2.
            auto* ids = new ParameterId(entry.parameterId);
            for (size_t id : entry.valueIds)
                ids->GetValuesIds().Add(id);
            values->GetValuesIds().Add(ids);
        }
        items->Add(new DependentChangesItem(hook, affected, values));
    }

    // Gives the site's own value object, so tests can compare pointers. An unknown value id gives
    // null, while an unknown parameter id throws from at().
    const ParameterValue* Value(size_t parameter, size_t id) const
    {
        bool found = false;
        const size_t position = m_parameters.at(parameter)->GetValuesIndexs().GetIndexByID(id, found);
        return found ? m_parameters.at(parameter)->GetValues()[position] : nullptr;
    }
    // A later call for the same parameter replaces the earlier ids. Several ids are meant for
    // controls that can tick more than one value.
    void Choose(size_t parameter, std::vector<size_t> ids) { m_chosen[parameter] = std::move(ids); }
    void Default(size_t parameter, size_t id) { m_defaults[parameter] = id; }
    void Text(size_t parameter, const wxString& text) { m_texts[parameter] = text; }

    /// The request on the page, nothing chosen but what the test chose, and the editor on it.
    ValuesScreen* Open()
    {
        m_request.reset(Dravnel::Test::SiteBuilder::MakeCriteria(m_page, 7, "My request"));
        SearchCriteriaParameters& parameters = m_request->GetParameters();
        for (size_t i = 0; i < parameters.GetCount(); ++i)
        {
            SearchCriteriaParameter* parameter = parameters[i];
            const size_t id = parameter->GetParameter()->GetId();
            // Emptied first so that values the builder may have put there cannot mix with the
            // test's own.
            parameter->GetValues().Clear();
            const auto chosen = m_chosen.find(id);
            // A parameter the test left alone gets one null entry, not an empty list: it has a
            // slot with nothing chosen in it.
            if (chosen == m_chosen.end())
                parameter->GetValues().Add(nullptr);
            else
                for (size_t value : chosen->second)
                    parameter->GetValues().Add(Value(id, value));
            if (const auto fallback = m_defaults.find(id); fallback != m_defaults.end())
                parameter->SetDefaultValue(Value(id, fallback->second));
            // The cast makes this an assignment to the variant part of the parameter, which holds
            // the text of a text field.
            if (const auto text = m_texts.find(id); text != m_texts.end())
                static_cast<wxVariant&>(*parameter) = text->second;
        }
        m_screen = new ValuesScreen;
        m_screen->Create(GetFrame(), 32303, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
        m_screen->SetCaller(m_caller);
        m_screen->InitScreen(m_request.get());
        // The screen is created at one pixel and grows to the frame only after InitScreen has
        // built it. Layout and Settle follow, so that later clicks use final positions.
        m_screen->SetSize(GetFrame()->GetClientSize());
        m_screen->Layout();
        Settle(m_screen);
        return m_screen;
    }

    // Asks the relation anew on each call, so it returns the replaced radio box and not the empty
    // original. An id without a control gives null.
    wxWindow* ControlOf(size_t parameterId) const
    {
        bool found = false;
        const size_t position = m_screen->GetRelationIndexes().GetIndexByID(parameterId, found);
        return found ? m_screen->GetRelations()[position]->m_pControl : nullptr;
    }
    // Null as well when the control exists but is not a combo box, so a wrong kind shows up in the
    // test's null check.
    wxComboBox* Combo(size_t parameterId) const { return dynamic_cast<wxComboBox*>(ControlOf(parameterId)); }
    // Accepts null and then returns an empty list, so a failed cast ends in a readable comparison
    // and not in a crash.
    static std::vector<wxString> Items(wxItemContainer* list)
    {
        std::vector<wxString> items;
        for (unsigned int i = 0; list && i < list->GetCount(); ++i)
            items.push_back(list->GetString(i));
        return items;
    }
    /// The text a combo box shows with its selection; "(none)" without one.
    static wxString Shown(wxComboBox* combo)
    {
        return combo->GetSelection() == wxNOT_FOUND ? wxString("(none)") : combo->GetStringSelection();
    }

    /// The selected part of a field's text.
    static wxString SelectedText(wxTextEntry* entry)
    {
        long from = 0;
        long to = 0;
        entry->GetSelection(&from, &to);
        // The end is exclusive: with "BMW" fully selected the range is 0 to 3 and Mid(0, 3)
        // returns it all. Without a selection both ends are equal and the result is empty.
        return entry->GetValue().Mid(static_cast<size_t>(from), static_cast<size_t>(to - from));
    }

    /// Presses Ok: the form is written into the request.
    void Ok()
    {
        // The event is handed straight to the screen, so its handler has run when ProcessEvent
        // returns. Pump then deals with whatever the handler queued.
        wxCommandEvent event(wxEVT_BUTTON, wxID_OK);
        event.SetEventObject(m_screen->GetMainPanel()->FindWindow(wxID_OK));
        m_screen->GetEventHandler()->ProcessEvent(event);
        Pump();
    }

    /// Gives the window the keyboard focus and waits until it has it.
    void FocusOn(wxWindow* window)
    {
        window->SetFocus();
        // A failed ASSERT leaves only this helper. The calling test goes on, so later failures may
        // be a consequence of this one.
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == window; }));
        Pump();
    }
    /// Types the text into the combo box (its whole text is selected on focus, so the
    /// typing replaces it) and leaves it with Tab.
    void TypeInto(wxComboBox* combo, const wxString& text)
    {
        FocusOn(combo);
        // Typing before the selection is in place would add to the old text and not replace it.
        ASSERT_TRUE(WaitFor([&] { return SelectedText(combo) == combo->GetValue(); })) << SelectedText(combo);
        Type(text);
        // Case is ignored because the box may already show the item's own spelling: "audi" typed
        // and "Audi" shown counts as done.
        ASSERT_TRUE(WaitFor([&] { return combo->GetValue().Lower() == text.Lower(); })) << combo->GetValue();
        m_simulator.Char(WXK_TAB);
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() != combo; }));
        Pump();
    }

    Dravnel::Test::SiteBuilder m_site;
    // Belongs to m_site, so it has to be fetched again whenever the site is replaced.
    WebPage* m_page = nullptr;
    // Besides the lookup by id, its size gives the index of the next parameter, so it must be
    // emptied when a new site is started.
    std::map<size_t, Parameter*> m_parameters;
    std::map<size_t, std::vector<size_t>> m_chosen;
    std::map<size_t, size_t> m_defaults;
    std::map<size_t, wxString> m_texts;
    std::unique_ptr<SearchCriteria> m_request;
    // Null until Open. It is a child window of the frame and is taken down with Destroy, not with
    // delete.
    ValuesScreen* m_screen = nullptr;
    wxPanel* m_caller = nullptr;
};

} // namespace

// Runs the same price list through several currency pairs and rebuilds the site, the request and
// the screen for each, since the texts are converted when the screen is opened.
TEST_F(FilterValuesTest, PricesAreListedInTheDisplayCurrency)
{
    struct Case
    {
        int site;
        int display;
        double rate;
        std::vector<wxString> items;
        const char* label;
    };
    // In the first row 10 000 * 1.1 gives 11000, 25 gives 27.5 and shows as 28, and 27 gives 29.7
    // and shows as 30. In the second, 12.5 becomes 12 and 13.5 becomes 14. "any" is never
    // converted.
    const Case cases[] = {
        {801, 800, 1.1, {"any", "11000", "28", "30", "33000"}, "Price, $:"},
        // Exact halves go to the even neighbour.
        {801, 800, 0.5, {"any", "5000", "12", "14", "15000"}, "Price, $:"},
        // The same currency: the values' own texts, spaces included; the sign still shows.
        {800, 800, 1.1, {"any", "10 000", "25", "27", "30 000"}, "Price, $:"},
        {800, 802, 2.0, {"any", "20000", "50", "54", "60000"}, "Price, p.:"},
    };
    for (const Case& c : cases)
    {
        // A fresh instance, so that a rate set for an earlier case cannot be used in this one.
        ExchangeRateInfo::Free();
        ExchangeRateInfo::GetInstance()->SetSystemCurrency(c.display);
        ExchangeRateInfo::GetInstance()->SetRate(c.site, c.display, c.rate);
        m_site = Dravnel::Test::SiteBuilder("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
        m_site.Site()->SetCurrencyId(c.site);
        m_page = m_site.AddPage(200, "Used");
        // Makes Add count from index 0 again, as the new site has no parameters yet.
        m_parameters.clear();
        if (m_screen)
            m_screen->Destroy();
        m_screen = nullptr;
        m_request.reset();
        // A value whose range starts at itself is listed, one inside another's span is not.
        Add(8, Parameter::CMT_PRICE, kComboUi,
            {{80, "any", true},
             {81, "10 000"},
             {82, "25"},
             {83, "27"},
             {84, "30 000", false, 84, 85},
             {85, "40 000", false, 84, 85}});
        Open();
        wxComboBox* price = Combo(8);
        ASSERT_NE(nullptr, price);
        EXPECT_EQ(c.items, Items(price)) << c.site << " " << c.rate;
        // Only the text is converted: each item still stands for the site's value.
        EXPECT_EQ(Value(8, 81), price->GetClientData(1));
        // Goes from the sizer holding the price box to the sizer above it, and looks for the label
        // there.
        wxWindow* label = FilterScreen::FindLabel(
            nullptr, FilterScreen::FindParent(price->GetContainingSizer(), price->GetParent()->GetSizer()));
        ASSERT_NE(nullptr, label);
        EXPECT_EQ(wxString::FromUTF8(c.label), label->GetLabel()) << c.display;
    }
    Shoot(m_screen);
}

TEST_F(FilterValuesTest, PriceLabelNeedsASizerAboveTheControls)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Open();
    // Set after Open, so the sign expected below must come from the currency valid at the moment
    // of the call.
    ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);

    // Label and field straight in the panel's sizer: nothing above to look in.
    auto* flat = new wxPanel(GetFrame());
    // The field's own sizer is the panel's top sizer, so the search for a parent finds none and
    // the label must keep its text.
    auto* flatSizer = new wxBoxSizer(wxHORIZONTAL);
    auto* flatLabel = new wxStaticText(flat, wxID_STATIC, "Price:");
    auto* flatField = new wxTextCtrl(flat, wxID_ANY);
    flatSizer->Add(flatLabel);
    flatSizer->Add(flatField);
    flat->SetSizer(flatSizer);
    m_screen->UpdateLabelAccourdingCurrency(flatField, nullptr);
    EXPECT_EQ("Price:", flatLabel->GetLabel());

    // The layout's shape: a cell with the label and a row holding the field.
    auto* nested = new wxPanel(GetFrame());
    // The field sits in row, whose parent is cell, and cell also holds the label. That one step up
    // is what the label search relies on.
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* cell = new wxBoxSizer(wxVERTICAL);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* nestedLabel = new wxStaticText(nested, wxID_STATIC, "Price");
    auto* nestedField = new wxTextCtrl(nested, wxID_ANY);
    cell->Add(nestedLabel);
    row->Add(nestedField);
    cell->Add(row);
    top->Add(cell);
    nested->SetSizer(top);
    m_screen->UpdateLabelAccourdingCurrency(nestedField, nullptr);
    // The bytes are the euro sign in UTF-8. The sign and the colon are added to a label that had
    // neither.
    EXPECT_EQ(wxString::FromUTF8("Price, \xE2\x82\xAC:"), nestedLabel->GetLabel());
}

TEST_F(FilterValuesTest, ChosenValuesNameTheRequestUntilTheUserTypesOne)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(3, Parameter::CMT_GEARBOX, kComboUi, {{30, "any", true}, {31, "Manual"}, {32, "Automatic"}});
    Open();
    wxTextCtrl* name = m_screen->GetNameCtrl();
    // Every box shows "any": no slot has a text, the stored name stays.
    EXPECT_EQ("My request", name->GetValue());
    EXPECT_TRUE(m_request->IsAutoName());

    TypeInto(Combo(1), "audi");
    EXPECT_EQ("Audi", name->GetValue());
    TypeInto(Combo(2), "a4");
    TypeInto(Combo(3), "manual");
    // Mark and model are joined by a space, while the next value follows after a comma.
    EXPECT_EQ("Audi A4, Manual", name->GetValue());
    EXPECT_TRUE(m_request->IsAutoName());
    Shoot(m_screen);

    // The user's own name stays, whatever changes after.
    FocusOn(name);
    // Focus selects the whole name, so typing at once would replace it. End drops the selection
    // and puts the caret behind the text.
    m_simulator.Char(WXK_END);
    Type(" mine");
    ASSERT_TRUE(WaitFor([&] { return name->GetValue() == "Audi A4, Manual mine"; })) << name->GetValue();
    EXPECT_FALSE(m_request->IsAutoName());
    TypeInto(Combo(1), "bmw");
    EXPECT_EQ("BMW", Shown(Combo(1)));
    EXPECT_EQ("Audi A4, Manual mine", name->GetValue());
    EXPECT_FALSE(m_request->IsAutoName());
}

TEST_F(FilterValuesTest, TypedTextSelectsItsItemAndRunsItsRules)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(6, Parameter::CMT_MILEAGE, kTextUi, {{60, "5000"}});
    Text(6, "150000");
    // Only BMW (102) disables the model, so the text "zzz" and the item "BMW" lead to clearly
    // different states.
    Rule(1, {102}, 2, false, {2});
    Open();
    wxComboBox* mark = Combo(1);
    ASSERT_TRUE(ControlOf(2)->IsEnabled());

    // Text matching no item: no selection, no rule, no name.
    TypeInto(mark, "zzz");
    EXPECT_EQ(wxNOT_FOUND, mark->GetSelection());
    EXPECT_TRUE(ControlOf(2)->IsEnabled());
    EXPECT_EQ("My request", m_screen->GetNameCtrl()->GetValue());

    TypeInto(mark, "bmw");
    EXPECT_EQ("BMW", Shown(mark));
    EXPECT_FALSE(ControlOf(2)->IsEnabled());
    EXPECT_EQ("BMW", m_screen->GetNameCtrl()->GetValue());

    // Focus, by click or from code, selects a field's whole text.
    auto* mileage = dynamic_cast<wxTextCtrl*>(ControlOf(6));
    ASSERT_NE(nullptr, mileage);
    // A click normally just places the caret, so a point inside the text shows that the selection
    // comes from gaining focus.
    Click(mileage, wxPoint(mileage->GetSize().x / 3, mileage->GetSize().y / 2));
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == mileage; }));
    EXPECT_TRUE(WaitFor([&] { return SelectedText(mileage) == "150000"; })) << SelectedText(mileage);
    FocusOn(mark);
    EXPECT_TRUE(WaitFor([&] { return SelectedText(mark) == "BMW"; })) << SelectedText(mark);
}

TEST_F(FilterValuesTest, DisablingEveryParameterResetsAllToTheirDefaults)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(3, Parameter::CMT_GEARBOX, kComboUi, {{30, "any", true}, {31, "Manual"}, {32, "Automatic"}});
    Add(6, Parameter::CMT_MILEAGE, kTextUi, {{60, "5000"}});
    Add(210, Parameter::CMT_GPS, kCheckUi, {{2100, "no"}, {2101, "yes"}});
    Rule(1, {101}, 1, false, {});
    // Every start value differs from what a reset gives: A4 against default A6, Automatic against
    // the first item, "123" against "5000", and unchecked against checked. A control that was not
    // reset would therefore be noticed.
    Choose(2, {12});
    Choose(3, {32});
    Choose(210, {2100});
    Default(2, 13);
    Default(6, 60);
    Default(210, 2101);
    Text(6, "123");
    Open();
    EXPECT_EQ("A4", Shown(Combo(2)));
    EXPECT_EQ("Automatic", Shown(Combo(3)));
    EXPECT_EQ("123", dynamic_cast<wxTextCtrl*>(ControlOf(6))->GetValue());
    EXPECT_FALSE(dynamic_cast<wxCheckBox*>(ControlOf(210))->IsChecked());

    TypeInto(Combo(1), "audi");
    Shoot(m_screen);
    for (size_t id : {2, 3, 6, 210})
        EXPECT_FALSE(ControlOf(id)->IsEnabled()) << id;
    EXPECT_TRUE(ControlOf(1)->IsEnabled());
    // Defaults everywhere, the changed box's own included; without a default the first item.
    EXPECT_EQ("any", Shown(Combo(1)));
    EXPECT_EQ("A6", Shown(Combo(2)));
    EXPECT_EQ("any", Shown(Combo(3)));
    EXPECT_EQ("5000", dynamic_cast<wxTextCtrl*>(ControlOf(6))->GetValue());
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(ControlOf(210))->IsChecked());
}

TEST_F(FilterValuesTest, EnablingListedParametersKeepsTheirValues)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(3, Parameter::CMT_GEARBOX, kComboUi, {{30, "any", true}, {31, "Manual"}});
    // Id 999 belongs to no parameter and must be passed over without disturbing the other two.
    Rule(1, {101}, 2, false, {2, 3, 999});
    Rule(1, {102}, 2, true, {2, 3});
    Choose(2, {12});
    Choose(3, {31});
    Default(2, 14);
    Open();

    TypeInto(Combo(1), "audi");
    EXPECT_FALSE(ControlOf(2)->IsEnabled());
    EXPECT_FALSE(ControlOf(3)->IsEnabled());
    // Disabling drops the chosen A4 for the default Q5. Enabling through BMW below leaves Q5 in
    // place and does not bring A4 back.
    EXPECT_EQ("Q5", Shown(Combo(2)));
    EXPECT_EQ("any", Shown(Combo(3)));

    TypeInto(Combo(1), "bmw");
    EXPECT_TRUE(ControlOf(2)->IsEnabled());
    EXPECT_TRUE(ControlOf(3)->IsEnabled());
    EXPECT_EQ("Q5", Shown(Combo(2)));
    EXPECT_EQ("any", Shown(Combo(3)));

    // A choice that triggers nothing leaves the others as they are.
    TypeInto(Combo(1), "opel");
    EXPECT_TRUE(ControlOf(2)->IsEnabled());
    EXPECT_EQ("Q5", Shown(Combo(2)));
}

TEST_F(FilterValuesTest, OfferedAndTakenAwayValuesFollowThePage)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    // The page does not offer X5 (15).
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels, {15});
    // The first rule offers only 12 and 15, and as the page lacks 15, A4 alone is left. The second
    // takes away 12 and 10, plus 999, which does not exist, leaving A3, A6 and Q5.
    Rule(1, {101}, 0, true, {}, true, {{2, {12, 15}}});
    Rule(1, {102}, 0, true, {}, false, {{2, {12, 10, 999}}});
    Open();
    EXPECT_EQ((std::vector<wxString>{"any", "A3", "A4", "A6", "Q5"}), Items(Combo(2)));

    Dravnel::Test::LogCapture log;
    TypeInto(Combo(1), "audi");
    EXPECT_EQ(std::vector<wxString>{"A4"}, Items(Combo(2)));
    EXPECT_EQ("A4", Shown(Combo(2)));
    // The spelling is part of the logged message and has to match it. The warning names just the
    // value the page lacks.
    EXPECT_TRUE(log.Contains("FilterScreen::RunDependChanges. Parameter Value ids (15, ) exist in depend changes but "
                             "not suporteted this page id = 200",
                             wxLOG_Warning));

    // Forgets the warning of the first change, so the last check speaks only for the second one.
    log.Clear();
    TypeInto(Combo(1), "bmw");
    // Every value the page offers but the listed ones, in the page's order.
    EXPECT_EQ((std::vector<wxString>{"A3", "A6", "Q5"}), Items(Combo(2)));
    EXPECT_EQ("A3", Shown(Combo(2)));
    EXPECT_TRUE(log.Texts(wxLOG_Warning).empty());
}

TEST_F(FilterValuesTest, RadioButtonsFollowOfferedAndTakenAwayValues)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(100, Parameter::CMT_SELLER, kRadio, {{31, "Dealer"}, {32, "Private"}, {33, "Any seller"}});
    // Value 77 does not exist and has no button. Offering 31 and 33 leaves the first and third
    // buttons usable.
    Rule(1, {101}, 0, true, {}, true, {{100, {31, 33, 77}}});
    Rule(1, {102}, 0, true, {}, false, {{100, {31}}});
    Choose(100, {32});
    Open();
    auto* radio = dynamic_cast<wxRadioBox*>(ControlOf(100));
    ASSERT_NE(nullptr, radio);
    ASSERT_EQ(3u, radio->GetCount());
    EXPECT_EQ(1, radio->GetSelection());
    auto enabled = [radio]
    {
        std::vector<bool> states;
        for (unsigned int i = 0; i < radio->GetCount(); ++i)
            states.push_back(radio->IsItemEnabled(i));
        return states;
    };
    EXPECT_EQ((std::vector<bool>{true, true, true}), enabled());

    TypeInto(Combo(1), "audi");
    EXPECT_EQ((std::vector<bool>{true, false, true}), enabled());
    // No default: the first button.
    EXPECT_EQ(0, radio->GetSelection());

    TypeInto(Combo(1), "bmw");
    // Button 1, disabled a moment ago, is back: a new rule starts from all of the page's values
    // and not from what the previous rule left.
    EXPECT_EQ((std::vector<bool>{false, true, true}), enabled());
    m_screen->GetScrolledArea()->Scroll(0, 10000);
    Shoot(m_screen);
}

TEST_F(FilterValuesTest, UncheckingIsAChoiceWithItsOwnRules)
{
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(210, Parameter::CMT_GPS, kCheckUi, {{2100, "no"}, {2101, "yes"}});
    // An unchecked box stands for the value "no" (2100), so unchecking runs the rules of that
    // value and not merely the absence of "yes".
    Rule(210, {2100}, 2, false, {2});
    Rule(210, {2101}, 2, true, {2});
    Choose(210, {2101});
    Open();
    auto* gps = dynamic_cast<wxCheckBox*>(ControlOf(210));
    ASSERT_NE(nullptr, gps);
    EXPECT_TRUE(gps->IsChecked());
    EXPECT_TRUE(ControlOf(2)->IsEnabled());

    FocusOn(gps);
    m_simulator.Char(WXK_SPACE);
    // The key press reaches the box through the event queue, so both the new state and the rule's
    // effect are waited for.
    ASSERT_TRUE(WaitFor([&] { return !gps->IsChecked(); }));
    EXPECT_TRUE(WaitFor([&] { return !ControlOf(2)->IsEnabled(); }));
    // The check box keeps its state: only the other control was reset.
    EXPECT_FALSE(gps->IsChecked());

    m_simulator.Char(WXK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return gps->IsChecked(); }));
    EXPECT_TRUE(WaitFor([&] { return ControlOf(2)->IsEnabled(); }));
}

TEST_F(FilterValuesTest, LoadingShowsValuesAndStartsNoHandler)
{
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(6, Parameter::CMT_MILEAGE, kTextUi, {{60, "5000"}});
    Add(101, Parameter::CMT_COUNTRY, ParameterUI::UI_CHECKLISTBOX, {{41, "DE"}, {42, "FR"}, {43, "IT"}});
    Add(102, Parameter::CMT_ZIP_CODE, ParameterUI::UI_CHECKCOMBOBOX, {{51, "Diesel"}, {52, "Petrol"}, {53, "Gas"}});
    Add(103, static_cast<Parameter::CarsModelType>(150), ParameterUI::UI_CHECKLISTBOX,
        {{61, "one"}, {62, "two"}, {63, "three"}});
    Add(104, static_cast<Parameter::CarsModelType>(151), ParameterUI::UI_CHECKCOMBOBOX,
        {{71, "one"}, {72, "two"}, {73, "three"}});
    // A check box whose parameter has only its checked value.
    Add(210, Parameter::CMT_GPS, kCheckUi, {{2101, "yes"}});
    // The mileage field's rule would disable the model if loading its text started it.
    Rule(6, {}, 2, false, {2});
    Text(6, "150000");
    // Parameters 103 and 104 have chosen values, 101 and 102 have none, so each list control is
    // seen both ticked and empty.
    Choose(103, {61, 63});
    Choose(104, {72, 73});
    Choose(210, {2101});
    Open();

    EXPECT_EQ("150000", dynamic_cast<wxTextCtrl*>(ControlOf(6))->GetValue());
    EXPECT_TRUE(ControlOf(2)->IsEnabled());
    EXPECT_TRUE(m_request->IsAutoName());
    // Without chosen or default value: a combo box shows its first item...
    EXPECT_EQ("any", Shown(Combo(1)));
    // ...a check list and a check combo nothing.
    auto* countries = dynamic_cast<wxCheckListBox*>(ControlOf(101));
    auto* fuels = dynamic_cast<UI::Controls::CheckComboBox*>(ControlOf(102));
    ASSERT_TRUE(countries && fuels);
    EXPECT_EQ((std::vector<wxString>{"DE", "FR", "IT"}), Items(countries));
    wxArrayInt checked;
    EXPECT_EQ(0u, countries->GetCheckedItems(checked));
    fuels->GetChecked(checked);
    EXPECT_TRUE(checked.empty());
    EXPECT_EQ("", fuels->GetValue());
    // Several chosen values: all of them ticked.
    auto* sellers = dynamic_cast<wxCheckListBox*>(ControlOf(103));
    auto* codes = dynamic_cast<UI::Controls::CheckComboBox*>(ControlOf(104));
    ASSERT_TRUE(sellers && codes);
    sellers->GetCheckedItems(checked);
    EXPECT_EQ((std::vector<int>{0, 2}), std::vector<int>(checked.begin(), checked.end()));
    // Emptied so that the positions from the check list cannot be taken for those of the combo.
    checked.clear();
    codes->GetChecked(checked);
    EXPECT_EQ((std::vector<int>{1, 2}), std::vector<int>(checked.begin(), checked.end()));
    EXPECT_EQ("two, three", codes->GetValue());
    EXPECT_TRUE(dynamic_cast<wxCheckBox*>(ControlOf(210))->IsChecked());

    // Once loaded, the field's own change does start its rule.
    dynamic_cast<wxTextCtrl*>(ControlOf(6))->SetValue("1");
    EXPECT_FALSE(ControlOf(2)->IsEnabled());
    m_screen->GetScrolledArea()->Scroll(0, 10000);
    Shoot(m_screen);
}

TEST_F(FilterValuesTest, ValueListAndRadioChoicesAreSavedWithTheRequest)
{
    // A fuel value list (kind 6) shown in the layout's combo box and a seller radio box: what
    // the user picks there is what the request searches for.
    Add(1, Parameter::CMT_MARK, kComboUi, kMarks);
    Add(14, Parameter::CMT_FUEL_TYPE, ParameterUI::UI_VALUE_LIST,
        {{1609, "Any fuel", true}, {1600, "Petrol"}, {1601, "Diesel"}});
    Add(100, Parameter::CMT_SELLER, kRadio, {{31, "Dealer"}, {32, "Private"}, {33, "Any seller"}});
    Open();
    ASSERT_NE(nullptr, Combo(14));
    EXPECT_EQ("Any fuel", Shown(Combo(14)));
    TypeInto(Combo(1), "bmw");
    TypeInto(Combo(14), "diesel");
    EXPECT_EQ("BMW, Diesel", m_screen->GetNameCtrl()->GetValue());
    auto* radio = dynamic_cast<wxRadioBox*>(ControlOf(100));
    ASSERT_NE(nullptr, radio);
    wxPoint second(-1, -1);
    // Looks for a point on the second button, row by row, as its place depends on theme and font.
    // GetItemFromPoint expects screen coordinates. The first hit lies on the button's edge, so the
    // click goes 6 pixels further in, and a negative y afterwards means nothing was found.
    for (int y = 0; y < radio->GetSize().y && second.y < 0; ++y)
        for (int x = 0; x < 60 && second.y < 0; x += 4)
            if (radio->GetItemFromPoint(radio->ClientToScreen(wxPoint(x, y))) == 1)
                second = wxPoint(x + 6, y + 6);
    ASSERT_GE(second.y, 0);
    Click(radio, second);
    ASSERT_TRUE(WaitFor([&] { return radio->GetSelection() == 1; }));

    Ok();
    const auto chosen = [this](size_t id)
    {
        for (size_t i = 0; i < m_request->GetParameters().GetCount(); ++i)
            if (m_request->GetParameters()[i]->GetParameter()->GetId() == id)
                return m_request->GetParameters()[i]->GetValue();
        // The cast gives both returns the same type, which a lambda without a declared return type
        // needs.
        return static_cast<const ParameterValue*>(nullptr);
    };
    // Compares pointers: the request has to hold the site's own value object and not just an equal
    // text.
    EXPECT_EQ(Value(1, 102), chosen(1));
    EXPECT_EQ(Value(14, 1601), chosen(14));
    EXPECT_EQ(Value(100, 32), chosen(100));
    EXPECT_EQ("BMW, Diesel", m_request->GetName());
}

TEST_F(FilterValuesTest, TicksOfACheckListAreWhatIsSaved)
{
    Add(101, Parameter::CMT_COUNTRY, ParameterUI::UI_CHECKLISTBOX, {{41, "DE"}, {42, "FR"}, {43, "IT"}});
    Choose(101, {41, 43});
    Open();
    auto* countries = dynamic_cast<wxCheckListBox*>(ControlOf(101));
    ASSERT_NE(nullptr, countries);
    // The list may lie below the visible part. It has to be scrolled into view and settled before
    // positions in it are measured.
    m_screen->GetScrolledArea()->Scroll(0, 10000);
    Settle(m_screen);
    // A reopened request shows its values ticked.
    EXPECT_TRUE(countries->IsChecked(0));
    EXPECT_FALSE(countries->IsChecked(1));
    EXPECT_TRUE(countries->IsChecked(2));

    // The user clicks the boxes of DE (unticking it) and FR (ticking it).
    const auto clickBox = [&](int item)
    {
        // Walks down to the first pixel of the item's row. If the row is not found, y ends at the
        // bottom of the list and the check below fails before any click.
        int y = 0;
        while (y < countries->GetClientSize().y && countries->HitTest(wxPoint(30, y)) != item)
            ++y;
        ASSERT_EQ(item, countries->HitTest(wxPoint(30, y + 4)));
        // Waiting for a change from the earlier state lets the same helper serve for ticking and
        // for unticking.
        const bool before = countries->IsChecked(static_cast<unsigned int>(item));
        Click(countries, wxPoint(12, y + 8));
        ASSERT_TRUE(WaitFor([&] { return countries->IsChecked(static_cast<unsigned int>(item)) != before; }));
    };
    clickBox(0);
    clickBox(1);
    Shoot(m_screen);

    Ok();
    std::vector<size_t> saved;
    for (size_t i = 0; i < m_request->GetParameters().GetCount(); ++i)
        if (m_request->GetParameters()[i]->GetParameter()->GetId() == 101)
            for (const ParameterValue* value : m_request->GetParameters()[i]->GetValues())
                saved.push_back(value ? value->GetId() : 0);
    // DE (41) was unticked, FR (42) was ticked and IT (43) was never touched. An empty slot would
    // show up as 0.
    EXPECT_EQ((std::vector<size_t>{42, 43}), saved);
}

TEST_F(FilterValuesTest, FieldThatResetsItselfDoesNotLoop)
{
    // Any change of the mileage disables every other parameter and resets all, the field
    // included: its own reset must not start it again and again.
    Add(2, Parameter::CMT_MODEL, kComboUi, kModels);
    Add(6, Parameter::CMT_MILEAGE, kTextUi, {{60, "5000"}});
    Rule(6, {}, 1, false, {});
    Default(6, 60);
    Open();
    auto* mileage = dynamic_cast<wxTextCtrl*>(ControlOf(6));
    mileage->SetValue("1");
    // Setting "1" runs the rule, which writes the default 5000 into the same field. That second
    // change is the one that must not run the rule again, and all of it happens before SetValue
    // returns.
    EXPECT_EQ("5000", mileage->GetValue());
    EXPECT_FALSE(ControlOf(2)->IsEnabled());
}
