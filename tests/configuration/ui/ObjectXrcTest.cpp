/*
 * Checks how a page loaded from an XRC file is tied to settings fields and how values travel
 * between them. A MapItem names the panel and pairs control names with fields; Load builds the
 * panel in the test frame and makes one CtrlXrc per pair, in the order of the pairs.
 * SetControlValue carries the field's value into the control and SetFieldValue brings it back, in
 * a way that depends on the control's class name. Further cases cover refused values, unsuitable
 * controls, missing names and repeated loads, with the log captured where a message is expected.
 */
#include "configuration/ui/ObjectXrc.h"

#include "addinctrl/ScrolledPanel.h"
#include "configuration/FieldInfo.h"
#include "configuration/MapItem.h"
#include "configuration/ui/CtrlXrc.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "ui/controls/BarPanel.h"
#include "ui/controls/SitesFilter.h"

#include <memory>
#include <vector>
#include <wx/button.h>
#include <wx/calctrl.h>
#include <wx/combobox.h>
#include <wx/hyperlink.h>
#include <wx/panel.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

using namespace Dravnel::Configuration;
using Dravnel::Test::LogCapture;

namespace
{

const wxString bindingXrc = DRAVNEL_TEST_DATA_DIR "/xrc/binding.xrc";
const wxString allControlsXrc = DRAVNEL_TEST_DATA_DIR "/xrc/all_controls.xrc";

// Builds the value a hyperlink binding exchanges: a list with the address first and the label
// second.
wxVariant LinkValue(const wxString& url, const wxString& label)
{
    wxVariantList items;
    // The variant copies the items; the list frees its own.
    items.DeleteContents(true);
    items.Append(new wxVariant(url));
    items.Append(new wxVariant(label));
    return wxVariant(items);
}

/// A settings listener that refuses numbers above 100 and remembers what it was offered.
class Limit : public wxObject
{
public:
    bool Accept(const wxVariant& value)
    {
        // Recorded before the check, so refused values count as offered too.
        m_offered.push_back(value);
        if (value.GetLong() <= 100)
            return true;
        // Set on refusal and not cleared by a later acceptance, so it tells the reason of the
        // latest refusal.
        m_reason = "At most 100";
        return false;
    }
    wxString Reason() { return m_reason; }

    std::vector<wxVariant> m_offered;
    wxString m_reason;
};

/// A control whose class reports a name of the custom kind without the value interface.
class SitePriority : public wxPanel
{
    // Gives the class a name of its own in wx's class information. Without it the control would
    // report wxPanel and not be taken for the custom kind.
    wxDECLARE_DYNAMIC_CLASS(SitePriority);
};
wxIMPLEMENT_DYNAMIC_CLASS(SitePriority, wxPanel);

/// A text control whose class name differs from the known one in case only.
class textctrl : public wxTextCtrl
{
    wxDECLARE_DYNAMIC_CLASS(textctrl);
};
wxIMPLEMENT_DYNAMIC_CLASS(textctrl, wxTextCtrl);

class ObjectXrcTest : public Dravnel::Test::GuiTest
{
protected:
    // The base class is constructed before the member, so the frame already exists when the loader
    // receives it as parent.
    ObjectXrcTest() : m_loader(GetFrame()) { SetFrameClientSize(wxSize(700, 560)); }

    /// An item of the binding page with one merge per (control, field) pair.
    std::unique_ptr<MapItem> Item(const wxString& name, const std::vector<std::pair<wxString, FieldInfo*>>& merges,
                                  const wxString& xrc = bindingXrc)
    {
        auto item = std::make_unique<MapItem>(name, "Title", xrc);
        // The order of the pairs matters, since the tests pick bindings by index. The fields stay
        // with the caller and must outlive the bindings, which keep pointers to them.
        for (const auto& [control, field] : merges)
            item->Add(new MapMerge("Test." + control, control, field));
        return item;
    }

    // Needs a loaded panel: after a load that left none, the pointer used here is null.
    wxWindow* Find(const wxString& name) const { return m_loader.GetPanel()->FindWindow(name); }

    void ShowPage()
    {
        m_loader.GetPanel()->SetSize(GetFrame()->GetClientSize());
        m_loader.GetPanel()->Layout();
        Settle(m_loader.GetPanel());
    }

    ObjectXrc m_loader;
};

// One row for each kind of control. `value` is sent into the control, then `other` overwrites the
// field, so a field that reads `value` again must have got it from the control.
struct RoundTrip
{
    const char* control;
    int type;
    wxVariant value;
    wxVariant other;
};

} // namespace

