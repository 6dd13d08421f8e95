/*
 * Checks that the controls of a layout page come out of the XRC file with the classes and
 * parameters it gives them. The fixture loads the page in its constructor while the log is being
 * captured, and each test first asserts that the load succeeded, because Find uses the page
 * pointer unchecked. The tests then read properties back or drive the controls with clicks, keys
 * and scroll events. One test accounts for the errors logged during loading.
 */
#include "addinctrl/ScrolledPanel.h"
#include "configuration/ui/ObjectXrc.h"
#include "support/GuiTest.h"
#include "support/LogCapture.h"
#include "support/TestPaths.h"
#include "ui/controls/BarPanel.h"
#include "ui/controls/SitesFilter.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/spinctrl.h>
#include <wx/statbmp.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

using Dravnel::Configuration::ObjectXrc;
using Dravnel::Test::LogCapture;

namespace
{

/// The fixture page with every class, style name and parameter of the program's layouts,
/// loaded by the options pages' resource set.
class OptionsPageLayoutTest : public Dravnel::Test::GuiTest
{
protected:
    OptionsPageLayoutTest() : m_loader(GetFrame())
    {
        SetFrameClientSize(wxSize(760, 600));
        m_loaded = m_loader.Load(DRAVNEL_TEST_DATA_DIR "/xrc/all_controls.xrc", "all_controls");
        m_page = m_loader.GetPanel();
        // The pointer stays null after a load without a panel. Otherwise the page is laid out at
        // the frame's size here, since the simulated clicks depend on positions.
        if (m_page)
        {
            m_page->SetSize(GetFrame()->GetClientSize());
            m_page->Layout();
        }
    }

    template <class T = wxWindow> T* Find(const wxString& name) const
    {
        // Null can mean that no control has this name or that it is of another type.
        return dynamic_cast<T*>(m_page->FindWindow(name));
    }

    static wxString ClassOf(wxWindow* window)
    {
        // The placeholder lets an absent control show up as a failed comparison instead of a
        // crash.
        return window ? wxString(window->GetClassInfo()->GetClassName()) : wxString("(missing)");
    }

    /// What a slider sends when the user moves it to `position`.
    static void Move(wxSlider* slider, int position, wxEventType type)
    {
        // SetValue sends no scroll event, so one is built by hand. The position is set first, so
        // that a handler reading the slider and one reading the event see the same number.
        slider->SetValue(position);
        wxScrollEvent event(type, slider->GetId(), position, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->ProcessWindowEvent(event);
    }

    // Declared before the loader, so the capture is already running when the constructor loads the
    // page and ends after the loader is gone.
    LogCapture m_log;
    ObjectXrc m_loader;
    bool m_loaded = false;
    wxWindow* m_page = nullptr;
};

} // namespace

TEST_F(OptionsPageLayoutTest, LoadsAsAScrolledPanelAndReportsWhatTheSetLacks)
{
    ASSERT_TRUE(m_loaded);
    ASSERT_NE(m_page, nullptr);
    EXPECT_NE(dynamic_cast<Dravnel::UI::Controls::ScrolledPanel*>(m_page), nullptr);
    EXPECT_EQ(wxString("panel"), m_page->GetName());
    int x = 0, y = 0;
    dynamic_cast<wxScrolledWindow*>(m_page)->GetScrollPixelsPerUnit(&x, &y);
    EXPECT_EQ(10, x);
    EXPECT_EQ(10, y);

    // Reported by the resource set: no handler for these classes on options pages, and
    // style names that the handler did not register.
    EXPECT_EQ(nullptr, Find("spin_button"));
    EXPECT_EQ(nullptr, Find("radio_box"));
    const std::vector<wxString> errors = m_log.Texts();
    const auto reported = [&](const wxString& text)
    {
        // Looks for a part of the line, so the wording around the name does not matter.
        for (const wxString& line : errors)
            if (line.Contains(text))
                return true;
        return false;
    };
    EXPECT_TRUE(reported("SpinButton"));
    EXPECT_TRUE(reported("\"RadioBox\""));
    EXPECT_TRUE(reported("wxBORDER_NONE"));
    EXPECT_TRUE(reported("wxFLAT_COLOUR"));
    // Each object without a handler is reported once more by the sizer that held it; nothing else.
    for (const wxString& line : errors)
        EXPECT_TRUE(line.Contains("SpinButton") || line.Contains("\"RadioBox\"") || line.Contains("wxBORDER_NONE") ||
                    line.Contains("wxFLAT_COLOUR") || line.Contains("unexpected item in sizer"))
            << line;
    // Two classes without a handler give two lines each, and two unknown style names give one
    // each: 2 * 2 + 2 = 6.
    EXPECT_EQ(6u, errors.size());

    Settle(m_page);
    Shoot(m_page);
}

TEST_F(OptionsPageLayoutTest, EachControlReportsItsClassName)
{
    ASSERT_TRUE(m_loaded);
    // Names without the wx prefix belong to derived classes: "check" reports CheckBox here, yet
    // elsewhere it is found as a wxCheckBox.
    const std::vector<std::pair<const char*, const char*>> names = {
        {"picture_button", "wxButton"},  {"scaled_picture", "wxStaticBitmap"}, {"radio_first", "wxRadioButton"},
        {"slider_selmin", "wxSlider"},   {"spin_bare", "wxSpinCtrl"},          {"text_limited", "wxTextCtrl"},
        {"check", "CheckBox"},           {"check_combo", "CheckComboBox"},     {"combo_first", "ComboBox"},
        {"label_wrapped", "StaticText"}, {"level_words", "StaticText"},        {"bar", "BarPanel"},
        {"sites", "SitesFilter"},
    };
    for (const auto& [name, className] : names)
        EXPECT_EQ(wxString(className), ClassOf(Find(name))) << name;
}

TEST_F(OptionsPageLayoutTest, ButtonsAndPicturesFollowTheirParameters)
{
    ASSERT_TRUE(m_loaded);
    auto* picture = Find<wxButton>("picture_button");
    ASSERT_NE(picture, nullptr);
    // Named below the resources folder, the source tree in tests.
    EXPECT_EQ(wxSize(16, 16), picture->GetBitmap().GetSize());
    // The default button is a property of the top-level window, so the frame has to be asked and
    // not the button.
    EXPECT_EQ(picture, dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(picture))->GetDefaultItem());
    EXPECT_EQ(0x8000, picture->GetWindowStyleFlag() & 0x8000);

