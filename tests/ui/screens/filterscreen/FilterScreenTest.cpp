#include "ui/screens/filterscreen/FilterScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "data/SiteBuilder.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/controls/BarPanel.h"
#include "ui/screens/wxScreenEvent.h"

#include <gtk/gtk.h>
#include <memory>
#include <optional>
#include <wx/bmpbuttn.h>
#include <wx/ffile.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

using namespace Dravnel;
using namespace Dravnel::Core;
using Dravnel::UI::FilterScreen;

namespace
{

/// The editor with the settings-popup step counted.
class RecordingScreen : public FilterScreen
{
public:
    int m_popupSteps = 0;

protected:
    void ShowPopUp() override { ++m_popupSteps; }
};

/// One parameter of a fixture page.
struct ParamShape
{
    size_t id;
    Parameter::CarsModelType modelType;
    ParameterUI::HtmlUIType kind;
    /// The other end of the range this parameter belongs to, FROM first; 0 without one.
    size_t rangeFrom = 0;
    size_t rangeTo = 0;
    /// The page offers only the value that stands for any value.
    bool anyOnly = false;
    /// A whole number from 1 to 1000000 must be typed (text fields).
    bool required = false;
};

const auto kText = ParameterUI::UI_TEXT;
const auto kCombo = ParameterUI::UI_COMBOBOX;
const auto kCheck = ParameterUI::UI_CHECKBOX;

Parameter::CarsModelType ModelType(int type) { return static_cast<Parameter::CarsModelType>(type); }

/// A page with the parameters every binding rule meets.
const std::vector<ParamShape> kBindingPage = {
    {10, Parameter::CMT_CATEGORY, kCombo},
    {20, Parameter::CMT_MODEL, kCombo},
    {30, Parameter::CMT_PRICE, kText, 30, 31},
    {31, Parameter::CMT_PRICE, kText, 30, 31},
    {40, Parameter::CMT_FIRST_REGISTRATION, kCombo, 40, 41},
    {41, Parameter::CMT_FIRST_REGISTRATION, kCombo, 40, 41},
    {50, Parameter::CMT_MILEAGE, kText},
    {60, Parameter::CMT_NONE, ParameterUI::UI_LAYOUT_ONLY},
    {70, Parameter::CMT_VARIANT, ParameterUI::UI_NONE},
    {80, Parameter::CMT_MARK, kCombo, 0, 0, true},
    {90, Parameter::CMT_COLOR, kCombo},
    {95, Parameter::CMT_GPS, kCheck},
};

class FilterScreenTest : public Dravnel::Test::GuiTest
{
protected:
    FilterScreenTest() : m_site("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2)
    {
        SetFrameClientSize(wxSize(1000, 760));
        m_caller = new wxPanel(GetFrame(), wxID_ANY, wxPoint(0, 0), wxSize(1, 1));
        m_caller->Bind(UI::wxEVT_SCREEN_CLOSE,
                       [this](UI::wxScreenEvent& event) { m_results.push_back(event.GetResult()); });
    }
    ~FilterScreenTest() override
    {
        if (m_screen)
            m_screen->Destroy();
        m_request.reset();
        delete SitePageDetector::GetInstance();
    }

    /// Back to no screen, no request and an empty site, for the next case of a table.
    void Reset()
    {
        if (m_screen)
            m_screen->Destroy();
        m_screen = nullptr;
        m_request.reset();
        m_site = Dravnel::Test::SiteBuilder("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 2);
        m_results.clear();
    }

    /// The page's request, made from the table.
    SearchCriteria* MakeRequest(const std::vector<ParamShape>& shapes, bool enabled = true, size_t id = 7)
    {
        int number = 1;
        for (const ParamShape& shape : shapes)
        {
            Range* range = shape.rangeTo ? new Range(shape.rangeFrom, shape.rangeTo, "range") : nullptr;
            ValidateExpression* rule = nullptr;
            if (shape.required)
            {
                rule = new ValidateExpression();
                rule->SetCondition(ValidateExpression::CONDITION_INSIDE);
                rule->SetLower(new ClassValue(1L));
                rule->SetUpper(new ClassValue(1000000L));
            }
            Parameter* parameter =
                shape.anyOnly
                    ? m_site.AddParameter(shape.id, number, "any", shape.modelType,
                                          {{shape.id * 10, "any", false, true}}, shape.kind, range, rule)
                    : m_site.AddParameter(shape.id, number, wxString::Format("Caption %zu", shape.id), shape.modelType,
                                          {{shape.id * 10, "one"}, {shape.id * 10 + 1, "two"}}, shape.kind, range,
                                          rule);
            if (shape.modelType == Parameter::CMT_PRICE)
                parameter->SetMeasureGroup(800);
            ++number;
        }
        m_site.Site()->SetCurrencyId(800);
        WebPage* page = m_site.AddPage(200, "Used");
        for (size_t k = 0; k < shapes.size(); ++k)
            m_site.AllowAll(page, k);
        m_request.reset(Dravnel::Test::SiteBuilder::MakeCriteria(page, id, "My request"));
        m_request->SetEnabled(enabled);
        return m_request.get();
    }

    /// The editor made as the tree makes it, loaded with the request and shown.
    RecordingScreen* Open(SearchCriteria* request, const wxString& layout = wxString())
    {
        m_screen = new RecordingScreen;
        if (!layout.empty())
            m_screen->SetLayoutFile(layout);
        m_screen->Create(GetFrame(), 32303, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
        m_screen->SetCaller(m_caller);
        m_screen->InitScreen(request);
        m_screen->SetSize(GetFrame()->GetClientSize());
        m_screen->Layout();
        Settle(m_screen);
        return m_screen;
    }

    UI::ParamControlRelation* RelationOf(size_t parameterId) const
    {
        bool found = false;
        const size_t position = m_screen->GetRelationIndexes().GetIndexByID(parameterId, found);
        return found ? m_screen->GetRelations()[position] : nullptr;
    }
    wxWindow* ControlOf(size_t parameterId) const
    {
        UI::ParamControlRelation* relation = RelationOf(parameterId);
        return relation ? relation->m_pControl : nullptr;
    }
    /// Checks that the parameter is bound to a control of the class and name carrying the
    /// parameter (none when the class is empty); answers the control, or null.
    wxWindow* CheckBinding(size_t parameterId, const char* className, const char* name) const
    {
        wxWindow* control = ControlOf(parameterId);
        if (!*className)
        {
            EXPECT_EQ(nullptr, control) << parameterId;
            return nullptr;
        }
        EXPECT_NE(nullptr, control) << parameterId;
        if (control == nullptr)
            return nullptr;
        EXPECT_EQ(wxString(className), wxString(control->GetClassInfo()->GetClassName())) << parameterId;
        EXPECT_EQ(name, control->GetName()) << parameterId;
        EXPECT_EQ(RelationOf(parameterId)->m_pParameter, static_cast<wxEvtHandler*>(control)->GetClientData())
            << parameterId;
        return control;
    }
    wxWindow* Named(const wxString& name) const { return m_screen->FindWindow(name); }

    /// The rows of the main part (the first item of its panel sizer).
    wxSizer* Rows() const { return m_screen->GetMainPart()->GetSizer()->GetItem(static_cast<size_t>(0))->GetSizer(); }

    /// Presses the key in the given window of the form.
    void PressIn(wxWindow* window, int key, int modifiers = wxMOD_NONE)
    {
        window->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == window; }));
        m_simulator.Char(key, modifiers);
    }

