#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{
class Parameter;
class ParameterValue;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// The window-free check of what the user typed into the figure boxes of the request
/// editor (prices, mileages) and its month and year boxes, and of the ranges chosen in
/// pairs of drop-down lists: whether a box takes a figure at all, what it reads as, and
/// the plain sentence that names what is wrong with it: a text that is no number or no
/// month and year, a figure outside what the box takes, an upper bound below the lower
/// one. An empty box is not judged here: whether a box may stay empty is the save step's
/// question. Stateless.
class TypedEntryRules
{
public:
    /// One box of the editor: the site parameter it is bound to, the parameter's default
    /// value in the request (may be null) and the text it holds; for a drop-down list, the
    /// value chosen in it instead (null when nothing is chosen, or for a typed box).
    struct Box
    {
        const Core::Parameter* parameter = nullptr;
        const Core::ParameterValue* defaultValue = nullptr;
        wxString text;
        const Core::ParameterValue* chosen = nullptr;
    };

    /// True when the parameter's box (a free-text entry) takes a figure: one end of a range
    /// pair, a range column of the offers' index, or a box whose check wants a number. A
    /// month and year ("6/2015") is no figure box.
    static bool TakesFigure(const Core::Parameter& parameter, const Core::ParameterValue* defaultValue);
    /// The text the request keeps for a box: for a figure box that reads as a figure, its
    /// plain digits ("30.000" becomes "30000"); otherwise the text as typed.
    static wxString SavedText(const Box& box);
    /// One sentence per box, in the boxes' order, empty for a box that is fine. The ends of
    /// a range pair are found among the boxes by their parameters; a pair of drop-down lists
    /// is compared by the values chosen, the "any" value being an open end.
    static std::vector<wxString> Check(const std::vector<Box>& boxes);
    /// The name of the box in a sentence: the caption of its kind of figure ("Price"),
    /// "lower" or "upper" before it for the ends of a range pair.
    static wxString BoxName(const Core::Parameter& parameter);
};

} // namespace Dravnel::UI
