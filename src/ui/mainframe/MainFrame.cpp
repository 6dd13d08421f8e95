#include "ui/mainframe/MainFrame.h"

#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "ui/mainframe/PlainTrayIcon.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

namespace
{

enum
{
    ID_START = 10201,
    ID_PAUSE,
    ID_STOP
};

bool AutoSearch()
{
    Configuration::FieldInfo* field = Configuration::Settings::GetInstance()->GetField("MainFrame", "AutoSearch");
    return field && field->GetValue().GetBool();
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
    EVT_CLOSE(MainFrame::OnClose)
    EVT_BUTTON(wxID_EXIT, MainFrame::OnQuit)
    EVT_BUTTON(ID_START, MainFrame::OnStart)
    EVT_BUTTON(ID_PAUSE, MainFrame::OnPause)
    EVT_BUTTON(ID_STOP, MainFrame::OnStop)
wxEND_EVENT_TABLE()
    // clang-format on

    MainFrame::MainFrame(Core::ModelApp* model)
    : m_model(model)
{
}

MainFrame::~MainFrame() = default;

bool MainFrame::Create(const wxString& title, long style)
{
    if (!wxFrame::Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(720, 480), style))
        return false;
    auto* panel = new wxPanel(this);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    m_state = new wxStaticText(panel, wxID_ANY, wxString());
    buttons->Add(m_state, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(panel, ID_START, _("Start")), 0, wxALL, 5);
    buttons->Add(new wxButton(panel, ID_PAUSE, _("Pause")), 0, wxALL, 5);
    buttons->Add(new wxButton(panel, ID_STOP, _("Stop")), 0, wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_EXIT, _("Quit")), 0, wxALL, 5);
    m_log = new wxTextCtrl(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(buttons, 0, wxEXPAND);
    sizer->Add(m_log, 1, wxEXPAND | wxALL, 5);
    panel->SetSizer(sizer);
    m_trayIcon = std::make_unique<PlainTrayIcon>();

    if (AutoSearch() && m_model && m_model->IsDBFullyUpdated())
        Start();
    ShowState();
    return true;
}

void MainFrame::Start()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    if (!core)
    {
        wxLogWarning("Monitoring cannot start: no site is loaded.");
        return;
    }
    if (core->GetCurrentState() == 0)
        return;
    if (core->GetCurrentState() == 1 ? core->Resume() : core->Start())
        wxLogMessage("Monitoring started.");
    ShowState();
}

void MainFrame::Pause()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    if (core && core->GetCurrentState() == 0 && core->Pause())
        wxLogMessage("Monitoring paused.");
    ShowState();
}

void MainFrame::Stop()
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    if (core && !core->IsStopped() && core->Stop())
        wxLogMessage("Monitoring stopped.");
    ShowState();
}

wxString MainFrame::GetStateText() const
{
    Core::WorkFlowCore* core = m_model ? m_model->GetCore() : nullptr;
    const int state = core ? core->GetCurrentState() : 2;
    return state == 0 ? _("Running") : state == 1 ? _("Paused") : _("Stopped");
}

void MainFrame::ShowState()
{
    if (m_state)
        m_state->SetLabel(wxString::Format(_("Monitoring: %s"), GetStateText()));
}

void MainFrame::AddLogLine(const wxString& line)
{
    if (!m_log)
        return;
    m_log->AppendText(line + "\n");
    if (++m_lines > LogLines)
    {
        // Drops the oldest line.
        const long end = m_log->XYToPosition(0, 1);
        if (end > 0)
            m_log->Remove(0, end);
        --m_lines;
    }
}

void MainFrame::OnQuit(wxCommandEvent&)
{
    if (m_close)
        return;
    m_close = true;
    Close(true);
}

void MainFrame::OnClose(wxCloseEvent&)
{
    // The plain window has no background mode: every close ends the program.
    m_close = true;
    if (m_closing)
        m_closing();
    Stop();
    Destroy();
}

void MainFrame::OnStart(wxCommandEvent&) { Start(); }

void MainFrame::OnPause(wxCommandEvent&) { Pause(); }

void MainFrame::OnStop(wxCommandEvent&) { Stop(); }

} // namespace Dravnel::UI
