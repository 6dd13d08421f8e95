#pragma once

#include "data/Contact.h"
#include "ui/aui/AuiMainManager.h"
#include "ui/controls/SearchFilterContactsPanel.h"
#include "ui/screens/IScreen.h"

#include <memory>
#include <wx/aui/framemanager.h>

class wxAuiNotebookEvent;

namespace Dravnel::UI
{

class AuiBookNotebook;
class CallPopup;
class ContactDetail;
class ContactView;

/// The screen of the contacts navigator page: the contact list in the centre and, docked at
/// the bottom or on the right, a notebook with the selected contact's page. Its header is
/// the contact search and filter panel, which the screen owns and the screen container
/// places. The contacts tree receives the edit command and recounts after deletions; the
/// owner's handler receives the command that shows all offers of a seller. The screen never
/// closes itself. Main thread only.
class ContactScreen : public IScreen
{
public:
    enum
    {
        /// The tab-row button that maximises or restores the detail notebook.
        ID_MAXIMIZE_BUTTON = 102,
        ID_SHOW_SELLER_OFFERS = 2201
    };

    ContactScreen(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& position = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                  const wxString& name = "contactScreen");
    /// Stores the notebook dock's size in "ContactScreen"."NotebookPaneSize".
    ~ContactScreen() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size, long style,
                const wxString& name);

    /// The contacts tree's handler (not owned): it receives the edit command and, from the
    /// list and the screen, `Controls::wxEVT_FILL_STATISTIC_EVENT` after a deletion.
    void SetContactTree(wxEvtHandler* tree);
    /// The owner that receives the seller's-offers command (2201); not owned.
    void SetEventHandler(wxEvtHandler* owner) { m_pEventHandler = owner; }
    ContactView* GetView() const { return m_pContactView; }

    /// Runs a pending layout of the panes first.
    bool Show(bool show = true) override;
    /// Caption buttons: Restore, Compare, Print, the second separator and Close hidden;
    /// Delete, Filter and Search by the selection and the panel.
    void FillButtonsState(ExtendedButtonStateHash& states) override;
    Controls::SearchFilterContactsPanel* GetHeader() override { return m_pHeader; }
    bool IsHeaderVisible() override;

    /// Docks the notebook at the bottom (true) or on the right (false); a hidden screen
    /// lays out when next shown.
    void PositionDetail(bool bottom);
    /// Makes the page follow the list's selection once the event loop gets to it.
    void UpdateDetails();

    /// Maximises the notebook, or restores it when maximised.
    void ToggleMaximizeDetail();
    bool IsDetailMaximized();
    ContactDetail* GetContactDetail() const { return m_pContactDetail; }
    AuiBookNotebook* GetNotebook() const { return m_pNotebook; }
    AuiMainManager& GetManager() { return m_manager; }
    CallPopup* GetCallPopup() const { return m_pCallPopup.get(); }
    /// The size of the dock holding the notebook; -1 when there is none.
    int GetDetailPaneSize();
    void SetDetailPaneSize(int size);

private:
    void OnSize(wxSizeEvent& event);
    void OnSelected(wxCommandEvent& event);
    void OnDClick(wxCommandEvent& event);
    void OnMimimzeDetail(wxCommandEvent& event);
    void OnMessageCall(wxCommandEvent& event);
    void OnMessageEdit(wxCommandEvent& event);
    void OnMessageDelete(wxCommandEvent& event);
    void OnShowContactMessages(wxCommandEvent& event);
    void OnButton(wxAuiNotebookEvent& event);
    void OnAuiNoteBookPageChanged(wxAuiNotebookEvent& event);
    void OnAuiPaneButton(wxAuiManagerEvent& event);
    /// Has the contacts tree recount its items.
    void RecountTree();

    /// Owned; taken out of the parent's children so that only the screen destroys it.
    Controls::SearchFilterContactsPanel* m_pHeader = nullptr;
    wxEvtHandler* m_pEventHandler = nullptr; // not owned: the contacts page
    std::unique_ptr<CallPopup> m_pCallPopup;
    wxEvtHandler* m_pContactTree = nullptr; // not owned
    AuiMainManager m_manager;
    bool m_bNeedUpdate = false;
    ContactView* m_pContactView = nullptr;     // child window
    ContactDetail* m_pContactDetail = nullptr; // notebook page
    AuiBookNotebook* m_pNotebook = nullptr;    // child window
    wxAuiPaneInfo m_detailPane;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
