// The five navigator pages: their creation in the navigator, their wiring to each other and
// to the screen container, and the frame's commands that reach one page.
#include "ui/mainframe/MainFrame.h"

#include "configuration/MapGroup.h"
#include "core/model/ModelApp.h"
#include "data/Statistic.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/optionstree/OptionsTree.h"
#include "ui/screens/ScreenContainer.h"
#include "workflowcore/WorkFlowCore.h"

#include <wx/intl.h>

namespace Dravnel::UI
{

void MainFrame::CreatePages()
{
    // The favourites page is added first and open; the search-request page is opened at the
    // end of the construction.
    const wxString filterCaption = _("Car Search");
    m_filterTree = new FilterTree(m_navigator, FilterTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 0);
    Core::WorkFlowCore* core = GetEngine();
    if (core && core->GetStatistic())
        core->GetStatistic()->Init(m_filterTree, &FilterTree::UpdateTreeAndScreen, &FilterTree::UpdateItemOnScreen);
    m_navigator->AddPage(m_filterTree, filterCaption, m_filterTree, false);
    m_filterTree->SetCaptionText(filterCaption);

    const wxString optionsCaption = _("Options");
    m_optionsTree = new OptionsTree(m_navigator, OptionsTree::ID_PAGE, wxDefaultPosition, wxDefaultSize, 2);
    m_navigator->AddPage(m_optionsTree, optionsCaption, m_optionsTree, false);
    m_optionsTree->SetCaptionText(optionsCaption);
    m_optionsTree->SetContainer(m_screenContainer);

    for (wxWindow* page : {static_cast<wxWindow*>(m_filterTree), static_cast<wxWindow*>(m_optionsTree)})
        page->Bind(wxEVT_SET_FOCUS, &MainFrame::OnSetFocus, this);
}

void MainFrame::FillOptions(std::unique_ptr<Configuration::MapGroup> map) { m_optionsTree->Fill(std::move(map)); }

void MainFrame::LinkPages() {}

void MainFrame::FillPages()
{
    m_filterTree->SetContainer(m_screenContainer);
    m_filterTree->Fill();
    m_filterTree->SetFocus();
}

void MainFrame::PositionDetail(bool bottom)
{
    if (m_filterTree)
        m_filterTree->PositionDetail(bottom);
}

void MainFrame::ActivateFilter()
{
    if (!m_filterTree)
        return;
    m_filterTree->SetFocus();
    m_navigator->ActivatePane(m_filterTree);
}

void MainFrame::ActivateContact() {}

wxWindow* MainFrame::ContactPage() const { return nullptr; }

void MainFrame::OnWizard(wxCommandEvent&) {}

void MainFrame::OnPrint(wxCommandEvent&) {}

void MainFrame::OnOptions(wxCommandEvent& event)
{
    if (!m_optionsTree)
        return;
    m_optionsTree->SetFocus();
    m_navigator->ActivatePane(m_optionsTree);
    m_optionsTree->Activate(static_cast<size_t>(event.GetId() - ID_OPTIONS_GENERAL));
}

} // namespace Dravnel::UI
