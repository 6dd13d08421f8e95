/*
 * Finds texts in a window that are cut off or overlap one another. Check walks down the shown
 * windows: a probe may supply a window's texts and the room each has; otherwise list rows and HTML
 * pages are redrawn into a recording context, and label-like controls are measured. The recording
 * context draws into a bitmap and keeps each text with the rectangle of its ink. Faults gather in
 * m_faults over successive Check calls, and Report turns them into lines of text.
 */
#include "support/TextFit.h"

#include <algorithm>
#include <climits>
#include <sstream>
#include <wx/anybutton.h>
#include <wx/checkbox.h>
#include <wx/control.h>
#include <wx/dcmemory.h>
#include <wx/dcmirror.h>
#include <wx/html/htmlcell.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/vlbox.h>

namespace Dravnel::Test
{

namespace
{

/// The bitmap and context that the recording context draws on; a base of the
/// implementation so that it exists before the forwarding base is built over it.
struct DrawingTarget
{
    // A bitmap needs at least one pixel each way, so an empty client area still gets a 1 x 1
    // target.
    explicit DrawingTarget(const wxSize& size) : bitmap(std::max(size.x, 1), std::max(size.y, 1)), dc(bitmap) {}
    wxBitmap bitmap;
    wxMemoryDC dc;
};

/// Forwards every drawing call to the target and notes the texts. The font and the text
/// colours are also kept here, where `wxDC::GetFont` and the text measuring of
/// `DrawLabel` read them.
class RecordingImpl : private DrawingTarget, public wxMirrorDCImpl
{
public:
    // The last argument, false, keeps the mirror from swapping x and y, so coordinates pass
    // through unchanged.
    RecordingImpl(wxDC* owner, const wxSize& size) : DrawingTarget(size), wxMirrorDCImpl(owner, *dc.GetImpl(), false)
    {
        // Goes through the override below, so the target and this object start with the same font.
        SetFont(*wxNORMAL_FONT);
    }

    void SetFont(const wxFont& font) override
    {
        wxMirrorDCImpl::SetFont(font);
        m_font = font;
    }
    void SetTextForeground(const wxColour& colour) override
    {
        dc.SetTextForeground(colour);
        m_textForegroundColour = colour;
    }
    void SetTextBackground(const wxColour& colour) override
    {
        dc.SetTextBackground(colour);
        m_textBackgroundColour = colour;
    }
    void SetPen(const wxPen& pen) override
    {
        wxMirrorDCImpl::SetPen(pen);
        m_pen = pen;
    }
    void SetBrush(const wxBrush& brush) override
    {
        wxMirrorDCImpl::SetBrush(brush);
        m_brush = brush;
    }
    void DoDrawText(const wxString& text, wxCoord x, wxCoord y) override
    {
        Note(text, x, y);
        wxMirrorDCImpl::DoDrawText(text, x, y);
    }
    void DoDrawRotatedText(const wxString& text, wxCoord x, wxCoord y, double angle) override
    {
        Note(text, x, y);
        wxMirrorDCImpl::DoDrawRotatedText(text, x, y, angle);
    }

    /// The mirror leaves this out; `wxControl::Ellipsize` measures with it.
    bool DoGetPartialTextExtents(const wxString& text, wxArrayInt& widths) const override
    {
        return dc.GetPartialTextExtents(text, widths);
    }

    std::vector<DrawnText> texts;

private:
    /// Notes the text's ink, not its line box: the rows and pages set their lines closer than
    /// the fonts' full heights, and a glyph's side bearings are no text.
    void Note(const wxString& text, wxCoord x, wxCoord y)
    {
        wxCoord width = 0, height = 0;
        dc.GetMultiLineTextExtent(text, &width, &height);
        // The ink is relative to the text's origin: ink at (1, 3) of a text drawn at (10, 20) is
        // noted at (11, 23). Texts without ink, such as blanks, are not noted.
        const wxRect ink = InkOf(text, dc.GetFont(), wxSize(width, height));
        if (!ink.IsEmpty())
            texts.push_back({text, wxRect(x + ink.x, y + ink.y, ink.width, ink.height)});
    }

