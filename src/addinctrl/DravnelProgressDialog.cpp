/*
 * Runs a progress window for work that occupies the main thread: it has no thread or timer of its
 * own, so it stays alive through the caller's repeated calls to Update or Pulse. Create builds the
 * children, disables other windows and shows the dialog. Each step first lets pending input
 * through in StartStep, where the button and close handlers record a request in m_state or m_skip,
 * and then moves the gauge, message and times. The caller learns of a cancel from a false result
 * and of a skip through its flag. Reaching m_maximum ends the run by hiding the dialog or by a
 * modal wait.
 */
#include "addinctrl/DravnelProgressDialog.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/Gauge.h"
#include "addinctrl/StaticText.h"
#include "ui/artwork/Artwork.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

wxBEGIN_EVENT_TABLE(DravnelProgressDialog, wxDialog) EVT_BUTTON(wxID_CANCEL, DravnelProgressDialog::OnCancel)
    EVT_BUTTON(32000, DravnelProgressDialog::OnSkip) EVT_CLOSE(DravnelProgressDialog::OnClose) wxEND_EVENT_TABLE()

        namespace
{

    // The event table above names this id as a literal, so the two must change together or the
    // Skip button loses its handler.
    const int skipId = 32000;
    // Agreeing estimates needed before the shown one changes, once the first seconds are over.
    const int confirmationsNeeded = 3;
    // Marks a time that is not known; GetFormattedTime turns it into a word, so it must never
    // enter the arithmetic.
    const unsigned long noTime = static_cast<unsigned long>(-1);

    const char* PictureName(int kind)
    {
        switch (kind)
        {
        case 1:
            return "send_data_icon";
        case 2:
            return "dbrepair_icon";
        case 3:
            return "movie_files";
        default:
            return "empy_trashbin";
        }
    }

    wxFont LabelFont()
    {
        return wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString);
    }

} // namespace

DravnelProgressDialog::DravnelProgressDialog() { Init(); }

DravnelProgressDialog::DravnelProgressDialog(const wxString& title, const wxString& message, int maximum,
                                             wxWindow* parent, int style, int pictureKind)
{
    // Must come before Create, which reads the clock for the start time; an empty std::function
    // would throw there.
    Init();
    Create(title, message, maximum, parent, style, pictureKind);
}

void DravnelProgressDialog::Init()
{
    m_clock = [] { return wxGetLocalTime(); };
}

DravnelProgressDialog::~DravnelProgressDialog()
{
    ReenableOtherWindows();
    if (m_tempEventLoop)
    {
        // The active-loop pointer is global and does not own the loop, so it is cleared before the
        // loop is deleted and cannot dangle.
        wxEventLoopBase::SetActive(nullptr);
        m_tempEventLoop.reset();
    }
}

bool DravnelProgressDialog::Create(const wxString& title, const wxString& message, int maximum, wxWindow* parent,
                                   int style, int pictureKind)
{
    m_topParent = parent ? wxGetTopLevelParent(parent) : nullptr;
    wxWindow* windowParent = GetParentForModalDialog(parent, wxDEFAULT_DIALOG_STYLE);
    m_pdStyle = style;
    if (!wxDialog::Create(windowParent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE,
                          "dialog"))
        return false;

    m_maximum = maximum;
    // Yield works only through an active loop. A dialog shown before the program's main loop runs
    // needs one of its own, or clicks on Cancel and Skip would not be dispatched during the work.
    if (!wxEventLoopBase::GetActive())
    {
        m_tempEventLoop = std::make_unique<wxEventLoop>();
        wxEventLoopBase::SetActive(m_tempEventLoop.get());
    }
    m_state = HasPDFlag(wxPD_CAN_ABORT) ? Continue : Uncancelable;
    m_timeStart = m_clock();
    CreateChildren(message, pictureKind);

    DisableOtherWindows();
    Show();
    Enable();
    if (m_elapsed)
        SetTimeLabel(0, m_elapsed);
    Update();
    return true;
}

