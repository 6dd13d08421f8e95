#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>

class wxBackGroundEvent;
class wxKeyEvent;
class wxWindow;

namespace Dravnel::UI::Controls
{

/// What the painted panels share: a bitmap of the client size plus 150 px each way filled
/// with a vertical gradient; answering a request from their own cache; passing characters
/// on to the parent.
wxBitmap MakeGradientBackground(const wxSize& clientSize, const wxColour& top, const wxColour& bottom);
void AnswerBackground(wxBitmap& cached, wxBackGroundEvent& event);
void PassCharToParent(wxWindow* window, wxKeyEvent& event);

} // namespace Dravnel::UI::Controls