    auto* disabledOnly = Find<wxButton>("disabled_button");
    ASSERT_NE(disabledOnly, nullptr);
    // A picture for the disabled state alone must not become the normal one as well.
    EXPECT_FALSE(disabledOnly->GetBitmap().IsOk());
    EXPECT_EQ(wxSize(16, 16), disabledOnly->GetBitmapDisabled().GetSize());
    auto* plain = Find<wxButton>("plain_button");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->GetBitmap().IsOk());

    auto* scaled = Find<wxStaticBitmap>("scaled_picture");
    auto* ownSize = Find<wxStaticBitmap>("own_size_picture");
    ASSERT_NE(scaled, nullptr);
    ASSERT_NE(ownSize, nullptr);
    // Scaled to 32 by 32, while the picture below keeps its own 16 by 16.
    EXPECT_EQ(wxSize(32, 32), scaled->GetBitmap().GetSize());
    EXPECT_EQ(wxSize(16, 16), ownSize->GetBitmap().GetSize());
    EXPECT_EQ(wxBG_STYLE_PAINT, scaled->GetBackgroundStyle());

    auto* radio = Find<wxRadioButton>("radio_first");
    ASSERT_NE(radio, nullptr);
    EXPECT_TRUE(radio->GetValue());
    EXPECT_EQ(0x8000, radio->GetWindowStyleFlag() & 0x8000);
    EXPECT_EQ(wxCHK_CHECKED, Find<wxCheckBox>("check")->Get3StateValue());
}

