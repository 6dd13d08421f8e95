#pragma once

#include "ui/basepopup/BasePopup.h"

#include <functional>
#include <memory>
#include <wx/arrstr.h>

class wxCommandEvent;

namespace Dravnel::Core
{
struct CallPopUpStruct;
}

namespace Dravnel::UI
{

/// The balloon with one button per phone number of a seller, opened by the call button of
/// an offer or a contact when the seller has several numbers; with one number the call is
/// placed at once and no popup opens. Numbers go to the phone service in international form,
/// completed with the seller's country code. Made anew for each call request: the default
/// constructor, SetPhones, and only then Create. Main thread only.
class CallPopup : public BasePopup
{
public:
    /// The id of the first number's button; number i has FIRST_BUTTON_ID + i.
    static constexpr int FIRST_BUTTON_ID = 9200;
    /// Places a call to a number in international form; true when it was handed over.
    using Dialler = std::function<bool(const wxString& number)>;

    /// The object without a window, no numbers and no country.
    CallPopup() = default;
    /// The same, then the window for `parent` (with no numbers, no buttons).
    explicit CallPopup(wxWindow* parent);

    /// Splits `phones` at each "," and keeps `country` (a two-letter code, may be empty).
    /// False when there is nothing to show: an empty text, or a single number, which is
    /// called at once. True when the caller should create and show the popup.
    bool SetPhones(const wxString& phones, const wxString& country);
    const wxArrayString& GetPhones() const { return m_phones; }
    /// Calls the number in international form: only a leading "+" and the digits are kept
    /// (a number comes from a web page, and the phone service makes an address of it); a
    /// national number loses its trunk prefix and gets "+" and the country's telephone
    /// code, as dialling from abroad wants; "00" in front is the international prefix. A
    /// number without digits is not called.
    void DoCall(const wxString& number);
    /// The international form DoCall hands over; empty when there is nothing to call.
    static wxString Normalize(const wxString& number, const wxString& country);

    /// What a screen does with a call request: while its popup is shown the request is
    /// ignored; otherwise a new popup for `call` is made in `popup`, created on `parent`,
    /// placed at the click and shown with `focus` keeping the keyboard. With nothing to show
    /// (no number, or a single one called at once) `popup` ends empty.
    static void OpenFor(std::unique_ptr<CallPopup>& popup, const Core::CallPopUpStruct& call, wxWindow* parent,
                        wxWindow* focus);
    /// True while the popup in `popup` is shown; a hidden one is freed.
    static bool IsBusy(std::unique_ptr<CallPopup>& popup);

    /// Replaces the phone service (tests see the numbers); an empty one restores it.
    static void SetDialler(Dialler dialler);

protected:
    void CreateControls() override;

private:
    void OnButton(wxCommandEvent& event);
    static Dialler& GetDialler();

    wxArrayString m_phones;
    wxString m_country;

    wxDECLARE_ABSTRACT_CLASS(CallPopup);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