TEST_F(ObjectXrcTest, EveryKindMovesTheValueBothWays)
{
    const std::vector<RoundTrip> cases = {
        {"text", CtrlXrc::TextCtrl, wxVariant("hello"), wxVariant("")},
        {"check", CtrlXrc::CheckBox, wxVariant(true), wxVariant(false)},
        {"combo", CtrlXrc::ComboBox, wxVariant(2L), wxVariant(0L)},
        {"choice", CtrlXrc::Choice, wxVariant(1L), wxVariant(0L)},
        {"slider", CtrlXrc::Slider, wxVariant(7L), wxVariant(0L)},
        {"list", CtrlXrc::ListBox, wxVariant(1L), wxVariant(0L)},
        {"radios", CtrlXrc::RadioBox, wxVariant(2L), wxVariant(0L)},
        {"radio", CtrlXrc::RadioButton, wxVariant(true), wxVariant(false)},
        {"spin", CtrlXrc::SpinCtrl, wxVariant(42L), wxVariant(0L)},
        {"link", CtrlXrc::HyperlinkCtrl, LinkValue("http://127.0.0.1/offers", "Offers"), LinkValue("", "")},
        {"bar", CtrlXrc::Custom, wxVariant(false), wxVariant(true)},
        {"label", CtrlXrc::Other, wxVariant("shown text"), wxVariant("")},
        {"button", CtrlXrc::Button, wxVariant("untouched"), wxVariant("other")},
    };
    // The merges keep plain pointers to the fields, so each field has its own allocation and does
    // not move when the vector grows.
    std::vector<std::unique_ptr<FieldInfo>> fields;
    std::vector<std::pair<wxString, FieldInfo*>> merges;
    for (const RoundTrip& c : cases)
    {
        fields.push_back(std::make_unique<FieldInfo>(c.value));
        merges.emplace_back(c.control, fields.back().get());
    }
    auto item = Item("binding_page", merges);
    ASSERT_TRUE(m_loader.Load(item.get()));
    const CtrlXrcArray bindings = m_loader.GetControls();
    // The loop below pairs row and binding by index, which holds only if no row was dropped.
    ASSERT_EQ(cases.size(), bindings.size());
    ShowPage();

    for (size_t i = 0; i < cases.size(); ++i)
    {
        const RoundTrip& c = cases[i];
        CtrlXrc* binding = bindings[i];
        EXPECT_EQ(c.type, binding->GetType()) << c.control;
        EXPECT_EQ(Find(c.control), binding->GetCtrl()) << c.control;
        EXPECT_TRUE(binding->SetControlValue()) << c.control;
        // Changed in place, past the listeners: only the control still holds the value.
        binding->GetField()->GetValue() = c.other;
        EXPECT_TRUE(binding->SetFieldValue()) << c.control;
        // A button carries no value: both calls report success, yet the field keeps `other`.
        const wxVariant expected = c.type == CtrlXrc::Button ? c.other : c.value;
        EXPECT_EQ(expected, binding->GetField()->GetValue()) << c.control;
    }
    Shoot(m_loader.GetPanel());

    // What the user sees after the values went in.
    auto* link = dynamic_cast<wxHyperlinkCtrl*>(Find("link"));
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(wxString("http://127.0.0.1/offers"), link->GetURL());
    EXPECT_EQ(wxString("Offers"), link->GetLabel());
    // Index 0 is the text row, whose field holds "hello" again after the loop.
    bindings[0]->SetControlValue();
    EXPECT_EQ(wxString("hello"), dynamic_cast<wxTextCtrl*>(Find("text"))->GetValue());
    // The bar was given false, and with it the section it governs is hidden.
    EXPECT_FALSE(Find("section")->IsShown());
}

TEST_F(ObjectXrcTest, ComboTextMatchingNoItemGivesMinusOne)
{
    FieldInfo field(wxVariant(1L));
    auto item = Item("binding_page", {{"combo", &field}});
    ASSERT_TRUE(m_loader.Load(item.get()));
    auto* combo = dynamic_cast<wxComboBox*>(Find("combo"));
    ASSERT_NE(combo, nullptr);
    // A combo box is bound by the index of its item. Free text has no index, so wxNOT_FOUND, which
    // is -1, replaces the 1 in the field.
    combo->SetValue("typed by hand");
    ASSERT_TRUE(m_loader.GetControls()[0]->SetFieldValue());
    EXPECT_EQ(-1, field.GetValue().GetLong());
}