    // Draws the text in black on a white scratch bitmap and returns the bounding box of its dark
    // pixels, relative to the point where the text was drawn.
    static wxRect InkOf(const wxString& text, const wxFont& font, const wxSize& extent)
    {
        // Room for glyphs that reach beyond the measured extent; without it their overhang would
        // be lost at the bitmap's edge.
        const int margin = 4;
        wxBitmap bitmap(extent.x + 2 * margin, extent.y + 2 * margin);
        {
            // The inner scope ends this context, which releases the bitmap before its pixels are
            // read.
            wxMemoryDC drawing(bitmap);
            drawing.SetBackground(*wxWHITE_BRUSH);
            drawing.Clear();
            drawing.SetFont(font);
            drawing.SetTextForeground(*wxBLACK);
            drawing.DrawText(text, margin, margin);
        }
        const wxImage image = bitmap.ConvertToImage();
        // The bounds start inside out, so the first dark pixel sets all four, and right stays -1
        // if there is none.
        int left = image.GetWidth(), top = image.GetHeight(), right = -1, bottom = -1;
        for (int py = 0; py < image.GetHeight(); ++py)
            for (int px = 0; px < image.GetWidth(); ++px)
                if (image.GetRed(px, py) < 160)
                {
                    left = std::min(left, px);
                    right = std::max(right, px);
                    top = std::min(top, py);
                    bottom = std::max(bottom, py);
                }
        if (right < 0)
            return wxRect();
        // The edges are inclusive, hence the + 1: dark columns 6 to 15 give x = 6 - 4 = 2 and
        // width = 10.
        return wxRect(left - margin, top - margin, right - left + 1, bottom - top + 1);
    }
};

/// Reaches the protected drawing of a list's rows, as the list's own paint does.
struct ListAccess : wxVListBox
{
    // Naming the member through the derived struct grants the protected access, yet the pointer
    // works on any wxVListBox, and the virtual call still reaches the list's own override.
    static void DrawRow(const wxVListBox& list, wxDC& dc, const wxRect& rect, size_t row)
    {
        (list.*&ListAccess::OnDrawItem)(dc, rect, row);
    }
};

/// How much of two rectangles meet; texts whose extents only touch do not count.
bool Overlap(const wxRect& a, const wxRect& b)
{
    // Two shared pixels are needed both ways: spans of columns 0 to 9 and 9 to 18 share one column
    // and pass, while 0 to 9 and 8 to 17 share two and count if at least two rows meet as well.
    const wxRect both = a.Intersect(b);
    return both.width >= 2 && both.height >= 2;
}

// C++ casts: several toolkit classes (the buttons' base among them) have no run-time class
// information of their own, so that the toolkit's cast would take any control for one.
bool IsLabel(const wxWindow* window)
{
    return dynamic_cast<const wxStaticText*>(window) || dynamic_cast<const wxAnyButton*>(window) ||
           dynamic_cast<const wxCheckBox*>(window) || dynamic_cast<const wxRadioButton*>(window);
}

bool IsAncestor(const wxWindow* ancestor, const wxWindow* window)
{
    for (const wxWindow* parent = window->GetParent(); parent; parent = parent->GetParent())
        if (parent == ancestor)
            return true;
    return false;
}

wxString LabelOf(const wxWindow* window) { return wxControl::RemoveMnemonics(window->GetLabel()); }

wxString Describe(const wxRect& rect)
{
    return wxString::Format("%dx%d at %d,%d", rect.width, rect.height, rect.x, rect.y);
}

// Judged by size alone: content larger than the client area in either direction counts as
// scrolling.
bool Scrolls(const wxWindow* window)
{
    const wxSize client = window->GetClientSize();
    const wxSize virtualSize = window->GetVirtualSize();
    return virtualSize.x > client.x || virtualSize.y > client.y;
}

} // namespace

// The wxDC base owns the implementation and deletes it. As no other kind is installed here, the
// static casts below are valid.
TextRecordingDC::TextRecordingDC(const wxSize& size) : wxDC(new RecordingImpl(this, size)) {}

TextRecordingDC::~TextRecordingDC() = default;

const std::vector<DrawnText>& TextRecordingDC::GetTexts() const
{
    return static_cast<const RecordingImpl*>(GetImpl())->texts;
}

void TextRecordingDC::ClearTexts() { static_cast<RecordingImpl*>(GetImpl())->texts.clear(); }

wxString DescribeWindow(const wxWindow* window)
{
    wxString text = window->GetClassInfo() ? wxString(window->GetClassInfo()->GetClassName()) : wxString("window");
    if (!window->GetName().empty())
        text << " \"" << window->GetName() << "\"";
    if (const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(window)))
        if (top != window && !top->GetLabel().empty())
            text << " in \"" << top->GetLabel() << "\"";
    return text;
}