    Dravnel::Test::SiteBuilder m_site;
    std::unique_ptr<SearchCriteria> m_request;
    RecordingScreen* m_screen = nullptr;
    wxPanel* m_caller = nullptr;
    std::vector<int> m_results;
};

bool InSizer(wxSizer* sizer, wxWindow* window)
{
    for (wxSizerItem* item : sizer->GetChildren())
        if (item->GetWindow() == window || (item->GetSizer() && InSizer(item->GetSizer(), window)))
            return true;
    return false;
}

} // namespace

TEST_F(FilterScreenTest, BindingFollowsTheParameterKinds)
{
    SearchCriteria* request = MakeRequest(kBindingPage);
    Dravnel::Test::LogCapture log;
    Open(request);

    // One relation per parameter, in the request's order, each found through its id.
    const UI::Relations& relations = m_screen->GetRelations();
    ASSERT_EQ(kBindingPage.size(), relations.GetCount());
    for (size_t i = 0; i < kBindingPage.size(); ++i)
    {
        EXPECT_EQ(request->GetParameters()[i], relations[i]->m_pParameter) << i;
        EXPECT_EQ(relations[i], RelationOf(kBindingPage[i].id)) << kBindingPage[i].id;
    }

    struct Case
    {
        size_t id;
        /// The class and name of the bound control; empty: no control.
        const char* className;
        const char* name;
    };
    const Case cases[] = {
        {10, "ComboBox", "ID_4"},
        {20, "ComboBox", "ID_2"},
        {30, "wxTextCtrl", "text"},
        {31, "wxTextCtrl", "text"},
        {40, "ComboBox", "ID_5"},
        {41, "ComboBox", "comboBox"},
        // The layout combo box of a text parameter becomes a text field.
        {50, "wxTextCtrl", "text"},
        // No model type or no element kind: kept without a control.
        {60, "", ""},
        {70, "", ""},
        // Only "any" on the page: the layout box goes, a generated one in Others takes its place.
        {80, "ComboBox", "comboBox"},
        {90, "ComboBox", "ID_300"},
        {95, "CheckBox", "ID_210"},
    };
    for (const Case& c : cases)
    {
        wxWindow* control = CheckBinding(c.id, c.className, c.name);
        if (control == nullptr)
            continue;
        EXPECT_EQ(wxColour(72, 73, 77), control->GetForegroundColour()) << c.id;
    }
    EXPECT_EQ(nullptr, Named("ID_1"));
    EXPECT_TRUE(InSizer(m_screen->GetAdvancedPart()->GetSizer(), ControlOf(80)));
    EXPECT_FALSE(log.Contains("Cannot find control"));
    EXPECT_FALSE(log.Contains("Parameter is invalid"));

    // The replaced text field keeps the layout combo box's size: the category box is
    // another layout box of the same width.
    EXPECT_EQ(Named("ID_4")->GetSize().x, ControlOf(50)->GetSize().x);

    // Layout controls first, each range's second control right after its first.
    const std::vector<wxWindow*> bound = {ControlOf(10), ControlOf(20), ControlOf(30), ControlOf(31), ControlOf(40),
                                          ControlOf(41), ControlOf(50), ControlOf(90), ControlOf(95)};
    EXPECT_EQ(bound, m_screen->GetControls());
}