TEST_F(ObjectXrcTest, CalendarMovesTheDate)
{
    auto* calendar = new wxCalendarCtrl(GetFrame(), wxID_ANY);
    FieldInfo field(wxVariant(wxDateTime(14, wxDateTime::Mar, 2024)));
    // Bound by hand without a loader: a control and a field are enough for a binding.
    CtrlXrc binding(calendar, &field);
    EXPECT_EQ(CtrlXrc::CalendarCtrl, binding.GetType());
    EXPECT_TRUE(binding.SetControlValue());
    EXPECT_EQ(wxDateTime(14, wxDateTime::Mar, 2024), calendar->GetDate());
    calendar->SetDate(wxDateTime(2, wxDateTime::Feb, 2025));
    ASSERT_TRUE(binding.SetFieldValue());
    EXPECT_EQ(wxDateTime(2, wxDateTime::Feb, 2025), field.GetValue().GetDateTime());
}

TEST_F(ObjectXrcTest, KindIsTheExactClassName)
{
    // The class declares no constructor with window parameters, so it is built in two steps, and
    // it is not a usable window before Create.
    auto* lower = new textctrl;
    lower->Create(GetFrame(), wxID_ANY);
    EXPECT_EQ(CtrlXrc::Other, CtrlXrc::GetType(lower));
    EXPECT_EQ(CtrlXrc::TextCtrl, CtrlXrc::GetType(new wxTextCtrl(GetFrame(), wxID_ANY)));
    EXPECT_EQ(CtrlXrc::Other, CtrlXrc::GetType(new wxStaticText(GetFrame(), wxID_ANY, "x")));
}

// Text into a field of another type: converted by the binding, so the listeners decide,
// and a text that is no number of the field's type is refused instead of stored as 0.
TEST_F(ObjectXrcTest, TextIntoANumberFieldIsCheckedAndOfferedToTheListeners)
{
    FieldInfo port(wxVariant(25L));
    Limit limit;
    port.AddListener(&limit, &Limit::Accept, &Limit::Reason);
    FieldInfo ratio(wxVariant(1.0));
    // "text" and "spin" share the port field, so one listener sees the offers of both, and the 30
    // typed into the first is what the second must leave in place.
    auto item = Item("binding_page", {{"text", &port}, {"spin", &port}, {"label", &ratio}});
    ASSERT_TRUE(m_loader.Load(item.get()));
    CtrlXrc* text = m_loader.GetControls()[0];
    auto* entry = dynamic_cast<wxTextCtrl*>(text->GetCtrl());
    ASSERT_NE(entry, nullptr);

    ASSERT_TRUE(text->SetControlValue());
    EXPECT_EQ(wxString("25"), entry->GetValue());

    entry->SetValue("30");
    EXPECT_TRUE(text->SetFieldValue());
    EXPECT_EQ(30, port.GetValue().GetLong());
    ASSERT_EQ(1u, limit.m_offered.size());
    // The listener receives a long and not the typed text, so the conversion comes before the
    // question.
    EXPECT_EQ(wxString("long"), limit.m_offered[0].GetType());

    // These fail in different ways: no digits, nothing at all, letters after the number, and a
    // fraction for a whole-number field. No listener refuses here, so the binding has no error
    // message and the reason appears as a warning in the log.
    for (const char* wrong : {"abc", "", "12abc", "3.5"})
    {
        // A new capture for each round, so a warning from an earlier text cannot satisfy the
        // check.
        LogCapture log;
        entry->SetValue(wrong);
        EXPECT_FALSE(text->SetFieldValue()) << wrong;
        EXPECT_EQ(30, port.GetValue().GetLong()) << wrong;
        EXPECT_TRUE(text->GetErrorMessage().empty()) << wrong;
        EXPECT_TRUE(log.Contains(wxString::Format("\"%s\"", wrong), wxLOG_Warning)) << wrong;
    }

    // A value the listener refuses: false, the field unchanged, the listener's reason.
    auto* spin = dynamic_cast<wxSpinCtrl*>(m_loader.GetControls()[1]->GetCtrl());
    spin->SetValue(150);
    EXPECT_FALSE(m_loader.GetControls()[1]->SetFieldValue());
    EXPECT_EQ(30, port.GetValue().GetLong());
    EXPECT_EQ(wxString("At most 100"), m_loader.GetControls()[1]->GetErrorMessage());

    // A comma decimal reads as in the settings file.
    Find("label")->SetLabel("2,5");
    EXPECT_TRUE(m_loader.GetControls()[2]->SetFieldValue());
    EXPECT_DOUBLE_EQ(2.5, ratio.GetValue().GetDouble());
}

