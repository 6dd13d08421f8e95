#pragma once

#include <wx/dialog.h>

class wxTextCtrl;

namespace Dravnel::UI
{

/// The small modal dialog that asks for a favourite folder's name: a message, a text field
/// with the initial value, "Ok" (wxID_OK) and "Cancel" (wxID_CANCEL; the close box ends the
/// same way). Made on the stack of one folder command, run once, read with GetValue.
class EditFavorite : public wxDialog
{
public:
    enum
    {
        ID_MESSAGE = 5105,
        ID_TEXT = 6101
    };

    EditFavorite(wxWindow* parent, const wxString& message, const wxString& title, const wxString& value,
                 const wxPoint& pos = wxDefaultPosition, long style = wxDEFAULT_DIALOG_STYLE);

    /// The text field's current text.
    wxString GetValue() const;
    wxTextCtrl* GetTextCtrl() const { return m_text; }

private:
    wxTextCtrl* m_text = nullptr; // a child of the dialog

    wxDECLARE_ABSTRACT_CLASS(EditFavorite);
    wxDECLARE_NO_COPY_CLASS(EditFavorite);
};

} // namespace Dravnel::UI