TEST_F(FilterScreenTest, RangeSplitsItsFieldWithADash)
{
    Open(MakeRequest(kBindingPage));
    struct Case
    {
        size_t from;
        size_t to;
        int width;
    };
    // Both layout FROM boxes are 200 pixels wide.
    for (const Case& c : {Case{30, 31, 91}, Case{40, 41, 92}})
    {
        wxWindow* from = ControlOf(c.from);
        wxWindow* to = ControlOf(c.to);
        ASSERT_TRUE(from && to) << c.from;
        EXPECT_EQ(c.width, from->GetMinSize().x) << c.from;
        EXPECT_EQ(c.width, to->GetMinSize().x) << c.from;
        wxSizer* sizer = from->GetContainingSizer();
        ASSERT_EQ(3u, sizer->GetItemCount()) << c.from;
        EXPECT_EQ(from, sizer->GetItem(static_cast<size_t>(0))->GetWindow());
        wxWindow* dash = sizer->GetItem(1)->GetWindow();
        ASSERT_NE(nullptr, dash);
        EXPECT_EQ("-", dash->GetLabel());
        EXPECT_EQ(wxID_STATIC, dash->GetId());
        EXPECT_EQ(to, sizer->GetItem(2)->GetWindow());
        EXPECT_LT(from->GetPosition().x, dash->GetPosition().x);
        EXPECT_LT(dash->GetPosition().x, to->GetPosition().x);
        // Tab goes from FROM to TO.
        EXPECT_EQ(to, from->GetNextSibling()) << c.from;
    }

    // The simulated Tab goes to the window under the pointer, which an earlier case may have
    // left anywhere.
    MoveTo(ControlOf(30), wxPoint(ControlOf(30)->GetSize().x / 2, ControlOf(30)->GetSize().y / 2));
    ControlOf(30)->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == ControlOf(30); }));
    m_simulator.Char(WXK_TAB);
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == ControlOf(31); }));
}

