/*
 * Paints offers as fixed-height rows with photo, texts, price panel and buttons, and turns button
 * clicks into events or direct actions. Painting works with whatever an offer holds at that
 * moment: an offer not yet loaded is queued, and the database reads it after the paint, which then
 * repaints the row. The progress, sold and failure states decide the picture, while the list type
 * m_type decides the buttons. DrawRowButtons and SetActiveButtons make the same choice of buttons
 * and must be changed together, or a visible button would not react.
 */
#include "ui/controls/MessageListBox.h"

#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/ExchangeRateInfo.h"
#include "data/FavoriteHash.h"
#include "data/ItemOrGroupData.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBaseProvider.h"
#include "ui/controls/CallPopUpStruct.h"
#include "ui/controls/FavoritePopUpStruct.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/ItemEvents.h"
#include "ui/controls/ListPicture.h"
#include "ui/controls/ListRowLook.h"
#include "ui/controls/UrlLauncher.h"

#include <algorithm>
#include <wx/dc.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace Dravnel::UI::Controls
{

namespace
{

using ListRowLook::RowFont;

const int offerHeight = 96;
/// The display currency whose long prices need the wide panel.
const int longPriceCurrency = 802;
// The three colours belong to the levels 0, 1 and 2 of PriceLevel.
const wxColour priceLowColour(52, 113, 48);
const wxColour priceMiddleColour(106, 128, 155);
const wxColour priceHighColour(185, 0, 9);

// Either bit is enough. The in-process bit can be set at the same time, so callers test
// IsInProcess as well where it matters.
bool IsFailed(const Core::CatalogItem* offer) { return (offer->GetProgressStateId() & (16 | 32)) != 0; }

bool IsInProcess(const Core::CatalogItem* offer)
{
    return (offer->GetProgressStateId() & Core::CatalogItem::PROGRESS_IN_PROCESS) != 0;
}

} // namespace

// One name more than there are limits in m_timeValues: name i + 1 belongs to an age that has
// reached limit i, and name 0 to an age below the first limit.
wxString MessageListBox::m_timeNames[37];

// Must stay in ascending order, because AgeStep stops at the first limit above the age. A limit
// added here needs a name at the matching place in InitTimeNames, and both array sizes and the
// loop bounds must follow.
const wxTimeSpan MessageListBox::m_timeValues[36] = {
    wxTimeSpan::Seconds(30), wxTimeSpan::Minutes(1),  wxTimeSpan::Minutes(2),  wxTimeSpan::Minutes(3),
    wxTimeSpan::Minutes(4),  wxTimeSpan::Minutes(5),  wxTimeSpan::Minutes(10), wxTimeSpan::Minutes(15),
    wxTimeSpan::Minutes(20), wxTimeSpan::Minutes(25), wxTimeSpan::Minutes(30), wxTimeSpan::Hours(1),
    wxTimeSpan::Hours(2),    wxTimeSpan::Hours(3),    wxTimeSpan::Hours(4),    wxTimeSpan::Hours(5),
    wxTimeSpan::Hours(6),    wxTimeSpan::Hours(7),    wxTimeSpan::Hours(8),    wxTimeSpan::Hours(9),
    wxTimeSpan::Hours(10),   wxTimeSpan::Hours(11),   wxTimeSpan::Hours(12),   wxTimeSpan::Hours(24),
    wxTimeSpan::Hours(48),   wxTimeSpan::Hours(72),   wxTimeSpan::Hours(96),   wxTimeSpan::Hours(120),
    wxTimeSpan::Hours(144),  wxTimeSpan::Hours(168),  wxTimeSpan::Hours(336),  wxTimeSpan::Hours(504),
    wxTimeSpan::Hours(672),  wxTimeSpan::Hours(744),  wxTimeSpan::Hours(4392), wxTimeSpan::Hours(8760)};

// Returns the text unchanged when it fits, otherwise its longest fitting beginning followed by
// three dots. When not even the dots fit, the dots are still returned, so the result can be wider
// than the width.
wxString wxChopText(wxDC& dc, const wxString& text, int width)
{
    if (dc.GetTextExtent(text).x <= width)
        return text;
    const wxString ellipsis("...");
    size_t fits = 0;
    // With 10 pixels for every character and a width of 80, a ten-letter text is too wide; five
    // letters plus dots take 80 and fit, six take 90 and end the loop, so five letters are kept.
    for (size_t n = 0; n < text.length(); ++n)
    {
        if (dc.GetTextExtent(text.Left(n) + ellipsis).x > width)
            break;
        fits = n;
    }
    return text.Left(fits) + ellipsis;
}

// clang-format off
wxBEGIN_EVENT_TABLE(MessageListBox, BaseVListBox)
wxEND_EVENT_TABLE()
    // clang-format on

    MessageListBox::MessageListBox(wxWindow* parent, bool multipleSelection)
    : BaseVListBox(parent, multipleSelection), m_favorites(Core::FavoriteHash::GetInstance())
{
    SetItems(nullptr, true);
    InitTimeNames();

    const IControlsHost* host = IControlsHost::Get();
    // Without a host the English sold picture, sold_en_98x76.png, is used.
    const wxString language = host ? host->GetISOLang() : wxString("en");
    m_imgThrobber = LoadListPicture("rc/img/throbber.png");
    m_imgNoPhoto = LoadListPicture("rc/img/noPhoto_98x76.png");
    m_imgNoCar = LoadListPicture("rc/img/noCar_98x76.png");
    m_imgSold = LoadListPicture(wxString::Format("rc/img/sold_%s_98x76.png", language));

    // Comes before the AddRightButton calls because they are given the picture pointers.
    InitBitmap();
    // Buttons with the same offset never appear in one row: Refresh replaces Internet on a failed
    // offer, and Restore belongs to the bin. Call exists twice because the favourites list has no
    // Favorite button, so its phone moves from 79 to the free place at 42.
    AddRightButton(HtmlButtonAction::Refresh, 5, g_btmBigRefresh, g_btmBigRefreshHover, g_btmBigRefreshPressed);
    AddRightButton(HtmlButtonAction::Internet, 5, g_btmInternet, g_btmInternetHover, g_btmInternetPressed);
    AddRightButton(HtmlButtonAction::Favorite, 42, g_btmFavorite, g_btmFavoriteHover, g_btmFavoriteHover);
    AddRightButton(HtmlButtonAction::Call, 79, g_btmPhone, g_btmPhoneHover, g_btmPhonePressed);
    AddRightButton(HtmlButtonAction::Call, 42, g_btmPhone, g_btmPhoneHover, g_btmPhonePressed);
    AddRightButton(HtmlButtonAction::Restore, 5, g_btmRestore, g_btmRestoreHover, g_btmRestorePressed);
}

MessageListBox::~MessageListBox() = default;

// Translates the names once for all lists. The first name serves as the mark that the table is
// filled, so later calls return at once and the names keep the language that was active at the
// first call.
void MessageListBox::InitTimeNames()
{
    if (!m_timeNames[0].empty())
        return;
    const char* const names[37] = {
        "0 secs",     "30 secs",          "1 minute",   "2 minute",   "3 minutes",   "4 minutes",  "5 minutes",
        "10 minutes", "15 minutes",       "20 minutes", "25 minutes", "30 minutes",  "1 hour",     "2 hours",
        "3 hours",    "4 hours",          "5 hours",    "6 hours",    "7 hours",     "8 hours",    "9 hours",
        "10 hours",   "11 hours",         "12 hours",   "One day",    "Two days",    "Three days", "Four days",
        "Five days",  "Six days",         "One week",   "Two weeks",  "Three weeks", "Four weeks", "One month",
        "Half year",  "One year and more"};
    for (size_t i = 0; i < 37; ++i)
        m_timeNames[i] = wxGetTranslation(names[i]);
}

wxString MessageListBox::GetAdvanceTime(const wxDateTime& created)
{
    return GetAdvanceTime(created, wxDateTime::Now());
}

wxString MessageListBox::GetAdvanceTime(const wxDateTime& created, const wxDateTime& now)
{
    InitTimeNames();
    return m_timeNames[AgeStep(created, now)];
}

// Gives the index of the name to show. An age of 90 seconds has passed the limits of 30 and 60
// seconds but not that of 120, so the result is 2, "1 minute". A creation time in the future gives
// 0.
size_t MessageListBox::AgeStep(const wxDateTime& created, const wxDateTime& now)
{
    // An unknown time counts as the oldest step, as does an age of 8760 hours or more.
    if (!created.IsValid() || !now.IsValid())
        return 36;
    const wxLongLong age = (now - created).GetSeconds();
    for (size_t i = 0; i < 36; ++i)
        if (m_timeValues[i].GetSeconds() > age)
            return i;
    return 36;
}

// The bounds are in the display currency, as PriceLevel compares them with the converted price.
// Nothing is repainted here.
void MessageListBox::SetMiddleInterval(double low, double high)
{
    m_middleLow = low;
    m_middleHigh = high;
}

Core::CatalogItem* MessageListBox::GetSelectedCatalog() const
{
    Core::ItemDataBase* item = GetSelectedItem();
    return item ? item->GetCatalogItem() : nullptr;
}

// Null for a group heading, a missing entry and an entry without an item, so callers need to check
// just the result.
Core::CatalogItem* MessageListBox::GetCatalogAt(size_t row) const
{
    const Core::ItemOrGroupData* entry = GetEntry(row);
    if (!entry || entry->IsGroup() || !entry->GetItem())
        return nullptr;
    return entry->GetItem()->GetCatalogItem();
}

Core::CatalogItem* MessageListBox::GetHoverCatalog() const
{
    // The hover row can be out of range, for instance after the list has shrunk, and is checked
    // before use.
    return m_hoverRow < GetItemCount() ? GetCatalogAt(m_hoverRow) : nullptr;
}

// The widths are those of the pictures that DrawPrice chooses by the same currency test; the two
// must agree or the texts are no longer centred on the panel.
int MessageListBox::GetPanelWidth()
{
    return Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency() == longPriceCurrency ? 145 : 114;
}

void MessageListBox::Refresh(bool eraseBackground, const wxRect* rect) { BaseVListBox::Refresh(eraseBackground, rect); }

wxCoord MessageListBox::OnMeasureItem(size_t row) const { return MeasureRow(row, offerHeight); }

void MessageListBox::OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const
{
    if (!m_items || m_items->GetCount() == 0)
        return;
    Core::ItemDataBase* item = DrawGroupOrGetItem(dc, rect, row);
    Core::CatalogItem* offer = item ? item->GetCatalogItem() : nullptr;
    if (!offer)
        return;

    const int panel = GetPanelWidth();
    // Reading the database here would hold up the paint, so the row is drawn with what the offer
    // has and is queued for loading.
    if (!offer->IsLoaded())
        QueueUpload(row);
    // Unread offers are bold.
    const wxFontWeight weight =
        (offer->GetStateTypeId() & Core::CatalogItem::STATE_READ) ? wxFONTWEIGHT_NORMAL : wxFONTWEIGHT_BOLD;

    // Declared here because PictureOf may return a reference to it, which has to stay valid until
    // the frame is drawn.
    wxImage photo;
    const wxImage& picture = PictureOf(offer, photo);
    ListRowLook::DrawPictureFrame(dc, rect, picture.IsOk() ? wxBitmap(picture) : wxBitmap());

    DrawTexts(dc, rect, offer, weight, panel, GetRowTextColour(row, ListRowLook::textColour));
    DrawPrice(dc, rect, offer, panel);
    DrawRowButtons(dc, rect, row, offer);
}

// Folds what the row shows of its offer into one number, so that a changed offer gives a different
// value, barring a hash collision. Text or state newly added to the painting has to be added here
// too. A row without an offer gives 0.
uint64_t MessageListBox::GetRowDetail(size_t row) const
{
    const Core::CatalogItem* offer = GetCatalogAt(row);
    if (!offer)
        return 0;
    // Starting from the address tells apart two offer objects with equal contents.
    uint64_t detail = reinterpret_cast<uintptr_t>(offer);
    // Multiplying before mixing in the next value makes the order count, so two texts that swap
    // places change the result.
    const auto add = [&detail](uint64_t value) { detail = detail * 1000003u ^ value; };
    add(offer->GetId());
    // The step and not the date is added, because the shown age changes as time passes while the
    // date stays the same.
    add(AgeStep(offer->GetDateCreated(), wxDateTime::Now()));
    add(static_cast<uint64_t>(PriceLevel(offer)));
    add(static_cast<uint64_t>(offer->GetProgressStateId()));
    add(static_cast<uint64_t>(offer->GetStateTypeId()));
    add(static_cast<uint64_t>(offer->GetStateId()));
    add(m_favorites && m_favorites->IsFavotite(offer->GetId()) ? 1 : 0);
    const std::hash<wxString> text;
    for (const wxString* shown :
         {&offer->GetImage(), &offer->GetPriceText(), &offer->GetMark(), &offer->GetModel(), &offer->GetModelVariant(),
          &offer->GetCategory(), &offer->GetColor(), &offer->GetZipCode(), &offer->GetShortAddress(),
          &offer->GetMileageText(), &offer->GetPowerText(), &offer->GetFuelTypeOrGearbox(), &offer->GetPhone()})
        add(text(*shown));
    add(offer->IsLoaded() ? 1 : 0);
    add(static_cast<uint64_t>(offer->GetVAT()));
    add(offer->IsMetallic() ? 1 : 0);
    add(static_cast<uint64_t>(offer->GetManufactureDate()));
    add(static_cast<uint64_t>(offer->GetLastInspectionDate()));
    // A photo whose file arrives after the offer names it.
    add(!offer->GetImage().empty() && wxFileExists(offer->GetImage()) ? 1 : 0);
    return detail;
}

// Returns 0 for a low, 1 for a middle and 2 for a high price. Both bounds belong to the middle:
// with 5000 and 8000, a converted price of 4999 gives 0, 5000 and 8000 give 1, and 8001 gives 2.
// Without highlighting or a usable exchange rate the result is the neutral 1.
int MessageListBox::PriceLevel(const Core::CatalogItem* offer) const
{
    if (!m_useHighlight)
        return 1;
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    const int currency = rates->GetSystemCurrency();
    if (!rates->CanConvert(offer->GetCurrencyId(), currency))
        return 1;
    // Converted first, since offers may be priced in different currencies while the bounds are in
    // one.
    const double price = offer->GetPrice() * rates->GetRate(offer->GetCurrencyId(), currency);
    if (price < m_middleLow)
        return 0;
    return price > m_middleHigh ? 2 : 1;
}

// The order of the tests sets the priority: a running download hides the sold and failed pictures,
// and sold hides failed. The result refers either to a picture of this list or to the caller's
// photo, which is filled only when the offer's own file is loaded.
const wxImage& MessageListBox::PictureOf(const Core::CatalogItem* offer, wxImage& photo) const
{
    if (IsInProcess(offer))
        return m_imgThrobber;
    if (offer->GetStateId() == Core::CatalogItem::COMMERCE_STATE_SOLD)
        return m_imgSold;
    if (IsFailed(offer))
        return m_imgNoCar;
    const wxString& file = offer->GetImage();
    if (file.empty() || !wxFileExists(file))
        return m_imgNoPhoto;
    // A file that exists but cannot be read as an image shows the same picture as a missing one.
    if (!photo.LoadFile(file, wxBITMAP_TYPE_ANY, -1))
        return m_imgNoPhoto;
    return photo;
}

void MessageListBox::DrawTexts(wxDC& dc, const wxRect& rect, const Core::CatalogItem* offer, wxFontWeight weight,
                               int panel, const wxColour& colour) const
{
    dc.SetTextForeground(colour);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    // The texts centred in the price panel's column, one 20-pixel line at the given top.
    const auto panelText = [&](int y) { return wxRect(rect.width - 242, y, panel - 18, 20); };

    dc.SetFont(RowFont(10, weight));
    // The age is centred under the photo; the 118 pixels of its column are a minimum, as the
    // fonts here are larger than those the row was laid out for: a wider text (bold "One year
    // and more") starts at the row's edge and runs on below the text column.
    const wxString age = GetAdvanceTime(offer->GetDateCreated());
    const int ageWidth = std::max(118, dc.GetTextExtent(age).x + 2);
    dc.DrawLabel(age, wxRect(rect.x, rect.y + rect.height - 17, ageWidth, 20), wxALIGN_CENTER);
    if (offer->GetVAT() == 1)
        dc.DrawLabel(_("VAT reclaimable"), panelText(rect.y + 36), wxALIGN_CENTER);

    // The texts start at 120 and end where the price panel begins. In a row 800 wide starting at x
    // 0 the width is 420, so they stop at 540, which is also 800 - 260.
    const int textWidth = rect.width - 380;
    dc.SetFont(RowFont(14, weight));
    const wxString title = offer->GetMark() + " " + offer->GetModel() + " " + offer->GetModelVariant();
    dc.DrawText(wxChopText(dc, title, textWidth), rect.x + 120, rect.y + 10);

    dc.SetFont(RowFont(12, weight));
    dc.DrawText(offer->GetCategory(), rect.x + 120, rect.y + 35);

    wxString details = offer->GetPowerText();
    if (!details.empty())
        details += ", ";
    // The colour and the metallic mark are each optional, and the branches keep the separators
    // right: power, colour, mark and fuel give "power, colour metallic, fuel", while fuel alone
    // stands without a comma.
    const wxString metallic = offer->IsMetallic() ? _("metallic") : wxString();
    if (offer->GetColor().empty() && metallic.empty())
        details += offer->GetFuelTypeOrGearbox();
    else if (metallic.empty())
        details += offer->GetColor() + ", " + offer->GetFuelTypeOrGearbox();
    else
        details += offer->GetColor() + " " + metallic + ", " + offer->GetFuelTypeOrGearbox();
    // Removes the leading space left when neither power nor colour is known but the metallic mark
    // is set.
    dc.DrawText(details.Trim(false), rect.x + 120, rect.y + 50);
    dc.DrawLabel(Core::ClassValue::GetStringByShortDate(offer->GetManufactureDate()), panelText(rect.y + 50),
                 wxALIGN_CENTER);

    wxString inspection = Core::ClassValue::GetStringByShortDate(offer->GetLastInspectionDate());
    if (!inspection.empty())
        inspection = _("HU/AU") + " " + inspection + ",";
    wxString place = inspection + " " + offer->GetZipCode() + " " + offer->GetShortAddress();
    // Trimmed before it is chopped, because without an inspection date the text starts with a
    // space that would take up width.
    dc.DrawText(wxChopText(dc, place.Trim(false), textWidth), rect.x + 120, rect.y + 65);
    dc.DrawLabel(offer->GetMileageText(), panelText(rect.y + 65), wxALIGN_CENTER);
}

// Takes a non-const offer because painting also stores the price level in it.
void MessageListBox::DrawPrice(wxDC& dc, const wxRect& rect, Core::CatalogItem* offer, int panel) const
{
    InitBitmap();
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    const int currency = rates->GetSystemCurrency();
    const wxBitmap* panelPicture = currency == longPriceCurrency ? g_btmPriceLong : g_btmPrice;
    if (panelPicture && panelPicture->IsOk())
        dc.DrawBitmap(*panelPicture, rect.width - 260, rect.y + 5, false);

    // The band is in the display currency: a price that cannot be brought into it stays
    // in the neutral colour.
    const int level = PriceLevel(offer);
    const wxColour colour = level == 0 ? priceLowColour : level == 2 ? priceHighColour : priceMiddleColour;
    // With highlighting off the offer keeps the level stored earlier.
    if (m_useHighlight)
        offer->SetPriceLevel(level);
    dc.SetFont(RowFont(14, wxFONTWEIGHT_BOLD));
    dc.SetTextForeground(colour);
    // The label is 18 pixels narrower than the panel and starts 18 pixels in from its left edge,
    // so it ends at the panel's right edge: 96 wide for 114, 127 wide for 145.
    dc.DrawLabel(offer->GetPriceText(), wxRect(rect.width - 242, rect.y + 5, panel - 18, 31), wxALIGN_CENTER);
}

void MessageListBox::DrawRowButtons(wxDC& dc, const wxRect& rect, size_t row, const Core::CatalogItem* offer) const
{
    // The resting pictures; the hover machinery of the base paints the hover and pressed
    // looks over the button under the mouse. The rectangle handed to DrawButton is the
    // row's own (one pixel above the item rectangle) so that y 3 lands at rect.y + 2.
    const wxRect rowRect(rect.x, rect.y - 1, rect.width, rect.height + 2);
    auto draw = [&](ButtonIndex index, const wxBitmap* look)
    {
        const ButtonInformation* button = m_buttons[index];
        // The pointers are compared to see whether the resting picture was asked for. A favourite
        // asks for the hover picture instead, so it keeps that look even under the mouse.
        if (button == m_hover && row == m_hoverRow && look == button->normal)
            DrawButton(dc, button, rowRect, row);
        else
            button->DrawBitmap(look, dc, rowRect);
    };
    const bool hasPhone = !offer->GetPhone().empty();
    switch (m_type)
    {
    case Core::ItemsInGroupsBase::CATALOG_CRITERIA:
        // A failed offer has no page or phone buttons, just Refresh, and not even that while a new
        // download is running.
        if (IsFailed(offer))
        {
            if (!IsInProcess(offer))
                draw(BUTTON_REFRESH, g_btmBigRefresh);
            break;
        }
        draw(BUTTON_INTERNET, g_btmInternet);
        draw(BUTTON_FAVORITE,
             m_favorites && m_favorites->IsFavotite(offer->GetId()) ? g_btmFavoriteHover : g_btmFavorite);
        if (hasPhone)
            draw(BUTTON_CALL, g_btmPhone);
        break;
    case Core::ItemsInGroupsBase::CATALOG_FAVORITE:
        draw(BUTTON_INTERNET, g_btmInternet);
        if (hasPhone)
            draw(BUTTON_CALL_FAVORITES, g_btmPhone);
        break;
    case Core::ItemsInGroupsBase::CATALOG_BIN:
        draw(BUTTON_RESTORE, g_btmRestore);
        break;
    default:
        break;
    }
}

// Decides which buttons react to the mouse in the given row. The flags belong to the buttons and
// not to the rows, so they describe one row at a time and must be set again when the hovered row
// or its offer changes.
void MessageListBox::SetActiveButtons(size_t row)
{
    // A heading leaves the flags as they are; a row without an offer, in contrast, switches all
    // buttons off.
    const Core::ItemOrGroupData* entry = GetEntry(row);
    if (entry && entry->IsGroup())
        return;
    // Cleared first, so the cases below need to name just the buttons they offer.
    for (ButtonInformation* button : m_buttons)
        button->active = false;
    const Core::CatalogItem* offer = GetCatalogAt(row);
    if (!offer)
        return;
    const bool hasPhone = !offer->GetPhone().empty();
    switch (m_type)
    {
    case Core::ItemsInGroupsBase::CATALOG_CRITERIA:
        if (IsFailed(offer))
        {
            m_buttons[BUTTON_REFRESH]->active = !IsInProcess(offer);
            break;
        }
        m_buttons[BUTTON_INTERNET]->active = true;
        m_buttons[BUTTON_FAVORITE]->active = true;
        m_buttons[BUTTON_CALL]->active = hasPhone;
        break;
    case Core::ItemsInGroupsBase::CATALOG_FAVORITE:
        m_buttons[BUTTON_INTERNET]->active = true;
        m_buttons[BUTTON_CALL_FAVORITES]->active = hasPhone;
        break;
    case Core::ItemsInGroupsBase::CATALOG_BIN:
        m_buttons[BUTTON_RESTORE]->active = true;
        break;
    default:
        break;
    }
}

// Acts on the row under the mouse, not on the selection. Events carry pointers to local variables,
// so a handler that needs the data later must copy it.
void MessageListBox::DoButtonAction(HtmlButtonAction action, wxMouseEvent& event)
{
    // The receivers get the index converted by the item list, not the visible row number.
    size_t index = m_items ? m_items->ConvertIndex(m_hoverRow) : 0;
    Core::CatalogItem* offer = GetHoverCatalog();
    switch (action)
    {
    case HtmlButtonAction::Restore:
        SendToParent(wxEVT_MESSAGE_RESTORE_CLICK_EVENT, &index);
        Refresh(true);
        break;
    case HtmlButtonAction::Delete:
        SendToParent(wxEVT_MESSAGE_DELETE_CLICK_EVENT, &index);
        Refresh(true);
        break;
    case HtmlButtonAction::Favorite:
    {
        // A heading or a stale row has no offer to add: nothing to ask about.
        if (!offer)
            break;
        FavoritePopUpStruct favorite;
        favorite.point = ClientToScreen(event.GetPosition());
        favorite.messageId = offer->GetId();
        favorite.lineId = m_hoverRow;
        SendToParent(wxEVT_MESSAGE_FAVORITE_CLICK_EVENT, &favorite);
        // Forgets the hovered button once the handlers have returned.
        m_hover = nullptr;
        break;
    }
    case HtmlButtonAction::Internet:
        if (m_hover && offer)
            UrlLauncher::Open(offer->GetDetailUrls());
        break;
    case HtmlButtonAction::Call:
    {
        Core::CallPopUpStruct call;
        call.point = ClientToScreen(event.GetPosition());
        if (offer)
        {
            call.phones = offer->GetPhone();
            // The country is looked up unless the text both starts with "+" and contains a comma;
            // a single number with "+" still gets one.
            if (!(call.phones.StartsWith("+") && call.phones.Contains(",")))
            {
                // The index held by the offer is preferred, and the database is asked just when
                // there is none.
                if (const Core::ShortIndexStruct* shortIndex = offer->GetShortIndex())
                    call.country = shortIndex->indxCOUNTRY;
                else if (IControlsHost* host = IControlsHost::Get())
                {
                    if (Core::DataBaseProvider* database = host->GetDataBaseProvider())
                        call.country = database->GetShortIndexCountryCode(offer->GetId());
                }
            }
        }
        // Sent even without an offer; the structure then carries just the screen position.
        SendToParent(wxEVT_MESSAGE_CALL_CLICK_EVENT, &call);
        break;
    }
    case HtmlButtonAction::Refresh:
    {
        IControlsHost* host = IControlsHost::Get();
        // When the host refuses, the offer keeps its state and the button stays usable.
        if (!offer || !host || !host->Process(offer))
            break;
        // This bit brings up the throbber in PictureOf and takes Refresh away from a failed offer,
        // which prevents a second request for it while the first is running.
        offer->SetProgressStateId(offer->GetProgressStateId() | Core::CatalogItem::PROGRESS_IN_PROCESS);
        offer->SetRefreshStarted(wxDateTime::Now());
        if (m_hover)
            m_hover->active = false;
        IsButtonOut(event.GetX(), event.GetY());
        // Works out the active buttons again from the new state and repaints the row.
        RefreshRow(m_hoverRow);
        break;
    }
    default:
        break;
    }
}

// For a row whose offer has changed. When it is the hovered row, its buttons are worked out again
// too, since the change may have added or removed some under a resting mouse. Rows out of range
// are ignored.
void MessageListBox::RefreshRow(size_t row)
{
    wxASSERT(wxIsMainThread());
    if (row >= GetItemCount())
        return;
    // There is no mouse event to take the position from, so the current one is asked for and
    // converted to list coordinates.
    const wxPoint mouse = ScreenToClient(wxGetMouseState().GetPosition());
    IsButtonOut(mouse.x, mouse.y);
    if (row == m_hoverRow)
        SetActiveButtons(row);
    BaseVListBox::RefreshRow(row);
}

// Called while painting. Rows are collected and a single deferred call handles them all: ten
// unloaded rows in one paint lead to one UploadQueued.
void MessageListBox::QueueUpload(size_t row) const
{
    m_uploadRows.push_back(row);
    if (m_uploadPosted)
        return;
    m_uploadPosted = true;
    // CallAfter needs a non-const object, while painting is const.
    const_cast<MessageListBox*>(this)->CallAfter(&MessageListBox::UploadQueued);
}

void MessageListBox::UploadQueued()
{
    // The flag is reset and the rows are taken out before any work, so a row queued during the
    // loading goes into a fresh list and posts a new call.
    m_uploadPosted = false;
    std::vector<size_t> rows;
    rows.swap(m_uploadRows);
    IControlsHost* host = IControlsHost::Get();
    Core::DataBaseProvider* database = host ? host->GetDataBaseProvider() : nullptr;
    // The rows taken out are dropped; an offer still not loaded is queued again at its next paint.
    if (!database)
        return;
    for (const size_t row : rows)
    {
        // The list may have changed since the row was queued, so the row is checked and its offer
        // fetched anew. A row queued twice is loaded once, as the second pass finds the offer
        // loaded.
        Core::CatalogItem* offer = row < GetItemCount() ? GetCatalogAt(row) : nullptr;
        // A failure leaves the offer as it was; its next paint queues it again.
        if (offer && !offer->IsLoaded() && database->UploadCatalogItem(offer))
            BaseVListBox::RefreshRow(row);
    }
}

} // namespace Dravnel::UI::Controls
