#include "ui/navigate/wxNavigateTreeCtrl.h"

#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/navigate/wxDataViewBitmapTextRenderer.h"

#include <wx/intl.h>
#include <wx/settings.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace Dravnel::UI::Controls
{

namespace
{

constexpr int ActivateTimerId = 8895;
/// A selection change within this long of the one before belongs to the same burst (arrow
/// keys held down): the burst's last selection is activated once it ends.
constexpr int ActivateDelayMs = 350;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxNavigateTreeCtrl, wxDataViewCtrl);

wxBEGIN_EVENT_TABLE(wxNavigateTreeCtrl, wxDataViewCtrl)
    EVT_DATAVIEW_ITEM_EXPANDED(wxID_ANY, wxNavigateTreeCtrl::OnExpanded)
        EVT_DATAVIEW_ITEM_COLLAPSED(wxID_ANY, wxNavigateTreeCtrl::OnCollapsed)
            EVT_DATAVIEW_SELECTION_CHANGED(wxID_ANY, wxNavigateTreeCtrl::OnSelectionChanged)
                EVT_TIMER(ActivateTimerId, wxNavigateTreeCtrl::OnTimer) wxEND_EVENT_TABLE()

                    wxNavigateTreeCtrl::wxNavigateTreeCtrl()
    : m_activateTimer(this, ActivateTimerId)
{
}

wxNavigateTreeCtrl::wxNavigateTreeCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style, const wxValidator& validator)
    : m_activateTimer(this, ActivateTimerId)
{
    Create(parent, id, pos, size, style, validator, "dataviewCtrl");
    auto* model = new NavigateTreeModel();
    AssociateModel(model);
    model->DecRef();
    AppendColumn(new wxDataViewColumn(_("Car sites"), new wxDataViewBitmapTextRenderer(), 0, 150, wxALIGN_LEFT,
                                      wxDATAVIEW_COL_RESIZABLE));
}

wxNavigateTreeCtrl::~wxNavigateTreeCtrl() { m_activateTimer.Stop(); }

wxDataViewItem wxNavigateTreeCtrl::AppendItem(const wxDataViewItem& parent, const wxString& text, int image,
                                              int expandedImage, wxClientData* data)
{
    const wxDataViewItem item = GetStore()->AppendItem(parent, text, Image(image), Image(expandedImage), data);
    GetStore()->ItemAdded(parent, item);
    return item;
}

wxDataViewItem wxNavigateTreeCtrl::AppendContainerItem(const wxDataViewItem& parent, const wxString& text, int image,
                                                       int expandedImage, wxClientData* data)
{
    const wxDataViewItem item = GetStore()->AppendContainerItem(parent, text, Image(image), Image(expandedImage), data);
    GetStore()->ItemAdded(parent, item);
    return item;
}

wxDataViewItem wxNavigateTreeCtrl::InsertItem(const wxDataViewItem& parent, const wxDataViewItem& before,
                                              const wxString& text, int image, int expandedImage, wxClientData* data)
{
    const wxDataViewItem item = GetStore()->InsertItem(parent, before, text, Image(image), Image(expandedImage), data);
    if (item.IsOk())
        GetStore()->ItemAdded(parent, item);
    return item;
}

wxDataViewItem wxNavigateTreeCtrl::InsertContainerItem(const wxDataViewItem& parent, const wxDataViewItem& before,
                                                       const wxString& text, int image, int expandedImage,
                                                       wxClientData* data)
{
    const wxDataViewItem item =
        GetStore()->InsertContainerItem(parent, before, text, Image(image), Image(expandedImage), data);
    if (item.IsOk())
        GetStore()->ItemAdded(parent, item);
    return item;
}

void wxNavigateTreeCtrl::SetItemText(const wxDataViewItem& item, const wxString& text)
{
    GetStore()->SetItemText(item, text);
    GetStore()->ValueChanged(item, 0);
}

void wxNavigateTreeCtrl::SetItemBitmap(const wxDataViewItem& item, int image)
{
    GetStore()->SetItemBitmap(item, Image(image));
    GetStore()->ValueChanged(item, 0);
}

void wxNavigateTreeCtrl::SetItemExpandedBitmap(const wxDataViewItem& item, int image)
{
    GetStore()->SetItemExpandedBitmap(item, Image(image));
    GetStore()->ValueChanged(item, 0);
}

void wxNavigateTreeCtrl::SetItemBold(const wxDataViewItem& item, bool bold)
{
    if (GetStore()->GetBold(item) == bold)
        return;
    GetStore()->SetBold(item, bold);
    GetStore()->ValueChanged(item, 0);
}

void wxNavigateTreeCtrl::SetItemTop(const wxDataViewItem& item) { GetStore()->SetTop(item); }

void wxNavigateTreeCtrl::SetEnable(const wxDataViewItem& item, bool enabled) { GetStore()->SetEnable(item, enabled); }

void wxNavigateTreeCtrl::SetItemCriteria(const wxDataViewItem& item) { GetStore()->SetCriteria(item); }

void wxNavigateTreeCtrl::EnsureVisible(const wxDataViewItem& item, const wxDataViewColumn* column)
{
    wxDataViewCtrl::EnsureVisible(item, column);
    m_showPending = true;
}

void wxNavigateTreeCtrl::OnInternalIdle()
{
    wxDataViewCtrl::OnInternalIdle();
    m_showPending = false;
}

