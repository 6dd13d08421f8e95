/*
 * Builds the favourites page around a real model and drives it for tests. The constructor opens
 * the database, loads the folders and registers the hosts before any page exists; MakeTree then
 * adds the page to the navigator, and the destructor takes it all down in the opposite direction.
 * Folders and offers are stored through the model, while activation, commands and selection are
 * sent to the page as wx events. The results are read back from the tree's store and from the
 * controller's list.
 */
#include "FavoriteTreeFixture.h"

#include "core/model/StorageData.h"
#include "data/ArrayFavoriteFolders.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/FavoriteFolder.h"
#include "data/FavoriteHash.h"
#include "data/Inform.h"
#include "data/ItemOrGroupData.h"
#include "ui/controls/MessageListBox.h"
#include "ui/editfavorite/EditFavorite.h"
#include "ui/favoritetree/FavoriteTree.h"
#include "ui/favoritetree/FavoriteViewControler.h"
#include "ui/messview/MessagesView.h"
#include "ui/navigate/CaptionInfo.h"
#include "ui/navigate/NavigateEvents.h"
#include "ui/screens/ScreenContainer.h"
#include "ui/screens/messagesscreen/MessagesScreen.h"

#include <functional>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace Dravnel::Test
{

CaptionPanel::CaptionPanel(wxWindow* parent) : wxPanel(parent, wxID_ANY)
{
    Bind(UI::Controls::wxEVT_SHOW_PANE_EVENT,
         [this](wxCommandEvent& event)
         {
             const auto* info = static_cast<UI::CaptionInfo*>(event.GetClientData());
             // The text is copied because the event carries only a pointer. One entry goes into
             // each vector per event, so captions[i] and pictures[i] belong together.
             captions.push_back(*info->text);
             pictures.push_back(info->bitmap && info->bitmap->IsOk());
         });
}

FavoriteTreeFixture::FavoriteTreeFixture()
{
    m_models.Start();
    // The database has to be open before the folders can be loaded from it, and Root needs them
    // loaded.
    EXPECT_TRUE(Model().InitDB("dravnel.db"));
    EXPECT_TRUE(Model().LoadFavoriteFolders());
    m_viewsHost.model = &Model();
    UI::IOfferViewsHost::Set(&m_viewsHost);
    m_controlsHost.database = Model().GetDataBaseProvider();
    UI::Controls::IControlsHost::Set(&m_controlsHost);
    Core::Inform::GetInstance();

    SetFrameClientSize(wxSize(1000, 600));
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    m_navigator = new CaptionPanel(GetFrame());
    // MakeTree adds the page to this sizer through GetSizer, so it must be set before any page is
    // made.
    m_navigator->SetSizer(new wxBoxSizer(wxVERTICAL));
    m_container = new UI::ScreenContainer(GetFrame());
    // Proportion 0 keeps the navigator at its minimum width and proportion 1 gives the container
    // the rest: of 1000 pixels, 260 and 740.
    sizer->Add(m_navigator, 0, wxEXPAND);
    sizer->Add(m_container, 1, wxEXPAND);
    m_navigator->SetMinSize(wxSize(260, 600));
    GetFrame()->SetSizer(sizer);
    GetFrame()->Layout();
}

FavoriteTreeFixture::~FavoriteTreeFixture()
{
    // The order matters: the page goes first, while the container, the hosts and the model it was
    // wired to still exist. Pump then handles events still waiting, before the hosts are unset and
    // the models stopped.
    DestroyTree();
    GetFrame()->DestroyChildren();
    Pump();
    if (Core::Inform* inform = Core::Inform::GetInstance())
        delete inform;
    Core::FavoriteHash::Free();
    UI::Controls::IControlsHost::Set(nullptr);
    UI::IOfferViewsHost::Set(nullptr);
    m_models.Stop();
}

Core::FavoriteFolder* FavoriteTreeFixture::Root() { return (*Model().GetStorageData()->GetFavoriteFolders())[0]; }

Core::FavoriteFolder* FavoriteTreeFixture::StoreFolder(const wxString& name, Core::FavoriteFolder* parent)
{
    auto* folder = new Core::FavoriteFolder;
    folder->SetName(name);
    folder->SetParent(parent);
    Core::ArrayFavoriteFolders folders;
    folders.Add(folder);
    EXPECT_TRUE(Model().AddOrEditFavoriteFolders(folders)) << name;
    return folder;
}

std::vector<size_t> FavoriteTreeFixture::FileOffers(Core::FavoriteFolder* folder, size_t count)
{
    std::vector<size_t> ids;
    for (size_t k = 0; k < count; ++k)
    {
        ids.push_back(m_models.StoreOffer(200, 100, 1));
        // The offer was stored on the line before, so ids.back() is its id; the ids are returned
        // in the order of filing.
        EXPECT_TRUE(Model().AddNewFavorite(Core::ArrayFavoriteFolders(), folder, ids.back()));
    }
    return ids;
}

UI::FavoriteTree* FavoriteTreeFixture::MakeTree()
{
    m_tree = new UI::FavoriteTree(m_navigator, UI::FavoriteTree::ID_PAGE);
    m_navigator->GetSizer()->Add(m_tree, 1, wxEXPAND);
    m_tree->SetCaptionText("Favorites");
    m_tree->SetContainer(m_container);
    m_tree->Fill();
    GetFrame()->Layout();
    m_navigator->Layout();
    return m_tree;
}

void FavoriteTreeFixture::DestroyTree()
{
    if (!m_tree)
        return;
    // Clearing the pointer afterwards lets the destructor call this again when a test has already
    // destroyed the page.
    delete m_tree;
    m_tree = nullptr;
}

wxDataViewItem FavoriteTreeFixture::Row(const wxString& path) const
{
    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    wxDataViewItem item;
    // Descends one level per name, starting from the invalid item, whose children are the top
    // rows. For "All/Cars" it finds "All" first and then looks for "Cars" among its children. Of
    // several children with the same name the last one is taken.
    for (const wxString& name : wxSplit(path, '/', '\0'))
    {
        wxDataViewItemArray children;
        store->GetChildren(item, children);
        wxDataViewItem found;
        for (const wxDataViewItem& child : children)
            if (store->GetItemText(child) == name)
                found = child;
        if (!found.IsOk())
            return wxDataViewItem();
        item = found;
    }
    return item;
}

std::vector<wxString> FavoriteTreeFixture::Paths() const
{
    const UI::Controls::NavigateTreeModel* store = m_tree->GetStore();
    std::vector<wxString> paths;
    // A std::function, since a lambda has to be captured by name to call itself. A folder "Cars"
    // under "All" gives "All" and then "All/Cars".
    const std::function<void(const wxDataViewItem&, const wxString&)> walk =
        [&](const wxDataViewItem& parent, const wxString& prefix)
    {
        wxDataViewItemArray children;
        store->GetChildren(parent, children);
        for (const wxDataViewItem& child : children)
        {
            paths.push_back(prefix + store->GetItemText(child));
            walk(child, paths.back() + "/");
        }
    };
    walk(wxDataViewItem(), wxString());
    return paths;
}

long FavoriteTreeFixture::Total(const wxDataViewItem& item) const
{
    wxVariant value;
    m_tree->GetStore()->GetValue(value, item, 1);
    return value.GetLong();
}

void FavoriteTreeFixture::Activate(const wxDataViewItem& item)
{
    // The row is selected before the event is sent, so handlers that ask for the selection and
    // those that read the event's item see the same row.
    m_tree->Select(item);
    wxDataViewEvent event(wxEVT_DATAVIEW_ITEM_ACTIVATED, m_tree, item);
    m_tree->GetEventHandler()->ProcessEvent(event);
}

void FavoriteTreeFixture::Command(int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    m_tree->GetEventHandler()->ProcessEvent(event);
}

void FavoriteTreeFixture::AnswerName(const wxString& name)
{
    // Prepares the answer only, so it has to be called before the command that opens the dialog.
    // ChangeValue sets the name without sending a text event.
    m_modal.Answer(wxID_OK,
                   [name](wxDialog* dialog)
                   {
                       auto* edit = dynamic_cast<UI::EditFavorite*>(dialog);
                       ASSERT_NE(nullptr, edit);
                       edit->GetTextCtrl()->ChangeValue(name);
                   });
}

void FavoriteTreeFixture::SelectAllOffers()
{
    UI::MessagesView* view = m_tree->GetMessageScreen()->GetItemsView(false);
    UI::Controls::MessageListBox* body = view->GetBody();
    body->DeselectAll();
    for (size_t row = 0; row < view->GetItemCount(); ++row)
        body->Select(row, true);
    // The list box event is sent by hand after the rows are marked, so its handlers run once for
    // the finished selection. It names the last row: 2 for three offers.
    wxCommandEvent event(wxEVT_LISTBOX, body->GetId());
    event.SetEventObject(body);
    event.SetInt(static_cast<int>(view->GetItemCount()) - 1);
    body->GetEventHandler()->ProcessEvent(event);
}

std::vector<size_t> FavoriteTreeFixture::ListedIds()
{
    std::vector<size_t> ids;
    Core::CatalogItems* list = m_tree->GetControler()->GetItemsView();
    // The condition on list gives an empty result when there is no list. Group rows are passed
    // over, because only offers have an id to collect.
    for (size_t k = 0; list && k < list->GetCount(); ++k)
        if (!(*list)[k]->IsGroup())
            ids.push_back((*list)[k]->GetItem()->GetId());
    return ids;
}

} // namespace Dravnel::Test
