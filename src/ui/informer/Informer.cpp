#include "ui/informer/Informer.h"

#include "appextends/MacAppExtends.h"
#include "configuration/FieldInfo.h"
#include "configuration/MailingConfig.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "data/ArrayCatalogs.h"
#include "data/CatalogItem.h"
#include "data/CombinationCriteria.h"
#include "data/EscapeHtml.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "data/SearchCriteria.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/artwork/Artwork.h"
#include "ui/htmldetaiupdater/HtmlPageText.h"
#include "ui/informer/DesktopFocus.h"
#include "ui/informer/IInformerOwner.h"
#include "ui/informer/digest/DigestMailer.h"
#include "ui/informer/digest/MailDigest.h"

#include <algorithm>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/display.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/thread.h>

namespace Dravnel::UI
{

wxDEFINE_EVENT(wxEVT_SHOW_INFORMER_EVENT, wxCommandEvent);

namespace
{

const char* const ArtOwner = "Informer";
const wxColour White(255, 255, 255);

/// The result of a digest sent on the worker: integer 1 when the server took the mail.
wxDEFINE_EVENT(EVT_INFORMER_MAIL_SENT, wxThreadEvent);

/// The spacer picture of the pages, as an attribute value.
wxString Spacer() { return Core::EscapeHtml(HtmlPageText::PictureUrl("rc/img/point.gif")); }

/// Where the notice shows: at the top right of the first display's client area.
wxPoint TopRight()
{
    return wxPoint(wxDisplay(static_cast<unsigned>(0)).GetClientArea().GetWidth() - Informer::Width, 25);
}

bool SameRequest(const Core::CatalogItemsInformation& a, const Core::CatalogItemsInformation& b)
{
    return a.criteria && b.criteria && a.criteria->GetId() == b.criteria->GetId();
}

Core::WebPage* PageOf(const Core::CatalogItemsInformation& batch)
{
    return batch.criteria ? batch.criteria->GetPage() : nullptr;
}

Core::WebSite* SiteOf(const Core::CatalogItemsInformation& batch)
{
    Core::WebPage* page = PageOf(batch);
    return page ? page->GetWebSite() : nullptr;
}

bool SamePage(const Core::CatalogItemsInformation& a, const Core::CatalogItemsInformation& b)
{
    return PageOf(a) && PageOf(b) && PageOf(a)->GetId() == PageOf(b)->GetId();
}

bool SameSite(const Core::CatalogItemsInformation& a, const Core::CatalogItemsInformation& b)
{
    return SiteOf(a) && SiteOf(b) && SiteOf(a)->GetId() == SiteOf(b)->GetId();
}

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(Informer, wxTopLevelWindow)
    EVT_TIMER(Informer::ID_CLOSE_COUNTDOWN, Informer::OnTimer)
    EVT_TIMER(Informer::ID_FADE_OUT, Informer::OnTimerClose)
    EVT_TIMER(Informer::ID_FADE_IN, Informer::OnTimerShow)
    EVT_TIMER(Informer::ID_MAIL, Informer::OnTimerSendMail)
    EVT_CLOSE(Informer::OnClose)
    EVT_COMMAND(wxID_ANY, wxEVT_SHOW_INFORMER_EVENT, Informer::OnAction)
    EVT_BUTTON(Informer::ID_TAB_CARS, Informer::OnCarClick)
    EVT_BUTTON(Informer::ID_TAB_INFORMATION, Informer::OnInfoClick)
    EVT_BUTTON(Informer::ID_TAB_ERROR, Informer::OnErrorClick)
    EVT_BUTTON(Informer::ID_CLOSE_BUTTON, Informer::OnCloseClick)
wxEND_EVENT_TABLE()
    // clang-format on

