/*
 * Loads controls from a test resource file through the program's own XRC handlers and checks what
 * each handler made of the XML. The fixture installs a German catalogue and a private resource set
 * before a test asks for an object by name and class. Most tests let the handler create the
 * object; the slider and bitmap tests pass in an unfinished one to be filled. Windows inside a
 * loaded panel are then found by their names.
 */
#include "addinctrl/CheckComboBox.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/RadioBox.h"
#include "addinctrl/SpinButton.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "support/TextFit.h"
#include "ui/controls/xrc/CheckComboCtrlXmlHandler.h"
#include "ui/controls/xrc/ComboBoxXmlHandler.h"
#include "ui/controls/xrc/RadioBoxXmlHandler.h"
#include "ui/controls/xrc/SliderXmlHandler.h"
#include "ui/controls/xrc/SpinButtonXmlHandler.h"
#include "ui/controls/xrc/SpinCtrlXmlHandler.h"
#include "ui/controls/xrc/StaticBitmapXmlHandler.h"
#include "ui/controls/xrc/StaticTextXmlHandler.h"

#include <memory>
#include <utility>
#include <vector>
#include <wx/slider.h>
#include <wx/statbmp.h>
#include <wx/tooltip.h>
#include <wx/translation.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xrc/xh_sizer.h>
#include <wx/xrc/xmlres.h>

using namespace Dravnel::UI::Controls;

namespace
{

/// A resource set like the criteria editor's, with the handlers that the options set lacks
/// ("RadioBox", and "SpinButton", which no set of the program has), translating through a
/// German catalogue.
class XmlHandlersTest : public Dravnel::Test::GuiTest
{
protected:
    XmlHandlersTest()
    {
        // wxTranslations::Set takes ownership of this object. The lookup path has to be added
        // before AddCatalog, which searches for the file at once.
        auto* translations = new wxTranslations;
        translations->SetLanguage("de");
        wxFileTranslationsLoader::AddCatalogLookupPathPrefix(XRC_TEST_CATALOG_DIR);
        translations->AddCatalog("xrctest");
        wxTranslations::Set(translations);

        // A set of its own keeps these handlers out of the global wxXmlResource. AddHandler takes
        // ownership, so the handlers live as long as the set, and wxXRC_USE_LOCALE is what sends
        // the labels through the catalogue.
        m_set = std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE, wxEmptyString);
        m_set->AddHandler(new wxPanelXmlHandler);
        m_set->AddHandler(new wxSizerXmlHandler);
        m_set->AddHandler(new RadioBoxXmlHandler);
        m_set->AddHandler(new ComboBoxXmlHandler);
        m_set->AddHandler(new CheckComboCtrlXmlHandler);
        m_set->AddHandler(new SliderXmlHandler);
        m_set->AddHandler(new SpinButtonXmlHandler);
        m_set->AddHandler(new StaticBitmapXmlHandler);
        m_set->AddHandler(new StaticTextXmlHandler);
        m_set->AddHandler(new SpinCtrlXmlHandler);
        // A constructor cannot use the ASSERT macros, which return from the function, so a failed
        // load is only recorded and the test body still runs.
        EXPECT_TRUE(m_set->Load(DRAVNEL_TEST_DATA_DIR "/xrc/handlers.xrc"));
        SetFrameClientSize(wxSize(400, 300));
    }
    // Setting null deletes the German catalogue, so tests run later in the same process see
    // untranslated texts.
    ~XmlHandlersTest() override { wxTranslations::Set(nullptr); }

    // The result is null when the resource is missing or cannot be made, so callers cast it and
    // check the pointer before use. The frame becomes the parent and deletes the window.
    wxObject* LoadOne(const wxString& name, const wxString& className)
    {
        return m_set->LoadObject(GetFrame(), name, className);
    }

    std::unique_ptr<wxXmlResource> m_set;
};

/// A slider that records the selections it is given: wxGTK's slider keeps none to ask.
class RecordingSlider : public wxSlider
{
public:
    void SetSelection(int minimum, int maximum) override { m_selections.emplace_back(minimum, maximum); }

    std::vector<std::pair<int, int>> m_selections;
};

} // namespace

