#pragma once

#include "addinctrl/StaticText.h"
#include "ui/controls/xrc/XmlHandlerSupport.h"

#include <wx/xrc/xmlres.h>

namespace Dravnel::UI::Controls
{

/// What the program's control handlers share: the creation of controls whose parameters
/// are read in the same order. Handlers still name wxXmlResourceHandler as their base
/// to the run-time class system; this class adds no data.
class ControlXmlHandler : public wxXmlResourceHandler
{
protected:
    /// A `T` made or filled for the node: reads `textParam` (translated), "pos", "size",
    /// "style" (0) and "name", in that order, and calls `Create` (parent, id, text, pos,
    /// size, style, default validator, name), whatever it returns.
    template <class T> T* CreateWithText(const wxString& textParam)
    {
        auto* control = MakeInstance<T>(m_instance);
        const wxString text = GetText(textParam);
        const wxPoint pos = GetPosition();
        const wxSize size = GetSize();
        const long style = GetStyle();
        const wxString name = GetName();
        control->Create(m_parentAsWindow, GetID(), text, pos, size, style, wxDefaultValidator, name);
        return control;
    }

    /// A StaticText made or filled for the node, set up and wrapped at "wrap" when given.
    StaticText* CreateStaticText();
};

} // namespace Dravnel::UI::Controls