    bool IInformerOwner::IsProgramInFront()
{
    const wxTopLevelWindow* window = GetOwnerWindow();
    if (!window || !window->IsShown() || window->IsIconized())
        return false;
    switch (DesktopFocus::GetState())
    {
    case DesktopFocus::STATE_PROGRAM:
        return true;
    case DesktopFocus::STATE_ELSEWHERE:
        return false;
    default:
        // No window manager says which window is active: the toolkit's state is all there is.
        return wxTheApp && wxTheApp->IsActive();
    }
}

Informer::Informer(IInformerOwner* owner)
    : m_mailer(std::make_unique<DigestMailer>()), m_owner(owner), m_closeCountdown(this, ID_CLOSE_COUNTDOWN),
      m_fadeOut(this, ID_FADE_OUT), m_fadeIn(this, ID_FADE_IN), m_mailTimer(this, ID_MAIL)
{
    // No frame: on GTK a window without wxBORDER_NONE gets a window manager's border, which
    // shrinks it and has the manager place it by its own rules instead of at the top right.
    Create(nullptr, wxID_ANY, wxEmptyString, TopRight(), wxSize(Width, Height),
           wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR | wxBORDER_NONE, "frame");
    SetBackgroundColour(White);
    m_carIcon = Artwork::GetBitmap(ArtOwner, "ico_car");
    m_infoIcon = Artwork::GetBitmap(ArtOwner, "ico_info");
    m_errorIcon = Artwork::GetBitmap(ArtOwner, "ico_error");
    Configuration::Settings* settings = Configuration::Settings::GetInstance();
    m_useExInformer = settings->GetField("Informer", "UseExInformer");
    m_whenShowInformer = settings->GetField("Informer", "WhenShowInformer");
    m_showTime = settings->GetField("Informer", "ShowTime");
    CreateControls();
    Bind(EVT_INFORMER_MAIL_SENT, &Informer::OnMailSent, this);
}

Informer::~Informer()
{
    // A conversation under way ends now; its worker is gone before the window is.
    m_mailer.reset();
    m_closeCountdown.Stop();
    m_fadeOut.Stop();
    m_fadeIn.Stop();
    m_mailTimer.Stop();
}

void Informer::CreateControls()
{
    auto* column = new wxBoxSizer(wxVERTICAL);
    m_strip = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 7), wxBORDER_NONE);
    m_strip->SetBackgroundColour(wxColour(80, 96, 113));
    column->Add(m_strip, 0, wxEXPAND);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_iconPanel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxSize(93, 93), wxBORDER_NONE);
    const wxColour iconBack(244, 245, 247);
    m_iconPanel->SetBackgroundColour(iconBack);
    auto* iconSizer = new wxBoxSizer(wxVERTICAL);
    m_pageIcon =
        new wxStaticBitmap(m_iconPanel, ID_PAGE_ICON, m_carIcon, wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    m_pageIcon->SetBackgroundColour(iconBack);
    iconSizer->AddStretchSpacer();
    iconSizer->Add(m_pageIcon, 0, wxALIGN_CENTER | wxALL, 5);
    iconSizer->AddStretchSpacer();
    m_iconPanel->SetSizer(iconSizer);
    row->Add(m_iconPanel, 0, wxEXPAND);

    auto* right = new wxBoxSizer(wxVERTICAL);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    m_html = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxHW_SCROLLBAR_NEVER | wxHW_NO_SELECTION | wxBORDER_NONE, "htmlWindow");
    m_html->SetBorders(0);
    m_html->SetBackgroundColour(White);
    top->Add(m_html, 1, wxEXPAND | wxALL, 5);
    m_closeButton = new wxBitmapButton(this, ID_CLOSE_BUTTON, Artwork::GetBitmap(ArtOwner, "btn_x_png"),
                                       wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, wxDefaultValidator, "button");
    m_closeButton->SetBackgroundColour(White);
    m_closeButton->SetBitmapCurrent(Artwork::GetBitmap(ArtOwner, "btn_x_hover_png"));
    m_closeButton->SetBitmapPressed(Artwork::GetBitmap(ArtOwner, "btn_x_selected_png"));
    top->Add(m_closeButton, 0, wxTOP | wxRIGHT, 5);
    right->Add(top, 1, wxEXPAND);

    auto* tabs = new wxBoxSizer(wxHORIZONTAL);
    m_carTab = MakeTab(this, ID_TAB_CARS, "car_notify");
    m_infoTab = MakeTab(this, ID_TAB_INFORMATION, "btn_info");
    m_errorTab = MakeTab(this, ID_TAB_ERROR, "btn_error");
    for (wxBitmapButton* tab : {m_carTab, m_infoTab, m_errorTab})
        tabs->Add(tab, 0, wxALIGN_BOTTOM | wxBOTTOM | wxRIGHT, 5);
    right->Add(tabs, 0, wxALIGN_RIGHT);
    row->Add(right, 1, wxEXPAND);
    column->Add(row, 1, wxEXPAND);
    SetSizer(column);
    Layout();

    for (wxWindow* window : std::initializer_list<wxWindow*>{this, m_strip, m_iconPanel})
        window->Bind(wxEVT_ENTER_WINDOW, &Informer::OnEnterWindow, this);
    // The window itself too: the pointer can leave it from its own area (the borders around
    // the page), and a notice held by the pointer then stayed on the screen for good.
    for (wxWindow* window : std::initializer_list<wxWindow*>{this, m_strip, m_iconPanel, m_html, m_closeButton,
                                                             m_carTab, m_infoTab, m_errorTab})
        window->Bind(wxEVT_LEAVE_WINDOW, &Informer::OnLeaveWindow, this);
    m_html->Bind(wxEVT_HTML_LINK_CLICKED, &Informer::OnLinkCliked, this);
    m_html->Bind(wxEVT_HTML_CELL_HOVER, &Informer::OnCellHover, this);
}