TEST_F(XmlHandlersTest, RadioBoxItemsKeepTheirTipsVisibilityAndState)
{
    auto* box = dynamic_cast<RadioBox*>(LoadOne("radio_items", "RadioBox"));
    ASSERT_NE(box, nullptr);
    // The class name comes from wx's run-time class information and shows that the control's own
    // class is registered there, not just the wx base it derives from.
    EXPECT_EQ(wxString("RadioBox"), box->GetClassInfo()->GetClassName());
    // The "note" element inside "content" is not an item; the label is translated.
    ASSERT_EQ(3u, box->GetCount());
    EXPECT_EQ(wxString("Getriebe"), box->GetLabel());
    // The selected item is also the disabled one, so being disabled does not keep an item from
    // being the initial choice.
    EXPECT_EQ(2, box->GetSelection());
    // No "dimension": one row, as wxRA_SPECIFY_ROWS asks.
    EXPECT_EQ(1u, box->GetRowCount());

    ASSERT_NE(box->GetItemToolTip(0), nullptr);
    EXPECT_EQ(wxString("Shown with a tip"), box->GetItemToolTip(0)->GetTip());
    EXPECT_EQ(box->GetItemToolTip(1), nullptr);
    EXPECT_TRUE(box->IsItemShown(0));
    // Hidden and disabled are separate states: item 1 is hidden yet enabled, item 2 is disabled.
    EXPECT_FALSE(box->IsItemShown(1));
    EXPECT_TRUE(box->IsItemEnabled(1));
    EXPECT_FALSE(box->IsItemEnabled(2));
    EXPECT_TRUE(box->GetItemHelpText(2).empty());
    // Made without value ids: the owner sets them.
    EXPECT_EQ(0u, box->GetValueId(0));
    Settle(box);
    Shoot(box);
}

TEST_F(XmlHandlersTest, CollectingHandlersGiveEachObjectOnlyItsOwnItems)
{
    wxWindow* panel = dynamic_cast<wxWindow*>(LoadOne("combos", "wxPanel"));
    ASSERT_NE(panel, nullptr);
    // The panel is given its size by hand, and Layout then lets its sizer place the children.
    panel->SetSize(GetFrame()->GetClientSize());
    panel->Layout();

    auto* selected = dynamic_cast<ComboBox*>(panel->FindWindow("combo_selected"));
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(wxString("ComboBox"), selected->GetClassInfo()->GetClassName());
    EXPECT_EQ(3u, selected->GetCount());
    // Index 1 of the three items and the shown text "b" must agree, so the selection was applied
    // after the items were in place.
    EXPECT_EQ(1, selected->GetSelection());
    EXPECT_EQ(wxString("b"), selected->GetValue());

    // The second combo after the first: only its own two items, the first translated.
    auto* translated = dynamic_cast<ComboBox*>(panel->FindWindow("combo_translated"));
    ASSERT_NE(translated, nullptr);
    ASSERT_EQ(2u, translated->GetCount());
    EXPECT_EQ(wxString("Apfel"), translated->GetString(0));
    EXPECT_EQ(wxString("Pear"), translated->GetString(1));
    // The text "typed" matches neither item: it stays in the field and no item counts as selected.
    EXPECT_EQ(wxNOT_FOUND, translated->GetSelection());
    EXPECT_EQ(wxString("typed"), translated->GetValue());

    auto* checks = dynamic_cast<CheckComboBox*>(panel->FindWindow("check_combo"));
    ASSERT_NE(checks, nullptr);
    EXPECT_EQ(wxString("CheckComboBox"), checks->GetClassInfo()->GetClassName());
    // This handler collects items as well, and it must start empty: two entries here, none left
    // over from the combos before it.
    ASSERT_EQ(2u, checks->GetCount());
    EXPECT_EQ(wxString("north"), checks->GetString(0));
    EXPECT_EQ(wxString("south"), checks->GetString(1));

    // Without "content", the items directly inside the object.
    auto* direct = dynamic_cast<ComboBox*>(panel->FindWindow("combo_direct"));
    ASSERT_NE(direct, nullptr);
    ASSERT_EQ(1u, direct->GetCount());
    EXPECT_EQ(wxString("inside"), direct->GetString(0));
    Settle(panel);
    Shoot(panel);
}