// Redraws the visible rows off screen, each at its real place in the list, and pairs every text
// with the full rectangle of its row.
std::vector<TextFitCheck::Placed> TextFitCheck::ListRows(const wxVListBox& list)
{
    std::vector<Placed> placed;
    const wxSize client = list.GetClientSize();
    TextRecordingDC dc(client);
    dc.SetFont(list.GetFont());
    const wxPoint margins = list.GetMargins();
    for (size_t row = list.GetVisibleRowsBegin(); row < list.GetVisibleRowsEnd() && row < list.GetItemCount(); ++row)
    {
        const wxRect rect = list.GetItemRect(row);
        if (rect.IsEmpty())
            continue;
        // The row is drawn inside the list's margins, but its texts are held against the whole
        // row, so ink that strays into the margin is no fault.
        wxRect item = rect;
        item.Deflate(margins.x, margins.y);
        // Cleared for each row, or texts of earlier rows would be paired with this row's
        // rectangle.
        dc.ClearTexts();
        ListAccess::DrawRow(list, dc, item, row);
        for (const DrawnText& text : dc.GetTexts())
            placed.push_back({text.text, text.rect, rect});
    }
    return placed;
}

std::vector<TextFitCheck::Placed> TextFitCheck::HtmlWords(wxHtmlWindow& window)
{
    std::vector<Placed> placed;
    wxHtmlContainerCell* root = window.GetInternalRepresentation();
    if (!root)
        return placed;
    // The room is the whole laid-out page, not just the part scrolled into view, and at least as
    // wide as the window.
    const wxRect page(0, 0, std::max(root->GetWidth(), window.GetClientSize().x), root->GetHeight());
    // The height limit only bounds the bitmap's memory: words below it are still noted, since
    // their ink is measured on a bitmap of its own.
    TextRecordingDC dc(wxSize(page.width, std::min(page.height, 4000)));
    dc.SetMapMode(wxMM_TEXT);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetFont(window.GetFont());
    wxHtmlRenderingInfo info;
    wxDefaultHtmlRenderingStyle style;
    info.SetStyle(&style);
    // The view range from 0 to INT_MAX keeps cells from being skipped as out of view.
    root->Draw(dc, 0, 0, 0, INT_MAX, info);
    for (const DrawnText& text : dc.GetTexts())
        placed.push_back({text.text, text.rect, page});
    return placed;
}

void TextFitCheck::Add(const wxString& screen, const wxWindow* window, const wxString& text, const wxString& problem,
                       const wxRect& need, const wxRect& got)
{
    m_faults.push_back({screen, DescribeWindow(window), text, problem, need, got});
}

void TextFitCheck::CheckPlaced(const wxString& screen, const wxWindow* window, const std::vector<Placed>& texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
    {
        const Placed& text = texts[i];
        if (text.text.Strip(wxString::both).empty())
            continue;
        if (!text.room.Contains(text.drawn))
            Add(screen, window, text.text, "is cut: drawn beyond its room", text.drawn, text.room);
        // Starting at i + 1 reports each pair once. Only texts with the same room are compared, so
        // one list row is not held against another.
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[j].room == text.room && !texts[j].text.Strip(wxString::both).empty() &&
                Overlap(text.drawn, texts[j].drawn))
                Add(screen, window, text.text, "overlaps \"" + texts[j].text + "\"", text.drawn, texts[j].drawn);
    }
}

