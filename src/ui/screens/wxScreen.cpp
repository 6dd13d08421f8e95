/*
 * Builds a screen in two steps and tells a caller window about its end through queued events.
 * Create makes the panel, then calls the virtual CreateMainPanel before CreateControls, so the
 * controls find their parent ready. FillScreen raises the active flag, and SendMessage lowers it
 * again when it posts the close event. Escape is turned into a Cancel command queued to the
 * screen's own handler.
 */
#include "ui/screens/wxScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "ui/screens/wxScreenEvent.h"

#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_ABSTRACT_CLASS(wxScreen, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(wxScreen, IScreen)
    EVT_SET_FOCUS(wxScreen::OnSetFocus)
    EVT_CHAR(wxScreen::OnChar)
wxEND_EVENT_TABLE();
// clang-format on

wxScreen::wxScreen() { wxScreen::Init(); }

wxScreen::wxScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                   const wxString& name)
    : wxScreen()
{
    Create(parent, id, pos, size, style, name);
}

bool wxScreen::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                      const wxString& name)
{
    if (!IScreen::Create(parent, id, pos, size, style, name))
        return false;
    CreateMainPanel();
    CreateControls();
    return true;
}

void wxScreen::Init()
{
    m_caller = nullptr;
    m_mainPanel = nullptr;
    m_activated = false;
}

bool wxScreen::FillScreen()
{
    m_activated = true;
    return true;
}

void wxScreen::CreateMainPanel()
{
    m_mainPanel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    m_mainPanel->SetBackgroundColour(wxColour(239, 239, 247));
    m_mainPanel->UseBigCar(true);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_mainPanel, 2, wxEXPAND | wxALL, 0);
    SetSizer(sizer);
}

void wxScreen::FillButtonsState(ExtendedButtonStateHash& states)
{
    // Walks the ids from ID_EXT_DELETE up to, but not including, ID_EXT_CLOSE. A button id
    // numbered outside that range gets no entry here.
    for (int id = ID_EXT_DELETE; id < ID_EXT_CLOSE; ++id)
        states[id] = EXT_BUTTON_HIDDEN;
    states[ID_EXT_CLOSE] = EXT_BUTTON_ENABLED;
}

void wxScreen::PostToCaller(wxEventType type, int result, void* data)
{
    wxScreenEvent event(type, 0);
    event.SetClientData(data);
    event.SetResult(result);
    event.SetEventObject(this);
    event.SetId(GetId());
    // Queued: the caller handles it after this screen's handler has returned, and may
    // destroy the screen there.
    m_caller->GetEventHandler()->AddPendingEvent(event);
}

void wxScreen::SendMessage(int result, void* data)
{
    if (!m_caller)
        return;
    m_activated = false;
    // A close that carries data leaves the focus alone; one without data gives it to the caller
    // before the event is queued.
    if (!data)
        m_caller->SetFocus();
    PostToCaller(wxEVT_SCREEN_CLOSE, result, data);
}

void wxScreen::SendModifyingMessage()
{
    if (m_caller)
        PostToCaller(wxEVT_SCREEN_MODIFYING, -1, nullptr);
}

void wxScreen::OnSetFocus(wxFocusEvent&)
{
    // The pointer stays null until CreateMainPanel or SetMainPanel has set it, so focus that
    // arrives earlier is ignored.
    if (!m_mainPanel)
        return;
    m_mainPanel->SetFocus();
    m_mainPanel->Update();
}

void wxScreen::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    // Queued, so this key handler has returned before the Cancel handler ends the screen.
    GetEventHandler()->AddPendingEvent(cancel);
}

} // namespace Dravnel::UI