wxBitmapButton* Informer::MakeTab(wxWindow* parent, int id, const char* look)
{
    const wxString name(look);
    auto* tab = new wxBitmapButton(parent, id, Artwork::GetBitmap(ArtOwner, name + "_01"), wxDefaultPosition,
                                   wxDefaultSize, wxBORDER_NONE);
    tab->SetBackgroundColour(White);
    tab->SetBitmapCurrent(Artwork::GetBitmap(ArtOwner, name + "_02"));
    tab->SetBitmapPressed(Artwork::GetBitmap(ArtOwner, name + "_03"));
    tab->Hide();
    return tab;
}

wxBitmapButton* Informer::GetTabButton(int kind) const
{
    switch (kind)
    {
    case PAGE_CARS:
        return m_carTab;
    case PAGE_INFORMATION:
        return m_infoTab;
    case PAGE_ERROR:
        return m_errorTab;
    default:
        return nullptr;
    }
}

wxTimer& Informer::GetTimer(int id)
{
    switch (id)
    {
    case ID_CLOSE_COUNTDOWN:
        return m_closeCountdown;
    case ID_FADE_OUT:
        return m_fadeOut;
    case ID_FADE_IN:
        return m_fadeIn;
    default:
        return m_mailTimer;
    }
}

bool Informer::IsMailUnderWay() const { return m_relaying || m_mailer->IsBusy(); }

void Informer::ShowInformer()
{
    // Any thread, with the sink's lock held: no window call and no weak reference here
    // (their bookkeeping is not thread-safe); queueing an event is.
    // One request waits at a time: the handler reads what is queued when it runs. The
    // toolkit handles queued events until none is left, so engine threads queueing one per
    // batch faster than the handler runs would keep the main loop from its timers and paints.
    if (m_showQueued.exchange(true))
        return;
    auto* event = new wxCommandEvent(wxEVT_SHOW_INFORMER_EVENT, GetId());
    event->SetEventObject(this);
    wxQueueEvent(this, event);
}