void wxNavigateTreeCtrl::DeleteItem(const wxDataViewItem& item)
{
    // The deferred showing would otherwise reach the deleted node at the next idle time.
    if (m_showPending)
        OnInternalIdle();
    NavigateTreeModel* store = GetStore();
    const wxDataViewItem parent = store->GetParent(item);
    store->DeleteItem(item);
    store->ItemDeleted(parent, item);
    if (parent.IsOk() && store->GetChildrenCount(parent) == 0)
    {
        MakeContainerItem(parent, false);
        Select(parent);
    }
}

bool wxNavigateTreeCtrl::MakeContainerItem(const wxDataViewItem& item, bool container)
{
    NavigateTreeModel* store = GetStore();
    if (!store->MakeContainerItem(item, container))
        return false;
    // The control draws an expander only for what it was told about when the row was added.
    const wxDataViewItem parent = store->GetParent(item);
    store->ItemDeleted(parent, item);
    store->ItemAdded(parent, item);
    return true;
}

void wxNavigateTreeCtrl::SetImageList(ArrayOfBitmaps* images) { m_images.reset(images); }

NavigateTreeModel* wxNavigateTreeCtrl::GetStore() const
{
    // The pages change the model through a const tree; the toolkit only offers a const model then.
    return static_cast<NavigateTreeModel*>(const_cast<wxNavigateTreeCtrl*>(this)->GetModel());
}

wxClientData* wxNavigateTreeCtrl::GetItemData(const wxDataViewItem& item) const
{
    return GetStore()->GetItemData(item);
}

wxDataViewItem wxNavigateTreeCtrl::GetRootItem() const { return GetStore()->GetRoot()->GetItem(); }

void wxNavigateTreeCtrl::SelectItem(const wxDataViewItem& item)
{
    Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_SELECTION_CHANGED, this, item);
    GetEventHandler()->ProcessEvent(event);
}

void wxNavigateTreeCtrl::SelectFirstItem()
{
    wxDataViewItemArray children;
    if (GetStore()->GetChildren(wxDataViewItem(), children) > 0)
        SelectItem(children[0]);
}

void wxNavigateTreeCtrl::BuildArrayToFill(const NavigateTreeModelNode* node, wxDataViewItemArray& items) const
{
    for (const NavigateTreeModelNode* child : node->GetChildren())
    {
        items.Add(child->GetItem());
        if (child->m_expanded)
            BuildArrayToFill(child, items);
    }
}

void wxNavigateTreeCtrl::Refresh(bool eraseBackground, const wxRect* rect)
{
    wxDataViewCtrl::Refresh(eraseBackground, rect);
#ifdef __WXGTK__
    // wxGTK asks GTK to redraw the scrolled window around the tree view, which leaves the rows
    // of the tree view as they were drawn: counts written into the model stayed on the screen
    // as they were until the pointer passed over their row. The tree view is asked itself; it
    // draws only the rows in sight.
    if (GtkWidget* view = GtkGetTreeView())
        gtk_widget_queue_draw(view);
#endif
}

void wxNavigateTreeCtrl::OnEnabled(bool enabled)
{
    SetBackgroundColour(wxSystemSettings::GetColour(enabled ? wxSYS_COLOUR_LISTBOX : wxSYS_COLOUR_3DLIGHT));
    Refresh();
}

wxBitmap wxNavigateTreeCtrl::Image(int index) const
{
    if (!m_images || index < 0 || static_cast<size_t>(index) >= m_images->GetCount())
        return wxNullBitmap;
    return (*m_images)[static_cast<size_t>(index)];
}

void wxNavigateTreeCtrl::OnExpanded(wxDataViewEvent& event) { GetStore()->SetExpanded(event.GetItem(), true); }

void wxNavigateTreeCtrl::OnCollapsed(wxDataViewEvent& event) { GetStore()->SetExpanded(event.GetItem(), false); }

void wxNavigateTreeCtrl::OnSelectionChanged(wxDataViewEvent&)
{
#ifdef __WXGTK__
    // The X server's time of the click or key that changed the selection: the page times
    // what it shows from there.
    m_selectionTime = gtk_get_current_event_time();
#endif
    if (m_activateTimer.IsRunning())
    {
        // Within a burst the last selection is activated when the burst ends.
        m_burstPending = true;
        m_activateTimer.StartOnce(ActivateDelayMs);
        return;
    }
    // A change after a quiet spell is activated at once, once the toolkit has finished
    // handling the click: a timer there made every click wait for it.
    m_activateTimer.StartOnce(ActivateDelayMs);
    if (!m_activationPosted)
    {
        m_activationPosted = true;
        CallAfter(&wxNavigateTreeCtrl::ActivateSelection);
    }
}

void wxNavigateTreeCtrl::ActivateSelection()
{
    m_activationPosted = false;
    m_activated = GetSelection();
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, this, m_activated);
    event.SetEventObject(nullptr);
    event.SetTimestamp(m_selectionTime);
    GetEventHandler()->ProcessEvent(event);
}

void wxNavigateTreeCtrl::OnTimer(wxTimerEvent&)
{
    if (!m_burstPending)
        return;
    m_burstPending = false;
    // A burst that came back to the item it started on has nothing new to show.
    if (!m_activationPosted && GetSelection() != m_activated)
        ActivateSelection();
}

} // namespace Dravnel::UI::Controls
