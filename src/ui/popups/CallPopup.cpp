/*
 * Calls a phone number, first asking which one when an entry holds several. OpenFor is the way in:
 * SetPhones splits the list and dials a lone number at once, and only a real choice leads to a
 * popup with one button per number. Both ways meet in DoCall, which brings the number into
 * international form and gives it to the dialler, or to Phone when none is set.
 */
#include "ui/popups/CallPopup.h"

#include "addinctrl/StaticText.h"
#include "data/CatalogItem.h"
#include "data/CountryInformation.h"
#include "data/MeasureUI.h"
#include "phone/Phone.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/CallPopUpStruct.h"

#include <wx/button.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

wxIMPLEMENT_ABSTRACT_CLASS(CallPopup, BasePopup);

wxBEGIN_EVENT_TABLE(CallPopup, BasePopup) EVT_BUTTON(wxID_ANY, CallPopup::OnButton) wxEND_EVENT_TABLE()

    CallPopup::CallPopup(wxWindow* parent)
{
    Init();
    Create(parent);
}

CallPopup::Dialler& CallPopup::GetDialler()
{
    // One dialler is shared by all popups; it stays empty until SetDialler fills it.
    static Dialler dialler;
    return dialler;
}

void CallPopup::SetDialler(Dialler dialler) { GetDialler() = std::move(dialler); }

bool CallPopup::SetPhones(const wxString& phones, const wxString& country)
{
    if (phones.empty())
        return false;
    m_phones.Clear();
    Core::CatalogItem::Split(phones, ",", m_phones);
    // Stored before the count is checked, because DoCall reads m_country to complete the number.
    m_country = country;
    if (m_phones.GetCount() < 2)
    {
        DoCall(m_phones.IsEmpty() ? wxString() : m_phones[0]);
        return false;
    }
    return true;
}

bool CallPopup::IsBusy(std::unique_ptr<CallPopup>& popup)
{
    if (popup && popup->IsShown())
        return true;
    // A popup that is no longer shown is destroyed here, so the caller's pointer is null whenever
    // the answer is false.
    popup.reset();
    return false;
}

void CallPopup::OpenFor(std::unique_ptr<CallPopup>& popup, const Core::CallPopUpStruct& call, wxWindow* parent,
                        wxWindow* focus)
{
    if (IsBusy(popup))
        return;
    popup = std::make_unique<CallPopup>();
    // The numbers are set before Create because CreateControls makes its buttons from m_phones.
    if (!popup->SetPhones(call.phones, call.country))
    {
        popup.reset();
        return;
    }
    popup->Create(parent);
    popup->Position(call.point, wxSize(0, 0));
    popup->Popup(focus);
    popup->Activate();
}

void CallPopup::CreateControls()
{
    wxBoxSizer* content = GetContentSizer();
    content->Add(CreateLabel(_("Call"), wxID_ANY), 0, wxLEFT | wxRIGHT | wxTOP, 18);
    const auto addSpacer = [content] { content->Add(0, 0, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5); };
    addSpacer();
    const wxBitmap picture = Artwork::GetBitmap("CallPopup", "small_phone_png");
    for (size_t i = 0; i < m_phones.GetCount(); ++i)
    {
        // The id carries the index into m_phones, which OnButton recovers by subtracting
        // FIRST_BUTTON_ID.
        auto* button = new wxButton(GetPanel(), FIRST_BUTTON_ID + static_cast<int>(i),
                                    Core::MeasureUI::GetFormatedPhone(m_phones[i]), wxDefaultPosition, wxSize(180, 25),
                                    wxBU_LEFT, wxDefaultValidator, "button");
        button->SetBitmap(picture, wxLEFT);
        content->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT, 18);
        addSpacer();
    }
    addSpacer();
}

wxString CallPopup::Normalize(const wxString& number, const wxString& country)
{
    wxString digits;
    for (const wxUniChar c : number)
        if (c >= '0' && c <= '9')
            digits += c;
    if (digits.empty())
        return wxString();
    wxString compact = number;
    compact.Replace(" ", "");
    if (compact.StartsWith("+"))
        return "+" + digits;
    // Tested before the trunk prefix, which would otherwise take one zero off "0049 30 123"
    // instead of giving "+4930123".
    if (digits.StartsWith("00") && digits.length() > 2)
        return "+" + digits.Mid(2);
    const int code = Core::CountryInformation::GetInstance()->GetPhoneCode(country);
    if (code == -1)
        return digits;
    const wxString prefix = wxString::Format("%d", code);
    if (digits.StartsWith(prefix))
        return "+" + digits;
    // The national trunk prefix is dialled only at home: "030 123" in Germany is
    // "+49 30 123" from abroad. Italy keeps its leading 0 abroad; Russia and Kazakhstan
    // dial 8 at home.
    const wxString trunk = code == 39 ? wxString() : code == 7 ? wxString("8") : wxString("0");
    // Just one prefix is removed, and never the whole number: with code 7, "8 912 345" becomes
    // "+7912345".
    if (!trunk.empty() && digits.StartsWith(trunk) && digits.length() > trunk.length())
        digits.Remove(0, trunk.length());
    return "+" + prefix + digits;
}

void CallPopup::DoCall(const wxString& number)
{
    const wxString international = Normalize(number, m_country);
    // An empty list of numbers from SetPhones also ends here, with a warning and no call.
    if (international.empty())
    {
        wxLogWarning("The phone number \"%s\" has no digits and is not called.", number);
        return;
    }
    const Dialler& dialler = GetDialler();
    if (dialler)
        dialler(international);
    else
        Phone::GetInstance()->Call(international);
}

void CallPopup::OnButton(wxCommandEvent& event)
{
    const int index = event.GetId() - FIRST_BUTTON_ID;
    // The event table binds every button id, so ids outside the number buttons are dropped: with
    // two numbers, only indexes 0 and 1 dial.
    if (index < 0 || static_cast<size_t>(index) >= m_phones.GetCount())
        return;
    DoCall(m_phones[static_cast<size_t>(index)]);
    DismissAndNotify();
}

} // namespace Dravnel::UI
