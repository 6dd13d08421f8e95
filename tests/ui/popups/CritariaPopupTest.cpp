/*
 * Drives the settings popup's three sliders, the labels beside them and its Ok and Cancel buttons.
 * A setter moves the slider and also stores the value that a cancel shows again, whereas a drag
 * changes only the slider and its label. After a cancel the labels are therefore back while the
 * sliders are not, and after Ok the caller reads the new values from the getters. Each test gets a
 * fresh popup from the fixture, and several never open it, since setters, drags and DoCancel work
 * on a hidden one too.
 */
#include "ui/popups/CritariaPopup.h"

#include "PopupTest.h"
#include "addinctrl/StaticText.h"
#include "support/MessageCatalogue.h"
#include "support/TextFit.h"

#include <wx/slider.h>
#include <wx/translation.h>

namespace Dravnel::Test
{

namespace
{

using UI::CritariaPopup;

class CritariaPopupTest : public PopupTest
{
protected:
    CritariaPopupTest() : m_popup(new CritariaPopup(GetFrame()))
    {
        // Puts the pointer near the right edge, so that the popup extends mainly to the left of
        // where it is opened.
        m_popup->SetDefaultPlacing(UI::BasePopup::PLACING_RIGHT);
    }
    ~CritariaPopupTest() override { m_popup->Destroy(); }

    /// The sliders in the order of their rows: priority, new offers, period.
    wxSlider* Slider(size_t row) const
    {
        std::vector<wxSlider*> sliders;
        // Children are listed in the order of their creation. Row numbers hold only while the
        // sliders are created from top to bottom, directly on the panel.
        for (wxWindow* child : m_popup->GetPanel()->GetChildren())
            if (auto* slider = dynamic_cast<wxSlider*>(child))
                sliders.push_back(slider);
        EXPECT_EQ(3u, sliders.size());
        // The expectation above does not stop the test, so the index is checked again before it is
        // used.
        return row < sliders.size() ? sliders[row] : nullptr;
    }

    /// Moves a slider the way a drag does: the position, then the thumb-track event.
    static void Drag(wxSlider* slider, int position)
    {
        // Setting the value by code sends no scroll event, so the popup's handler would not run
        // without the one made below. ProcessEvent returns after the handlers have run, and the
        // label can be checked straight away.
        slider->SetValue(position);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), position);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }

    CritariaPopup* m_popup;
};

TEST_F(CritariaPopupTest, PeriodIndexOutsideTheListSelectsSixHours)
{
    // The valid indexes are 0 to 15, so 16 is the first one past the end. All three values end up
    // as 15, the last period.
    for (const int index : {16, -1, 99})
    {
        m_popup->SetRefreshTimePeriod(index);
        EXPECT_EQ("6 h", m_popup->GetPeriodText()) << index;
        EXPECT_EQ(15, m_popup->GetRefreshTimePeriod()) << index;
        // Remembered as 15: a cancel shows the last period again.
        Drag(Slider(2), 3);
        m_popup->DoCancel();
        EXPECT_EQ("6 h", m_popup->GetPeriodText()) << index;
    }
    m_popup->SetRefreshTimePeriod(4);
    EXPECT_EQ("1 min", m_popup->GetPeriodText());
}

TEST_F(CritariaPopupTest, SlidersShowTheirValuesAndCancelPutsTheLabelsBack)
{
    // The label and the slider may differ: 250 is shown as given, but the slider's range ends at
    // 200 and the getter reads the slider.
    m_popup->SetMaxNewMessage(250);
    EXPECT_EQ("250", m_popup->GetMaxNewMessageText()) << "the label shows what was given";
    EXPECT_EQ(200, m_popup->GetMaxNewMessage()) << "the slider stops at its end";
    // These three calls set what a cancel goes back to: 20, and period 9, which is "15 min". The
    // drags below must not overwrite them.
    m_popup->SetMaxNewMessage(20);
    m_popup->SetRefreshTimePeriod(9);
    m_popup->SetPriority(40);
    Open(m_popup, wxPoint(650, 20));

    Drag(Slider(1), 37);
    EXPECT_EQ("37", m_popup->GetMaxNewMessageText()) << "shown while dragging, without Ok";
    Drag(Slider(2), 13);
    EXPECT_EQ("2 h", m_popup->GetPeriodText());
    Drag(Slider(0), 77);
    Shoot(m_popup);

    PressButton(m_popup, wxID_CANCEL);
    ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    EXPECT_EQ("20", m_popup->GetMaxNewMessageText());
    EXPECT_EQ("15 min", m_popup->GetPeriodText());
    EXPECT_FALSE(IsModalActive());
    // The sliders stay where they were moved; the editor sets them again before a showing.
    EXPECT_EQ((std::vector<int>{77, 37, 13}),
              (std::vector<int>{m_popup->GetPriority(), m_popup->GetMaxNewMessage(), m_popup->GetRefreshTimePeriod()}));
}