TEST_F(FilterScreenTest, PageControlsRemainAndRowsCloseUp)
{
    Open(MakeRequest(kBindingPage));
    Shoot(m_screen);

    // Kept: category and model, registration and mileage, price, colour. Rows whose cells
    // all went are gone.
    wxSizer* rows = Rows();
    ASSERT_EQ(4u, rows->GetItemCount());
    struct Case
    {
        size_t row;
        /// What the cells show in order; nullptr: an empty cell.
        std::vector<wxWindow*> cells;
    };
    const Case cases[] = {
        // The model moves into the make's place.
        {0, {ControlOf(10), ControlOf(20), nullptr}},
        {1, {ControlOf(40), ControlOf(50), nullptr}},
        {2, {ControlOf(30), nullptr, nullptr}},
        // The unused metallic box went alone: its cell stayed, empty, beside the colour.
        {3, {ControlOf(90), nullptr, nullptr}},
    };
    for (const Case& c : cases)
    {
        wxSizer* row = rows->GetItem(c.row)->GetSizer();
        ASSERT_EQ(3u, row->GetItemCount()) << c.row;
        for (size_t cell = 0; cell < 3; ++cell)
        {
            wxSizer* sizer = row->GetItem(cell)->GetSizer();
            ASSERT_NE(nullptr, sizer);
            if (c.cells[cell])
                EXPECT_TRUE(InSizer(sizer, c.cells[cell])) << "row " << c.row << " cell " << cell;
            else
                EXPECT_TRUE(sizer->GetItem(static_cast<size_t>(0))->IsSpacer()) << "row " << c.row << " cell " << cell;
        }
    }
    EXPECT_EQ(nullptr, Named("ID_301"));
    // The model stands second on the screen, where the make stood.
    EXPECT_LT(ControlOf(20)->GetPosition().x, m_screen->GetMainPart()->GetClientSize().x / 2);
    EXPECT_LT(ControlOf(10)->GetPosition().x, ControlOf(20)->GetPosition().x);

    // Only the page's layout controls remain.
    for (int type = 1; type <= 502; ++type)
    {
        wxWindow* control = Named(wxString::Format("ID_%d", type));
        if (control)
        {
            EXPECT_NE(m_screen->GetControls().end(),
                      std::find(m_screen->GetControls().begin(), m_screen->GetControls().end(), control))
                << type;
        }
    }
}

TEST_F(FilterScreenTest, GroupsStayOnlyForTheirModelTypes)
{
    struct Case
    {
        const char* what;
        std::vector<ParamShape> page;
        bool design;
        bool security;
    };
    const Case cases[] = {
        {"both",
         {{1, Parameter::CMT_MARK, kCombo}, {2, ModelType(210), kCheck}, {3, ModelType(414), kCheck}},
         true,
         true},
        {"design", {{1, Parameter::CMT_MARK, kCombo}, {2, ModelType(200), kCombo}}, true, false},
        {"security", {{1, Parameter::CMT_MARK, kCombo}, {3, ModelType(421), kCheck}}, false, true},
        {"none", {{1, Parameter::CMT_MARK, kCombo}, {3, ModelType(301), kCheck}}, false, false},
    };
    for (const Case& c : cases)
    {
        Reset();
        Open(MakeRequest(c.page));
        Shoot(m_screen);
        EXPECT_EQ(c.design, Named("Design") != nullptr) << c.what;
        EXPECT_EQ(c.security, Named("Security") != nullptr) << c.what;
        // Each remaining group keeps its one separator; the Others line is the only other.
        int lines = 0;
        for (wxWindow* child : m_screen->GetAdvancedPart()->GetChildren())
            lines += child->GetClassInfo()->GetClassName() == wxString("wxStaticLine");
        EXPECT_EQ(1 + int(c.design) + int(c.security), lines) << c.what;
        EXPECT_FALSE(Named("Line_Other")->IsShown()) << c.what;
        EXPECT_FALSE(Named("OthersHeading")->IsShown()) << c.what;
    }
}

