#include "ui/DravnelTaskBarIcon.h"

#include "data/Inform.h"
#include "ui/FrontWindow.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/ITaskBarIconHost.h"
#include "ui/TaskBarIconBackend.h"
#include "ui/artwork/Artwork.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/taskbar.h>
#include <wx/thread.h>

namespace Dravnel::UI
{

namespace
{

const char* const pictureOwner = "DravnelTaskBarIcon";
const char* const productName = "Dravnel";

DravnelTaskBarIcon* s_instance = nullptr;

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(DravnelTaskBarIcon, wxEvtHandler)
    EVT_TIMER(wxID_ANY, DravnelTaskBarIcon::OnTimer)
    EVT_MENU(DravnelTaskBarIcon::ID_RESTORE, DravnelTaskBarIcon::OnMenuRestore)
    EVT_MENU(DravnelTaskBarIcon::ID_HIDE, DravnelTaskBarIcon::OnMenuHide)
    EVT_MENU(DravnelTaskBarIcon::ID_EXIT, DravnelTaskBarIcon::OnMenuExit)
    EVT_TASKBAR_LEFT_DCLICK(DravnelTaskBarIcon::OnLeftDown)
    EVT_MENU(DravnelTaskBarIcon::ID_RUN_PAUSE, DravnelTaskBarIcon::OnMoveToParent)
    EVT_MENU(DravnelTaskBarIcon::ID_STOP, DravnelTaskBarIcon::OnMoveToParent)
    EVT_MENU(DravnelTaskBarIcon::ID_CONTACT, DravnelTaskBarIcon::OnContact)
    EVT_MENU(DravnelTaskBarIcon::ID_CRITERIA, DravnelTaskBarIcon::OnCriteria)
wxEND_EVENT_TABLE();
// clang-format on

DravnelTaskBarIcon* DravnelTaskBarIcon::GetInstance()
{
    if (s_instance == nullptr)
        new DravnelTaskBarIcon(std::make_unique<TaskBarIconBackend>());
    return s_instance;
}

DravnelTaskBarIcon::DravnelTaskBarIcon(std::unique_ptr<ITaskBarIconBackend> backend)
    : m_toolTip(productName), m_timer(this), m_backend(std::move(backend))
{
    for (unsigned i = 0; i < FrameCount; ++i)
    {
        m_radarFrames[i] = Artwork::GetBitmap(pictureOwner, wxString::Format("radar_%02u", i + 1));
        m_alertFrames[i] = Artwork::GetBitmap(pictureOwner, wxString::Format("radar_alert_%02u", i + 1));
    }
    m_stopPicture = Artwork::GetBitmap(pictureOwner, "radar_stop");
    m_pausePicture = Artwork::GetBitmap(pictureOwner, "radar_pause");
    m_backend->SetOwner(this);
    if (s_instance == nullptr)
        s_instance = this;
    Core::Inform::GetInstance()->SetToolTipSink(this);
    m_timer.Start(TimerMilliseconds);
}

DravnelTaskBarIcon::~DravnelTaskBarIcon()
{
    m_timer.Stop();
    // The sink calls SetToolTip under its own lock: once this returns no worker is inside.
    Core::Inform::ForgetToolTipSink(this);
    if (s_instance == this)
        s_instance = nullptr;
}

void DravnelTaskBarIcon::SetState(State state)
{
    if (m_state.exchange(state) != state)
        WakeTimer();
}

void DravnelTaskBarIcon::SetToolTip(const wxString& text, const wxString& title)
{
    {
        std::lock_guard<std::mutex> guard(m_textMutex);
        if (!text.empty())
            m_noticeText = text;
        if (!title.empty())
            m_statusText = title;
        const wxString toolTip = wxString(productName) + " " + m_statusText + "\n" + m_noticeText;
        if (toolTip == m_toolTip)
            return;
        m_toolTip = toolTip;
        ++m_toolTipRevision;
    }
    WakeTimer();
}

void DravnelTaskBarIcon::WakeTimer()
{
    // Only the first change after the timer stopped has anything to do; the timer is the
    // main thread's, so a worker asks through the queue.
    if (!m_sleeping.exchange(false))
        return;
    if (wxIsMainThread())
        m_timer.Start(TimerMilliseconds);
    else
        CallAfter(
            [this]
            {
                if (!m_timer.IsRunning())
                    m_timer.Start(TimerMilliseconds);
            });
}

wxString DravnelTaskBarIcon::GetToolTip() const
{
    std::lock_guard<std::mutex> guard(m_textMutex);
    return m_toolTip;
}

void DravnelTaskBarIcon::OnTimer(wxTimerEvent&)
{
    // Workers only store the state and the texts; this tick, on the main thread, is the
    // one place that reaches the tray, and only with what changed: setting a picture costs
    // its scaling and the tool tip's markup, and the tray keeps what it was given (a tray
    // that appears late or restarts takes the icon over by itself).
    const unsigned revision = m_toolTipRevision.load();
    const State state = GetState();
    const wxBitmap* picture = &m_stopPicture;
    switch (state)
    {
    case StateRun:
    case StateAlert:
        picture = state == StateRun ? &m_radarFrames[m_frameNumber - 1] : &m_alertFrames[m_frameNumber - 1];
        m_frameNumber = m_frameNumber % FrameCount + 1;
        break;
    case StatePause:
        picture = &m_pausePicture;
        break;
    case StateStop:
        break;
    }
    if (picture != m_shownPicture || revision != m_shownRevision)
    {
        const wxString toolTip = GetToolTip();
        if (picture != m_shownPicture || toolTip != m_shownToolTip)
            m_backend->SetIcon(*picture, toolTip);
        m_shownPicture = picture;
        m_shownToolTip = toolTip;
        m_shownRevision = revision;
        return;
    }
    if (state == StateRun || state == StateAlert)
        return;
    // A still picture is shown with its tool tip: the timer rests until a change. A change
    // made while it decided so is seen by the check that follows, or wakes it.
    m_sleeping.store(true);
    if (GetState() != state || m_toolTipRevision.load() != revision)
    {
        m_sleeping.store(false);
        return;
    }
    m_timer.Stop();
}

wxMenu* DravnelTaskBarIcon::CreatePopupMenu()
{
    auto* menu = new wxMenu();
    const wxFrame* frame = GetMainFrame();
    if (frame != nullptr && frame->IsShown())
        menu->Append(ID_HIDE, _("Hide program"));
    else
        menu->Append(ID_RESTORE, _("Show program"));
    menu->AppendSeparator();

    const Core::WorkFlowCore* engine = m_host ? m_host->GetEngine() : nullptr;
    const bool blocked = IsBlocked();
    const bool running = engine != nullptr && engine->IsRunning();
    menu->Append(ID_RUN_PAUSE, running ? _("Pause monitoring") : _("Start monitoring"));
    menu->Enable(ID_RUN_PAUSE, !blocked);
    menu->Append(ID_STOP, _("Stop monitoring"));
    menu->Enable(ID_STOP, !blocked && engine != nullptr && !engine->IsStopped());
    menu->AppendSeparator();

    auto* newMenu = new wxMenu();
    newMenu->Append(ID_CRITERIA, _("Search request"));
    newMenu->Enable(ID_CRITERIA, !blocked);
    newMenu->Append(ID_CONTACT, _("Contact"));
    menu->AppendSubMenu(newMenu, _("New"));
    menu->AppendSeparator();
    menu->Append(ID_EXIT, _("Exit"));
    return menu;
}

wxFrame* DravnelTaskBarIcon::GetMainFrame() const { return m_host ? m_host->GetMainFrame() : nullptr; }

bool DravnelTaskBarIcon::IsBlocked() const
{
    return m_host != nullptr && (m_host->IsProgramVersionOutdated() || !m_host->IsDBFullyUpdated());
}

void DravnelTaskBarIcon::BringForward(wxFrame* frame)
{
    // Not by keeping it on top for a moment: the manager mapped the window below the program
    // in front all the same, and at times made it active there, unseen.
    FrontWindow::BringForward(frame);
}

void DravnelTaskBarIcon::Unminimise(wxFrame* frame)
{
    // GTK leaves a minimised window minimised when it is maximised: restore it first.
    frame->Iconize(false);
    frame->Maximize();
}

void DravnelTaskBarIcon::OnMenuRestore(wxCommandEvent&)
{
    wxFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    BringForward(frame);
    m_host->ShowDockIcon(true);
}

void DravnelTaskBarIcon::OnMenuHide(wxCommandEvent&)
{
    wxFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    m_host->EndInfoDialog();
    frame->Lower();
    frame->Hide();
    m_host->ShowDockIcon(false);
}

void DravnelTaskBarIcon::OnMenuExit(wxCommandEvent&)
{
    wxFrame* frame = GetMainFrame();
    if (frame == nullptr ||
        wxMessageBox(_("Do you want exit?"), _("Question"), wxYES_NO | wxICON_QUESTION, frame) != wxYES)
        return;
    m_host->SetClose();
    frame->Close(true);
}

void DravnelTaskBarIcon::OnLeftDown(wxTaskBarIconEvent&)
{
    wxFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    if (frame->IsShown() && !frame->IsIconized())
    {
        frame->Hide();
        return;
    }
    if (!frame->IsShown())
        BringForward(frame);
    if (frame->IsIconized())
        Unminimise(frame);
}

void DravnelTaskBarIcon::OnMoveToParent(wxCommandEvent& event)
{
    // The main window runs the command at once, as if its own menu had sent it.
    if (wxFrame* frame = GetMainFrame())
        frame->GetEventHandler()->ProcessEvent(event);
}

void DravnelTaskBarIcon::OnContact(wxCommandEvent& event) { NewItem(event, &ITaskBarIconHost::ActivateContact); }

void DravnelTaskBarIcon::OnCriteria(wxCommandEvent& event) { NewItem(event, &ITaskBarIconHost::ActivateFilter); }

void DravnelTaskBarIcon::NewItem(wxCommandEvent& event, void (ITaskBarIconHost::*activate)())
{
    wxFrame* frame = GetMainFrame();
    if (frame == nullptr)
        return;
    // The new-item command makes an item of whichever navigator page is active.
    (m_host->*activate)();
    event.SetId(ID_NEW_SEARCH_REQUEST);
    frame->GetEventHandler()->ProcessEvent(event);
    BringForward(frame);
}

} // namespace Dravnel::UI
