#pragma once

#include <wx/arrstr.h>
#include <wx/stattext.h>

class wxScrollEvent;

namespace Dravnel::UI::Controls
{

/// A label that can follow a slider: it shows the slider's position times a multiplier
/// through a printf-style format, or the word of a list at that position. Main thread only.
class StaticText : public wxStaticText
{
public:
    StaticText() = default;
    StaticText(wxWindow* parent, int id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
               const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);

    /// Multiplier 1 and format "%.f", then the toolkit's label.
    bool Create(wxWindow* parent, int id, const wxString& label, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = wxStaticTextNameStr);

    void SetMultiplier(float multiplier) { m_multiplier = multiplier; }
    void SetFormat(const wxString& format) { m_format = format; }
    /// The comma-separated items of `list`, untrimmed; an empty item inside the list counts,
    /// one after a final comma does not.
    void SetLabels(const wxString& list);
    const wxArrayString& GetLabels() const { return m_labels; }

    /// The sink of a slider's scroll events: shows the label at the position, or the
    /// formatted number when there is no label for it. Consumes the event.
    void OnTextRefreshScroll(wxScrollEvent& event);

private:
    float m_multiplier = 1.0f;
    wxString m_format;
    wxArrayString m_labels;

    wxDECLARE_DYNAMIC_CLASS(StaticText);
};

} // namespace Dravnel::UI::Controls
