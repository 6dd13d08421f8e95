#pragma once

#include <functional>
#include <string>
#include <vector>
#include <wx/dc.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

class wxHtmlWindow;
class wxVListBox;
class wxWindow;

namespace Dravnel::Test
{

/// One text as a drawing call put it: where it went, in the logical coordinates of the
/// call, with the extent measured in the font in force at that moment.
struct DrawnText
{
    wxString text;
    wxRect rect;
};

/// A device context that draws into a bitmap of its own and notes every text drawn on it,
/// so that a test can run a window's drawing code and see what went where. `DrawLabel`
/// and the HTML cells end in the same text calls, so their texts are noted too.
class TextRecordingDC : public wxDC
{
public:
    explicit TextRecordingDC(const wxSize& size);
    ~TextRecordingDC() override;

    const std::vector<DrawnText>& GetTexts() const;
    void ClearTexts();
};

/// A text that does not get its room on a screen: the window, the text, what it needs and
/// what it gets.
struct TextFitFault
{
    wxString screen;
    wxString window;
    wxString text;
    wxString problem;
    wxRect need;
    wxRect got;
};

/// Walks the windows of a screen and checks that every visible text gets the room it
/// needs: labels, buttons, check boxes and radio buttons against their controls' sizes and
/// the parents that show them, rows of owner-drawn lists and the words of HTML windows
/// against their rows and one another, and texts that overlap. Window kinds that draw their
/// texts in a paint handler of their own are reached through probes that the test adds.
class TextFitCheck
{
public:
    /// A text that a probe found: what was drawn and the room it had.
    struct Placed
    {
        wxString text;
        wxRect drawn;
        wxRect room;
    };
    /// Looks at one window; true when it knew the window (its texts are then in `out`, in
    /// the window's client coordinates, and the walk does not look into it otherwise).
    using Probe = std::function<bool(wxWindow* window, std::vector<Placed>& out)>;

    void AddProbe(Probe probe) { m_probes.push_back(std::move(probe)); }

    /// Checks every shown window under `top` (itself included); the faults are added with
    /// the screen's name.
    void Check(wxWindow* top, const wxString& screen);

    const std::vector<TextFitFault>& GetFaults() const { return m_faults; }
    /// One line per fault, for a test's failure message.
    std::string Report() const;

    /// The texts that a list's visible rows draw, each with its row as room.
    static std::vector<Placed> ListRows(const wxVListBox& list);
    /// The words of a HTML window's page, each with the page's width as room.
    static std::vector<Placed> HtmlWords(wxHtmlWindow& window);
    /// Texts of one drawing that overlap another or leave their room, as faults.
    void CheckPlaced(const wxString& screen, const wxWindow* window, const std::vector<Placed>& texts);

private:
    void Walk(wxWindow* window, const wxString& screen, std::vector<wxWindow*>& labels);
    void CheckLabel(wxWindow* window, const wxString& screen);
    void Add(const wxString& screen, const wxWindow* window, const wxString& text, const wxString& problem,
             const wxRect& need, const wxRect& got);

    std::vector<Probe> m_probes;
    std::vector<TextFitFault> m_faults;
};

/// A window's name for messages: its class, its name and its label.
wxString DescribeWindow(const wxWindow* window);

} // namespace Dravnel::Test