void DravnelProgressDialog::CreateChildren(const wxString& message, int pictureKind)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* panel = new BackGroundPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(-1, 135),
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->SetCarSize(wxSize(200, 135));
    panel->UseFatArrow(false);
    panel->UseArrow(false);
    top->Add(panel, 2, wxEXPAND | wxALL, 0);

    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(panelSizer);
    auto* pictureRow = new wxBoxSizer(wxHORIZONTAL);
    panelSizer->Add(pictureRow, 0, wxALL | wxALIGN_CENTER_HORIZONTAL, 0);
    pictureRow->AddSpacer(16);
    auto* picture =
        new wxStaticBitmap(panel, wxID_STATIC, Artwork::GetBitmap("DravnelProgressDialog", PictureName(pictureKind)),
                           wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    pictureRow->Add(picture, 0, wxTOP, 18);

    auto* textColumn = new wxBoxSizer(wxVERTICAL);
    pictureRow->Add(textColumn, 0, wxALL | wxALIGN_CENTER_VERTICAL, 0);
    m_message = new StaticText(panel, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    m_message->SetForegroundColour(wxColour(68, 90, 114));
    m_message->SetFont(LabelFont());
    textColumn->Add(m_message, 0, wxLEFT | wxTOP, 16);

    // A third of the display's width, capped at 300: a width of 1920 gives 300, a width of 800
    // gives 266.
    const int width = std::min(wxDisplay(this).GetClientArea().GetWidth() / 3, 300);
    m_gauge = new Gauge(panel, wxID_ANY, m_maximum, wxDefaultPosition, wxSize(width, -1),
                        wxGA_HORIZONTAL | (HasPDFlag(wxPD_SMOOTH) ? wxGA_SMOOTH : 0), wxDefaultValidator, "gauge");
    m_gauge->SetBackgroundColour(wxColour(255, 255, 255));
    m_gauge->SetForegroundColour(wxColour(60, 103, 155));
    m_gauge->SetValue(0);
    textColumn->Add(m_gauge, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 16);

    auto* times = new wxFlexGridSizer(2, 0, 0);
    if (HasPDFlag(wxPD_ELAPSED_TIME))
        m_elapsed = CreateLabel(panel, _("Elapsed time:"), times);
    if (HasPDFlag(wxPD_ESTIMATED_TIME))
        m_estimated = CreateLabel(panel, _("Estimated time:"), times);
    if (HasPDFlag(wxPD_REMAINING_TIME))
        m_remaining = CreateLabel(panel, _("Remaining time:"), times);
    panelSizer->Add(times, 0, wxALIGN_CENTER_HORIZONTAL | wxTOP, 8);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    panelSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 8);
    if (HasPDFlag(wxPD_CAN_SKIP))
    {
        m_btnSkip =
            new wxButton(panel, skipId, _("Skip"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
        buttons->Add(m_btnSkip, 0, wxALL, 8);
    }
    if (HasPDFlag(wxPD_CAN_ABORT))
    {
        m_btnAbort = new wxButton(panel, wxID_CANCEL, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button");
        buttons->Add(m_btnAbort, 0, wxALL, 8);
    }
    if (!m_btnSkip && !m_btnAbort)
        buttons->AddSpacer(8);

    // 135 px holds the rows in the fonts the dialog was drawn for; the larger fonts here
    // need more, so the height is a minimum.
    panel->SetMinSize(wxSize(-1, std::max(135, panelSizer->CalcMin().y)));
    SetSizerAndFit(top);
    Centre(wxBOTH);
}

StaticText* DravnelProgressDialog::CreateLabel(wxWindow* parent, const wxString& text, wxSizer* sizer)
{
    const wxColour grey(79, 79, 81);
    auto* label = new StaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    auto* value =
        new StaticText(parent, wxID_ANY, _("unknown").Lower(), wxDefaultPosition, wxDefaultSize, 0, "staticText");
    for (StaticText* item : {label, value})
    {
        item->SetForegroundColour(grey);
        item->SetFont(LabelFont());
    }
    sizer->Add(label, 1, wxALIGN_RIGHT | wxTOP | wxRIGHT, 8);
    sizer->Add(value, 1, wxALIGN_LEFT | wxTOP, 8);
    return value;
}

void DravnelProgressDialog::Yield(long categories)
{
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->YieldFor(categories);
}

bool DravnelProgressDialog::StartStep(bool* skip)
{
    // Clicks on Cancel and Skip get through here; timers, sockets and idle work do not.
    Yield(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    Update();
    // A Skip click stays pending until a step passes a flag that is still false. Handing it over
    // clears m_skip and enables the button again, so each click skips one item and the next item
    // can be skipped too.
    if (m_skip && skip && !*skip)
    {
        *skip = true;
        m_skip = false;
        EnableSkip(true);
    }
    return m_state != Canceled && m_gauge;
}

bool DravnelProgressDialog::Update(int value, const wxString& message, bool* skip)
{
    if (!StartStep(skip))
        return false;

    m_gauge->SetValue(value);
    UpdateMessage(message);

    // Zero is left out because the estimate divides by the value; the labels then keep their last
    // text.
    if ((m_elapsed || m_estimated || m_remaining) && value != 0)
    {
        unsigned long elapsed = 0;
        unsigned long estimated = noTime;
        unsigned long remaining = noTime;
        UpdateTimeEstimates(value, elapsed, estimated, remaining);
        SetTimeLabel(elapsed, m_elapsed);
        SetTimeLabel(estimated, m_estimated);
        SetTimeLabel(remaining, m_remaining);
    }

    if (value == m_maximum)
    {
        // A further call at the maximum ends here, so a finished dialog is not shown modally a
        // second time.
        if (m_state == Finished)
            return true;
        m_state = Finished;
        if (HasPDFlag(wxPD_AUTO_HIDE))
        {
            // Comes before hiding: the system cannot give the focus back to a window that is still
            // disabled, and another program's window could come to the front instead.
            ReenableOtherWindows();
            Hide();
        }
        else
        {
            EnableClose();
            DisableSkip();
            if (message.empty())
                m_message->SetLabel(_("Done."));
            Yield(wxEVT_CATEGORY_UI);
            // Returns once the user closes the dialog with Close or the close box.
            ShowModal();
        }
    }
    else
        Yield(wxEVT_CATEGORY_UI);

    Update();
    return m_state != Canceled;
}

bool DravnelProgressDialog::Pulse(const wxString& message, bool* skip)
{
    if (!StartStep(skip))
        return false;

    m_gauge->Pulse();
    UpdateMessage(message);
    if (m_elapsed || m_estimated || m_remaining)
    {
        SetTimeLabel(static_cast<unsigned long>(m_clock() - m_timeStart), m_elapsed);
        SetTimeLabel(noTime, m_estimated);
        SetTimeLabel(noTime, m_remaining);
    }
    Yield(wxEVT_CATEGORY_UI);
    return m_state != Canceled;
}

void DravnelProgressDialog::UpdateMessage(const wxString& message)
{
    if (message.empty() || message == m_message->GetLabel())
        return;
    m_message->SetLabel(message);
    Yield(wxEVT_CATEGORY_UI);
}

void DravnelProgressDialog::UpdateTimeEstimates(int value, unsigned long& elapsed, unsigned long& estimated,
                                                unsigned long& remaining)
{
    const unsigned long now = static_cast<unsigned long>(m_clock() - m_timeStart);
    // Below the maximum, one estimate is made per elapsed second at most, so a burst of calls
    // within a second cannot count as several confirmations.
    if (value != 0 && (m_lastEstimateTime < now || value == m_maximum))
    {
        m_lastEstimateTime = now;
        const double working = static_cast<double>(now) - static_cast<double>(m_break);
        // Scales the working time to the full range and adds the cancelled time back. With 25 s
        // elapsed, 5 of them cancelled, and value 40 of 100: 5 + 20 * 100 / 40 = 55.
        const auto estimate =
            static_cast<unsigned long>(static_cast<double>(m_break) + working * m_maximum / static_cast<double>(value));
        // Damps a jumping display. Estimates above the shown one count up, those below count down,
        // and an equal one or a change of direction starts again at 0. Three larger ones in a row
        // go 1, 2, 3 and replace the shown figure; larger, larger, smaller goes 1, 2, 0 and leaves
        // it.
        if (estimate > m_shownEstimate && m_confirmations >= 0)
            ++m_confirmations;
        else if (estimate < m_shownEstimate && m_confirmations <= 0)
            --m_confirmations;
        else
            m_confirmations = 0;

        // No confirmation is needed in seconds 1 to 3, once the elapsed time has passed the shown
        // figure, or at the maximum, where the estimate comes out as the elapsed time and the
        // remaining time as 0.
        if (m_confirmations >= confirmationsNeeded || m_confirmations <= -confirmationsNeeded || value == m_maximum ||
            now > m_shownEstimate || (now > 0 && now < 4))
        {
            m_shownEstimate = estimate;
            m_confirmations = 0;
        }
    }
    if (value != 0)
    {
        estimated = m_shownEstimate;
        // The values are unsigned, so an overrun is held at 0 instead of wrapping to a huge time.
        remaining = m_shownEstimate > now ? m_shownEstimate - now : 0;
    }
    elapsed = now;
}

wxString DravnelProgressDialog::GetFormattedTime(unsigned long seconds)
{
    if (seconds == noTime)
        return _("Unknown");
    // For example, 3725 seconds give 1:02:05.
    return wxString::Format("%lu:%02lu:%02lu", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
}

void DravnelProgressDialog::SetTimeLabel(unsigned long seconds, StaticText* label)
{
    if (!label)
        return;
    const wxString text = GetFormattedTime(seconds);
    // Only a change is set: the label would flicker otherwise.
    if (label->GetLabel() != text)
        label->SetLabel(text);
}

void DravnelProgressDialog::Resume()
{
    m_state = Continue;
    // Starts the count at the threshold, so a next estimate above the shown one, as the added
    // break tends to make it, passes at once.
    m_confirmations = confirmationsNeeded;
    // Call Resume only after a cancel, which sets m_timeStop; the initial 0 would add the whole
    // clock reading. Cancelled at 100 and resumed at 107 adds 7.
    m_break += m_clock() - m_timeStop;
    EnableAbort(true);
    EnableSkip(true);
    m_skip = false;
}

bool DravnelProgressDialog::Show(bool show)
{
    if (!show)
        ReenableOtherWindows();
    return wxDialog::Show(show);
}

int DravnelProgressDialog::GetValue() const { return m_gauge ? m_gauge->GetValue() : -1; }

wxString DravnelProgressDialog::GetMessage() const { return m_message ? m_message->GetLabel() : wxString(); }

void DravnelProgressDialog::SetRange(int maximum)
{
    if (!m_gauge || maximum <= 0)
        return;
    // The gauge and m_maximum change together, since Update compares its value with m_maximum to
    // detect the end.
    m_gauge->SetRange(maximum);
    m_maximum = maximum;
}

bool DravnelProgressDialog::WasCancelled() const { return HasPDFlag(wxPD_CAN_ABORT) && m_state == Canceled; }

// True only from the click until the next step hands the request over, or until Resume drops it.
bool DravnelProgressDialog::WasSkipped() const { return HasPDFlag(wxPD_CAN_SKIP) && m_skip; }

void DravnelProgressDialog::EnableAbort(bool enable)
{
    if (HasPDFlag(wxPD_CAN_ABORT) && m_btnAbort)
        m_btnAbort->Enable(enable);
}

void DravnelProgressDialog::EnableSkip(bool enable)
{
    if (HasPDFlag(wxPD_CAN_SKIP) && m_btnSkip)
        m_btnSkip->Enable(enable);
}

void DravnelProgressDialog::EnableClose()
{
    if (!HasPDFlag(wxPD_CAN_ABORT) || !m_btnAbort)
        return;
    m_btnAbort->Enable();
    m_btnAbort->SetLabel(_("Close"));
}

void DravnelProgressDialog::DisableOtherWindows()
{
    if (HasPDFlag(wxPD_APP_MODAL))
    {
        if (!m_disabler)
            m_disabler = std::make_unique<wxWindowDisabler>(this);
    }
    else if (m_topParent)
        m_topParent->Disable();
}

// Runs on automatic hiding, on Show(false) and in the destructor, so it must bear repeated calls:
// resetting an empty disabler does nothing. Without wxPD_APP_MODAL the parent's top window must
// still exist each time.
void DravnelProgressDialog::ReenableOtherWindows()
{
    if (HasPDFlag(wxPD_APP_MODAL))
        m_disabler.reset();
    else if (m_topParent)
        m_topParent->Enable();
}

void DravnelProgressDialog::Cancel()
{
    // Only records the request: the work goes on until its next Update or Pulse returns false. The
    // stop time is kept so that Resume can measure the break.
    m_state = Canceled;
    DisableAbort();
    DisableSkip();
    m_timeStop = m_clock();
}

void DravnelProgressDialog::OnCancel(wxCommandEvent& event)
{
    if (m_state == Finished)
    {
        // The Close button: the dialog's own handling ends the modal display.
        event.Skip();
        return;
    }
    Cancel();
}

void DravnelProgressDialog::OnSkip(wxCommandEvent&)
{
    DisableSkip();
    m_skip = true;
}

void DravnelProgressDialog::OnClose(wxCloseEvent& event)
{
    // Without wxPD_CAN_ABORT the dialog refuses to close until it has finished. While work runs,
    // closing counts as a cancel and the window stays, because the caller still uses it; after the
    // end the default handling closes it.
    if (m_state == Uncancelable)
        event.Veto();
    else if (m_state == Finished)
        event.Skip();
    else
        Cancel();
}

} // namespace Dravnel::UI::Controls
