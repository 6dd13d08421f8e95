/*
 * Draws one row per seller contact and turns clicks on the row's buttons into events for the
 * parent window. Painting gets the contact through the base's row lookup, formats its texts with
 * GetRowTexts and then lays pictures, texts and buttons over fixed pixel offsets. A click comes in
 * through DoButtonAction, which looks up the contact again from the hovered row and sends a
 * message or a menu command. The button records are created once in the constructor and shared by
 * all rows.
 */
#include "ui/controls/ContactListBox.h"

#include "data/Contact.h"
#include "data/ItemOrGroupData.h"
#include "data/ItemsInGroupsBase.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/ListPicture.h"
#include "ui/controls/ListRowLook.h"

#include <wx/dc.h>
#include <wx/intl.h>

namespace Dravnel::UI::Controls
{

namespace
{

const int contactHeight = 100;
/// The menu command that shows all offers of a seller.
const int sellerOffersCommand = 2201;

/// The ways to reach a seller in the order the row prefers them; each gives its label and
/// the first of its non-empty values.
struct Way
{
    wxString label;
    wxString value;
};

// The order of the entries is the order of preference, because GetRowTexts takes the first two
// with a value.
std::vector<Way> WaysOf(const Core::Contact& contact)
{
    // The second number counts only when the first is empty, so two mobile numbers still use up
    // one line, not both.
    const auto first = [](const wxString& a, const wxString& b) { return a.empty() ? b : a; };
    return {
        {_("Mobile phone"), first(contact.GetMobile1(), contact.GetMobile2())},
        {_("Phone"), first(contact.GetPhone1(), contact.GetPhone2())},
        {_("Fax"), first(contact.GetFax1(), contact.GetFax2())},
        {"Skype", contact.GetSkype()},
        {"AOL", contact.GetAol()},
        {"ICQ", contact.GetIcq()},
        {_("E-mail"), contact.GetMail()},
    };
}

} // namespace

ContactListBox::ContactListBox(wxWindow* parent, bool multiple) : BaseVListBox(parent, multiple)
{
    SetItems(nullptr, true);
    // A picture that failed to load leaves its bitmap member invalid instead of being converted.
    const wxImage privatePerson = LoadListPicture("rc/img/private_person_98x76.png");
    const wxImage dealer = LoadListPicture("rc/img/dealer_98x76.png");
    // Converted once: every paint draws them.
    if (privatePerson.IsOk())
        m_imgPrivate = wxBitmap(privatePerson);
    if (dealer.IsOk())
        m_imgDealer = wxBitmap(dealer);

    InitBitmap();
    // The order of these calls must match ButtonIndex, since GetButton uses that enum as an index
    // into m_buttons. The offsets grow by 37 for each button. Call and Edit reuse their hover
    // picture as the pressed one.
    AddRightButton(HtmlButtonAction::Cars, 5, g_btmBigCars, g_btmBigCarsHover, g_btmBigCarsPressed);
    AddRightButton(HtmlButtonAction::Call, 42, g_btmPhone, g_btmPhoneHover, g_btmPhoneHover);
    AddRightButton(HtmlButtonAction::Edit, 79, g_btmEdit, g_btmEditHover, g_btmEditHover);
    // SetActiveButtons is empty in this class, so the flag set here is not recalculated for each
    // row.
    for (ButtonInformation* button : m_buttons)
        button->active = true;
}

ContactListBox::~ContactListBox() = default;

ContactListBox::RowTexts ContactListBox::GetRowTexts(const Core::Contact& contact)
{
    RowTexts texts;
    texts.address = contact.GetCountryName();
    // Empty parts are skipped together with their comma: country "Germany", city "Berlin" and zip
    // code "10115" give "Germany, Berlin, 10115".
    for (const wxString* field : {&contact.GetState(), &contact.GetCity(), &contact.GetStreet()})
        if (!field->empty())
            texts.address += ", " + *field;
    texts.address += ", " + contact.GetZipCode();

    wxString* lines[] = {&texts.firstWay, &texts.secondWay};
    // Counts the lines already filled and is also the index of the next one. A contact with just a
    // second phone number and an e-mail address gets "Phone: ..." first and "E-mail: ..." second.
    size_t found = 0;
    for (const Way& way : WaysOf(contact))
        if (found < 2 && !way.value.empty())
            *lines[found++] = wxString::Format("%s %s", way.label + ":", way.value);
    for (; found < 2; ++found)
        *lines[found] = " ";
    return texts;
}

Core::Contact* ContactListBox::GetContactAt(size_t row) const
{
    // The range check comes before GetEntry, so a row left over from a longer list is not looked
    // up.
    const Core::ItemOrGroupData* entry = row < GetItemCount() ? GetEntry(row) : nullptr;
    if (!entry || entry->IsGroup() || !entry->GetItem())
        return nullptr;
    return entry->GetItem()->GetContact();
}

Core::Contact* ContactListBox::GetSelectedContact() const
{
    Core::ItemDataBase* item = GetSelectedItem();
    return item ? item->GetContact() : nullptr;
}

wxCoord ContactListBox::OnMeasureItem(size_t row) const { return MeasureRow(row, contactHeight); }

void ContactListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    Core::ItemDataBase* item = DrawGroupOrGetItem(dc, rect, row);
    const Core::Contact* contact = item ? item->GetContact() : nullptr;
    // Without a contact there is nothing more to paint here; a heading has already been drawn by
    // the base.
    if (!contact)
        return;
    const RowTexts texts = GetRowTexts(*contact);

