#include "ui/screens/messagesscreen/MessagesScreen.h"

#include "data/CatalogItem.h"
#include "data/Contact.h"
#include "ui/aui/AuiBookNotebook.h"
#include "ui/messview/MessagesView.h"
#include "ui/popups/CallPopup.h"

#include <wx/aui/auibook.h>

namespace Dravnel::UI
{

wxBEGIN_EVENT_TABLE(MessagesScreen, IScreen) wxEND_EVENT_TABLE()

    MessagesScreen::MessagesScreen(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                                   long style, const wxString& name)
    : m_readTimer(this, ID_READ_TIMER), m_detailTimer(this, ID_DETAIL_TIMER)
{
    if (!Create(parent, id, position, size, style, name))
        return;
    CreateControls();
}

MessagesScreen::~MessagesScreen() { m_manager.UnInit(); }

void MessagesScreen::CreateControls()
{
    m_manager.SetManagedWindow(this);
    m_pItemsView = new MessagesView(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "messagesView");
}

bool MessagesScreen::Show(bool show) { return IScreen::Show(show); }

void MessagesScreen::FillButtonsState(ExtendedButtonStateHash& /*states*/) {}

bool MessagesScreen::IsHeaderVisible() { return m_pHeader != nullptr && m_pHeader->WasVisible(); }

void MessagesScreen::SetType(Core::ItemsInGroupsBase::CatalogType type) { m_pItemsView->SetType(type); }

MessagesView* MessagesScreen::GetItemsView(bool forgetDetail)
{
    if (forgetDetail)
        m_nShownId = 0;
    return m_pItemsView;
}

void MessagesScreen::UpdateDetails(bool /*force*/) {}

void MessagesScreen::PositionDetail(bool /*bottom*/) {}

void MessagesScreen::Stop() {}

void MessagesScreen::DoCompare() {}

void MessagesScreen::DoPrint() {}

void MessagesScreen::UpdateStatistic() {}

void MessagesScreen::RefreshSelectedLine() {}

void MessagesScreen::ShowDetail(Core::CatalogItem* /*offer*/, bool /*force*/, bool /*photosOnly*/) {}

void MessagesScreen::ToggleMaximizeDetail() {}

bool MessagesScreen::IsDetailMaximized() { return false; }

int MessagesScreen::GetDetailPaneSize() const { return -1; }

void MessagesScreen::SetDetailPaneSize(int /*size*/) {}

void MessagesScreen::OnTimer(wxTimerEvent& /*event*/) {}

} // namespace Dravnel::UI
