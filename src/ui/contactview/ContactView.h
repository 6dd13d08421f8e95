#pragma once

#include "data/ArraySizeT.h"
#include "data/Contact.h"
#include "ui/controls/wxHtmlListCtrl.h"

#include <memory>

class wxListEvent;
class wxMenu;

namespace Dravnel::UI
{

namespace Controls
{
class ContactListBox;
class SearchFilterContactsPanel;
} // namespace Controls

/// The list of sellers' contacts of the contacts screen: a column header whose clicks sort,
/// the owner-drawn contact rows with their date groups, the search and filter of the
/// screen's panel, a context menu, Ctrl+F and Ctrl+A, and the deletion of the selection.
/// The rows are the model's stored contact list, which the model reloads with the list's
/// sort order, search and filter; the view holds no contacts of its own. The model comes
/// from `IOfferViewsHost`. Main thread only.
class ContactView : public Controls::wxHtmlListCtrl
{
public:
    enum
    {
        ID_CONTACT_SELLER_CARS = 32017,
        ID_CONTACT_EDIT = 32018,
        ID_CONTACT_DELETE = 32019,
        ID_SHOW_SELLER_OFFERS = 2201
    };

    ContactView(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxBORDER_NONE, const wxString& name = "ContactView");
    ~ContactView() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                const wxString& name);
    /// The header pictures and columns, then a first reload that keeps the selection.
    void Fill();

    /// Reloads the rows from the model's stored contact list; `reset` forgets the selection.
    /// The screen's page is emptied afterwards.
    void UpdateList(bool reset);
    /// Keeps the panel (not owned) and connects its buttons and search box.
    void SetSearchFilter(Controls::SearchFilterContactsPanel* panel);
    /// The handler of the contacts tree (not owned), which recounts its items on
    /// `Controls::wxEVT_FILL_STATISTIC_EVENT` after a deletion; null for none.
    void SetContactTree(wxEvtHandler* tree) { m_pContactTree = tree; }
    wxEvtHandler* GetContactTree() const { return m_pContactTree; }
    /// The kind of contacts that later reloads ask the model for.
    void SetContactType(Core::Contact::Type type) { m_contactType = type; }
    Core::Contact::Type GetContactType() const { return m_contactType; }

    bool FilterIsActive() const;
    bool SearchIsActive() const;
    void ShowHideSearch();
    void ShowHideFilter();
    /// Tells the screen the selection changed, with no contact: the page empties.
    void SendSelectEvent();
    /// Reports the caption-button states to the parent, which passes them to the main window.
    void SendMessageToUpdateExtButtons();
    /// Restores the screen's maximised detail notebook.
    void MinimizeDetail();
    /// Asks, then deletes the selected contacts; a refusal of the database is shown.
    void DeleteSelectedItems();
    /// Contact ids of the selection and their full-list rows, ascending; a closed group's
    /// heading stands for its contacts.
    void FillSelectedItemsAndIds(Core::ArraySizeT& ids, Core::ArraySizeT& rows) const;
    /// Removes full-list rows, given ascending, from the stored list and the body.
    void RemoveItems(Core::ArraySizeT rows);
    /// Whether a selected row is a contact row (headings do not count).
    bool IsContactSelected() const;
    /// Replaces the context menu by one for the current selection; owned.
    wxMenu* CreateContextMenu();

    Controls::ContactListBox* GetBody() const { return m_body; }
    Controls::SearchFilterContactsPanel* GetSearchFilter() const { return m_pSearchFilter; }
    wxMenu* GetContextMenu() const { return m_pMenu.get(); }
    int GetSortColumn() const { return m_nSortColumn; }
    bool IsAscending() const { return m_bAscending; }
    /// The header image of the column (0 blank, 1 up, 2 down); -1 for no column.
    int GetColumnImage(int column) const;

private:
    void PrepareResources();
    void FillForm();
    void FillContent();
    void SetSortIcon();
    /// Reads the contacts of the kind again through the model with the list's settings.
    void Reread();
    /// Runs a search or filter change: the model re-reads, the list reloads, the states
    /// and the screen follow.
    void ApplySearchFilter();
    void StoreSearchRequest();
    void StoreFilter();
    void SendToParent(wxEvent& event);

    void OnSelected(wxCommandEvent& event);
    void OnColumnclick(wxListEvent& event);
    void OnSearchNow(wxCommandEvent& event);
    void OnClearSearch(wxCommandEvent& event);
    void OnApplyFilter(wxCommandEvent& event);
    void OnResetFilter(wxCommandEvent& event);
    void OnCloseSearchFilter(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnMouseRight(wxMouseEvent& event);
    void OnContextMenu(wxCommandEvent& event);

    Controls::SearchFilterContactsPanel* m_pSearchFilter = nullptr; // not owned: the screen owns it
    int m_nClickedColumn = 1;
    Core::Contact::Type m_contactType = Core::Contact::CONTACT_DEALER;
    wxEvtHandler* m_pContactTree = nullptr; // not owned
    std::unique_ptr<wxMenu> m_pMenu;
    int m_nSortColumn = 0;
    bool m_bAscending = true;
    Controls::ContactListBox* m_body = nullptr; // child window

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