void Informer::OnAction(wxCommandEvent&)
{
    // What arrives from now on asks again.
    m_showQueued = false;
    if (!wxIsMainThread())
    {
        wxLogError("Informer::OnAction is not main");
        return;
    }
    m_clearOnClose = PAGE_NONE;
    const bool anyTime = m_whenShowInformer->GetValue().GetLong() == 1;
    m_messagesOnly = !m_useExInformer->GetValue().GetBool() || (!anyTime && m_owner->IsProgramInFront());
    if (m_messagesOnly)
    {
        if (!m_inform->GetErrorMessage().empty())
        {
            FillWindow();
            SwitchTo(PAGE_ERROR);
            ShowBopUp();
            m_clearOnClose |= PAGE_ERROR;
        }
        else if (!m_inform->GetInformationMessage().empty())
        {
            FillWindow();
            SwitchTo(PAGE_INFORMATION);
            ShowBopUp();
            m_clearOnClose |= PAGE_INFORMATION;
        }
    }
    else
    {
        // An open dialog holds everything back, the digest's countdown included; what came
        // stays queued for the next notification.
        if (!anyTime && m_inform->IsModalActive())
            return;
        FillWindow();
        ShowBopUp();
        m_clearOnClose |= PAGE_INFORMATION | PAGE_ERROR;
    }

    Configuration::MailingConfig* mailing = Configuration::MailingConfig::GetInstance();
    if (mailing->IsActive())
    {
        m_mailTimer.Stop();
        m_mailTimer.Start(mailing->GetTimeInterval() * 1000, wxTIMER_ONE_SHOT);
    }
    else
    {
        // No digest: batches may go as soon as they are seen.
        m_inform->ClearCatalogInformation(Core::Inform::MARK_MAILED, nullptr);
    }
}

void Informer::FillWindow()
{
    m_html->UnsetToolTip();
    const int last = m_inform->GetLastActive();
    bool activeSet = false;
    if (IsShown())
    {
        if (m_unviewed == PAGE_NONE)
        {
            ActiveTab(last);
            activeSet = true;
        }
    }
    else
    {
        m_unviewed = last;
        ActiveTab(last);
        activeSet = true;
    }
    if (!m_messagesOnly)
    {
        const wxString page = GetCarMessage();
        if (!page.empty())
        {
            m_carPage = page;
            m_unviewed |= PAGE_CARS;
            if (m_activePage == PAGE_NONE || m_activePage == PAGE_CARS)
                m_html->SetPage(page);
        }
    }
    const wxString information = GetInfoMessage();
    if (!information.empty())
    {
        m_unviewed |= PAGE_INFORMATION;
        if (m_activePage == PAGE_NONE || m_activePage == PAGE_INFORMATION)
            m_html->SetPage(information);
    }
    const wxString error = GetErrorMessage();
    if (!error.empty())
    {
        m_unviewed |= PAGE_ERROR;
        if (m_activePage == PAGE_NONE || m_activePage == PAGE_ERROR)
            m_html->SetPage(error);
    }
    const bool single = m_unviewed == PAGE_CARS || m_unviewed == PAGE_INFORMATION || m_unviewed == PAGE_ERROR;
    // The pages keep their text 74 pixels high, all the window has beside its strip and
    // borders: the tab row goes below the page and the window grows by it while it shows.
    int tabRow = 0;
    for (int kind : {PAGE_CARS, PAGE_INFORMATION, PAGE_ERROR})
    {
        wxBitmapButton* tab = GetTabButton(kind);
        tab->Show(!single && (m_unviewed & kind) != 0);
        if (tab->IsShown())
            tabRow = std::max(tabRow, tab->GetBestSize().y + 5);
    }
    SetSize(Width, Height + tabRow);
    if (activeSet && (last == PAGE_CARS || last == PAGE_INFORMATION || last == PAGE_ERROR))
        m_pageIcon->SetBitmap(IconOf(last));
    m_pageIcon->Refresh();
    Layout();
    Refresh();
}

void Informer::ShowBopUp()
{
    if (IsShown())
    {
        m_closeCountdown.Stop();
        m_fadeOut.Stop();
        m_fadeIn.Start(100);
        Refresh();
        Update();
        return;
    }
    m_opacity = 0;
    ApplyOpacity(m_opacity);
    // Placed again at each showing: GTK maps a window shown again at the place it last heard
    // of, which a window manager letting the hidden notice go may have set anywhere (the
    // notice then came at the top left); the display may have changed meanwhile too.
    Move(TopRight());
    // Never takes the focus from the user's work, whichever program that is. Nothing is
    // given back to the main window either: focusing it would have the window manager raise
    // and activate it over the program the user works in.
    ShowWithoutActivating();
    m_fadeIn.Start(100);
}