TEST_F(ObjectXrcTest, ControlsThatDoNotFitTheirKindFailTheTransfer)
{
    LogCapture log;
    auto* priority = new SitePriority;
    priority->Create(GetFrame(), wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, "priorities");
    FieldInfo sites(wxVariant(true));
    CtrlXrc custom(priority, &sites);
    // The kind follows from the class name alone. The missing value interface shows up when a
    // value is moved, and then both directions fail and the log names the control.
    EXPECT_EQ(CtrlXrc::Custom, custom.GetType());
    EXPECT_FALSE(custom.SetControlValue());
    EXPECT_FALSE(custom.SetFieldValue());
    EXPECT_TRUE(log.Contains("\"priorities\""));

    auto* link = new wxHyperlinkCtrl(GetFrame(), wxID_ANY, "label", "http://127.0.0.1/", wxDefaultPosition,
                                     wxDefaultSize, wxHL_DEFAULT_STYLE, "homepage");
    // A plain string instead of the list of address and label, so the link must keep the address
    // it was created with.
    FieldInfo notAList(wxVariant("http://127.0.0.1/"));
    CtrlXrc hyperlink(link, &notAList);
    EXPECT_FALSE(hyperlink.SetControlValue());
    EXPECT_TRUE(log.Contains("\"homepage\""));
    EXPECT_EQ(wxString("http://127.0.0.1/"), link->GetURL());
}

TEST_F(ObjectXrcTest, MissingControlKeepsTheBindingsMadeBeforeIt)
{
    LogCapture log;
    FieldInfo first(wxVariant("a")), second(wxVariant("b"));
    auto item = Item("binding_page", {{"text", &first}, {"missing", &second}});
    EXPECT_FALSE(m_loader.Load(item.get()));
    EXPECT_TRUE(log.Contains("Cannot find control with name=\"missing\"!"));
    EXPECT_TRUE(
        log.Contains("Cannot load controls for the panel name=\"binding_page\" xrc file=\"" + bindingXrc + "\"!"));
    // The panel and the first binding remain although Load returned false, so a panel that is not
    // null is no proof of a complete load.
    ASSERT_NE(m_loader.GetPanel(), nullptr);
    ASSERT_EQ(1u, m_loader.GetControls().size());
    EXPECT_EQ(Find("text"), m_loader.GetControls()[0]->GetCtrl());
}

TEST_F(ObjectXrcTest, EachLoadGivesAFreshPageAndAMissingPanelLeavesNone)
{
    FieldInfo field(wxVariant("a"));
    auto item = Item("binding_page", {{"text", &field}});
    ASSERT_TRUE(m_loader.Load(item.get()));
    // A wxWeakRef becomes null when its window is destroyed, so it can be asked about a page that
    // no longer exists.
    wxWeakRef<wxWindow> first = m_loader.GetPanel();
    ASSERT_TRUE(m_loader.Load(item.get()));
    EXPECT_FALSE(first);
    ASSERT_NE(m_loader.GetPanel(), nullptr);
    // The second page has taken the place of the first and does not lie beside it.
    EXPECT_EQ(1u, GetFrame()->GetChildren().size());

    LogCapture log;
    wxWeakRef<wxWindow> second = m_loader.GetPanel();
    auto missing = Item("no_such_page", {{"text", &field}});
    EXPECT_FALSE(m_loader.Load(missing.get()));
    EXPECT_TRUE(log.Contains("Cannot load panel with name=\"no_such_page\" xrc file=\"" + bindingXrc + "\"!"));
    // The old page is gone even though no new one could be loaded, so a failed load does not leave
    // the earlier page in use.
    EXPECT_FALSE(second);
    EXPECT_EQ(m_loader.GetPanel(), nullptr);
    EXPECT_TRUE(m_loader.GetControls().empty());
    EXPECT_TRUE(GetFrame()->GetChildren().empty());

    auto noFile = Item("binding_page", {}, DRAVNEL_TEST_DATA_DIR "/xrc/absent.xrc");
    EXPECT_FALSE(m_loader.Load(noFile.get()));
    EXPECT_TRUE(log.Contains("Cannot load xrc file=\""));
}