void TextFitCheck::CheckLabel(wxWindow* window, const wxString& screen)
{
    const wxString text = LabelOf(window);
    if (text.Strip(wxString::both).empty())
        return;
    // For a button the height is capped: with a best height of 34 and a text line of 17, it needs
    // min(34, 21) = 21.
    wxSize need = window->GetBestSize();
    // A button given less than its best height squeezes its frame's padding, not its text:
    // the text line is what it needs in height.
    if (dynamic_cast<const wxAnyButton*>(window))
        need.y = std::min(need.y, window->GetTextExtent(text).y + 4);
    const wxRect got = window->GetScreenRect();
    // A control one pixel short loses only its last glyph's side bearing.
    if (got.width < need.x - 1 || got.height < need.y - 1)
    {
        // Returns at once, so a control that is too small is not reported a second time as cut by
        // a parent.
        Add(screen, window, text, "is cut: its control is smaller than the text", wxRect(got.GetPosition(), need), got);
        return;
    }
    // The parents show only what lies inside their client areas; a parent that scrolls
    // shows the rest when scrolled.
    wxRect shown = got;
    // Keeps the innermost parent that cuts the control, while the visible part goes on shrinking
    // through the outer ones.
    const wxWindow* cutBy = nullptr;
    for (const wxWindow* parent = window->GetParent(); parent && !window->IsTopLevel(); parent = parent->GetParent())
    {
        if (!Scrolls(parent))
        {
            const wxRect client(parent->ClientToScreen(wxPoint(0, 0)), parent->GetClientSize());
            const wxRect inside = shown.Intersect(client);
            if (inside != shown && !cutBy)
                cutBy = parent;
            shown = inside;
        }
        if (parent->IsTopLevel())
            break;
    }
    if (cutBy)
        Add(screen, window, text, "is cut by the edge of " + DescribeWindow(cutBy), got, shown);
}

// Checks one window, then its children. A hidden window ends the descent, so nothing beneath it is
// checked.
void TextFitCheck::Walk(wxWindow* window, const wxString& screen, std::vector<wxWindow*>& labels)
{
    if (!window->IsShown())
        return;
    std::vector<Placed> placed;
    bool known = false;
    for (const Probe& probe : m_probes)
        if (probe(window, placed))
        {
            // The first probe that returns true takes the window over: later probes and the
            // built-in checks are skipped, but its children are still visited.
            known = true;
            CheckPlaced(screen, window, placed);
            break;
        }
    if (!known)
    {
        if (auto* list = dynamic_cast<wxVListBox*>(window))
            CheckPlaced(screen, window, ListRows(*list));
        else if (auto* html = dynamic_cast<wxHtmlWindow*>(window))
            CheckPlaced(screen, window, HtmlWords(*html));
        else if (IsLabel(window))
        {
            CheckLabel(window, screen);
            // Collected across the whole tree, so that Check can compare labels that have
            // different parents.
            labels.push_back(window);
        }
    }
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            Walk(child, screen, labels);
}

void TextFitCheck::Check(wxWindow* top, const wxString& screen)
{
    std::vector<wxWindow*> labels;
    Walk(top, screen, labels);
    for (size_t i = 0; i < labels.size(); ++i)
        for (size_t j = i + 1; j < labels.size(); ++j)
        {
            const wxRect a = labels[i]->GetScreenRect();
            const wxRect b = labels[j]->GetScreenRect();
            // A control placed inside another naturally shares its area, so ancestor and
            // descendant are not reported as overlapping.
            if (Overlap(a, b) && !IsAncestor(labels[i], labels[j]) && !IsAncestor(labels[j], labels[i]))
                Add(screen, labels[i], LabelOf(labels[i]),
                    "overlaps \"" + LabelOf(labels[j]) + "\" (" + DescribeWindow(labels[j]) + ")", a, b);
        }
}

// Gives one line per fault, and an empty string when there are none.
std::string TextFitCheck::Report() const
{
    std::ostringstream out;
    for (const TextFitFault& fault : m_faults)
        out << fault.screen.utf8_string() << ": " << fault.window.utf8_string() << ": \"" << fault.text.utf8_string()
            << "\" " << fault.problem.utf8_string() << " (needs " << Describe(fault.need).utf8_string() << ", gets "
            << Describe(fault.got).utf8_string() << ")\n";
    return out.str();
}

} // namespace Dravnel::Test