void Informer::ApplyOpacity(unsigned char opacity)
{
    if (CanSetTransparent())
        SetTransparent(opacity);
}

void Informer::ActiveTab(int kind)
{
    if (kind != PAGE_CARS && kind != PAGE_INFORMATION && kind != PAGE_ERROR)
        return;
    m_activePage = kind;
    const std::pair<int, const char*> looks[] = {
        {PAGE_CARS, "car_notify"}, {PAGE_INFORMATION, "btn_info"}, {PAGE_ERROR, "btn_error"}};
    for (const auto& [tabKind, look] : looks)
    {
        wxBitmapButton* tab = GetTabButton(tabKind);
        const wxString name(look);
        if (tabKind == kind)
        {
            const wxBitmap selected = Artwork::GetBitmap(ArtOwner, name + "_03");
            tab->SetBitmap(selected);
            tab->SetBitmapCurrent(selected);
        }
        else
        {
            tab->SetBitmap(Artwork::GetBitmap(ArtOwner, name + "_01"));
            tab->SetBitmapCurrent(Artwork::GetBitmap(ArtOwner, name + "_02"));
        }
    }
}

void Informer::SwitchTo(int kind)
{
    m_pageIcon->SetBitmap(IconOf(kind));
    if (kind == PAGE_CARS)
        m_html->SetPage(m_carPage);
    else
        m_html->SetPage(kind == PAGE_INFORMATION ? GetInfoMessage() : GetErrorMessage());
    m_clearOnClose |= kind;
    m_unviewed &= ~kind;
    ActiveTab(kind);
    Layout();
    Refresh();
}

const wxBitmap& Informer::IconOf(int kind) const
{
    return kind == PAGE_ERROR ? m_errorIcon : kind == PAGE_INFORMATION ? m_infoIcon : m_carIcon;
}

void Informer::OnCarClick(wxCommandEvent&) { SwitchTo(PAGE_CARS); }

void Informer::OnInfoClick(wxCommandEvent&) { SwitchTo(PAGE_INFORMATION); }

void Informer::OnErrorClick(wxCommandEvent&) { SwitchTo(PAGE_ERROR); }

void Informer::OnCloseClick(wxCommandEvent&)
{
    m_clearOnClose = PAGE_CARS | PAGE_INFORMATION | PAGE_ERROR;
    CloseWindow();
}

void Informer::OnClose(wxCloseEvent&) { CloseWindow(); }

void Informer::WithdrawInformation(const wxString& text)
{
    if (text.empty() || m_inform->GetInformationMessage() != text)
        return;
    m_inform->ClearInformationMessage();
    if (IsShown() && m_activePage == PAGE_INFORMATION && (m_unviewed & ~PAGE_INFORMATION) == PAGE_NONE)
        CloseWindow();
}

void Informer::CloseWindow()
{
    if (m_clearOnClose & PAGE_CARS)
        m_inform->ClearCatalogInformation(Core::Inform::MARK_SHOWN, nullptr);
    if (m_clearOnClose & PAGE_INFORMATION)
        m_inform->ClearInformationMessage();
    if (m_clearOnClose & PAGE_ERROR)
        m_inform->ClearErrorMessage();
    m_unviewed = PAGE_NONE;
    m_activePage = PAGE_NONE;
    // A hidden window has nothing to fade.
    m_closeCountdown.Stop();
    m_fadeOut.Stop();
    m_fadeIn.Stop();
    Hide();
}

void Informer::OnTimerShow(wxTimerEvent&)
{
    if (m_opacity < 225)
    {
        m_opacity = static_cast<unsigned char>(m_opacity + 25);
        ApplyOpacity(m_opacity);
        return;
    }
    m_opacity = 255;
    ApplyOpacity(m_opacity);
    m_fadeIn.Stop();
    m_closeCountdown.Start(static_cast<int>(m_showTime->GetValue().GetLong() * 1000), wxTIMER_ONE_SHOT);
}

void Informer::OnTimer(wxTimerEvent&)
{
    m_opacity = 255;
    m_fadeOut.Start(100);
}

