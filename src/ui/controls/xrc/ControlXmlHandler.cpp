/*
 * Creates a StaticText for the derived handlers and optionally wraps it.
 */
#include "ui/controls/xrc/ControlXmlHandler.h"

namespace Dravnel::UI::Controls
{

StaticText* ControlXmlHandler::CreateStaticText()
{
    auto* text = MakeInstance<StaticText>(m_instance);
    const wxString label = GetText("label");
    const wxPoint pos = GetPosition();
    const wxSize size = GetSize();
    const long style = GetStyle();
    const wxString name = GetName();
    text->Create(m_parentAsWindow, GetID(), label, pos, size, style, name);
    SetupWindow(text);
    // Wrapping measures the label in the current font, so it follows SetupWindow; -1 means no
    // width was given.
    const long wrap = GetLong("wrap", -1);
    if (wrap != -1)
        text->Wrap(wrap);
    KeepBestWidth(text);
    return text;
}

} // namespace Dravnel::UI::Controls