TEST_F(CritariaPopupTest, OkClosesAndLeavesTheValuesToTheEditor)
{
    int okSeen = 0;
    // The editor's own handler runs first and lets the event go on to the popup.
    m_popup->Bind(wxEVT_BUTTON,
                  [&](wxCommandEvent& event)
                  {
                      okSeen += event.GetId() == wxID_OK;
                      // Without Skip the event would end here, the popup's own handler would not
                      // run and the popup would stay open.
                      event.Skip();
                  });
    m_popup->SetRefreshTimePeriod(2);
    Open(m_popup, wxPoint(650, 20));
    Drag(Slider(2), 5);
    PressButton(m_popup, wxID_OK);
    ASSERT_TRUE(WaitFor([this] { return !m_popup->IsShown(); }));
    EXPECT_EQ(1, okSeen);
    EXPECT_EQ(5, m_popup->GetRefreshTimePeriod());
    EXPECT_EQ("2 min", m_popup->GetPeriodText());
}

TEST_F(CritariaPopupTest, EveryPeriodAndShareItCanShowFitsBesideItsSlider)
{
    // The editor writes the request's share into the priority row as the slider moves.
    m_popup->SetMaxNewMessage(200);
    // The widest texts of the other two rows, 200 and 100.0%, stay in place while the loop goes
    // through the periods.
    m_popup->GetPriorityText()->SetLabel("100.0%");
    Open(m_popup, wxPoint(650, 20));
    for (int period = 0; period < CritariaPopup::PERIOD_COUNT; ++period)
    {
        Drag(Slider(2), period);
        // Each drag changes the label's text, so the popup is brought up to date before its texts
        // are measured.
        Settle(m_popup);
        TextFitCheck check;
        check.Check(m_popup, "settings pop-up");
        EXPECT_TRUE(check.GetFaults().empty()) << m_popup->GetPeriodText() << ": " << check.Report();
    }
    Drag(Slider(2), 11);
    Shoot(m_popup);
}

TEST_F(CritariaPopupTest, PriorityRowNeverShowsANumber)
{
    // Set, drag and cancel are the three ways a value could reach a label. The priority row must
    // show neither 55 nor 60 after them, because the editor writes its own text there.
    m_popup->SetPriority(55);
    Drag(Slider(0), 60);
    m_popup->DoCancel();
    for (wxWindow* child : m_popup->GetPanel()->GetChildren())
    {
        auto* label = dynamic_cast<wxStaticText*>(child);
        if (label)
        {
            EXPECT_FALSE(label->GetLabel().Contains("55") || label->GetLabel().Contains("60")) << label->GetLabel();
        }
    }
}

TEST_F(CritariaPopupTest, PeriodWithoutTranslatedLabelShowsTheEnglishOne)
{
    auto* translations = new wxTranslations;
    // wxTranslations takes ownership of the object and deletes it when another is set. The
    // language and loader must be in place before AddCatalog looks for the catalogue.
    wxTranslations::Set(translations);
    translations->SetLanguage("de_DE");
    // A translation with only four of the sixteen periods.
    translations->SetLoader(new CatalogueLoader(MessageCatalogue(
        {{"10 sec,15 sec,20 sec,30 sec,1 min,2 min,3 min,5 min,10 min,15 min,30 min,45 min,1 h,2 h,3 h,6 h",
          "10 s,15 s,20 s,30 s"}})));
    ASSERT_TRUE(translations->AddCatalog("dravnel"));
    auto* popup = new CritariaPopup(GetFrame());
    // The German texts are gone from here on, so the popup must have taken its period labels while
    // it was being constructed.
    wxTranslations::Set(nullptr);

    popup->SetRefreshTimePeriod(1);
    EXPECT_EQ("15 s", popup->GetPeriodText());
    // All periods are translated as one comma-separated text. Index 1 lies within the four German
    // entries and gives "15 s"; index 12 lies beyond them and falls back to the English "1 h".
    popup->SetRefreshTimePeriod(12);
    EXPECT_EQ("1 h", popup->GetPeriodText());
    popup->Destroy();
}

} // namespace

} // namespace Dravnel::Test