void Informer::OnTimerClose(wxTimerEvent&)
{
    if (m_opacity >= 25)
    {
        m_opacity = static_cast<unsigned char>(m_opacity - 25);
        ApplyOpacity(m_opacity);
        return;
    }
    m_fadeOut.Stop();
    CloseWindow();
}

void Informer::HoldOn()
{
    m_closeCountdown.Stop();
    m_fadeOut.Stop();
    m_fadeIn.Stop();
    ApplyOpacity(255);
}

void Informer::OnEnterWindow(wxMouseEvent& event)
{
    HoldOn();
    event.Skip();
}

void Informer::OnCellHover(wxHtmlCellEvent& event)
{
    HoldOn();
    if (event.GetCell() && m_activePage == PAGE_CARS)
        m_html->SetToolTip(_("Click to see cars"));
    event.Skip();
}

void Informer::OnLeaveWindow(wxMouseEvent& event)
{
    m_html->UnsetToolTip();
    const wxPoint screen = static_cast<wxWindow*>(event.GetEventObject())->ClientToScreen(event.GetPosition());
    // Moving from one child to another is not leaving.
    if (!GetScreenRect().Contains(screen))
        m_closeCountdown.Start(static_cast<int>(m_showTime->GetValue().GetLong() * 333), wxTIMER_ONE_SHOT);
    event.Skip();
}

void Informer::OnLinkCliked(wxHtmlLinkEvent&)
{
    if (m_clickedBatch == nullptr)
        wxLogError("The clickedCatalogInfo is NULL Informer::OnLinkCliked");
    m_clearOnClose = PAGE_CARS;

    if (wxTopLevelWindow* owner = m_owner->GetOwnerWindow())
    {
        if (!owner->IsShown())
        {
            const long style = owner->GetWindowStyleFlag();
            owner->SetWindowStyleFlag(style | wxSTAY_ON_TOP);
            owner->Show();
            owner->SetWindowStyleFlag(style);
            MacAppExtends::ShowDockIcon(true);
        }
        if (owner->IsIconized())
            owner->Iconize(false);
        owner->SetFocus();
    }
    m_owner->ActivateFilter();

    // Engine threads free offer copies and whole batches under the cap on kept copies
    // (`Inform::AddCatalogInformation`) as soon as the lock is released: what the tree needs
    // is copied under it, the request as a copy of its own and the offer as its id. The
    // pages and sites the copy points to are the model's, which outlive the batches.
    std::unique_ptr<Core::SearchCriteria> request;
    std::unique_ptr<Core::CombinationCriteria> node;
    size_t anchorId = 0;
    {
        wxCriticalSectionLocker locker(m_inform->GetLock());
        const Core::CatalogInformationArray& batches = m_inform->GetCatalogInformation();
        if (batches.IsEmpty())
        {
            wxLogError("Not found messages in Informer::OnLinkCliked");
            return;
        }
        int anchor = static_cast<int>(batches.GetCount()) - 1;
        for (int i = anchor; i >= 0 && !batches[i]->shown; --i)
        {
            if (batches[i] == m_clickedBatch)
            {
                anchor = i;
                break;
            }
        }
        const Core::CatalogItemsInformation& first = *batches[anchor];
        if (first.GetKeptCount() > 0)
            anchorId = (*first.items)[0]->GetId();
        // The narrowest node that covers every unseen batch from the anchor down.
        int i = anchor;
        auto walk = [&](bool (*same)(const Core::CatalogItemsInformation&, const Core::CatalogItemsInformation&))
        {
            while (i >= 0 && !batches[i]->shown && same(*batches[i], first))
                --i;
            return i < 0 || batches[i]->shown;
        };
        if (walk(SameRequest))
        {
            request.reset(first.criteria->Clone());
            node = std::make_unique<Core::CombinationCriteria>(request.get());
        }
        else if (walk(SamePage))
            node = std::make_unique<Core::CombinationCriteria>(PageOf(first));
        else if (walk(SameSite))
            node = std::make_unique<Core::CombinationCriteria>(SiteOf(first));
        else
        {
            Core::ModelApp* model = m_owner->GetModel();
            node = std::make_unique<Core::CombinationCriteria>(model ? model->GetGlobalSite() : nullptr);
        }
    }
    m_owner->ShowFoundOffers(*node, anchorId);
    CloseWindow();
}

