/*
 * Checks how item clicks travel as command events from a control to the windows around it.
 * SendItemEvent is given a handler, the parent window and a payload pointer, and its result tells
 * whether some window handled the event. Dispatch is finished when the call returns, so the tests
 * read what a handler recorded straight afterwards.
 */
#include "ui/controls/ItemEvents.h"

#include "support/GuiTest.h"

#include <set>
#include <wx/panel.h>

using namespace Dravnel::UI::Controls;

namespace
{

class ItemEventsTest : public Dravnel::Test::GuiTest
{
};

} // namespace

TEST_F(ItemEventsTest, SevenDistinctEventTypes)
{
    // A set drops duplicates, so its size is 7 only if no two event types share a value.
    const std::set<wxEventType> types = {wxEVT_MESSAGE_DELETE_CLICK_EVENT,   wxEVT_MESSAGE_RESTORE_CLICK_EVENT,
                                         wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, wxEVT_MESSAGE_EDIT_CLICK_EVENT,
                                         wxEVT_MESSAGE_CALL_CLICK_EVENT,     wxEVT_MESSAGE_PRINT_CLICK_EVENT,
                                         wxEVT_MESSAGE_CARS_CLICK_EVENT};
    EXPECT_EQ(7u, types.size());
    EXPECT_EQ(0u, types.count(wxEVT_NULL));
}

TEST_F(ItemEventsTest, EventCarriesTheParentAndThePayloadWhileItIsDispatched)
{
    auto* parent = new wxPanel(GetFrame(), 4711);
    uint64_t index = 12;
    int receivedId = 0;
    wxObject* receivedObject = nullptr;
    uint64_t receivedIndex = 0;
    int receivedInt = -1;
    parent->Bind(wxEVT_MESSAGE_DELETE_CLICK_EVENT,
                 [&](wxCommandEvent& event)
                 {
                     receivedId = event.GetId();
                     receivedObject = event.GetEventObject();
                     // The payload is a pointer to the sender's local variable, so the handler
                     // copies the number while the event is being dispatched and keeps no pointer.
                     receivedIndex = *static_cast<uint64_t*>(event.GetClientData());
                     receivedInt = event.GetInt();
                 });
    EXPECT_TRUE(SendItemEvent(parent->GetEventHandler(), parent, wxEVT_MESSAGE_DELETE_CLICK_EVENT, &index, 1));
    EXPECT_EQ(4711, receivedId);
    EXPECT_EQ(parent, receivedObject);
    EXPECT_EQ(12u, receivedIndex);
    EXPECT_EQ(1, receivedInt);
}

// Command events climb from the panel to its frame, so a handler on the frame is enough, and the
// event still carries the panel's id 12. The cars event has no handler on the way and returns
// false.
TEST_F(ItemEventsTest, UnhandledEventTravelsUpTheWindows)
{
    auto* parent = new wxPanel(GetFrame(), 12);
    int printed = -1;
    GetFrame()->Bind(wxEVT_MESSAGE_PRINT_CLICK_EVENT, [&](wxCommandEvent& event) { printed = event.GetId(); });
    EXPECT_TRUE(SendItemEvent(parent->GetEventHandler(), parent, wxEVT_MESSAGE_PRINT_CLICK_EVENT, nullptr));
    EXPECT_EQ(12, printed);
    EXPECT_FALSE(SendItemEvent(parent->GetEventHandler(), parent, wxEVT_MESSAGE_CARS_CLICK_EVENT, nullptr));
}
