// The five navigator pages: their creation in the navigator, their wiring to each other and
// to the screen container, and the frame's commands that reach one page.
#include "configuration/MapGroup.h"
#include "data/Statistic.h"
#include "ui/bintree/BinTree.h"
#include "ui/contacttree/ContactTree.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/mainframe/MainFrame.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/optionstree/OptionsTree.h"
#include "ui/screens/ScreenContainer.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/intl.h>

namespace Dravnel::UI
{

namespace
{

/// Adds the page to the navigator under its caption, which the page also shows as its own.
template <typename Page> Page* AddPage(Controls::AuiNavigate* navigator, Page* page, const wxString& caption, bool open)
{
    navigator->AddPage(page, caption, page, open);
    page->SetCaptionText(caption);
    return page;
}

} // namespace

// The pages are added in the order favourites, search requests, contacts, recycle bin, options.
// This has to run before LinkPages, FillPages and FillOptions, which use the page pointers without
// a null check.
void MainFrame::CreatePages()
{
    // The favourites page is added first and open; the search-request page is opened at the
    // end of the construction.
    m_favoriteTree =
        AddPage(m_navigator, new FavoriteTree(m_navigator, FavoriteTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 0),
                _("Favorites"), true);

    m_filterTree = new FilterTree(m_navigator, FilterTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 0);
    // The favourites page is built before the search-request page exists, so it gets the link
    // here; LinkPages does not set this one again.
    m_favoriteTree->SetFilterTree(m_filterTree);
    Core::WorkFlowCore* core = GetEngine();
    // The statistic gets the page together with two of its member functions to call back. Without
    // a core or a statistic the page is still created and added, just not registered there.
    if (core && core->GetStatistic())
        core->GetStatistic()->Init(m_filterTree, &FilterTree::UpdateTreeAndScreen, &FilterTree::UpdateItemOnScreen);
    AddPage(m_navigator, m_filterTree, _("Car Search"), false);

    m_contactTree =
        AddPage(m_navigator, new ContactTree(m_navigator, ContactTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 0),
                _("Contacts and addresses"), false);
    m_binTree = AddPage(m_navigator, new BinTree(m_navigator, BinTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 0),
                        _("Recycle Bin"), false);
    m_optionsTree =
        AddPage(m_navigator, new OptionsTree(m_navigator, OptionsTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 2),
                _("Options"), false);
    // The options page gets its container here because FillPages leaves it out; its content
    // arrives separately through FillOptions.
    m_optionsTree->SetContainer(m_screenContainer);

    // The casts give the braced list one element type; pointers to five different classes would
    // not let the loop deduce one.
    for (wxWindow* page : {static_cast<wxWindow*>(m_favoriteTree), static_cast<wxWindow*>(m_filterTree),
                           static_cast<wxWindow*>(m_contactTree), static_cast<wxWindow*>(m_binTree),
                           static_cast<wxWindow*>(m_optionsTree)})
        page->Bind(wxEVT_SET_FOCUS, &MainFrame::OnSetFocus, this);
}

void MainFrame::FillOptions(std::unique_ptr<Configuration::MapGroup> map) { m_optionsTree->Fill(std::move(map)); }

// The bin and the search-request page refer to each other, so the links can be set only once both
// exist.
void MainFrame::LinkPages()
{
    m_binTree->SetFilterTree(m_filterTree);
    m_filterTree->SetBinTree(m_binTree);
    m_filterTree->SetContactTree(m_contactTree);
    m_filterTree->SetFavoriteTree(m_favoriteTree);
    m_favoriteTree->SetContactTree(m_contactTree);
}

// Each page gets its screen container before its Fill, so that a page which shows something while
// filling already has a place for it.
void MainFrame::FillPages()
{
    m_binTree->SetContainer(m_screenContainer);
    m_binTree->Fill();
    m_favoriteTree->SetContainer(m_screenContainer);
    m_favoriteTree->Fill();
    m_filterTree->SetContainer(m_screenContainer);
    m_filterTree->Fill();
    m_filterTree->SetFocus();
    m_contactTree->SetContainer(m_screenContainer);
    m_contactTree->Fill();
}

// Reaches the four pages that list offers or contacts; the options page takes no part.
void MainFrame::PositionDetail(bool bottom)
{
    m_filterTree->PositionDetail(bottom);
    m_binTree->PositionDetail(bottom);
    m_favoriteTree->PositionDetail(bottom);
    m_contactTree->PositionDetail(bottom);
}

// Does nothing while the page does not exist yet, so the command may arrive before CreatePages.
void MainFrame::ActivateFilter()
{
    if (!m_filterTree)
        return;
    m_filterTree->SetFocus();
    m_navigator->ActivatePane(m_filterTree);
}

void MainFrame::ActivateContact()
{
    if (!m_contactTree)
        return;
    m_contactTree->SetFocus();
    m_navigator->ActivatePane(m_contactTree);
}

wxWindow* MainFrame::ContactPage() const { return m_contactTree; }

// The search-request page runs its own wizard when it is shown. With another page in front, the
// recycle bin for example, the command adds a contact instead.
void MainFrame::OnWizard(wxCommandEvent&)
{
    if (IsPageShown(m_filterTree))
        m_filterTree->OnWizard();
    else if (m_contactTree)
        m_contactTree->AddContact(true);
}

void MainFrame::OnPrint(wxCommandEvent& event)
{
    // The page prints its own selection when the copy reaches it.
    if (IsPageShown(m_favoriteTree))
        wxPostEvent(m_favoriteTree->GetEventHandler(), event);
    else if (IsPageShown(m_filterTree))
        wxPostEvent(m_filterTree->GetEventHandler(), event);
}

// The menu id selects the options entry by its distance from ID_OPTIONS_GENERAL: that id gives 0,
// the next one 1. The ids must therefore stay consecutive and in the order of the entries, and a
// smaller id would wrap to a huge index.
void MainFrame::OnOptions(wxCommandEvent& event)
{
    if (!m_optionsTree)
        return;
    m_optionsTree->SetFocus();
    m_navigator->ActivatePane(m_optionsTree);
    m_optionsTree->Activate(static_cast<size_t>(event.GetId() - ID_OPTIONS_GENERAL));
}

} // namespace Dravnel::UI
