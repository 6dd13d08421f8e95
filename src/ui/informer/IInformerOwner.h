#pragma once

#include <wx/string.h>

class wxTopLevelWindow;

namespace Dravnel::Core
{
class CombinationCriteria;
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// What the pop-up notifier needs of the main window: the window to bring forward, whether
/// the user works in the program, the way to the found offers in the search-request tree,
/// and the model and the maker's site for the e-mail digest. The main window implements
/// it. Main thread only.
class IInformerOwner
{
public:
    virtual ~IInformerOwner() = default;

    /// The main window (not owned): brought forward by a click on the new-offer text; null
    /// when there is none.
    virtual wxTopLevelWindow* GetOwnerWindow() = 0;
    /// True while the user works in the program: its main window is shown and not
    /// minimised, and the window manager names one of the program's windows active (without
    /// a window manager, the toolkit's application state decides, which may stay active after
    /// the user moved to another program). Tests without a window manager answer it
    /// themselves.
    virtual bool IsProgramInFront();
    /// Makes the search-request page the active navigator page.
    virtual void ActivateFilter() = 0;
    /// Opens the node in the search-request tree and selects the offer with the id
    /// `anchorId` in the tree's offer list (none for 0). The node is valid during the call
    /// only.
    virtual void ShowFoundOffers(Core::CombinationCriteria& node, size_t anchorId) = 0;
    /// The central model (not owned): the mail relay and the mail templates, the global
    /// site; null when there is none.
    virtual Core::ModelApp* GetModel() = 0;
    /// The address of the maker's web site in the interface language.
    virtual wxString GetBaseUrl() const = 0;
};

} // namespace Dravnel::UI
