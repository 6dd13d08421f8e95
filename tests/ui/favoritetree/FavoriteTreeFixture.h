#pragma once

// The favourites page in a real window: a navigator panel that records the captions the page
// sends its parent, a screen container beside it, and the model of the model tests over a
// fresh database, whose only folder is the main folder "All".

#include "ModelFixture.h"
#include "support/GuiTest.h"
#include "ui/controls/IControlsHost.h"
#include "ui/messagedetail/IOfferViewsHost.h"
#include "ui/messagedetail/ModelViewsHost.h"

#include <vector>
#include <wx/dataview.h>
#include <wx/panel.h>

namespace Dravnel::Core
{
class FavoriteFolder;
} // namespace Dravnel::Core

namespace Dravnel::UI
{
class FavoriteTree;
class ScreenContainer;
} // namespace Dravnel::UI

namespace Dravnel::Test
{

class FavoriteControlsHost : public UI::Controls::IControlsHost
{
public:
    Core::DataBaseProvider* GetDataBaseProvider() override { return database; }
    bool Process(Core::CatalogItem*) override { return false; }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool) const override { return path; }
    void RegisterContact(UI::Controls::SellerPopup*) override {}
    void UnRegisterContact(UI::Controls::SellerPopup*) override {}
    void Restart(const wxString&) override {}

    Core::DataBaseProvider* database = nullptr;
};

/// The navigator accordion as the page sees it: its parent, which hears the captions and
/// the new-request tool's state.
class CaptionPanel : public wxPanel
{
public:
    explicit CaptionPanel(wxWindow* parent);

    std::vector<wxString> captions;
    /// Whether each caption came with a picture.
    std::vector<bool> pictures;
    /// The states asked of the new-request tool (1 on, 0 off).
    std::vector<int> tools;
};

class FavoriteTreeFixture : public GuiTest
{
protected:
    FavoriteTreeFixture();
    ~FavoriteTreeFixture() override;

    Core::ModelApp& Model() { return m_models.Model(); }
    Core::FavoriteFolder* Root();
    /// Stores a folder under the parent through the model (before the page is made).
    Core::FavoriteFolder* StoreFolder(const wxString& name, Core::FavoriteFolder* parent);
    /// Stores `count` offers and files them in the folder; their ids.
    std::vector<size_t> FileOffers(Core::FavoriteFolder* folder, size_t count);

    /// Makes the page (with container and wiring) and fills it.
    UI::FavoriteTree* MakeTree();
    void DestroyTree();
    /// The row of a path of folder names ("All/Cars"); invalid when there is none.
    wxDataViewItem Row(const wxString& path) const;
    /// Every row as a path, depth first.
    std::vector<wxString> Paths() const;
    long Total(const wxDataViewItem& item) const;
    /// Selects and activates the row as the tree control's delayed activation does.
    void Activate(const wxDataViewItem& item);
    /// Runs a menu command of the page on the selected row.
    void Command(int id);
    /// The rows the folder command's dialog ends with: "Ok" after typing the name.
    void AnswerName(const wxString& name);
    /// Selects every offer of the offer list.
    void SelectAllOffers();
    /// Ids of the offers in the favourites list.
    std::vector<size_t> ListedIds();

    ModelHolder m_models;
    ModelViewsHost m_viewsHost;
    FavoriteControlsHost m_controlsHost;
    CaptionPanel* m_navigator = nullptr;
    UI::ScreenContainer* m_container = nullptr;
    UI::FavoriteTree* m_tree = nullptr;
};

} // namespace Dravnel::Test
