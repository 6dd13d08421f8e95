/*
 * Builds the dialog from two nested layers: an outer sizer holding one panel, and the panel's own
 * sizer stacking message, text field and button row. No button handlers are needed, since wxDialog
 * itself ends the modal loop for wxID_OK and wxID_CANCEL. The text stays readable for as long as
 * the dialog object lives.
 */
#include "ui/editfavorite/EditFavorite.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::UI
{

wxIMPLEMENT_ABSTRACT_CLASS(EditFavorite, wxDialog);

EditFavorite::EditFavorite(wxWindow* parent, const wxString& message, const wxString& title, const wxString& value,
                           const wxPoint& pos, long style)
    : wxDialog(parent, wxID_ANY, title, pos, wxDefaultSize, style, "dialog")
{
    auto* dialogSizer = new wxBoxSizer(wxVERTICAL);
    auto* panel =
        new Controls::BackGroundPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                      wxTAB_TRAVERSAL | wxCLIP_CHILDREN | wxFULL_REPAINT_ON_RESIZE, "backgroundpanel");
    panel->UseBitmap(false);
    dialogSizer->Add(panel, 2, wxEXPAND, 0);

    // The label, field and buttons are children of the panel, so the panel's sizer must lay them
    // out, not the dialog's.
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    auto* label =
        new Controls::StaticText(panel, ID_MESSAGE, message, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetForegroundColour(wxColour(68, 90, 114));
    label->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    panelSizer->Add(label, 0, wxALL, 10);

    // The height of -1 means the default one. With 10 pixels on each side the field asks for 270
    // pixels of width.
    m_text = new wxTextCtrl(panel, ID_TEXT, value, wxDefaultPosition, wxSize(250, -1), 0, wxDefaultValidator, "text");
    panelSizer->Add(m_text, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // "Ok" reads the same in every language the program speaks.
    buttons->Add(new wxButton(panel, wxID_OK, "Ok", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_CANCEL, _("Cancel"), wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              "button"),
                 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    panelSizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);

    panel->SetSizer(panelSizer);
    SetSizer(dialogSizer);
    // Comes last, as the size is computed from the finished sizers, including the bold font of the
    // label.
    dialogSizer->Fit(this);
}

wxString EditFavorite::GetValue() const { return m_text->GetValue(); }

} // namespace Dravnel::UI
