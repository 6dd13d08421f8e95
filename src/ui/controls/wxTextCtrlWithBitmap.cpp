#include "ui/controls/wxTextCtrlWithBitmap.h"

#include "ui/controls/wxTextBitmapCtrl.h"

#include <cstdlib>
#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/statbmp.h>

namespace Dravnel::UI::Controls
{
namespace
{

/// Gap between the picture and the text.
constexpr int PICTURE_GAP = 3;

/// What a text line leaves free of a height, halved: the inner margin.
int Margin(int height) { return (height - height * 14 / 21) / 2; }

} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(wxTextCtrlWithBitmap, wxTextCtrlWithBitmapBase)
    EVT_SET_FOCUS(wxTextCtrlWithBitmap::OnSetFocus)
    EVT_SIZE(wxTextCtrlWithBitmap::OnSize)
    EVT_PAINT(wxTextCtrlWithBitmap::OnPaint)
wxEND_EVENT_TABLE();
// clang-format on

wxTextCtrlWithBitmap::wxTextCtrlWithBitmap(wxWindow* parent, wxWindowID id, const wxString& value,
                                           const wxBitmap& bitmap, const wxPoint& pos, const wxSize& size, long style,
                                           const wxValidator& validator, const wxString& name)
{
    Create(parent, id, value, bitmap, pos, size, style, validator, name);
}

wxTextCtrlWithBitmap::~wxTextCtrlWithBitmap()
{
    delete m_text;
    delete m_bitmap;
}

bool wxTextCtrlWithBitmap::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxBitmap& bitmap,
                                  const wxPoint& pos, const wxSize& size, long style, const wxValidator& validator,
                                  const wxString& name)
{
    if (!wxControl::Create(parent, id, pos, size, style, validator, name))
        return false;
    m_text = new wxTextBitmapCtrl(this, value, static_cast<int>(style & ~wxBORDER_MASK));
    m_text->Bind(wxEVT_KILL_FOCUS, &wxTextCtrlWithBitmap::OnLostFocus, this);
    m_text->Bind(wxEVT_KEY_DOWN, &wxTextCtrlWithBitmap::OnTextKeyDown, this);
    m_bitmap =
        new wxStaticBitmap(this, wxID_ANY, bitmap, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE, "staticBitmap");
    if (bitmap.IsOk())
        m_bitmap->SetSize(bitmap.GetSize());

    SetForegroundColour(m_text->GetForegroundColour());
    m_bitmap->SetForegroundColour(m_text->GetForegroundColour());
    SetBackgroundColour(m_text->GetBackgroundColour());
    m_bitmap->SetBackgroundColour(m_text->GetBackgroundColour());

    SetInitialSize(size);
    Move(pos);
    if (!HasTransparentBackground())
        SetBackgroundStyle(wxBG_STYLE_PAINT);
    return true;
}

void wxTextCtrlWithBitmap::SetBitmap(const wxBitmap& bitmap)
{
    if (m_bitmap)
        m_bitmap->SetBitmap(bitmap);
}

wxBitmap wxTextCtrlWithBitmap::GetBitmap() const { return m_bitmap ? m_bitmap->GetBitmap() : wxBitmap(); }

bool wxTextCtrlWithBitmap::SetFont(const wxFont& font)
{
    if (!wxControl::SetFont(font))
        return false;
    return m_text ? m_text->SetFont(font) : true;
}

void wxTextCtrlWithBitmap::DoUpdateWindowUI(wxUpdateUIEvent& event) { wxControl::DoUpdateWindowUI(event); }

wxSize wxTextCtrlWithBitmap::DoGetBestSize() const
{
    const wxSize text = m_text ? m_text->GetBestSize() : wxSize(0, 0);
    const wxSize picture = m_bitmap ? m_bitmap->GetBestSize() : wxSize(0, 0);
    int height = text.y + 4;
    if (m_font.IsOk())
        height = 2 * m_font.GetPointSize() + 5;
    else if (wxNORMAL_FONT->IsOk())
        height = 2 * wxNORMAL_FONT->GetPointSize() + 5;
    const int border = 1 + Margin(height);
    return wxSize(picture.x + PICTURE_GAP + text.x + 2 * border, height + 4);
}

void wxTextCtrlWithBitmap::DoMoveWindow(int x, int y, int width, int height)
{
    wxControl::DoMoveWindow(x, y, width, height);
    const wxSize client = GetClientSize();
    LayoutControls(0, 0, client.x, client.y);
}

