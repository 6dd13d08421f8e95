#pragma once

#include "addinctrl/ICustomCtrl.h"
#include "core/authentication/ArraySitesToDownloading.h"

#include <wx/treectrl.h>

class wxBoxSizer;
class wxButton;

namespace Dravnel::UI::Controls
{

/// The site chooser of the options pages: the sites offered but not downloaded in the
/// left tree (the chooser's own window), the downloaded ones in a second tree on the right,
/// and arrow buttons ("→", "←") between them that move the selected sites. Its value is the
/// list of "Core"."DownloadingSites" (six items a site); only the download flags change.
/// On the OK of the enclosing BackGroundPanel it insists on one downloaded site and offers
/// to restart. Every window it makes is a child of the parent given to Create; the sizer
/// holding them goes to the caller. Main thread only.
class SitesFilter : public wxTreeCtrl, public ICustomCtrl
{
public:
    SitesFilter();
    ~SitesFilter() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTR_DEFAULT_STYLE,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = wxTreeCtrlNameStr);

    /// The horizontal sizer with the labels, both trees and the buttons; not owned.
    wxBoxSizer* GetSizer() const { return m_sizer; }
    /// The downloaded-sites tree.
    wxTreeCtrl* GetAnotherTree() const { return m_rightTree; }
    wxButton* GetDownloadButton() const { return m_downloadButton; }
    wxButton* GetSkipButton() const { return m_skipButton; }

    /// Replaces the entries with those of the list value and fills both trees.
    void SetValue(wxVariant& value) override;
    /// The kept list value with each site's download flag written back.
    wxVariant& GetValue() override;

    void FillTrees();
    void UpdateButtons();

protected:
    void CreateControls();
    void OnTreeSelected(wxTreeEvent& event);
    void OnDownloadClick(wxCommandEvent& event);
    void OnSkipClick(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);

private:
    void MoveSelected(wxTreeCtrl* tree, bool download);

    wxWindow* m_parent = nullptr;
    wxBoxSizer* m_sizer = nullptr;
    wxVariant m_value;
    Core::ArraySitesToDownloading m_sites;
    wxButton* m_downloadButton = nullptr;
    wxButton* m_skipButton = nullptr;
    wxTreeCtrl* m_leftTree = nullptr;
    wxTreeCtrl* m_rightTree = nullptr;

    wxDECLARE_DYNAMIC_CLASS(SitesFilter);
};

} // namespace Dravnel::UI::Controls
