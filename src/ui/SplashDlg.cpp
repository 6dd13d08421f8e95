#include "ui/SplashDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/Gauge.h"
#include "addinctrl/StaticText.h"
#include "contracts/ProgramVersion.h"
#include "ui/artwork/Artwork.h"

#include <wx/evtloop.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(SplashDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(SplashDlg, wxDialog)
    EVT_IDLE(SplashDlg::OnIdle)
wxEND_EVENT_TABLE();
// clang-format on

namespace
{

const int textId = 5105;
/// The longest the window goes without a yield and repaint while progress comes in.
constexpr long repaintIntervalMs = 50;
const wxColour textColour(68, 90, 114);

} // namespace

SplashDlg::SplashDlg(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                     long style)
{
    Create(parent, id, title, pos, size, style);
}

bool SplashDlg::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                       long style)
{
    SetExtraStyle(GetExtraStyle() | wxWS_EX_TRANSIENT);
    if (!wxDialog::Create(parent, id, title, pos, size, style, "dialog"))
        return false;
    wxIcon icon;
    icon.CopyFromBitmap(Artwork::GetBitmap("Application", "car_icon"));
    SetIcon(icon);
    CreateControls();
    GetSizer()->Fit(this);
    Centre(wxBOTH);
    // The status line may change its text; the window keeps the size it was fitted to.
    SetMinSize(GetSize());
    SetMaxSize(GetSize());
    return true;
}

void SplashDlg::CreateControls()
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    m_panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    m_panel->UseFatArrow(true);
    m_panel->UseArrow(false);
    m_panel->SetArrowPosition(wxPoint(0, 55));
    m_panel->SetCarSize(wxSize(200, 165));
    dialogSizer->Add(m_panel, 2, wxEXPAND, 0);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* topRow = new wxBoxSizer(wxHORIZONTAL);
    auto* logo = new wxStaticBitmap(m_panel, textId, Artwork::GetBitmap("BaseDlg", "logo_png"), wxDefaultPosition,
                                    wxDefaultSize, 0, "staticBitmap");
    logo->SetBackgroundColour(wxColour(239, 239, 247));
    topRow->Add(logo, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    topRow->Add(5, 5, 1, wxEXPAND | wxALL, 5);
    auto* versionColumn = new wxBoxSizer(wxVERTICAL);
    auto* version = new Controls::StaticText(m_panel, textId, _("Program version: ") + Core::programVersion,
                                             wxDefaultPosition, wxDefaultSize, wxALIGN_RIGHT, "staticText");
    version->SetForegroundColour(textColour);
    version->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // The size taken at creation was measured in the default font.
    version->SetInitialSize();
    versionColumn->Add(version, 0, wxALIGN_RIGHT | wxTOP | wxLEFT, 5);
    topRow->Add(versionColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    panelSizer->Add(topRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 5);

    panelSizer->Add(5, 75, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    // 61 blanks reserve the width of the line.
    m_statusLine =
        new Controls::StaticText(m_panel, textId, wxString(' ', 61), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_statusLine->SetForegroundColour(textColour);
    m_statusLine->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    m_statusLine->SetInitialSize();
    panelSizer->Add(m_statusLine, 0, wxLEFT | wxRIGHT | wxTOP, 10);

    auto* gaugeRow = new wxBoxSizer(wxHORIZONTAL);
    m_gauge = new Controls::Gauge(m_panel, wxID_ANY, 100, wxDefaultPosition, wxSize(195, 20), wxGA_SMOOTH,
                                  wxDefaultValidator, "gauge");
    m_gauge->SetBackgroundColour(*wxWHITE);
    m_gauge->SetForegroundColour(wxColour(60, 103, 155));
    gaugeRow->Add(m_gauge, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panelSizer->Add(gaugeRow, 0, wxALL, 5);

    m_panel->SetSizer(panelSizer);
    SetSizer(dialogSizer);

    m_panel->Bind(wxEVT_LEFT_DOWN, &SplashDlg::OnMouse, this);
    m_panel->Bind(wxEVT_MOTION, &SplashDlg::OnMouse, this);
}

void SplashDlg::SetRange(int range) { m_gauge->SetRange(range); }

int SplashDlg::GetProgressWeight() const { return m_gauge->GetRange() - m_gauge->GetValue(); }

int SplashDlg::GetStep() const { return m_gauge->GetValue(); }

void SplashDlg::DoProgress(int step)
{
    // The database's progress handler steps the bar every 150 instructions of a statement,
    // a hundred thousand times in a start over a large database; a yield and a synchronous
    // repaint each time cost far more than the queries themselves. The window is repainted
    // when the bar moves, and otherwise often enough to follow a drag.
    const std::vector<wxRect> shown = m_gauge->GetBarRects();
    m_gauge->SetValue(m_gauge->GetValue() + step);
    if (m_gauge->GetBarRects() != shown || m_sinceUpdate.Time() >= repaintIntervalMs)
        DoUpdateAction();
}

void SplashDlg::SetStatusText(const wxString& text)
{
    m_statusLine->SetLabel(text);
    DoUpdateAction();
}

void SplashDlg::DoUpdateAction()
{
    // Timer, socket and thread events stay queued until start-up returns to the loop.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    Update();
    m_sinceUpdate.Start();
}

void SplashDlg::DoReset() { m_gauge->SetValue(0); }

void SplashDlg::OnIdle(wxIdleEvent& event) { event.Skip(); }

void SplashDlg::OnMouse(wxMouseEvent& event)
{
    // Measured on the screen from where the drag began: a motion that arrives before the
    // window system has reported the last move still gives the right place (panel
    // coordinates of such an event are relative to where the window was).
    const wxPoint pointer = m_panel->ClientToScreen(event.GetPosition());
    if (event.LeftDown())
    {
        m_dragStart = event.GetPosition();
        m_dragScreenStart = pointer;
        m_dragWindowStart = GetPosition();
    }
    else if (event.Dragging() && event.LeftIsDown())
        Move(m_dragWindowStart + pointer - m_dragScreenStart);
    event.Skip();
}

} // namespace Dravnel::UI
