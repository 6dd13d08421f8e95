#pragma once

#include "ui/navigate/NavigateTreeModel.h"

#include <memory>
#include <wx/dataview.h>
#include <wx/timer.h>

class ArrayOfBitmaps;

namespace Dravnel::UI::Controls
{

/// The tree of a navigator page: one name-and-icon column over its own model, icons
/// addressed by index into an image list, every model change sent to the control, and
/// an item activation raised for a selection change: at once after a quiet spell, and for
/// a burst of changes (each within 350 ms of the one before) once more for its last
/// selection, 350 ms after it. Main thread only.
class wxNavigateTreeCtrl : public wxDataViewCtrl
{
public:
    /// No model and no column: for creation by name.
    wxNavigateTreeCtrl();
    wxNavigateTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator);
    ~wxNavigateTreeCtrl() override;

    /// True while a selection change may still bring an activation: until its burst ended.
    bool IsActivationPending() const { return m_activationPosted || m_activateTimer.IsRunning(); }

    wxDataViewItem AppendItem(const wxDataViewItem& parent, const wxString& text, int image = -1,
                              int expandedImage = -1, wxClientData* data = nullptr);
    wxDataViewItem AppendContainerItem(const wxDataViewItem& parent, const wxString& text, int image = -1,
                                       int expandedImage = -1, wxClientData* data = nullptr);
    wxDataViewItem InsertItem(const wxDataViewItem& parent, const wxDataViewItem& before, const wxString& text,
                              int image = -1, int expandedImage = -1, wxClientData* data = nullptr);
    wxDataViewItem InsertContainerItem(const wxDataViewItem& parent, const wxDataViewItem& before, const wxString& text,
                                       int image = -1, int expandedImage = -1, wxClientData* data = nullptr);
    void SetItemText(const wxDataViewItem& item, const wxString& text);
    void SetItemBitmap(const wxDataViewItem& item, int image);
    void SetItemExpandedBitmap(const wxDataViewItem& item, int image);
    /// Notifies only when the value changes.
    void SetItemBold(const wxDataViewItem& item, bool bold);
    void SetItemTop(const wxDataViewItem& item);
    void SetEnable(const wxDataViewItem& item, bool enabled);
    void SetItemCriteria(const wxDataViewItem& item);
    /// Deletes the item with its subtree; a parent left without children becomes a leaf
    /// and is selected.
    void DeleteItem(const wxDataViewItem& item);
    bool MakeContainerItem(const wxDataViewItem& item, bool container);

    /// Takes ownership; the previous list is deleted.
    void SetImageList(ArrayOfBitmaps* images);
    NavigateTreeModel* GetStore() const;
    wxClientData* GetItemData(const wxDataViewItem& item) const;
    wxDataViewItem GetRootItem() const;
    /// Selects the item and reacts as to a selection by the user (the activation follows).
    void SelectItem(const wxDataViewItem& item);
    void SelectFirstItem();
    /// Appends, depth first in stored order, every child of the node and the children of
    /// the expanded ones: the rows a user can reach.
    void BuildArrayToFill(const NavigateTreeModelNode* node, wxDataViewItemArray& items) const;
    /// Kept for the restore of a tree's saved state; does nothing.
    void SetSortColumnIndex(int) {}
    /// The list-box background when enabled, a light one when not.
    virtual void OnEnabled(bool enabled);

    /// The toolkit keeps the item to show again at the next idle time without hearing of its
    /// deletion; the tree notes it, so that DeleteItem can let that showing happen first.
    void EnsureVisible(const wxDataViewItem& item, const wxDataViewColumn* column = nullptr) override;
    void OnInternalIdle() override;
    /// Redraws the rows as well: values written into the model without a change notification
    /// (the counts) are shown at the next paint.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

private:
    wxBitmap Image(int index) const;
    void OnExpanded(wxDataViewEvent& event);
    void OnCollapsed(wxDataViewEvent& event);
    void OnSelectionChanged(wxDataViewEvent& event);
    void OnTimer(wxTimerEvent& event);
    /// Raises the item activation for the selection now, with the time of the input that
    /// selected it as the event's time stamp.
    void ActivateSelection();

    std::unique_ptr<ArrayOfBitmaps> m_images;
    /// Runs while selection changes come within the burst's delay of each other.
    wxTimer m_activateTimer;
    wxDataViewItem m_activated;
    bool m_activationPosted = false; // an activation waits for the toolkit to finish the click
    bool m_burstPending = false;     // a change within the burst waits for the burst's end
    /// The X server time of the input that last changed the selection; 0 when unknown.
    unsigned long m_selectionTime = 0;
    bool m_showPending = false; // an EnsureVisible waits for the next idle time

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(wxNavigateTreeCtrl);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
