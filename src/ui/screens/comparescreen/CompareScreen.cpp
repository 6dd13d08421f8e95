#include "ui/screens/comparescreen/CompareScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "core/model/ModelApp.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/DetailInfo.h"
#include "data/FavoriteHash.h"
#include "data/WebSite.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/ExtendedHtmlWindows.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/ItemEvents.h"
#include "ui/htmldetaiupdater/ComparePageTemplate.h"
#include "ui/htmldetaiupdater/HtmlDetaiUpdater.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messview/MessagesView.h"
#include "ui/popups/CallPopup.h"
#include "ui/popups/FavoritePopup.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

wxString CompareScreen::m_htmlTemplate;

// clang-format off
wxBEGIN_EVENT_TABLE(CompareScreen, wxScreen)
    EVT_BUTTON(wxID_CANCEL, CompareScreen::OnCancel)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_CALL_CLICK_EVENT, CompareScreen::OnCallButton)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_PRINT_CLICK_EVENT, CompareScreen::OnPrintButton)
    EVT_COMMAND(wxID_ANY, Controls::wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, CompareScreen::OnFavoriteButton)
wxEND_EVENT_TABLE();
// clang-format on

namespace
{

Core::ModelApp* Model()
{
    IOfferViewsHost* host = IOfferViewsHost::Get();
    return host ? host->GetModel() : nullptr;
}

/// Resolves the offer's detail lines against its site, so that each knows its parameter.
void ResolveItems(Core::CatalogItem& offer, const Core::WebSite& site)
{
    offer.GetDetailInfo()->GetItems().Fill(site.GetParameters(), site.GetParametersIndexs());
}

} // namespace

CompareScreen::CompareScreen(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                             const wxString& name)
{
    Init();
    Create(parent, id, pos, size, style, name);
    // On GTK a key typed in the page or on the Close button never reaches the screen as a
    // character; the hook, which rises from the focused window, sees Esc wherever it is.
    Bind(wxEVT_CHAR_HOOK, &CompareScreen::OnCharHook, this);
}

CompareScreen::~CompareScreen()
{
    // Before the base: a shown call popup is a child of the page and would otherwise be
    // destroyed with it.
    m_pCallPopup.reset();
    delete m_pFavoritePopup;
}

void CompareScreen::Init()
{
    wxScreen::Init();
    m_pCallPopup.reset();
    m_pFavoritePopup = nullptr;
    m_pFirstItem.reset();
    m_pSecondItem.reset();
    if (m_htmlTemplate.empty())
        m_htmlTemplate = ComparePageTemplate::Build();
}