wxString Informer::GetCarMessage()
{
    m_clickedBatch = nullptr;
    wxCriticalSectionLocker locker(m_inform->GetLock());
    const Core::CatalogInformationArray& batches = m_inform->GetCatalogInformation();
    size_t sum = 0;
    Core::CatalogItem* offer = nullptr;
    for (size_t i = batches.GetCount(); i > 0 && !batches[i - 1]->shown; --i)
    {
        const Core::CatalogItemsInformation* batch = batches[i - 1];
        if (m_clickedBatch == nullptr)
            m_clickedBatch = batch;
        sum += batch->GetCount();
        // The offer shown alone: the newest batch's first one (an empty batch has none).
        if (offer == nullptr && batch->GetKeptCount() > 0)
            offer = (*batch->items)[0];
    }
    if (sum == 0)
        return wxString();
    wxString page;
    if (sum == 1 && offer != nullptr)
    {
        Core::MeasureUI::GetInstance()->UpdateUICatalogItem(offer, false);
        page << "<html>        <body bgcolor=#FFFFFF link=#4e4e4e>        <font size=2 color=#4e4e4e face=\"Arial, "
                "Lucida Sans, Helvetica\">        <table width=100% height=100% border=0 cellpadding=0 cellspacing=0>"
                "        <tr>        <td><img src='"
             << Spacer() << "' width=1 height=74 /></td>        <td valign=center>        <a href='cars'><b>"
             << Core::EscapeHtml(offer->GetMark()) << " " << Core::EscapeHtml(offer->GetModel()) << "</b><br />"
             << offer->GetMileageText() << "&nbsp;" << offer->GetPowerText() << "<br />"
             << Core::EscapeHtml(offer->GetZipCode()) << "&nbsp;" << Core::EscapeHtml(offer->GetShortAddress())
             << "<br />"
             << "<font color=#4e4e4e>" << offer->GetPriceText() << "</font><br />"
             << "</a></td>        </tr>        </table>        </body>        </html>";
        return page;
    }
    page << "<html>            <body bgcolor=#FFFFFF link=#4e4e4e>            <font size=3 color=#4e4e4e "
            "face=\"Arial, Lucida Sans, Helvetica\">            <table width=100% height=100% border=0 cellpadding=0 "
            "cellspacing=0>            <tr>            <td><img src='"
         << Spacer()
         << "' width=1 height=74 /></td>            <td valign=center width=100%><b>            <a href='cars'>"
         << wxString::Format(_("Found %ld of new cars"), static_cast<long>(sum))
         << "</a></b></td>            </tr>            </table>            </body>            </html>";
    return page;
}

wxString Informer::GetInfoMessage() const
{
    const wxString text = m_inform->GetInformationMessage();
    if (text.empty())
        return wxString();
    wxString page;
    page << "<html>        <body bgcolor=#FFFFFF>        <font size=3 color=#4e4e4e face=\"Arial, Lucida Sans, "
            "Helvetica\">        <table width=100% border=0 cellpadding=0 cellspacing=0>        <tr>        <td><img "
            "src='"
         << Spacer() << "' width=1 height=74 /></td>        <td valign=center width=100%>" << text
         << "</td>        </tr>        </table>        </body>        </html>";
    return page;
}

wxString Informer::GetErrorMessage() const
{
    const wxString text = m_inform->GetErrorMessage();
    if (text.empty())
        return wxString();
    wxString page;
    page
        << "<html>        <body bgcolor=#FFFFFF>        <font size=3 color=#4e4e4e face=\"Arial, Lucida Sans, "
           "Helvetica\">        <table width=100% height=100% border=0 cellpadding=0 cellspacing=0>        <tr>        "
           "<td><img src='"
        << Spacer() << "' width=1 height=74 /></td>        <td valign=center width=100%>" << text
        << "</td>        </tr>        </table>        </body>        </html>";
    return page;
}

