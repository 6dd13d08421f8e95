#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

class wxBackGroundEvent;

namespace Dravnel::UI::Controls
{

/// The top panel of dialogs, the splash window and the screens: paints a light grey
/// gradient with arrow and car artwork into a cached bitmap and answers its children's
/// background requests with it, so that custom-drawn controls look transparent over it.
/// The artwork is decoded once per process; the application object frees it at exit
/// through the getters. Main thread only.
class BackGroundPanel : public wxPanel
{
public:
    BackGroundPanel();
    BackGroundPanel(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                    const wxString& name = wxPanelNameStr);

    bool Create(wxWindow* parent, int id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL, const wxString& name = wxPanelNameStr);

    /// Renders the cached background: client size plus 150 px in each direction.
    void RecreateBitmap();
    /// Where the cars' bottom edge goes when their left edge is at `left`.
    int CarBottom(int left) const;
    /// Showing renders the background first; hiding drops it, so a hidden panel answers no
    /// request and holds no large bitmap.
    bool Show(bool show = true) override;

    // Art settings: read by the next rebuild, no repaint.
    void UseBigCar(bool use) { m_useBigCar = use; }
    void UseFatArrow(bool use) { m_useFatArrow = use; }
    void UseArrow(bool use) { m_useArrow = use; }
    /// False: the gradient only, whatever the other settings say.
    void UseBitmap(bool use) { m_useBitmap = use; }
    /// Top-left corner of the first arrow tile, in client coordinates.
    void SetArrowPosition(const wxPoint& position) { m_arrowPosition = position; }
    /// Distance of the car picture's top-left corner from the client area's bottom-right.
    void SetCarSize(const wxSize& size) { m_carSize = size; }

    /// The shared pictures (null before the first panel was made); owned by the process,
    /// deleted by the application object at exit.
    static wxBitmap*& GetBitmapCar() { return m_gbitmapCar; }
    static wxBitmap*& GetBitmapBigCar() { return m_gbitmapBigCar; }
    static wxBitmap*& GetBitmapArrow() { return m_gbitmapArrow; }
    static wxBitmap*& GetBitmapFatArrow() { return m_gbitmapFatArrow; }

protected:
    void Init();
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnGetBitmap(wxBackGroundEvent& event);
    void OnChar(wxKeyEvent& event);

private:
    wxBitmap m_background;
    wxPoint m_arrowPosition;
    wxSize m_carSize;
    bool m_useBigCar = false;
    bool m_useFatArrow = false;
    bool m_useArrow = true;
    bool m_useBitmap = true;

    static wxBitmap* m_gbitmapCar;
    static wxBitmap* m_gbitmapArrow;
    static wxBitmap* m_gbitmapBigCar;
    static wxBitmap* m_gbitmapFatArrow;

    wxDECLARE_DYNAMIC_CLASS(BackGroundPanel);
};

} // namespace Dravnel::UI::Controls
