/*
 * Puts status, age and seller conditions into the shared strip. The applied values live in
 * members, while GetAge, GetStatus and GetVendorId read what the boxes show at the moment, which
 * may not be applied yet. Applying copies the boxes to the members, resetting clears both, and
 * closing writes the members back. The seller combo's text and its popup's selection are separate,
 * so each of these steps has to bring the two in line.
 */
#include "ui/controls/SearchFilterPanel.h"

#include "addinctrl/BackGroundEvent.h"
#include "addinctrl/ComboBox.h"
#include "data/CatalogFilter.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/SearchCtrl.h"
#include "ui/controls/SellerPopup.h"

#include <wx/combo.h>
#include <wx/sizer.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// Caption lists are missing only when no offer filter was made yet: then nothing is
/// selected.
void SelectCaption(ComboBox* box, int position)
{
    // A position outside the list leaves the selection as it is. With an empty list even position
    // 0 fails, as 0 < 0 is false.
    if (position >= 0 && static_cast<unsigned int>(position) < box->GetCount())
        box->SetSelection(position);
}

ComboBox* CreateCaptionBox(wxWindow* parent, Core::CatalogFilter::TYPE type)
{
    wxArrayString captions;
    if (const wxArrayString* texts = Core::CatalogFilter::GetTextValues(type))
        captions = *texts;
    auto* box = new ComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(80, -1), captions,
                             wxCB_READONLY, wxDefaultValidator, "comboBox");
    SearchFilterStrip::WidenToFit(box, 80);
    // Entry 0 stands for no condition, matching the 0 the applied members start with and return to
    // on reset.
    SelectCaption(box, 0);
    return box;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(SearchFilterPanel, wxPanel);

SearchFilterPanel::SearchFilterPanel() : m_strip(this) { Init(); }

SearchFilterPanel::SearchFilterPanel(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                                     const wxString& name)
    : m_strip(this)
{
    Init();
    Create(parent, id, pos, size, style, name);
}

SearchFilterPanel::~SearchFilterPanel()
{
    // The popup is null if CreateControls never ran. This body runs before the base class deletes
    // the child windows, so the popup still exists when it is unregistered.
    if (m_sellerPopup)
        if (IControlsHost* host = IControlsHost::Get())
            host->UnRegisterContact(m_sellerPopup);
}

void SearchFilterPanel::Init() { Bind(wxEVT_BACKGROUND_GET, &SearchFilterPanel::OnGetBitmap, this); }

bool SearchFilterPanel::Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style,
                               const wxString& name)
{
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    CreateControls();
    return true;
}

void SearchFilterPanel::CreateControls()
{
    wxBoxSizer* rows = m_strip.CreateRowsBox();
    m_strip.CreateSearchRow(rows, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    wxBoxSizer* items = m_strip.CreateFilterRow(rows);
    wxPanel* filterRow = m_strip.GetFilterRow();
    SearchFilterStrip::AddLabel(filterRow, items, _("Status"), SearchFilterStrip::ItemFlags, 5);
    m_stateBox = CreateCaptionBox(filterRow, Core::CatalogFilter::TYPE_STATUS);
    items->Add(m_stateBox, 0, SearchFilterStrip::ItemFlags, 5);
    SearchFilterStrip::AddLabel(filterRow, items, _("Age"), SearchFilterStrip::ItemFlags, 5);
    m_ageBox = CreateCaptionBox(filterRow, Core::CatalogFilter::TYPE_AGE);
    items->Add(m_ageBox, 0, SearchFilterStrip::ItemFlags, 5);
    SearchFilterStrip::AddLabel(filterRow, items, _("Seller"), SearchFilterStrip::ItemFlags, 5);
    // Without wxCB_READONLY the user can type a name here, which is why OnApplyFilter has to match
    // the text to an entry.
    m_sellerBox = new wxComboCtrl(filterRow, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(160, -1), wxCB_DROPDOWN,
                                  wxDefaultValidator, "comboBox");
    m_sellerPopup = new SellerPopup;
    m_sellerBox->SetPopupControl(m_sellerPopup);
    items->Add(m_sellerBox, 0, SearchFilterStrip::ItemFlags, 5);
    m_strip.FinishFilterRow(items, SearchFilterStrip::ItemFlags);

    if (IControlsHost* host = IControlsHost::Get())
        host->RegisterContact(m_sellerPopup);
}

bool SearchFilterPanel::FilterIsActive() const
{
    // A seller group counts as a condition too: with only the car dealers applied the id is -2,
    // which differs from ID_NONE.
    return m_appliedAge != 0 || m_appliedState != 0 || m_appliedVendorId != SellerPopup::ID_NONE;
}

int SearchFilterPanel::GetAge() const { return m_ageBox->GetSelection(); }

int SearchFilterPanel::GetStatus() const { return m_stateBox->GetSelection(); }

long SearchFilterPanel::GetVendorId() const { return m_sellerPopup->GetId(); }

void SearchFilterPanel::SetVendorId(long contactId)
{
    // Turns away the negative group values before the cast below, which would make a huge unsigned
    // id of them.
    if (contactId < 0)
        return;
    const int position = m_sellerPopup->GetItems()->GetIndexById(static_cast<uint64_t>(contactId));
    if (position != wxNOT_FOUND)
        m_sellerPopup->SelectPosition(position);
}

void SearchFilterPanel::OnApplyFilter()
{
    // Has to come before GetId: typed text does not move the popup's selection by itself. Text
    // that matches no entry or heading clears the selection, so the seller condition becomes
    // ID_NONE.
    m_sellerPopup->SetStringValue(m_sellerBox->GetValue());
    m_appliedAge = m_ageBox->GetSelection();
    m_appliedState = m_stateBox->GetSelection();
    m_appliedVendorId = m_sellerPopup->GetId();
}

void SearchFilterPanel::OnResetFilter()
{
    m_appliedAge = 0;
    m_appliedState = 0;
    m_appliedVendorId = SellerPopup::ID_NONE;
    SelectCaption(m_ageBox, 0);
    SelectCaption(m_stateBox, 0);
    // SetText leaves the popup alone, so its selection is cleared separately.
    m_sellerBox->SetText(wxEmptyString);
    m_sellerPopup->SetSelection(wxNOT_FOUND);
}

void SearchFilterPanel::OnClose()
{
    SelectCaption(m_ageBox, m_appliedAge);
    SelectCaption(m_stateBox, m_appliedState);
    // The applied seller is found again by its value: a seller deleted since leaves no
    // selection rather than whichever entry now stands at its old row.
    m_sellerPopup->SetSelection(m_sellerPopup->GetRowOfId(m_appliedVendorId));
    // Reads the selection just set, so the order matters; without a selection the text becomes
    // empty.
    m_sellerBox->SetText(m_sellerPopup->GetStringValue());
    m_strip.RestoreSearch();
    m_strip.ClearShown();
}

} // namespace Dravnel::UI::Controls
