#pragma once

#include "configuration/MapMerge.h"
#include "configuration/ui/CtrlXrcArray.h"

#include <memory>
#include <wx/string.h>

class wxWindow;
class wxXmlResource;

namespace Dravnel::Configuration
{

class MapItem;

/// Loads the options page of an options-map item into the options screen and binds the
/// controls that the item's merges name to their settings fields. Holds at most one page:
/// its panel (a child of the parent given here) and its bindings live until the next
/// `Load`, `Unload` or the destructor. Uses a resource set of its own, which translates the
/// pages' texts and knows the program's controls; the toolkit's global set is not touched.
/// Main thread only.
class ObjectXrc
{
public:
    /// `parent` (not owned) receives the pages.
    explicit ObjectXrc(wxWindow* parent);
    ~ObjectXrc();
    ObjectXrc(const ObjectXrc&) = delete;
    ObjectXrc& operator=(const ObjectXrc&) = delete;

    /// Drops the current page, loads the item's page (its XRC file must hold a
    /// "ScrolledWindow" named like the item) and binds its controls. False, logged, at the
    /// first step that fails; a page whose binding failed stays with the bindings made so far.
    bool Load(MapItem* item);
    /// The same without binding.
    bool Load(const wxString& xrcFile, const wxString& panelName);
    /// Creates the "ScrolledWindow" of that name as the page; true when one was made.
    bool LoadPanel(const wxString& name);
    /// Binds the control of each merge, in order; false, logged, at the first control
    /// missing from the page.
    bool InitControls(const MapMergeArray& merges);
    /// Deletes the bindings, forgets the XRC file and destroys the page.
    void Unload();

    /// The page, a ScrolledPanel; null when none is loaded.
    wxWindow* GetPanel() const { return m_panel; }
    /// The bindings, still owned here: valid until the next `Load` or `Unload`.
    CtrlXrcArray GetControls() const { return m_controls; }

private:
    wxWindow* m_panel = nullptr;
    CtrlXrcArray m_controls; // owned
    std::unique_ptr<wxXmlResource> m_resource;
    wxWindow* m_parent; // not owned
    wxString m_xrcFile;
};

} // namespace Dravnel::Configuration
