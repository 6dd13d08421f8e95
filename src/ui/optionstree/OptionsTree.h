#pragma once

#include "ui/navigate/ITreeBitmap.h"
#include "ui/navigate/wxNavigateTreeCtrl.h"

#include <memory>
#include <vector>
#include <wx/bitmap.h>

namespace Dravnel::Configuration
{
class MapGroup;
class MapItem;
} // namespace Dravnel::Configuration

namespace Dravnel::UI
{

class ConfigurationScreen;
class ScreenContainer;

/// The navigator page "Options": the pages of the program settings as a tree built from the
/// options map, one leaf row per page and one container row per group. Activating a leaf
/// shows its page in the settings screen, which the tree owns and places in the main
/// window's screen container. The tree has no column header and follows its window's width.
/// Main thread only.
class OptionsTree : public Controls::wxNavigateTreeCtrl, public ITreeBitmap
{
public:
    enum
    {
        /// The window id the main window gives the page; activations count only under it.
        ID_PAGE = 2000,
        /// The first of the main window's menu commands that open a settings page.
        ID_MENU_FIRST_PAGE = 9730,
        /// The main window's new-request tool, which the page turns off when it gets the focus.
        ID_NEW_ITEM_TOOL = 9000,
        /// Row height in pixels.
        ROW_HEIGHT = 28
    };

    /// The tree never has a header, whatever `style` says.
    OptionsTree(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxValidator& validator = wxDefaultValidator);
    ~OptionsTree() override;

    /// The page title; the caption shows it until a page is shown.
    void SetCaptionText(const wxString& text);
    /// Binds the page to the screen container: the settings screen is made as the container's
    /// hidden child (owned by the tree). A container set before loses the earlier screen.
    void SetContainer(ScreenContainer* container);
    /// Takes the options map and builds the rows from it; a map given before is dropped with
    /// its rows. Null leaves the page without rows.
    void Fill(std::unique_ptr<Configuration::MapGroup> map);
    /// Selects the index-th top-level row and shows its page; an index without a row does
    /// nothing. The main window's commands 9730 to 9734 call it with their offset.
    void Activate(size_t index);

    void SetFocus() override;
    wxBitmap* GetActiveIcon() override { return &m_activeIcon; }
    wxBitmap* GetIcon() override { return &m_icon; }

    /// Places the settings screen in the container.
    void DoPlaceScreens();
    /// Sends the central pane's caption to the parent.
    void UpdateCaptionOfScreen();

    ConfigurationScreen* GetConfigurationScreen() const { return m_screen; }
    ScreenContainer* GetContainer() const { return m_container; }
    Configuration::MapGroup* GetMap() const { return m_map.get(); }
    /// The options-map item shown now; null when none.
    Configuration::MapItem* GetCurrentItem() const { return m_currentItem; }
    const wxString& GetCaptionText() const { return m_captionText; }
    const wxBitmap& GetCaptionBitmap() const { return m_captionBitmap; }

private:
    void FillGroup(const wxDataViewItem& parent, const Configuration::MapGroup& group);
    /// Shows the row's page when the row is a leaf; a group row only clears the current item.
    void ActivateItem(const wxDataViewItem& item);
    void DestroyScreen();

    void OnItemActivated(wxDataViewEvent& event);
    void OnFocus(wxFocusEvent& event);
    void OnSize(wxSizeEvent& event);

    ScreenContainer* m_container = nullptr;  // not owned
    ConfigurationScreen* m_screen = nullptr; // owned, a hidden child of the container
    std::unique_ptr<Configuration::MapGroup> m_map;
    Configuration::MapItem* m_currentItem = nullptr; // not owned: an item of m_map
    std::vector<wxBitmap> m_captionImages;
    wxBitmap m_icon;
    wxBitmap m_activeIcon;
    wxBitmap m_captionBitmap;
    wxString m_captionText;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(OptionsTree);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