    // Every type other than dealer gets the private person's picture.
    ListRowLook::DrawPictureFrame(dc, rect,
                                  contact->GetType() == Core::Contact::CONTACT_DEALER ? m_imgDealer : m_imgPrivate);

    using ListRowLook::RowFont;
    dc.SetTextForeground(GetRowTextColour(row, ListRowLook::textColour));
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(RowFont(10, wxFONTWEIGHT_NORMAL));
    // The date is centred in a strip 118 pixels wide, which ends just before the text column at
    // 120. An invalid date is left out because it can't be formatted.
    if (contact->GetDateInsert().IsValid())
        dc.DrawLabel(contact->GetDateInsert().FormatDate(), wxRect(rect.x, rect.y + rect.height - 17, 118, 20),
                     wxALIGN_CENTER);
    dc.SetFont(RowFont(14, wxFONTWEIGHT_BOLD));
    dc.DrawText(contact->GetName(), rect.x + 120, rect.y + 10);
    dc.SetFont(RowFont(14, wxFONTWEIGHT_NORMAL));
    dc.DrawText(texts.address, rect.x + 120, rect.y + 30);
    dc.DrawText(texts.firstWay, rect.x + 120, rect.y + 50);
    dc.DrawText(texts.secondWay, rect.x + 120, rect.y + 70);

    // The buttons' rectangles start 3 pixels below the row's top, one above the item
    // rectangle; the base picks the hover or pressed look of the button under the mouse.
    const wxRect rowRect(rect.x, rect.y - 1, rect.width, rect.height + 2);
    for (const ButtonInformation* button : m_buttons)
        DrawButton(dc, button, rowRect, row);
}

void ContactListBox::DoButtonAction(HtmlButtonAction action, wxMouseEvent& event)
{
    // A heading or a row past the end after a refill has no contact: nothing to send.
    Core::Contact* contact = GetContactAt(m_hoverRow);
    if (!contact)
        return;
    switch (action)
    {
    case HtmlButtonAction::Delete:
    {
        // The parent gets the result of ConvertIndex, not the displayed row. It points to a local
        // variable, so a receiver must copy the value if it needs it later.
        size_t index = m_items->ConvertIndex(m_hoverRow);
        SendToParent(wxEVT_MESSAGE_DELETE_CLICK_EVENT, &index);
        Refresh(true);
        break;
    }
    case HtmlButtonAction::Edit:
        SendToParent(wxEVT_MESSAGE_EDIT_CLICK_EVENT, contact);
        break;
    case HtmlButtonAction::Call:
    {
        Core::CallPopUpStruct call;
        // Mouse events carry client coordinates, while the request needs a screen position.
        call.point = ClientToScreen(event.GetPosition());
        call.phones = Core::Contact::GetAllPhone(contact);
        call.country = contact->GetCountry();
        SendToParent(wxEVT_MESSAGE_CALL_CLICK_EVENT, &call);
        break;
    }
    case HtmlButtonAction::Cars:
    {
        wxWindow* parent = GetParent();
        if (!parent)
            break;
        wxCommandEvent command(wxEVT_MENU, sellerOffersCommand);
        command.SetEventObject(parent);
        command.SetClientData(contact);
        // ProcessEvent runs the handlers before it returns. The event carries the contact as a
        // plain pointer and doesn't take ownership of it.
        parent->GetEventHandler()->ProcessEvent(command);
        break;
    }
    default:
        break;
    }
}

} // namespace Dravnel::UI::Controls
