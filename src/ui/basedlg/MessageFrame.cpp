/*
 * Builds the common look of a message dialog from nested sizers on one painted panel. The
 * constructor lays out the header and the body row; the caller then adds the spacer and the button
 * rows, which stand below each other in the order they are added. The frame only points to windows
 * and sizers that the dialog owns, so it must not be used once the dialog is gone.
 */
#include "ui/basedlg/MessageFrame.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "ui/artwork/Artwork.h"
#include "ui/basedlg/ProgramVersion.h"

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>

namespace Dravnel::UI
{

const wxColour MessageFrame::textColour(68, 90, 114);

namespace
{

const int messageWrap = 250;

} // namespace

MessageFrame::MessageFrame(wxDialog* dialog, const wxString& picture, const Placement& placement)
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    dialog->SetSizer(dialogSizer);
    m_panel =
        new Controls::BackGroundPanel(dialog, wxID_ANY, wxPoint(0, 0), wxDefaultSize,
                                      wxBORDER_NONE | wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    m_panel->SetCarSize(wxSize(200, 165));
    m_panel->UseFatArrow(false);
    m_panel->UseArrow(false);
    dialogSizer->Add(m_panel, 2, wxEXPAND, 0);
    m_panelSizer = new wxBoxSizer(wxVERTICAL);
    m_panel->SetSizer(m_panelSizer);

    // The header spans the panel's width, so the stretching spacer between logo and version pushes
    // the version to the right edge.
    auto* header = new wxBoxSizer(wxHORIZONTAL);
    m_panelSizer->Add(header, 0, wxEXPAND | placement.headerBorder, 5);
    header->Add(CreatePicture(m_panel, "logo_png"), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    header->Add(5, 5, 1, wxEXPAND | wxALL, 5);
    auto* versionColumn = new wxBoxSizer(wxVERTICAL);
    header->Add(versionColumn, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 5);
    versionColumn->Add(CreateVersionLabel(m_panel), 0, wxALIGN_RIGHT | wxTOP | wxLEFT, 5);

    m_bodyRow = new wxBoxSizer(wxHORIZONTAL);
    m_panelSizer->Add(m_bodyRow, placement.bodyProportion, placement.bodyFlags, 5);
    m_bodyRow->Add(CreatePicture(m_panel, picture), 0, placement.pictureFlags, 5);
}

// The label is made empty because SetMessage is what escapes and wraps the text. It is in no sizer
// yet: the caller has to add it.
Controls::StaticText* MessageFrame::CreateMessage(const wxString& text) const
{
    Controls::StaticText* label = CreateLabel(m_panel, wxString(), 11);
    SetMessage(label, text);
    return label;
}

// Shares the height left by the fixed rows with the body row. With a body proportion of 1, 90
// pixels split into 30 for the body, if it fits, and 60 here.
void MessageFrame::AddSpacer() { m_panelSizer->Add(1, 1, 2, wxEXPAND | wxALL, 1); }

// AddButton and AddStretch fill the newest row, so this must come before them. A row aligned right
// is only as wide as its content, so a stretch has room to grow only in an expanding row.
void MessageFrame::AddButtonRow(bool expand)
{
    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    m_panelSizer->Add(m_buttonRow, 0, (expand ? static_cast<int>(wxEXPAND) : static_cast<int>(wxALIGN_RIGHT)) | wxALL,
                      5);
}

wxButton* MessageFrame::AddButton(int id, const wxString& label)
{
    auto* button = new wxButton(m_panel, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
    m_buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    return button;
}

void MessageFrame::AddStretch() { m_buttonRow->Add(5, 5, 1, wxEXPAND | wxALL, 5); }

Controls::StaticText* MessageFrame::CreateLabel(wxWindow* parent, const wxString& text, int pointSize, bool bold)
{
    auto* label =
        new Controls::StaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetForegroundColour(textColour);
    label->SetFont(wxFont(pointSize, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL,
                          bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL, false, wxEmptyString));
    return label;
}

wxStaticBitmap* MessageFrame::CreatePicture(wxWindow* parent, const wxString& name)
{
    auto* picture = new wxStaticBitmap(parent, wxID_STATIC, Artwork::GetBitmap("BaseDlg", name), wxDefaultPosition,
                                       wxDefaultSize, 0, "staticBitmap");
    picture->SetBackgroundColour(wxColour(239, 239, 247));
    return picture;
}

Controls::StaticText* MessageFrame::CreateVersionLabel(wxWindow* parent)
{
    return CreateLabel(parent, GetProgramVersionText(), 10);
}

void MessageFrame::SetMessage(Controls::StaticText* label, const wxString& text)
{
    // Shown as written: a "&" in a message of the content service is no mnemonic.
    label->SetLabelText(text);
    // Wrapping measures the text in the label's font, so both must be set before it.
    label->Wrap(messageWrap);
}

} // namespace Dravnel::UI
