/*
 * Builds a small message box that shows its text as a label in a scrolled area or as an HTML page,
 * and fits itself to the content after each change. The setters use the controls without a null
 * test, so CreateControls must have run before them. SetMessage and SetMessageHtml take a message
 * apart into title and body and pass the body to SetInfoText or SetInfoHtml, which both finish in
 * Refit.
 */
#include "ui/dialogs/InformationDlg.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/ScrolledPanel.h"
#include "addinctrl/StaticText.h"
#include "core/authentication/UserMessage.h"
#include "ui/basedlg/MessageFrame.h"

#include <wx/button.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_DYNAMIC_CLASS(InformationDlg, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(InformationDlg, BaseDlg)
    EVT_BUTTON(wxID_ANY, InformationDlg::OnButton)
wxEND_EVENT_TABLE();
// clang-format on

InformationDlg::InformationDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos, const wxSize& size,
                               long style)
{
    // Virtual calls made while this constructor runs reach this class's own overrides, not those
    // of a class derived from it.
    Init();
    Create(parent, id, title, pos, size, style);
}

void InformationDlg::Init()
{
    m_scrolled = nullptr;
    m_message = nullptr;
    m_html = nullptr;
}

void InformationDlg::CreateControls()
{
    MessageFrame frame(this, "information", {wxALL, 0, wxALL, wxALL});
    wxWindow* panel = frame.GetPanel();
    auto* column = new wxBoxSizer(wxVERTICAL);
    frame.GetBodyRow()->Add(column, 0, wxALIGN_CENTER_VERTICAL, 0);

    m_scrolled = new Controls::ScrolledPanel(panel, wxID_ANY, wxDefaultPosition, wxSize(270, 100),
                                             wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL);
    m_scrolled->SetScrollRate(1, 20);
    column->Add(m_scrolled, 0, wxEXPAND | wxALL, 5);
    auto* scrolledSizer = new wxBoxSizer(wxVERTICAL);
    m_scrolled->SetSizer(scrolledSizer);
    m_message = MessageFrame::CreateLabel(m_scrolled, wxString(), 11);
    scrolledSizer->Add(m_message, 0, 0, 0);

    m_html = new wxHtmlWindow(panel, wxID_STATIC, wxDefaultPosition, wxSize(270, 100), 0, "htmlWindow");
    // A sizer reserves no room for a hidden window, so a plain text dialog is not taller by this
    // view's 100 pixels and its two borders of 5.
    m_html->Hide();
    column->Add(m_html, 0, wxEXPAND | wxALL, 5);

    frame.AddButtonRow(false);
    frame.AddButton(wxID_OK, _("Ok"));
}

void InformationDlg::SetInfoText(const wxString& text)
{
    MessageFrame::SetMessage(m_message, text);
    m_html->Hide();
    Refit();
}

void InformationDlg::SetInfoHtml(const wxString& html)
{
    m_html->SetPage(html);
    m_html->Show();
    Refit();
}

void InformationDlg::SetMessage(const Core::UserMessage* message)
{
    SetTitle(message->GetHeader());
    SetInfoText(message->GetMessage());
}

void InformationDlg::SetMessageHtml(const Core::UserMessage* message)
{
    SetTitle(message->GetHeader());
    SetInfoHtml(message->GetMessage());
}

void InformationDlg::Refit()
{
    // The label's new height becomes the scrolled area's virtual height, so a long text
    // scrolls inside the fixed 270 x 100 area instead of growing it.
    m_scrolled->FitInside();
    // SetSizeHints fits the dialog to its content. If the size stays the same, no size event
    // follows, so Layout has to place the children explicitly.
    GetSizer()->SetSizeHints(this);
    Layout();
}

} // namespace Dravnel::UI
