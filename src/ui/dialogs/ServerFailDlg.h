#pragma once

#include "ui/basedlg/BaseDlg.h"

namespace Dravnel::UI
{

/// Shown when the content service cannot be reached: ends with ID_OFFLINE_MODE,
/// ID_TRY_AGAIN, wxID_EXIT, or wxID_CANCEL from the close box. Main thread only.
class ServerFailDlg : public BaseDlg
{
public:
    ServerFailDlg() { Init(); }
    ServerFailDlg(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    void Init() override;
    void CreateControls() override;

private:
    wxDECLARE_DYNAMIC_CLASS(ServerFailDlg);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