void wxTextCtrlWithBitmap::LayoutControls(int x, int y, int width, int height)
{
    if (!m_text)
        return;
    const int margin = Margin(m_text->GetBestSize().y);
    x += margin;
    width = std::max(width - 2 * margin, 0);
    height = std::max(height - 4, 0);

    wxSize picture = m_bitmap->GetBestSize();
    int gap = PICTURE_GAP;
    if (picture.x > width)
    {
        picture.x = width / 2;
        gap = 0;
    }
    const int textWidth = std::max(width - picture.x - gap - 1, 0);
    // The distance to the centre is taken whole, so a picture taller than the field also
    // starts below its top.
    m_bitmap->SetSize(x, std::abs(height - picture.y) / 2 - 1, picture.x, picture.y, wxSIZE_AUTO);
    m_text->SetSize(x + picture.x + gap, y, textWidth, height, wxSIZE_AUTO);
}

void wxTextCtrlWithBitmap::OnSize(wxSizeEvent& event)
{
    const wxSize client = GetClientSize();
    LayoutControls(0, 0, client.x, client.y);
    event.Skip();
}

void wxTextCtrlWithBitmap::OnPaint(wxPaintEvent&)
{
    if (GetWindowStyle() != wxBORDER_NONE)
    {
        wxPaintDC dc(this);
        return;
    }
    std::unique_ptr<wxDC> dc;
    if (HasTransparentBackground())
        dc = std::make_unique<wxPaintDC>(this);
    else
        dc = std::make_unique<wxAutoBufferedPaintDC>(this);
    dc->SetPen(wxPen(wxColour(134, 134, 134), 1, wxPENSTYLE_SOLID));
    dc->SetBrush(*wxWHITE_BRUSH);
    dc->DrawRectangle(GetClientRect());
}

