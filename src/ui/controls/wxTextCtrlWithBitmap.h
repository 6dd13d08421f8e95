#pragma once

#include "ui/controls/wxTextCtrlWithBitmapBase.h"

#include <wx/bitmap.h>

class wxStaticBitmap;

namespace Dravnel::UI::Controls
{

class wxTextBitmapCtrl;

/// A one-line text field with a small picture at its left: an outer control that owns a
/// borderless inner text field and the picture, lays them out and, when its style is
/// exactly wxBORDER_NONE, paints a white box with a grey frame behind them. The whole
/// text-control interface is forwarded to the inner field, and the inner field's text,
/// Enter, length, URL and focus-loss events arrive as events of this control, so owners
/// connect to it alone. Main thread only.
class wxTextCtrlWithBitmap : public wxTextCtrlWithBitmapBase
{
public:
    wxTextCtrlWithBitmap() = default;
    wxTextCtrlWithBitmap(wxWindow* parent, wxWindowID id, const wxString& value, const wxBitmap& bitmap,
                         const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                         const wxValidator& validator = wxDefaultValidator,
                         const wxString& name = "textCtrlWithBitmap");
    ~wxTextCtrlWithBitmap() override;

    /// False when the control window cannot be made. The style is the outer control's; the
    /// inner field gets it without its border bits.
    bool Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxBitmap& bitmap,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxValidator& validator = wxDefaultValidator, const wxString& name = "textCtrlWithBitmap");

    /// The picture is placed again at the next move or size change.
    void SetBitmap(const wxBitmap& bitmap);
    wxBitmap GetBitmap() const;
    /// The inner field and the picture; null before Create.
    wxTextBitmapCtrl* GetTextCtrl() const { return m_text; }
    wxStaticBitmap* GetStaticBitmap() const { return m_bitmap; }

    bool SetFont(const wxFont& font) override;
    void DoUpdateWindowUI(wxUpdateUIEvent& event) override;
    bool ShouldInheritColours() const override { return true; }

    wxString GetRange(long from, long to) const override;
    int GetLineLength(long lineNo) const override;
    wxString GetLineText(long lineNo) const override;
    int GetNumberOfLines() const override;
    bool IsModified() const override;
    bool IsEditable() const override;
    void GetSelection(long* from, long* to) const override;
    wxString GetStringSelection() const override;
    void Clear() override;
    void Replace(long from, long to, const wxString& value) override;
    void Remove(long from, long to) override;
    /// Load and save with file type 0 (any).
    bool LoadFile(const wxString& file);
    bool SaveFile(const wxString& file);
    void MarkDirty() override;
    void DiscardEdits() override;
    void SetMaxLength(unsigned long len) override;
    void WriteText(const wxString& text) override;
    void AppendText(const wxString& text) override;
    bool SetStyle(long start, long end, const wxTextAttr& style) override;
    bool GetStyle(long position, wxTextAttr& style) override;
    bool SetDefaultStyle(const wxTextAttr& style) override;
    const wxTextAttr& GetDefaultStyle() const override;
    long XYToPosition(long x, long y) const override;
    bool PositionToXY(long pos, long* x, long* y) const override;
    void ShowPosition(long pos) override;
    wxTextCtrlHitTestResult HitTest(const wxPoint& pt, long* pos) const override;
    wxTextCtrlHitTestResult HitTest(const wxPoint& pt, wxTextCoord* col, wxTextCoord* row) const override;
    void Copy() override;
    void Cut() override;
    void Paste() override;
    bool CanCopy() const override;
    bool CanCut() const override;
    bool CanPaste() const override;
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    void SetInsertionPoint(long pos) override;
    void SetInsertionPointEnd() override;
    long GetInsertionPoint() const override;
    long GetLastPosition() const override;
    void SetSelection(long from, long to) override;
    void SelectAll() override;
    void SetEditable(bool editable) override;
    bool IsSingleLine() const;
    bool IsMultiLine() const;
    bool EmulateKeyPress(const wxKeyEvent& event);

    /// Places the picture and the inner field inside the rectangle.
    virtual void LayoutControls(int x, int y, int width, int height);

protected:
    wxSize DoGetBestSize() const override;
    void DoMoveWindow(int x, int y, int width, int height) override;
    void DoSetValue(const wxString& value, int flags) override;
    wxString DoGetValue() const override;
    bool DoLoadFile(const wxString& file, int fileType) override;
    bool DoSaveFile(const wxString& file, int fileType) override;
    wxWindow* GetEditableWindow() override { return this; }

    void OnSetFocus(wxFocusEvent& event);
    void OnLostFocus(wxFocusEvent& event);
    /// Remembers a Tab typed into the inner field, which OnSetFocus passes on.
    void OnTextKeyDown(wxKeyEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

private:
    wxTextBitmapCtrl* m_text = nullptr;
    wxStaticBitmap* m_bitmap = nullptr;
    /// A Tab (Shift+Tab: backward) was typed into the inner field and is moving the focus.
    bool m_tabbing = false;
    bool m_tabBackward = false;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI::Controls