void CompareScreen::CreateControls()
{
    wxWindow* panel = GetMainPanel();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(sizer);

    m_pHtmlWindow = new Controls::ExtendedHtmlWindows(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                      wxVSCROLL | wxHSCROLL | wxTAB_TRAVERSAL, "exHtmlWindow");
    sizer->Add(m_pHtmlWindow, 1, wxEXPAND | wxALL, 0);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 5);
    buttons->Add(new wxButton(panel, wxID_CANCEL, _("Close")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttons->Add(5, 5, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
}

void CompareScreen::SetCarInformation(Core::CatalogItem* first, Core::CatalogItem* second)
{
    // The print command may have replaced this screen without closing it: the pair it
    // still holds is given up for the new one.
    m_pFirstItem.reset(first);
    m_pSecondItem.reset(second);
    if (!first || !second)
    {
        wxLogError("The comparison needs two offers; got %s and %s.", first ? "an offer" : "none",
                   second ? "an offer" : "none");
        return;
    }
    Core::ModelApp* model = Model();
    if (!model)
    {
        wxLogError("No model to compare the offers %zu and %zu.", first->GetId(), second->GetId());
        return;
    }
    const Core::WebSite* firstSite = model->FindSiteByPageId(first->GetPageID());
    const Core::WebSite* secondSite =
        first->GetPageID() == second->GetPageID() ? firstSite : model->FindSiteByPageId(second->GetPageID());
    for (const auto& [offer, site] : {std::pair{first, firstSite}, std::pair{second, secondSite}})
        if (!site)
        {
            wxLogError("No loaded site has the page %zu of the offer %zu; the comparison is not shown.",
                       offer->GetPageID(), offer->GetId());
            return;
        }
    const Core::WebSite* global = model->GetGlobalSite();
    if (!global)
    {
        wxLogError("No global site is loaded; the offers %zu and %zu are not compared.", first->GetId(),
                   second->GetId());
        return;
    }
    m_nSumMaxScore = global->GetSumMaxScore();

    model->FillDatailInfo(first);
    if (!first->GetDetailInfo())
        return;
    ResolveItems(*first, *firstSite);
    model->FillDatailInfo(second);
    if (!second->GetDetailInfo())
        return;
    ResolveItems(*second, *secondSite);
    ReplacePage();
}

void CompareScreen::UpdateState()
{
    // The trees call this on every favourite change, also while the screen is closed.
    if (!m_pFirstItem || !m_pSecondItem || !m_pFirstItem->GetDetailInfo() || !m_pSecondItem->GetDetailInfo())
        return;
    const int x = m_pHtmlWindow->GetScrollPos(wxHORIZONTAL);
    const int y = m_pHtmlWindow->GetScrollPos(wxVERTICAL);
    ReplacePage();
    m_pHtmlWindow->Scroll(x, y);
}

void CompareScreen::ReplacePage()
{
    // The cell under the pointer belongs to the page about to be destroyed.
    m_pHtmlWindow->ClearButton();
    wxString page = ComparePageTemplate::ForRendering(m_htmlTemplate);
    HtmlDetaiUpdater::FillCompare(page, m_pFirstItem.get(), m_pSecondItem.get(), m_nSumMaxScore);
    m_pHtmlWindow->SetPage(page);
}

Core::CatalogItem* CompareScreen::ItemOfSide(int side) const
{
    if (side == 0)
        return m_pFirstItem.get();
    if (side == 1)
        return m_pSecondItem.get();
    return nullptr;
}

void CompareScreen::OnCancel(wxCommandEvent&)
{
    m_pFirstItem.reset();
    m_pSecondItem.reset();
    SendMessage(wxID_CANCEL, nullptr);
}

void CompareScreen::OnCharHook(wxKeyEvent& event)
{
    if (event.GetModifiers() != wxMOD_NONE || event.GetKeyCode() != WXK_ESCAPE)
    {
        event.Skip();
        return;
    }
    wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
    cancel.SetEventObject(this);
    GetEventHandler()->AddPendingEvent(cancel);
}

void CompareScreen::OnCallButton(wxCommandEvent& event)
{
    if (CallPopup::IsBusy(m_pCallPopup))
        return;
    const auto* request = static_cast<const Core::CallPopUpStruct*>(event.GetClientData());
    if (!request)
        return;
    // The request lives only while the event is dispatched.
    Core::CallPopUpStruct call = *request;
    // The page carries no offer, so the event has no numbers: the side's offer gives them.
    if (const Core::CatalogItem* offer = ItemOfSide(event.GetInt()))
        call.phones = offer->GetPhone();
    CallPopup::OpenFor(m_pCallPopup, call, m_pHtmlWindow, this);
}

void CompareScreen::OnPrintButton(wxCommandEvent& event)
{
    if (!m_pEventHandler)
        return;
    wxCommandEvent print(wxEVT_MENU, MessagesView::ID_PRINT_OFFERS);
    print.SetInt(event.GetInt());
    // Queued: the tree replaces this screen with its print screen after this returns.
    m_pEventHandler->AddPendingEvent(print);
}

void CompareScreen::OnFavoriteButton(wxCommandEvent& event)
{
    const auto* record = static_cast<const Controls::FavoritePopUpStruct*>(event.GetClientData());
    Core::ModelApp* model = Model();
    if (!record || !model)
        return;
    const Core::CatalogItem* offer = ItemOfSide(event.GetInt());
    const size_t offerId = offer ? offer->GetId() : static_cast<size_t>(record->messageId);
    if (Core::FavoriteHash::GetInstance()->IsFavotite(offerId))
    {
        Core::ArraySizeT ids;
        ids.Add(offerId);
        // Whatever the model answers, the views are told to look again.
        model->DeleteFavoriteItems(&ids);
        if (m_pEventHandler)
        {
            wxCommandEvent update(wxEVT_UPDATE_FAVORITE_SCREEN_EVENT, GetId());
            update.SetEventObject(this);
            m_pEventHandler->ProcessEvent(update);
        }
        return;
    }
    if (!m_pFavoritePopup)
    {
        m_pFavoritePopup = new FavoritePopup(nullptr, *model);
        m_pFavoritePopup->SetEventHandler(m_pEventHandler);
    }
    if (m_pFavoritePopup->IsShown())
        return;
    m_pFavoritePopup->SetFavoriteMessageId(offerId);
    m_pFavoritePopup->Position(record->point, wxSize(0, 0));
    m_pFavoritePopup->Popup(this);
    // This popup has no parent, so nothing is frozen.
    m_pFavoritePopup->Activate();
}

} // namespace Dravnel::UI
