#pragma once

#include "ui/controls/BaseVListBox.h"

#include <wx/bitmap.h>

namespace Dravnel::Core
{
class Contact;
} // namespace Dravnel::Core

namespace Dravnel::UI::Controls
{

/// The owner-drawn list of sellers' contacts of the contacts view: a framed picture of a
/// dealer or a private person, the date the contact was added, the name, the address line,
/// up to two ways to reach the seller, and the cars, call and edit buttons at the right
/// edge. Group headings are drawn by the base. Main thread only.
class ContactListBox : public BaseVListBox
{
public:
    /// Indexes into `m_buttons`, in the order the constructor appends them.
    enum ButtonIndex
    {
        BUTTON_CARS = 0,
        BUTTON_CALL = 1,
        BUTTON_EDIT = 2
    };

    /// The texts of a contact row below the name.
    struct RowTexts
    {
        wxString address;
        /// "label: value", or a single blank when the contact has no such way.
        wxString firstWay;
        wxString secondWay;
    };

    /// No model until the owner calls SetItems.
    ContactListBox(wxWindow* parent, bool multiple);
    ~ContactListBox() override;

    /// The contact of the first saved selected row; null for none or a heading.
    Core::Contact* GetSelectedContact() const;
    /// The button record at the index; not owned.
    const ButtonInformation* GetButton(ButtonIndex index) const { return m_buttons[index]; }

    /// The address line and the two preferred ways to reach the contact: mobile, phone,
    /// fax, Skype, AOL, ICQ, e-mail, as stored.
    static RowTexts GetRowTexts(const Core::Contact& contact);

protected:
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override;
    wxCoord OnMeasureItem(size_t row) const override;
    /// Every contact row has all three buttons.
    void SetActiveButtons(size_t) override {}
    void DoButtonAction(HtmlButtonAction action, wxMouseEvent& event) override;

private:
    /// The contact at a displayed row, or null (heading, past the end, no model).
    Core::Contact* GetContactAt(size_t row) const;

    wxBitmap m_imgPrivate;
    wxBitmap m_imgDealer;
};

} // namespace Dravnel::UI::Controls
