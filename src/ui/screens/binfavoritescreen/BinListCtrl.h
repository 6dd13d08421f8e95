#pragma once

#include <memory>
#include <wx/listctrl.h>

class wxImageList;

namespace Dravnel::Core
{
class CatalogItem;
}

namespace Dravnel::UI
{

/// Sent, processed at once, to the list's parent whenever ticks change; no payload. As a
/// command event it rises to the screen.
wxDECLARE_EVENT(wxEVT_BIN_CHECH_CLICK_EVENT, wxCommandEvent);

/// The report list of the bin-favourites screen: one row per offer with its age, category,
/// mark, model, year, mileage and price, and a tick box drawn as the row's picture (1 ticked,
/// 0 not). A double click or Return toggles a row's tick, so does Escape. Main thread only.
class BinListCtrl : public wxListCtrl
{
public:
    BinListCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize);
    ~BinListCtrl() override;

    /// Appends an unticked row with the offer's display texts (filled by the caller).
    void AppendItem(const Core::CatalogItem* offer);
    /// False also for a row that does not exist.
    bool IsChecked(long row) const;
    /// Ticks or unticks one row and sends the check event.
    void Check(long row, bool tick);
    void CheckedAll();
    void UnCheckedAll();
    /// True when no row is ticked, an empty list included.
    bool IsAllUnChecked() const;
    void SendCheckEvent();

protected:
    void OnActivated(wxListEvent& event);
    void OnListKeyDown(wxListEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    void CrateColumns();
    void SetAllImages(int image);

    /// The two tick pictures, set as the small-image list (the list does not own it).
    std::unique_ptr<wxImageList> m_pImageList;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
