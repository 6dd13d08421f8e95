#pragma once

#include <wx/object.h>
#include <wx/string.h>

class wxWindow;
class wxXmlNode;
class wxXmlResource;

namespace Dravnel::UI::Controls
{

/// The program's own window style of the XRC classes "Button", "RadioButton", "CheckBox"
/// and "StaticText": passed on in the control's style, read by no control. On wxGTK the
/// bit is also the frame style wxSTAY_ON_TOP, which controls ignore.
constexpr long FlatColourStyle = 0x8000;

/// The object the resource set asks a handler to fill, taken as a `T` without a type test,
/// or a new `T` for two-step creation when there is none.
template <class T> T* MakeInstance(wxObject* instance) { return instance ? static_cast<T*>(instance) : new T; }

/// Rewrites the text of a picture parameter (`param`, may be null) in the loaded layout as
/// that name below the resources folder. Layouts name pictures relative to that folder;
/// an empty name is left alone. The name is joined as it is, absolute or not.
void JoinResourcesPicture(wxXmlNode* param);

/// Makes a width that the layout gave the control a minimum: the layouts were drawn for
/// smaller fonts, so a label or a spin box given less than its own best width lost its end
/// (or its "+" button). A control the layout left free, or gave more, keeps its size.
void KeepBestWidth(wxWindow* window);

/// The text in the resource set's language: translated in the set's domain when the set was
/// made with wxXRC_USE_LOCALE, else as it is.
wxString ResourceText(const wxXmlResource* resource, const wxString& text);

} // namespace Dravnel::UI::Controls
