/*
 * Builds a two-list chooser around a tree control and keeps it in step with a flat list value.
 * SetValue turns the value into the m_sites entries, and FillTrees shows each listed entry in the
 * left or the right tree by its download flag. Site items carry an index into m_sites, so an arrow
 * button changes flags there and both trees are built again. GetValue writes the flags back into
 * the kept value. Create must succeed before SetValue or FillTrees, which use both trees.
 */
#include "ui/controls/SitesFilter.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/StaticText.h"
#include "core/authentication/SiteDownloadingInfo.h"
#include "ui/controls/DownloadingSiteTreeItemData.h"
#include "ui/controls/IControlsHost.h"

#include <set>
#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

namespace Dravnel::UI::Controls
{

wxIMPLEMENT_DYNAMIC_CLASS(SitesFilter, wxTreeCtrl);

namespace
{

const int downloadId = 6601;
const int skipId = 6600;
// The stride of the flat value list: site i occupies items i * 6 to i * 6 + 5, and the last of
// them is its download flag.
const size_t itemsPerSite = 6;

StaticText* MakeLabel(wxWindow* parent, const wxString& text)
{
    auto* label = new StaticText(parent, wxID_STATIC, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetForegroundColour(wxColour(68, 90, 114));
    label->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxEmptyString));
    return label;
}

bool HasSelection(wxTreeCtrl* tree)
{
    wxArrayTreeItemIds selected;
    return tree->GetSelections(selected) > 0;
}

} // namespace

SitesFilter::SitesFilter() = default;

SitesFilter::~SitesFilter() = default;

bool SitesFilter::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxValidator& validator, const wxString& name)
{
    if (!wxTreeCtrl::Create(parent, id, pos, size, style, validator, name))
        return false;
    // CreateControls makes the labels, the buttons and the right tree as children of this window,
    // so it has to be stored first. If the base Create fails, the sizer and tree pointers stay
    // null.
    m_parent = parent;
    CreateControls();
    return true;
}