TEST_F(XmlHandlersTest, SliderSelectionNeedsBothEnds)
{
    // Loaded into objects made here, which the handler fills as they are.
    auto* onlyMin = new RecordingSlider;
    // This overload fills an existing object instead of creating one, which lets the test pass its
    // recording subclass where the resource names "Slider".
    ASSERT_TRUE(m_set->LoadObject(onlyMin, GetFrame(), "slider_selmin_only", "Slider"));
    // With only one end given the handler must not call SetSelection at all, and the range still
    // reads 0 to 100.
    EXPECT_TRUE(onlyMin->m_selections.empty());
    EXPECT_EQ(0, onlyMin->GetMin());
    EXPECT_EQ(100, onlyMin->GetMax());

    auto* both = new RecordingSlider;
    ASSERT_TRUE(m_set->LoadObject(both, GetFrame(), "slider_selection", "Slider"));
    // Both ends arrive in a single call as (2, 5), not one after the other.
    ASSERT_EQ(1u, both->m_selections.size());
    EXPECT_EQ(std::make_pair(2, 5), both->m_selections[0]);
}

TEST_F(XmlHandlersTest, StaticBitmapFilledInPlaceIsNotErased)
{
    // The default constructor makes no native window yet; the handler completes the object in
    // place.
    auto* picture = new wxStaticBitmap;
    ASSERT_TRUE(m_set->LoadObject(picture, GetFrame(), "bitmap_into_instance", "StaticBitmap"));
    // With this style wx does not erase the background before painting, so the paint handler has
    // to cover the whole area.
    EXPECT_EQ(wxBG_STYLE_PAINT, picture->GetBackgroundStyle());
    EXPECT_EQ(wxSize(16, 16), picture->GetBitmap().GetSize());
}

TEST_F(XmlHandlersTest, SpinButtonHandlerReadsValueAndRange)
{
    auto* spin = dynamic_cast<SpinButton*>(LoadOne("spin_button", "SpinButton"));
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(wxString("SpinButton"), spin->GetClassInfo()->GetClassName());
    EXPECT_EQ(4, spin->GetValue());
    EXPECT_EQ(0, spin->GetMin());
    EXPECT_EQ(20, spin->GetMax());
    // HasFlag tests single style bits, so further flags on the control would not fail these
    // checks.
    EXPECT_TRUE(spin->HasFlag(wxSP_VERTICAL));
    EXPECT_TRUE(spin->HasFlag(wxSP_ARROW_KEYS));
}

TEST_F(XmlHandlersTest, WidthsOfTheLayoutAreMinimumsForLabelsAndSpinBoxes)
{
    // The layouts' widths were drawn for smaller fonts: a label kept at its width lost its
    // end, a spin box its "+" button.
    SetFrameClientSize(wxSize(600, 300));
    auto* panel = dynamic_cast<wxPanel*>(LoadOne("fixed_widths", "wxPanel"));
    ASSERT_NE(nullptr, panel);
    panel->SetSize(GetFrame()->GetClientSize());
    panel->Layout();
    Settle(panel);
    Dravnel::Test::TextFitCheck check;
    // The check collects its faults instead of stopping at the first, so the failure message can
    // report all it found in the panel.
    check.Check(panel, "fixed widths");
    EXPECT_TRUE(check.GetFaults().empty()) << check.Report();
    for (const char* name : {"narrow_label", "narrow_spin"})
    {
        const wxWindow* window = panel->FindWindow(name);
        ASSERT_NE(nullptr, window) << name;
        // The best size depends on the font in use, so the width is compared with it and not with
        // a fixed number. Being wider is fine, being narrower would cut the content off.
        EXPECT_GE(window->GetSize().x, window->GetBestSize().x) << name;
    }
    // The other half of the rule: a layout width above the label's need is kept at 240 and not
    // shrunk to the best size.
    EXPECT_EQ(240, panel->FindWindow("wide_label")->GetSize().x) << "a wider layout width stays";
}
