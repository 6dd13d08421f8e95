#pragma once

class wxWindow;

namespace Dravnel::Core
{
class SearchCriteriaParameter;
}

namespace Dravnel::UI
{

/// The binding of one parameter of the request being edited to the control that edits it.
/// Owns neither: the control belongs to the window tree, the parameter to the request.
struct ParamControlRelation
{
    /// The control, or null when the parameter has none.
    wxWindow* m_pControl = nullptr;
    /// The request's parameter that the control edits; not owned.
    Core::SearchCriteriaParameter* m_pParameter = nullptr;
};

} // namespace Dravnel::UI
