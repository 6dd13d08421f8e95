#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{
class ArraySizeT;
class DependentChangesItem;
class Parameter;
class ParameterValue;
class SearchCriteriaValues;
class WebPage;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The window-free side of the dependent changes in the search-request editor: which rule
/// items a choice triggers and which values a narrowed or thinned list keeps. Stateless.
class DependentChangeRules
{
public:
    /// Whether the item applies to the chosen value ids: its trigger list is empty (any
    /// choice, also none) or holds one of them.
    static bool Applies(const Core::DependentChangesItem& item, const Core::ArraySizeT& chosenIds);
    /// The position of the page's entry of supported values for the site parameter with the
    /// id; -1 when the page (or its site) does not have the parameter.
    static int PageEntry(const Core::WebPage& page, size_t parameterId);
    /// The listed values of the parameter that the page supports, in the list's order. Ids
    /// the parameter does not have are passed over; the ids of its values that the page
    /// does not support are appended to `unsupported`, each as "<id>, ".
    static std::vector<const Core::ParameterValue*> OfferOnly(const Core::Parameter& parameter,
                                                              const Core::WebPage& page,
                                                              const Core::ArraySizeT& valueIds, wxString& unsupported);
    /// The supported values, in their order, less those whose id is listed.
    static std::vector<const Core::ParameterValue*> TakeAway(const Core::SearchCriteriaValues& supported,
                                                             const Core::ArraySizeT& valueIds);
};

} // namespace Dravnel::UI