void SitesFilter::CreateControls()
{
    m_leftTree = this;
    m_sizer = new wxBoxSizer(wxHORIZONTAL);

    auto* left = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(left, 2, wxEXPAND | wxALL, 5);
    left->Add(MakeLabel(m_parent, _("Available car websites")), 0, wxALL, 5);
    // The control puts itself into the sizer: its neighbours are siblings under m_parent, not
    // children of the tree.
    left->Add(this, 1, wxEXPAND | wxALL, 5);
    Bind(wxEVT_TREE_SEL_CHANGED, &SitesFilter::OnTreeSelected, this);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(buttons, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Arrows drawn by the font, not typed with a hyphen and an angle bracket.
    m_downloadButton = new wxButton(m_parent, downloadId, wxString::FromUTF8("\u2192"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, "button");
    m_skipButton = new wxButton(m_parent, skipId, wxString::FromUTF8("\u2190"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, "button");
    m_downloadButton->Bind(wxEVT_BUTTON, &SitesFilter::OnDownloadClick, this, downloadId);
    m_skipButton->Bind(wxEVT_BUTTON, &SitesFilter::OnSkipClick, this, skipId);
    m_downloadButton->Disable();
    m_skipButton->Disable();
    buttons->Add(new StaticText(m_parent, wxID_STATIC, wxEmptyString), 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(m_skipButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    buttons->Add(m_downloadButton, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);

    auto* right = new wxBoxSizer(wxVERTICAL);
    m_sizer->Add(right, 2, wxEXPAND | wxALL, 5);
    right->Add(MakeLabel(m_parent, _("Downloaded car websites")), 0, wxALL, 5);
    m_rightTree = new wxTreeCtrl(m_parent, wxID_ANY, wxDefaultPosition, GetSize(), GetWindowStyle(), wxDefaultValidator,
                                 "treeCtrl");
    right->Add(m_rightTree, 1, wxEXPAND | wxALL, 5);
    m_rightTree->Bind(wxEVT_TREE_SEL_CHANGED, &SitesFilter::OnTreeSelected, this);

    // The search stops at the nearest ancestor whose run-time class name is exactly
    // BackGroundPanel; a derived class with its own class information would not match. Without
    // such an ancestor OnOk is not connected.
    for (wxWindow* window = m_parent; window; window = window->GetParent())
        if (window->GetClassInfo()->GetClassName() == wxString("BackGroundPanel"))
        {
            window->Bind(wxEVT_BUTTON, &SitesFilter::OnOk, this, wxID_OK);
            break;
        }
}

void SitesFilter::SetValue(wxVariant& value)
{
    m_sites.clear();
    m_value = value;
    m_sites = Core::SiteDownloadingInfo::Convert(m_value);
    FillTrees();
}

wxVariant& SitesFilter::GetValue()
{
    // m_sites must still match m_value entry for entry: the flag of site 2 goes to item 2 * 6 + 5
    // = 17. With no sites the value is returned as it was set.
    for (size_t i = 0; i < m_sites.size(); ++i)
        m_value[i * itemsPerSite + 5] = wxVariant(m_sites[i]->m_download);
    return m_value;
}

void SitesFilter::FillTrees()
{
    wxTreeCtrl* trees[] = {m_leftTree, m_rightTree};
    // Group item and caption are remembered per tree. For captions A (left), B (right), A (left),
    // the left tree keeps both sites under one A, because B changed the right tree's memory alone.
    wxTreeItemId lastGroup[2];
    wxString lastCaption[2];
    for (wxTreeCtrl* tree : trees)
    {
        tree->UnselectAll();
        tree->DeleteAllItems();
    }
    m_leftTree->AddRoot("Available sites");
    m_rightTree->AddRoot("Downloaded sites");
    for (size_t i = 0; i < m_sites.size(); ++i)
    {
        const Core::SiteDownloadingInfo& site = *m_sites[i];
        if (site.m_listed == 0)
            continue;
        const int side = site.m_download ? 1 : 0;
        wxTreeCtrl* tree = trees[side];
        // A new group item whenever the caption changes: a group whose sites are not next
        // to each other shows more than once.
        if (!lastGroup[side].IsOk() || site.m_groupCaption != lastCaption[side])
        {
            lastCaption[side] = site.m_groupCaption;
            lastGroup[side] = tree->AppendItem(tree->GetRootItem(), site.m_groupCaption);
        }
        // The index counts unlisted sites too, so it stays a valid position in m_sites. The tree
        // deletes the data object together with the item.
        tree->AppendItem(lastGroup[side], site.m_siteCaption, -1, -1, new DownloadingSiteTreeItemData(i));
    }
    for (wxTreeCtrl* tree : trees)
        tree->ExpandAll();
}

void SitesFilter::UpdateButtons()
{
    m_downloadButton->Enable(HasSelection(m_leftTree));
    m_skipButton->Enable(HasSelection(m_rightTree));
}

void SitesFilter::OnTreeSelected(wxTreeEvent&) { UpdateButtons(); }

void SitesFilter::MoveSelected(wxTreeCtrl* tree, bool download)
{
    wxArrayTreeItemIds selected;
    tree->GetSelections(selected);
    // A set, because a group and one of its own sites can both be selected and would give the same
    // index twice. The indexes are gathered before FillTrees destroys the items holding them.
    std::set<size_t> indexes;
    for (const wxTreeItemId item : selected)
    {
        if (auto* data = dynamic_cast<DownloadingSiteTreeItemData*>(tree->GetItemData(item)))
        {
            indexes.insert(data->GetSiteIndex());
            continue;
        }
        // An item without site data is a group and stands for its direct children. Selecting just
        // the root moves nothing, since its children are groups.
        wxTreeItemIdValue cookie;
        for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
             child = tree->GetNextChild(item, cookie))
            if (auto* data = dynamic_cast<DownloadingSiteTreeItemData*>(tree->GetItemData(child)))
                indexes.insert(data->GetSiteIndex());
    }
    for (size_t index : indexes)
        m_sites[index]->m_download = download;
    FillTrees();
    UpdateButtons();
}

void SitesFilter::OnDownloadClick(wxCommandEvent&) { MoveSelected(m_leftTree, true); }

void SitesFilter::OnSkipClick(wxCommandEvent&) { MoveSelected(m_rightTree, false); }

void SitesFilter::OnOk(wxCommandEvent& event)
{
    bool downloaded = false;
    for (const auto& site : m_sites)
        downloaded = downloaded || (site->m_listed != 0 && site->m_download);
    // Leaving without Skip ends the OK event here, so handlers further along do not see it.
    // Unlisted sites do not count, as the trees do not show them.
    if (!downloaded)
    {
        wxMessageBox(_("At least one site must be downloaded!"), _("Error"), wxOK | wxICON_ERROR);
        return;
    }
    event.Skip();
    const int answer = wxMessageBox(_("To apply new settings, restart program! Restart now?"), _("Information"),
                                    wxYES_NO | wxNO_DEFAULT | wxICON_QUESTION, this);
    if (answer == wxYES && IControlsHost::Get())
        IControlsHost::Get()->Restart(wxEmptyString);
}

} // namespace Dravnel::UI::Controls
