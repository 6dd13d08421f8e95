#pragma once

#include "ui/controls/HtmlButtonAction.h"
#include "ui/controls/HtmlButtonCell.h"

#include <wx/string.h>

class wxBitmap;

namespace Dravnel::UI::Controls
{

class HtmlButtonImageData;

/// A picture button of an HTML page ("CALL", "DELETE" and the other picture tags). Its
/// pictures belong to the shared picture set; its size is the normal picture's width and
/// the hover picture's height.
class HtmlButtonImageCell : public HtmlButtonCell
{
public:
    /// `normal` and `hover` must be set, `pressed` may be null (the button then keeps its
    /// hover look while pressed); none is owned. `align` is a wxHTML_ALIGN_ value.
    HtmlButtonImageCell(wxHtmlWindowInterface* window, const wxBitmap* normal, const wxBitmap* hover,
                        const wxBitmap* pressed, int align);

    /// Draws the current look and brings a linked record to the cell's position.
    void Draw(wxDC& dc, int x, int y, int viewY1, int viewY2, wxHtmlRenderingInfo& info) override;
    void DrawRestore(wxDC& dc, int x, int y) override;
    void DrawHover(wxDC& dc, int x, int y) override;
    void DrawPressed(wxDC& dc, int x, int y) override;

    /// Copies the cell's position into the linked record, if any.
    void DoSynchronization();
    /// Links the record (not owned) and fills it with the cell's data.
    void SetSynchData(HtmlButtonImageData* data);

    void UseSmall() { m_large = false; }
    bool IsLarge() const { return m_large; }
    /// The hover picture becomes the button's normal look.
    void ShowHover() { m_showHover = true; }
    void SetButtonAction(HtmlButtonAction action) { m_action = action; }
    HtmlButtonAction GetButtonAction() const { return m_action; }
    void SetIndex(int index) { m_index = index; }
    int GetIndex() const { return m_index; }
    void SetUrl(const wxString& url) { m_url = url; }
    wxString GetUrl() const { return m_url; }

private:
    /// The picture of a look; the pressed look without a pressed picture is the hover one.
    const wxBitmap* GetPicture(Look look) const;
    void DrawPicture(const wxBitmap* bitmap, wxDC& dc, int x, int y) const;

    HtmlButtonImageData* m_synchData = nullptr; // not owned
    HtmlButtonAction m_action = HtmlButtonAction::None;
    const wxBitmap* m_normal;  // not owned
    const wxBitmap* m_hover;   // not owned
    const wxBitmap* m_pressed; // not owned
    int m_bmpWidth;
    int m_bmpHeight;
    int m_index = 0;
    bool m_large = true;
    bool m_showHover = false;
    wxString m_url;

    wxDECLARE_ABSTRACT_CLASS(HtmlButtonImageCell);
};

} // namespace Dravnel::UI::Controls