TEST_F(FilterScreenTest, ParametersWithoutLayoutControlGoToOthers)
{
    const std::vector<ParamShape> page = {
        {1, Parameter::CMT_MARK, kCombo},      {100, Parameter::CMT_SELLER, kText},
        {101, Parameter::CMT_COUNTRY, kCombo}, {102, Parameter::CMT_ZIP_CODE, ParameterUI::UI_VALUE_LIST},
        {103, Parameter::CMT_NONE, kCheck},
    };
    Dravnel::Test::LogCapture log;
    Open(MakeRequest(page));
    m_screen->GetScrolledArea()->Scroll(0, 10000);
    Settle(m_screen);
    Shoot(m_screen);

    for (int type : {100, 101, 102})
        EXPECT_TRUE(log.Contains(wxString::Format("Cannot find control ID_%d in XRC", type))) << type;
    EXPECT_TRUE(Named("Line_Other")->IsShown());
    EXPECT_TRUE(Named("OthersHeading")->IsShown());

    // Text box, combo box and the value list's empty column; then the check box and two
    // stretch spacers.
    wxSizer* sizer = m_screen->GetAdvancedPart()->GetSizer();
    const size_t count = sizer->GetItemCount();
    ASSERT_GE(count, 2u);
    wxSizer* first = sizer->GetItem(count - 2)->GetSizer();
    wxSizer* second = sizer->GetItem(count - 1)->GetSizer();
    ASSERT_TRUE(first && second);
    ASSERT_EQ(2u, first->GetItemCount());
    EXPECT_TRUE(InSizer(first->GetItem(static_cast<size_t>(0))->GetSizer(), ControlOf(100)));
    EXPECT_TRUE(InSizer(first->GetItem(1)->GetSizer(), ControlOf(101)));
    ASSERT_EQ(3u, second->GetItemCount());
    EXPECT_TRUE(InSizer(second->GetItem(static_cast<size_t>(0))->GetSizer(), ControlOf(103)));
    for (size_t i : {1u, 2u})
    {
        EXPECT_TRUE(second->GetItem(i)->IsSpacer());
        EXPECT_EQ(1, second->GetItem(i)->GetProportion());
    }

    struct Case
    {
        size_t id;
        const char* className;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {100, "wxTextCtrl", "text", "Caption 100"},
        {101, "ComboBox", "comboBox", "Caption 101"},
        {102, "", "", ""},
        {103, "CheckBox", "checkBox", "Caption 103"},
    };
    for (const Case& c : cases)
    {
        wxWindow* control = CheckBinding(c.id, c.className, c.name);
        if (control == nullptr)
            continue;
        // A check box carries its caption itself; the others have a label above them.
        wxWindow* label = c.id == 103 ? control : FilterScreen::FindLabel(nullptr, control->GetContainingSizer());
        ASSERT_NE(nullptr, label) << c.id;
        EXPECT_EQ(c.label, label->GetLabel()) << c.id;
    }
}

TEST_F(FilterScreenTest, AdvancedSearchBarFoldsItsPart)
{
    Open(MakeRequest(kBindingPage));
    UI::Controls::BarPanel* bar = m_screen->GetAdvancedBar();
    ASSERT_TRUE(m_screen->GetAdvancedPart()->IsShown());
    for (bool shown : {false, true})
    {
        Click(bar, wxPoint(bar->GetClientSize().x / 2, bar->GetClientSize().y / 2));
        ASSERT_TRUE(WaitFor([&] { return m_screen->GetAdvancedPart()->IsShown() == shown; })) << shown;
        Settle(m_screen);
        Shoot(m_screen);
    }
}

TEST_F(FilterScreenTest, NameRowShowsTheRequestState)
{
    struct Case
    {
        bool enabled;
        size_t id;
        wxColour background;
    };
    for (const Case& c : {Case{true, 0, *wxWHITE}, Case{false, 12, wxColour(204, 204, 204)}})
    {
        Reset();
        // A mileage box gives the automatic name nothing: the stored name stays in the field.
        SearchCriteria* request = MakeRequest({{1, Parameter::CMT_MILEAGE, kCombo}}, c.enabled, c.id);
        const bool autoName = request->IsAutoName();
        Open(request);
        const Dravnel::Test::Screenshot shot = Shoot(m_screen);
        EXPECT_EQ(c.id == 0, m_screen->IsNew());
        EXPECT_EQ(request, m_screen->GetData());
        EXPECT_EQ("My request", m_screen->GetNameCtrl()->GetValue());
        EXPECT_EQ(autoName, request->IsAutoName());
        EXPECT_EQ(c.background, m_screen->GetNameCtrl()->GetBackgroundColour());
        wxTextCtrl* name = m_screen->GetNameCtrl();
        const wxPoint inside = m_screen->ScreenToClient(name->ClientToScreen(wxPoint(name->GetSize().x - 10, 6)));
        EXPECT_EQ(c.background, shot.ColourAt(inside)) << c.enabled;
        EXPECT_TRUE(m_screen->IsActivate());
    }
}