TEST_F(OptionsPageLayoutTest, NumbersAndTextFollowTheirParameters)
{
    ASSERT_TRUE(m_loaded);
    auto* bare = Find<wxSpinCtrl>("spin_bare");
    ASSERT_NE(bare, nullptr);
    // These four values are the defaults of wxSpinCtrl itself.
    EXPECT_EQ(0, bare->GetMin());
    EXPECT_EQ(100, bare->GetMax());
    EXPECT_EQ(0, bare->GetValue());
    EXPECT_EQ(1, bare->GetIncrement());
    auto* step = Find<wxSpinCtrl>("spin_step");
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(10, step->GetValue());
    EXPECT_EQ(5, step->GetIncrement());

    auto* range = Find<wxSlider>("slider_range");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(1, range->GetMin());
    EXPECT_EQ(9, range->GetMax());
    EXPECT_EQ(3, range->GetValue());

    auto* text = Find<wxTextCtrl>("text_limited");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->GetHint().empty());
    EXPECT_EQ(wxString("start"), text->GetValue());
    // Clicks first: the first simulated key is lost until the frame has the focus.
    Settle(m_page);
    Click(m_page, wxPoint(600, 300));
    Click(text, wxPoint(5, text->GetClientSize().y / 2));
    // Simulated input arrives later than the call that sends it, and keys typed before the focus
    // has moved would go elsewhere.
    ASSERT_TRUE(WaitFor([&] { return text->HasFocus(); }));
    // With the text selected, the first key replaces "start" instead of adding to it.
    text->SelectAll();
    Type("abcdefghijkl");
    ASSERT_TRUE(WaitFor([&] { return text->GetValue().length() >= 10; }));
    // The wait ends at ten characters, when the last two of the twelve keys may still be on their
    // way. They are let in first, so that a missing limit would show as a longer text.
    Pump();
    EXPECT_EQ(wxString("abcdefghij"), text->GetValue());
}

TEST_F(OptionsPageLayoutTest, SliderLabelsFollowAnEarlierSliderOnly)
{
    ASSERT_TRUE(m_loaded);
    auto* slider = Find<wxSlider>("level_slider");
    auto* words = Find("level_words");
    auto* number = Find("level_number");
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(words, nullptr);
    ASSERT_NE(number, nullptr);
    // Loading leaves the label as written; it changes when the slider sends an event.
    EXPECT_EQ(wxString("unmoved"), words->GetLabel());

    Move(slider, 2, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(wxString("high"), words->GetLabel());
    // Each label has a slider of its own: a label consumes the events of its slider.
    Move(Find<wxSlider>("number_slider"), 7, wxEVT_SCROLL_THUMBTRACK);
    // Position 7 is shown as half its value. The event is the one sent during dragging, so the
    // label follows before the slider is released.
    EXPECT_EQ(wxString("3.5"), number->GetLabel());

    // The label came before its slider, so it was never connected.
    Move(Find<wxSlider>("late_slider"), 5, wxEVT_SCROLL_CHANGED);
    EXPECT_EQ(wxString("early"), Find("early_label")->GetLabel());
}

TEST_F(OptionsPageLayoutTest, BarPanelTogglesThePanelAfterIt)
{
    ASSERT_TRUE(m_loaded);
    auto* bar = Find<Dravnel::UI::Controls::BarPanel>("bar");
    wxWindow* section = Find("bar_section");
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(section, nullptr);
    Settle(m_page);
    Click(bar, wxPoint(bar->GetClientSize().x / 2, 3));
    // The click takes effect later, so the result is awaited. The section is hidden and not
    // destroyed, which keeps the pointer valid for the next check.
    ASSERT_TRUE(WaitFor([&] { return !section->IsShown(); }));
    EXPECT_EQ(section, bar->GetManagedPanel());
}

TEST_F(OptionsPageLayoutTest, SitesFilterPlacesBothTreesInTheLayoutFont)
{
    ASSERT_TRUE(m_loaded);
    auto* sites = Find<Dravnel::UI::Controls::SitesFilter>("sites");
    ASSERT_NE(sites, nullptr);
    ASSERT_NE(sites->GetAnotherTree(), nullptr);
    // The chooser's group sits in the page's sizer, so both trees are laid out.
    EXPECT_NE(sites->GetContainingSizer(), nullptr);
    // The second argument makes the search go into nested sizers, so the group may lie at any
    // depth.
    EXPECT_NE(m_page->GetSizer()->GetItem(sites->GetSizer(), true), nullptr);
    for (wxWindow* tree : {static_cast<wxWindow*>(sites), static_cast<wxWindow*>(sites->GetAnotherTree())})
    {
        EXPECT_TRUE(tree->IsShown());
        // Tells a tree that a sizer has placed from one left at the small size of an unplaced
        // window.
        EXPECT_GT(tree->GetSize().x, 20);
        EXPECT_EQ(15, tree->GetFont().GetPointSize());
        EXPECT_EQ(wxFONTWEIGHT_BOLD, tree->GetFont().GetWeight());
    }
    // With scroll steps of 10 pixels this is far past the end, so wx stops at the bottom and the
    // picture shows the lower part of the page.
    dynamic_cast<wxScrolledWindow*>(m_page)->Scroll(0, 1000);
    Settle(m_page);
    Shoot(m_page);
}