void wxTextCtrlWithBitmap::OnSetFocus(wxFocusEvent& event)
{
    // GTK's own Tab order puts this control after the inner field it holds: a Tab out of the
    // field lands here and must go on in the direction it was typed, not back into the field,
    // where the focus would stay for good.
    if (m_text && event.GetWindow() == m_text && m_tabbing)
    {
        m_tabbing = false;
        Navigate(m_tabBackward ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    m_tabbing = false;
    if (m_text)
        m_text->SetFocus();
}

void wxTextCtrlWithBitmap::OnTextKeyDown(wxKeyEvent& event)
{
    m_tabbing = event.GetKeyCode() == WXK_TAB && !event.ControlDown() && !event.AltDown();
    m_tabBackward = event.ShiftDown();
    event.Skip();
}

void wxTextCtrlWithBitmap::OnLostFocus(wxFocusEvent& event)
{
    wxFocusEvent copy(event);
    copy.SetEventObject(this);
    GetEventHandler()->ProcessEvent(copy);
    event.Skip();
}

wxString wxTextCtrlWithBitmap::GetRange(long from, long to) const { return m_text->GetRange(from, to); }
int wxTextCtrlWithBitmap::GetLineLength(long lineNo) const { return m_text->GetLineLength(lineNo); }
wxString wxTextCtrlWithBitmap::GetLineText(long lineNo) const { return m_text->GetLineText(lineNo); }
int wxTextCtrlWithBitmap::GetNumberOfLines() const { return m_text->GetNumberOfLines(); }
bool wxTextCtrlWithBitmap::IsModified() const { return m_text->IsModified(); }
bool wxTextCtrlWithBitmap::IsEditable() const { return m_text->IsEditable(); }
void wxTextCtrlWithBitmap::GetSelection(long* from, long* to) const { m_text->GetSelection(from, to); }
wxString wxTextCtrlWithBitmap::GetStringSelection() const { return m_text->GetStringSelection(); }
void wxTextCtrlWithBitmap::Clear() { m_text->Clear(); }
void wxTextCtrlWithBitmap::Replace(long from, long to, const wxString& value) { m_text->Replace(from, to, value); }
void wxTextCtrlWithBitmap::Remove(long from, long to) { m_text->Remove(from, to); }
bool wxTextCtrlWithBitmap::LoadFile(const wxString& file) { return m_text->LoadFile(file, wxTEXT_TYPE_ANY); }
bool wxTextCtrlWithBitmap::SaveFile(const wxString& file) { return m_text->SaveFile(file, wxTEXT_TYPE_ANY); }
void wxTextCtrlWithBitmap::MarkDirty() { m_text->MarkDirty(); }
void wxTextCtrlWithBitmap::DiscardEdits() { m_text->DiscardEdits(); }
void wxTextCtrlWithBitmap::SetMaxLength(unsigned long len) { m_text->SetMaxLength(len); }
void wxTextCtrlWithBitmap::WriteText(const wxString& text) { m_text->WriteText(text); }
void wxTextCtrlWithBitmap::AppendText(const wxString& text) { m_text->AppendText(text); }
bool wxTextCtrlWithBitmap::SetStyle(long start, long end, const wxTextAttr& style)
{
    return m_text->SetStyle(start, end, style);
}
bool wxTextCtrlWithBitmap::GetStyle(long position, wxTextAttr& style) { return m_text->GetStyle(position, style); }
bool wxTextCtrlWithBitmap::SetDefaultStyle(const wxTextAttr& style) { return m_text->SetDefaultStyle(style); }
const wxTextAttr& wxTextCtrlWithBitmap::GetDefaultStyle() const { return m_text->GetDefaultStyle(); }
long wxTextCtrlWithBitmap::XYToPosition(long x, long y) const { return m_text->XYToPosition(x, y); }
bool wxTextCtrlWithBitmap::PositionToXY(long pos, long* x, long* y) const { return m_text->PositionToXY(pos, x, y); }
void wxTextCtrlWithBitmap::ShowPosition(long pos) { m_text->ShowPosition(pos); }
wxTextCtrlHitTestResult wxTextCtrlWithBitmap::HitTest(const wxPoint& pt, long* pos) const
{
    return m_text->HitTest(pt, pos);
}
wxTextCtrlHitTestResult wxTextCtrlWithBitmap::HitTest(const wxPoint& pt, wxTextCoord* col, wxTextCoord* row) const
{
    return m_text->HitTest(pt, col, row);
}
void wxTextCtrlWithBitmap::Copy() { m_text->Copy(); }
void wxTextCtrlWithBitmap::Cut() { m_text->Cut(); }
void wxTextCtrlWithBitmap::Paste() { m_text->Paste(); }
bool wxTextCtrlWithBitmap::CanCopy() const { return m_text->CanCopy(); }
bool wxTextCtrlWithBitmap::CanCut() const { return m_text->CanCut(); }
bool wxTextCtrlWithBitmap::CanPaste() const { return m_text->CanPaste(); }
void wxTextCtrlWithBitmap::Undo() { m_text->Undo(); }
void wxTextCtrlWithBitmap::Redo() { m_text->Redo(); }
bool wxTextCtrlWithBitmap::CanUndo() const { return m_text->CanUndo(); }
bool wxTextCtrlWithBitmap::CanRedo() const { return m_text->CanRedo(); }
void wxTextCtrlWithBitmap::SetInsertionPoint(long pos) { m_text->SetInsertionPoint(pos); }
void wxTextCtrlWithBitmap::SetInsertionPointEnd() { m_text->SetInsertionPointEnd(); }
long wxTextCtrlWithBitmap::GetInsertionPoint() const { return m_text->GetInsertionPoint(); }
long wxTextCtrlWithBitmap::GetLastPosition() const { return m_text->GetLastPosition(); }
void wxTextCtrlWithBitmap::SetSelection(long from, long to) { m_text->SetSelection(from, to); }
void wxTextCtrlWithBitmap::SelectAll() { m_text->SelectAll(); }
void wxTextCtrlWithBitmap::SetEditable(bool editable) { m_text->SetEditable(editable); }
bool wxTextCtrlWithBitmap::IsSingleLine() const { return m_text->IsSingleLine(); }
bool wxTextCtrlWithBitmap::IsMultiLine() const { return m_text->IsMultiLine(); }
bool wxTextCtrlWithBitmap::EmulateKeyPress(const wxKeyEvent& event) { return m_text->EmulateKeyPress(event); }

void wxTextCtrlWithBitmap::DoSetValue(const wxString& value, int flags)
{
    if (flags & SetValue_SendEvent)
        m_text->SetValue(value);
    else
        m_text->ChangeValue(value);
}

wxString wxTextCtrlWithBitmap::DoGetValue() const { return m_text->GetValue(); }

bool wxTextCtrlWithBitmap::DoLoadFile(const wxString& file, int fileType) { return m_text->LoadFile(file, fileType); }

bool wxTextCtrlWithBitmap::DoSaveFile(const wxString& file, int fileType) { return m_text->SaveFile(file, fileType); }

} // namespace Dravnel::UI::Controls
