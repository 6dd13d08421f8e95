/*
 * Builds the rows of the options page from the options map and links them to the settings screen.
 * A leaf row carries a pointer to its map item, and that pointer is the way from a selection to a
 * page: the base tree raises an activation, OnItemActivated passes the row to ActivateItem, which
 * sends the caption to the parent and the map item to the screen. SetFocus brings the page up,
 * placing the screen and choosing the first row when none is selected. The screen exists only
 * while a container is set.
 */
#include "ui/optionstree/OptionsTree.h"

#include "configuration/MapGroup.h"
#include "configuration/MapItem.h"
#include "configuration/MapPart.h"
#include "ui/artwork/Artwork.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/navigate/wxDataViewBitmapText.h"
#include "ui/optionstree/OptionTreeItemInfoData.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/configurationscreen/ConfigurationScreen.h"

namespace Dravnel::UI
{

namespace
{

const char* const Owner = "OptionsTree";

/// The row pictures in the order of the options map's image indexes.
const char* const RowImages[] = {"options_general", "options_search", "options_language", "options_call",
                                 "options_account"};
/// The caption pictures, at the same indexes as the row pictures.
const char* const CaptionImages[] = {"options_general_white", "options_search_white", "options_language_white",
                                     "options_call_white", "options_account_white"};

constexpr int ColumnMinWidth = 150;
constexpr int ColumnWidth = 250;
/// Column 0 keeps this many pixels less than the window's width.
constexpr int ColumnWidthMargin = 5;

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(OptionsTree, Controls::wxNavigateTreeCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(OptionsTree, Controls::wxNavigateTreeCtrl)
    EVT_DATAVIEW_ITEM_ACTIVATED(OptionsTree::ID_PAGE, OptionsTree::OnItemActivated)
    EVT_SET_FOCUS(OptionsTree::OnFocus)
    EVT_SIZE(OptionsTree::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on

    OptionsTree::OptionsTree(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long,
                             const wxValidator& validator)
    : Controls::wxNavigateTreeCtrl(parent, id, pos, size, wxDV_NO_HEADER, validator)
{
    for (const char* name : CaptionImages)
        m_captionImages.push_back(Artwork::GetBitmap(Owner, name));
    m_icon = Artwork::GetBitmap(Owner, "options_xpm");
    m_activeIcon = Artwork::GetBitmap(Owner, "options_active_xpm");
    m_captionBitmap = m_activeIcon;
}

// The screen goes in the destructor's body, while m_map still exists, because it may be showing
// one of the map's items.
OptionsTree::~OptionsTree() { DestroyScreen(); }

void OptionsTree::SetCaptionText(const wxString& text) { m_captionText = text; }

void OptionsTree::DestroyScreen()
{
    if (!m_screen)
        return;
    if (m_container)
        m_container->RemoveChild(m_screen);
    delete m_screen;
    m_screen = nullptr;
}

void OptionsTree::SetContainer(ScreenContainer* container)
{
    // DestroyScreen takes the screen out of m_container, so it must run before the new container
    // is stored. Setting the same container again keeps the screen, and null only drops it.
    if (container != m_container)
        DestroyScreen();
    m_container = container;
    if (m_screen || !m_container)
        return;
    m_screen =
        new ConfigurationScreen(m_container, wxID_ANY, wxDefaultPosition, wxSize(1, 1), 0, "configurationScreen");
    m_screen->Hide();
    // The container shows the screen only once it is placed.
    m_container->RemoveChild(m_screen);
}

void OptionsTree::Fill(std::unique_ptr<Configuration::MapGroup> map)
{
    // Rows and the shown page of an earlier map point into it: both go before it does.
    m_currentItem = nullptr;
    if (m_screen)
        m_screen->ShowScreen(nullptr);
    // The top-level rows are collected before the loop, since DeleteItem changes the list of
    // children; each one takes its subtree along.
    wxDataViewItemArray top;
    GetStore()->GetChildren(wxDataViewItem(), top);
    for (const wxDataViewItem& item : top)
        DeleteItem(item);
    m_map = std::move(map);

    auto* images = new ArrayOfBitmaps();
    for (const char* name : RowImages)
        images->Add(Artwork::GetBitmap(Owner, name));
    // The tree takes ownership of the list. It must be set before FillGroup runs: AppendItem looks
    // up the bitmap by index at once, and a row added without a list would get an empty picture.
    SetImageList(images);
    SetRowHeight(ROW_HEIGHT);
    if (wxDataViewColumn* column = GetColumn(0))
    {
        column->SetMinWidth(ColumnMinWidth);
        column->SetWidth(ColumnWidth);
        column->SetAlignment(wxALIGN_LEFT);
    }
    if (m_map)
        FillGroup(wxDataViewItem(), *m_map);
}

void OptionsTree::FillGroup(const wxDataViewItem& parent, const Configuration::MapGroup& group)
{
    for (const Configuration::MapPart* part : group.GetArray())
    {
        // Only leaf rows get client data; a group row gets none, which is how ActivateItem tells
        // the two apart. A part that is neither item nor group adds no row.
        if (Configuration::MapItem* item = part->GetItem())
            AppendItem(parent, item->GetTitle(), item->GetImage(), -1, new OptionTreeItemInfoData(item));
        else if (const Configuration::MapGroup* sub = part->GetGroup())
        {
            // The container row is made first because the recursive call needs it as the parent of
            // the group's rows.
            const wxDataViewItem row = AppendContainerItem(parent, sub->GetName(), sub->GetImage(), sub->GetImage());
            FillGroup(row, *sub);
        }
    }
}

void OptionsTree::Activate(size_t index)
{
    wxDataViewItemArray top;
    GetStore()->GetChildren(wxDataViewItem(), top);
    if (index >= top.GetCount())
        return;
    SelectItem(top[index]);
    // SelectItem leaves the activation to a later event, so the page is shown directly here
    // instead of waiting for it.
    ActivateItem(top[index]);
}

void OptionsTree::ActivateItem(const wxDataViewItem& item)
{
    // The cast relies on row data being of the type FillGroup attaches.
    auto* data = item.IsOk() ? static_cast<OptionTreeItemInfoData*>(GetItemData(item)) : nullptr;
    // Cleared before the early return, so GetCurrentItem gives null after a group row or an
    // invalid item.
    m_currentItem = nullptr;
    if (!data)
        return;
    m_currentItem = data->GetMapItem();
    UpdateCaptionOfScreen();
    if (m_screen)
        m_screen->ShowScreen(m_currentItem);
}

void OptionsTree::UpdateCaptionOfScreen()
{
    // Without a current item the last text and bitmap are sent again, at first those from
    // SetCaptionText and the constructor.
    if (m_currentItem)
    {
        m_captionText = m_currentItem->GetTitle();
        const int image = m_currentItem->GetImage();
        // An image index without a caption picture, such as -1 or 5 with the five pictures loaded,
        // gives an empty bitmap.
        m_captionBitmap = image >= 0 && static_cast<size_t>(image) < m_captionImages.size()
                              ? m_captionImages[static_cast<size_t>(image)]
                              : wxNullBitmap;
    }
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The event carries the address of this local, which in turn points at members. It must
    // therefore be handled before the method returns: ProcessEvent does that, a queued event would
    // not.
    CaptionInfo info;
    info.text = &m_captionText;
    info.bitmap = &m_captionBitmap;
    wxCommandEvent event(Controls::wxEVT_SHOW_PANE_EVENT);
    event.SetClientData(&info);
    event.SetEventObject(parent);
    parent->GetEventHandler()->ProcessEvent(event);
}

void OptionsTree::SetFocus()
{
    Controls::wxNavigateTreeCtrl::SetFocus();
    DoPlaceScreens();
    wxDataViewItem item = GetSelection();
    if (!item.IsOk())
    {
        wxDataViewItemArray top;
        GetStore()->GetChildren(wxDataViewItem(), top);
        if (!top.IsEmpty())
        {
            item = top[0];
            SelectItem(item);
        }
    }
    ActivateItem(item);
    // ActivateItem sends no caption for a group row or an empty tree, so it is sent here in any
    // case.
    UpdateCaptionOfScreen();

    // There is nothing to create on the options page: the new-request tool is off meanwhile.
    if (wxWindow* parent = GetParent())
    {
        wxCommandEvent tool(wxEVT_TOOLBAR_BUTTON_EVENT, ID_NEW_ITEM_TOOL);
        tool.SetInt(0);
        tool.SetEventObject(this);
        parent->GetEventHandler()->ProcessEvent(tool);
    }

    wxFocusEvent focus(wxEVT_SET_FOCUS, GetId());
    focus.SetEventObject(this);
    // The event is queued as a copy, so OnFocus runs later and places the screen again.
    GetEventHandler()->AddPendingEvent(focus);
}

void OptionsTree::DoPlaceScreens()
{
    if (!m_container || !m_screen)
        return;
    m_container->PlaceScreen(m_screen);
}

void OptionsTree::OnItemActivated(wxDataViewEvent& event)
{
    if (m_screen)
        ActivateItem(event.GetItem());
    event.Skip();
}

void OptionsTree::OnFocus(wxFocusEvent& event)
{
    DoPlaceScreens();
    event.Skip();
}

void OptionsTree::OnSize(wxSizeEvent& event)
{
    // Replaces the fixed width set by Fill: a window 300 pixels wide gives a column of 295.
    if (wxDataViewColumn* column = GetColumn(0))
        column->SetWidth(event.GetSize().GetWidth() - ColumnWidthMargin);
    event.Skip();
}

} // namespace Dravnel::UI