// A new request showed its name prompt "Type name here..." as text: saved untouched under it,
// and typing appended to it. Required price boxes were not marked before Ok refused the
// request, and in the low first window they sat below the form's end behind GTK's overlay
// scroll bar, which shows only while the pointer moves there.
TEST_F(FilterScreenTest, ANewRequestPromptsForItsNameAndMarksItsRequiredFieldsInAScrolledForm)
{
    // Nothing here names the request by itself.
    const std::vector<ParamShape> page = {
        {40, Parameter::CMT_FIRST_REGISTRATION, kCombo, 40, 41},
        {41, Parameter::CMT_FIRST_REGISTRATION, kCombo, 40, 41},
        {50, Parameter::CMT_MILEAGE, kText},
        {30, Parameter::CMT_PRICE, kText, 30, 31, false, true},
        {31, Parameter::CMT_PRICE, kText, 30, 31, false, true},
        {95, Parameter::CMT_GPS, kCheck},
    };
    SearchCriteria* request = MakeRequest(page, true, 0);
    request->SetName("Type name here...");
    // The editor's share of a 1040 x 500 main window.
    SetFrameClientSize(wxSize(770, 230));
    // As on a desktop: GTK's overlay scroll bars (the test programs turn them off).
    const wxString overlay = wxGetenv("GTK_OVERLAY_SCROLLING");
    wxUnsetEnv("GTK_OVERLAY_SCROLLING");
    Open(request);
    wxSetEnv("GTK_OVERLAY_SCROLLING", overlay);
    Shoot(m_screen);

    wxTextCtrl* name = m_screen->GetNameCtrl();
    EXPECT_EQ("", name->GetValue());
    EXPECT_EQ("Type name here...", name->GetHint());
    for (size_t price : {30, 31})
    {
        auto* box = dynamic_cast<wxTextCtrl*>(ControlOf(price));
        ASSERT_NE(nullptr, box);
        EXPECT_EQ("required", box->GetHint()) << price;
        EXPECT_GT(box->GetScreenRect().GetBottom(), m_screen->GetScrolledArea()->GetScreenRect().GetBottom())
            << "below the form's end: the case the scroll bar is for";
    }
    EXPECT_EQ("", dynamic_cast<wxTextCtrl*>(ControlOf(50))->GetHint()) << "a mileage may stay empty";
    auto* area = GTK_SCROLLED_WINDOW(m_screen->GetScrolledArea()->m_widget);
    EXPECT_FALSE(gtk_scrolled_window_get_overlay_scrolling(area));
    EXPECT_TRUE(gtk_widget_get_mapped(gtk_scrolled_window_get_vscrollbar(area)));

    // What the user types is the whole name.
    Click(name, wxPoint(20, name->GetClientSize().y / 2));
    ASSERT_TRUE(WaitFor([name] { return wxWindow::FindFocus() == name; }));
    Type("Kill test");
    EXPECT_TRUE(WaitFor([name] { return name->GetValue() == "Kill test"; })) << name->GetValue();

    // Left empty, the request takes the name the tree shows for it.
    name->SetValue(wxString());
    for (size_t price : {30, 31})
        dynamic_cast<wxTextCtrl*>(ControlOf(price))->SetValue("1000");
    wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
    ok.SetEventObject(m_screen);
    m_screen->GetEventHandler()->ProcessEvent(ok);
    ASSERT_TRUE(WaitFor([this] { return !m_results.empty(); }));
    EXPECT_EQ(wxID_OK, m_results.back());
    EXPECT_EQ("New search request", request->GetName());
}

