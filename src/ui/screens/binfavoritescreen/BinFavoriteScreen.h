#pragma once

#include "data/ArraySizeT.h"
#include "ui/screens/wxScreen.h"

class wxButton;

namespace Dravnel::Core
{
class CatalogItems;
}

namespace Dravnel::UI
{

class BinListCtrl;

/// The form shown when the bin is emptied and some binned offers are also favourites: it
/// lists them with a tick each, and "Delete" (enabled while a row is ticked) closes it with
/// wxID_OK leaving only the ids of the ticked rows; Cancel closes it with wxID_CANCEL. The
/// recycle-bin page fills it, acts on the ids and destroys it. Main thread only.
class BinFavoriteScreen : public wxScreen
{
public:
    BinFavoriteScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                      const wxString& name = wxPanelNameStr);
    ~BinFavoriteScreen() override;

    void Init() override;
    void CreateControls() override;

    /// Lists the offers of a list of offer rows (group headings are skipped), unticked, in
    /// order, after filling their display texts; keeps only the ids and the row texts.
    void SetFavoriteMessage(const Core::CatalogItems* offers);
    /// The ids of the listed offers in list order; after OK only those of the ticked rows.
    const Core::ArraySizeT& GetDeletedMessageIds() const { return m_ids; }

    BinListCtrl* GetList() const { return m_pList; }
    wxButton* GetDeleteButton() const { return m_pDeleteButton; }

protected:
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnSelectAll(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnChecked(wxCommandEvent& event);
    /// Escape outside the list acts as Cancel.
    void OnCharHook(wxKeyEvent& event);

private:
    BinListCtrl* m_pList = nullptr;
    Core::ArraySizeT m_ids;
    wxButton* m_pDeleteButton = nullptr;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