void Informer::InitMailer()
{
    Configuration::MailingConfig* mailing = Configuration::MailingConfig::GetInstance();
    SmtpMailer& mailer = m_mailer->GetMailer();
    mailer.SetRecipient(mailing->GetRecipient());
    mailer.SetSender(mailing->GetSender(false));
    mailer.SetSmtpHost(mailing->GetSMTPServer(false));
    mailer.SetSmtpPort(mailing->GetSMTPPort(false));
    mailer.SetLogin(mailing->GetLogin(false));
    mailer.SetPassword(mailing->GetPassword(false));
    if (mailing->IsDefaultMailer() || m_templatesFetched)
        return;
    wxString subject;
    wxString body;
    Core::ModelApp* model = m_owner->GetModel();
    if (model && model->GetMailTemplates(subject, body) && !body.empty())
    {
        mailer.SetSubjectTemplate(subject);
        mailer.SetBodyTemplate(body);
        m_templatesFetched = true;
        return;
    }
    // Until the service gives its templates (asked again at the next connection), a plain
    // mail still carries the digest.
    wxLogWarning("The mail templates could not be fetched; the digest goes out without them.");
    mailer.SetSubjectTemplate("{subject}");
    mailer.SetBodyTemplate("<html><body><p>{title}</p>{text}</body></html>");
}

wxString Informer::GenerateMail(wxString& subject, wxString& title)
{
    Configuration::MailingConfig* mailing = Configuration::MailingConfig::GetInstance();
    MailDigest::Mail mail;
    const int limit = mailing->GetMaxMessagesInMail();
    MailDigest::Generate(*m_inform, limit > 0 ? static_cast<size_t>(limit) : 0, m_owner->GetBaseUrl(),
                         wxDateTime::Now(), mail);
    m_mailedBatch = mail.newestBatch;
    if (mail.body.empty())
        return wxString();
    subject = mail.subject;
    title = mail.title;
    return mail.body;
}

void Informer::OnTimerSendMail(wxTimerEvent&)
{
    m_mailTimer.Stop();
    if (IsMailUnderWay())
    {
        // One digest at a time: this one goes once the one under way has ended.
        m_mailDue = true;
        return;
    }
    Configuration::MailingConfig* mailing = Configuration::MailingConfig::GetInstance();
    wxString subject;
    wxString title;
    if (mailing->IsDefaultMailer())
    {
        const wxString body = GenerateMail(subject, title);
        Core::ModelApp* model = m_owner->GetModel();
        if (body.empty() || model == nullptr)
            return;
        m_relaying = true;
        const bool sent = model->SendMail(subject, title, body);
        m_relaying = false;
        if (sent)
            MailDigest::MarkMailed(*m_inform, m_mailedBatch);
        return;
    }
    SmtpMailer& mailer = m_mailer->GetMailer();
    if (mailing->WasUpdate())
        mailer.DisConnect();
    if (!mailer.IsConnected())
        InitMailer();
    const wxString body = GenerateMail(subject, title);
    if (body.empty())
        return;
    m_sendingBatch = m_mailedBatch;
    // The worker reaches the window only by this queued event; the window waits for the
    // worker before it goes.
    m_mailer->Send(subject, title, body,
                   [this](bool sent)
                   {
                       auto* event = new wxThreadEvent(EVT_INFORMER_MAIL_SENT);
                       event->SetInt(sent ? 1 : 0);
                       wxQueueEvent(this, event);
                   });
}

void Informer::OnMailSent(wxThreadEvent& event)
{
    m_mailer->Finish();
    if (event.GetInt() == 1)
        MailDigest::MarkMailed(*m_inform, m_sendingBatch);
    m_sendingBatch = 0;
    if (m_mailDue)
    {
        m_mailDue = false;
        m_mailTimer.Start(Configuration::MailingConfig::GetInstance()->GetTimeInterval() * 1000, wxTIMER_ONE_SHOT);
    }
}

} // namespace Dravnel::UI
