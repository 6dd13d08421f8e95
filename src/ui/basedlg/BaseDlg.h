#pragma once

#include <wx/dialog.h>

namespace Dravnel::UI
{

/// The ids with which the start-up dialogs end, besides the toolkit's wxID_EXIT (5006),
/// wxID_OK (5100), wxID_CANCEL (5101, the close box) and wxID_FORWARD (5106). The radio
/// buttons of the repair dialog carry wxID_YES (5103) and wxID_NO (5104).
enum DialogResultId
{
    ID_OFFLINE_MODE = 9107,
    ID_TRY_AGAIN = 9108,
    ID_SEND_REPORT = 9109,
    ID_RESTART = 9110
};

/// Base of the program's own modal dialogs. A dialog is built in two phases: `Init` sets
/// the members and presets the return code, `Create` makes the window, calls
/// `CreateControls`, fits it to its content (at least 365 x 255) and centres it. Just before it
/// is first shown it grows to what its content then needs, never shrinks, and is centred again:
/// it is put on the screen only where it stays.
/// While a created dialog exists the modal-window flag of the found-offer sink is raised, so
/// the new-offer pop-up holds back; the destructor lowers it, also for a dialog that was never
/// created. Main thread only.
class BaseDlg : public wxDialog
{
public:
    /// A dialog object without a window; the derived default constructor calls `Init`.
    BaseDlg() = default;
    ~BaseDlg() override;

    /// Also the derived dialogs' own: a default-constructed dialog is made with it after
    /// `Init`. Always true.
    bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    /// Sets the derived dialog's members to their first values.
    virtual void Init() = 0;
    /// Creates the children and the sizers of the derived dialog.
    virtual void CreateControls() = 0;

    /// The least size of every dialog built on this base.
    static const wxSize minimumSize;

    /// The first showing measures and places the dialog first (`ShowModal` shows through it).
    bool Show(bool show = true) override;

protected:
    /// Ends the modal loop with the id of the pressed button.
    void OnButton(wxCommandEvent& event);

private:
    /// Measures the content with the fonts it is drawn with, grows to it and centres.
    void PlaceBeforeShowing();
    /// Grows to what the content needs, never shrinks.
    void GrowToContent();
    void OnShow(wxShowEvent& event);

    bool m_shownBefore = false;
};

} // namespace Dravnel::UI