TEST_F(FilterScreenTest, KeysOfTheEditor)
{
    struct Case
    {
        int key;
        int modifiers;
        /// Typed into the make's combo box rather than the name field.
        bool inField;
        int popupSteps;
        std::optional<int> result;
    };
    const Case cases[] = {
        {'o', wxMOD_CONTROL, false, 1, std::nullopt},    {'o', wxMOD_CONTROL, true, 1, std::nullopt},
        {'p', wxMOD_CONTROL, false, 0, std::nullopt},    {'o', wxMOD_NONE, false, 0, std::nullopt},
        {WXK_ESCAPE, wxMOD_NONE, false, 0, wxID_CANCEL}, {WXK_ESCAPE, wxMOD_NONE, true, 0, wxID_CANCEL},
    };
    for (const Case& c : cases)
    {
        Reset();
        Open(MakeRequest({{1, Parameter::CMT_MARK, kCombo}}));
        PressIn(c.inField ? ControlOf(1) : m_screen->GetNameCtrl(), c.key, c.modifiers);
        if (c.result)
        {
            ASSERT_TRUE(WaitFor([&] { return !m_results.empty(); })) << c.key;
            EXPECT_EQ(std::vector<int>{*c.result}, m_results);
        }
        else
        {
            Pump();
            EXPECT_TRUE(m_results.empty()) << c.key;
        }
        EXPECT_EQ(c.popupSteps, m_screen->m_popupSteps) << c.key << " " << c.modifiers << " " << c.inField;
    }
}

TEST_F(FilterScreenTest, ButtonsCloseTheScreen)
{
    for (int id : {wxID_OK, wxID_CANCEL})
    {
        Reset();
        m_results.clear();
        Open(MakeRequest({{1, Parameter::CMT_MARK, kCombo}}));
        wxWindow* button = m_screen->GetMainPanel()->FindWindow(id);
        ASSERT_NE(nullptr, button);
        Click(button, wxPoint(button->GetSize().x / 2, button->GetSize().y / 2));
        ASSERT_TRUE(WaitFor([&] { return !m_results.empty(); })) << id;
        EXPECT_EQ(std::vector<int>{id}, m_results);
    }
}

TEST_F(FilterScreenTest, BrokenLayoutIsLoggedAndEscStillCancels)
{
    Dravnel::Test::TempDir dir;
    const wxString panelOnly = dir.Path() + "/main_only.xrc";
    const wxString advancedOnly = dir.Path() + "/advanced_only.xrc";
    const wxString garbage = dir.Path() + "/garbage.xrc";
    auto write = [](const wxString& path, const char* text) { wxFFile(path, "w").Write(text); };
    write(panelOnly, "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
                     "<object class=\"wxPanel\" name=\"MainPart\"><object class=\"wxBoxSizer\"><orient>wxVERTICAL"
                     "</orient></object></object></resource>");
    write(advancedOnly, "<?xml version=\"1.0\"?><resource xmlns=\"http://www.wxwidgets.org/wxxrc\" version=\"2.5.3.0\">"
                        "<object class=\"wxPanel\" name=\"ID_ADV\"/></resource>");
    write(garbage, "not a layout");
    struct Case
    {
        wxString layout;
        const char* error;
    };
    const Case cases[] = {
        {dir.Path() + "/missing.xrc", "Cannot load xrc file=\"rc/filter.xrc\"!"},
        {garbage, "Cannot load xrc file=\"rc/filter.xrc\"!"},
        {advancedOnly, "Cannot load panel from XRC"},
        {panelOnly, "Cannot load advancedSearch panel from XRC"},
    };
    for (const Case& c : cases)
    {
        Reset();
        m_results.clear();
        Dravnel::Test::LogCapture log;
        Open(MakeRequest({{1, Parameter::CMT_MARK, kCombo}, {2, Parameter::CMT_MODEL, kCombo}}), c.layout);
        EXPECT_TRUE(log.Contains(c.error)) << c.layout;
        EXPECT_EQ(0u, m_screen->GetRelations().GetCount()) << c.layout;
        EXPECT_FALSE(m_screen->IsFrozen());
        // Without a layout there may be no field at all: then the painted panel has the focus.
        PressIn(m_screen->GetNameCtrl() ? static_cast<wxWindow*>(m_screen->GetNameCtrl()) : m_screen->GetMainPanel(),
                WXK_ESCAPE);
        ASSERT_TRUE(WaitFor([&] { return !m_results.empty(); })) << c.layout;
        EXPECT_EQ(std::vector<int>{wxID_CANCEL}, m_results);
    }
}
