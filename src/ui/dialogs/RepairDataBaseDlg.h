#pragma once

#include "ui/basedlg/BaseDlg.h"

namespace Dravnel::UI
{

/// Shown when the check of the offer database fails: a full or a fast recovery (the fast
/// one deletes every stored offer), then "Next>" (wxID_FORWARD) or "Exit" (wxID_EXIT). The
/// caller reads `IsFullRecovery` after the modal loop. Main thread only.
class RepairDataBaseDlg : public BaseDlg
{
public:
    RepairDataBaseDlg() { Init(); }
    RepairDataBaseDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;
    /// Any end other than "Next>" chooses the full recovery: the fast one deletes every
    /// stored offer, and the start-up runs a recovery after the close box too.
    void EndModal(int result) override;

    /// Full (wxID_YES) or fast (wxID_NO) chosen.
    void OnRadioButton(wxCommandEvent& event);
    /// True when the full recovery is chosen; true as well when the dialog ended any other
    /// way than by "Next>".
    bool IsFullRecovery() const { return m_fullRecovery; }

private:
    bool m_fullRecovery;

    wxDECLARE_DYNAMIC_CLASS(RepairDataBaseDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
