#include "ui/basepopup/BasePopup.h"

#include "addinctrl/StaticText.h"
#include "data/Inform.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcgraph.h>
#include <wx/display.h>
#include <wx/graphics.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>

namespace Dravnel::UI
{

namespace
{

const wxColour BACKGROUND(239, 239, 247);
const wxColour GRADIENT_BOTTOM(222, 222, 231);
const wxColour OUTLINE(148, 148, 148);
const wxColour TEXT_COLOUR(68, 90, 114);

// The balloon's measures: corner radius, the top of the body below the pointer band, the
// pointer's width and its inset from the corner.
constexpr int RADIUS = 8;
constexpr int BODY_TOP = 12;
constexpr int POINTER_WIDTH = 18;
constexpr int POINTER_INSET = 9;

// Arc angles in radians, as the outline has always used them.
constexpr double UP = 4.7124;
constexpr double LEFT = 3.1416;
constexpr double DOWN = 1.5708;
constexpr double RIGHT = 0;

/// The pointer of a balloon `width` wide: `edge` is the distance of its outer foot from the
/// nearer side for the left and right placings.
void AddPointer(wxGraphicsPath& path, int width, BasePopup::Placing placing, int edge)
{
    const int half = POINTER_WIDTH / 2;
    switch (placing)
    {
    case BasePopup::PLACING_LEFT:
        path.AddLineToPoint(edge + POINTER_WIDTH, BODY_TOP);
        path.AddLineToPoint(edge + half, 0);
        path.AddLineToPoint(edge, BODY_TOP);
        break;
    case BasePopup::PLACING_RIGHT:
        path.AddLineToPoint(width - edge, BODY_TOP);
        path.AddLineToPoint(width - edge - half, 0);
        path.AddLineToPoint(width - edge - POINTER_WIDTH, BODY_TOP);
        break;
    case BasePopup::PLACING_MIDDLE:
        path.AddLineToPoint(width / 2 + half, BODY_TOP);
        path.AddLineToPoint(width / 2, 0);
        path.AddLineToPoint(width / 2 - half, BODY_TOP);
        break;
    default:
        break;
    }
}

} // namespace

wxIMPLEMENT_ABSTRACT_CLASS(BasePopup, wxPopupTransientWindow);

wxBEGIN_EVENT_TABLE(BasePopup, wxPopupTransientWindow) EVT_CHAR(BasePopup::OnChar) wxEND_EVENT_TABLE()

    BasePopup::BasePopup()
{
    Init();
}

BasePopup::~BasePopup() = default;

void BasePopup::Init()
{
    m_placing = PLACING_MIDDLE;
    m_defaultPlacing = PLACING_AUTO;
}

bool BasePopup::Create(wxWindow* parent)
{
    m_owner = parent;
    if (!wxPopupTransientWindow::Create(parent, wxTAB_TRAVERSAL | wxWANTS_CHARS | wxFRAME_SHAPED))
        return false;
    // The popup grabs the input on GTK, and a key pressed in one of its controls reaches
    // the popup's own character handler only when that control lets it go on: the key hook
    // of the popup (a top-level window) sees every key first.
    Bind(wxEVT_CHAR_HOOK, &BasePopup::OnChar, this);
    SetBackgroundColour(BACKGROUND);

    m_panel = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxVSCROLL | wxHSCROLL, "panel");
    m_panel->SetBackgroundColour(BACKGROUND);
    m_panel->Bind(wxEVT_PAINT, &BasePopup::OnPaint, this);

    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(m_panel, 2, wxEXPAND, 0);
    SetSizer(frameSizer);

    m_contentSizer = new wxBoxSizer(wxVERTICAL);
    CreateControls();
    m_panel->SetSizer(m_contentSizer);
    m_contentSizer->SetSizeHints(this);
    // The panel takes its size from the popup's sizer only at the next layout, which GTK
    // would run later: lay it out now, so the size read below is the content's.
    Layout();

    wxSize panelSize = m_panel->GetSize();
    panelSize.x -= 2;
    m_panel->SetSize(panelSize);
    SetClientSize(panelSize);
    // The toolkit centres only child windows; a popup without an owner is centred on the
    // main display by hand.
    if (parent)
        CentreOnParent(wxBOTH);
    else
    {
        const wxRect area = wxDisplay(0u).GetClientArea();
        Move(area.GetPosition() + (area.GetSize() - GetSize()) / 2);
    }
    return true;
}

BasePopup::Placement BasePopup::ComputePlacement(const wxPoint& anchor, const wxSize& anchorSize, int width,
                                                 const wxRect& display, bool rightToLeft, Placing defaultPlacing)
{
    Placement placement;
    placement.placing = PLACING_MIDDLE;
    int x = anchor.x - width / 2;
    if (rightToLeft)
        x = x - anchorSize.x - width;
    else
        x = x + anchorSize.x;
    if (x + width > display.x + display.width && anchor.x > width)
        placement.placing = PLACING_RIGHT;
    // Against the screen's origin, not the display's left edge: on a second display the
    // balloon may reach over onto the first one.
    if (x < 0)
        placement.placing = PLACING_LEFT;
    if (defaultPlacing != PLACING_AUTO)
        placement.placing = defaultPlacing;
    // Shift so that the pointer's tip stands on the anchor's column.
    const int shift = RADIUS + POINTER_INSET;
    if (placement.placing == PLACING_RIGHT)
        x -= (width - POINTER_WIDTH) / 2 - shift;
    else if (placement.placing == PLACING_LEFT)
        x -= (POINTER_WIDTH - width) / 2 + shift;
    placement.position = wxPoint(x, anchor.y + anchorSize.y);
    return placement;
}

void BasePopup::Position(const wxPoint& anchor, const wxSize& anchorSize)
{
    const int index = wxDisplay::GetFromPoint(anchor);
    const wxRect display = index == wxNOT_FOUND ? wxRect(wxPoint(0, 0), wxDisplay(0u).GetGeometry().GetSize())
                                                : wxDisplay(static_cast<unsigned>(index)).GetGeometry();
    const bool rightToLeft = wxTheApp && wxTheApp->GetLayoutDirection() == wxLayout_RightToLeft;
    const wxSize size = GetSize();
    const Placement placement = ComputePlacement(anchor, anchorSize, size.x, display, rightToLeft, m_defaultPlacing);
    m_placing = placement.placing;
    Move(placement.position, wxSIZE_NO_ADJUSTMENTS);
    SetShape(MakeShapePath(size.x, size.y, m_placing));
    m_panel->Refresh();
}

wxGraphicsPath BasePopup::MakeShapePath(int width, int height, Placing placing)
{
    wxGraphicsPath path = wxGraphicsRenderer::GetDefaultRenderer()->CreatePath();
    path.MoveToPoint(RADIUS, BODY_TOP);
    path.AddArc(RADIUS, BODY_TOP + RADIUS, RADIUS, UP, LEFT, false);
    path.AddLineToPoint(0, height - RADIUS);
    path.AddArc(RADIUS, height - RADIUS, RADIUS, LEFT, DOWN, false);
    path.AddLineToPoint(width - RADIUS, height);
    path.AddArc(width - RADIUS, height - RADIUS, RADIUS, DOWN, RIGHT, false);
    path.AddLineToPoint(width, BODY_TOP + RADIUS);
    path.AddArc(width - RADIUS, BODY_TOP + RADIUS, RADIUS, RIGHT, UP, false);
    AddPointer(path, width, placing, RADIUS + POINTER_INSET);
    path.CloseSubpath();
    return path;
}

wxGraphicsPath BasePopup::MakeOutlinePath(int width, int height, Placing placing)
{
    // One pixel inside the left, bottom and right edges, so the pen's line stays within the
    // window's shape; the pointer stands two pixels further in than the shape's.
    wxGraphicsPath path = wxGraphicsRenderer::GetDefaultRenderer()->CreatePath();
    path.MoveToPoint(RADIUS + 1, BODY_TOP);
    path.AddArc(RADIUS + 1, BODY_TOP + RADIUS, RADIUS, UP, LEFT, false);
    path.AddLineToPoint(1, height - RADIUS);
    path.AddArc(RADIUS + 1, height - RADIUS - 1, RADIUS, LEFT, DOWN, false);
    path.AddLineToPoint(width - RADIUS, height - 1);
    path.AddArc(width - RADIUS - 1, height - RADIUS - 1, RADIUS, DOWN, RIGHT, false);
    path.AddLineToPoint(width - 1, BODY_TOP + RADIUS);
    path.AddArc(width - RADIUS, BODY_TOP + RADIUS, RADIUS - 0.5, RIGHT, UP, false);
    AddPointer(path, width, placing, RADIUS + POINTER_INSET + 2);
    path.CloseSubpath();
    return path;
}

void BasePopup::OnPaint(wxPaintEvent&)
{
    wxPaintDC paintDC(m_panel);
    wxGCDC dc(paintDC);
    wxGraphicsContext* context = dc.GetGraphicsContext();
    if (!context)
        return;
    const wxSize size = m_panel->GetSize();
    const int clientHeight = m_panel->GetClientSize().y;
    context->SetBrush(context->CreateLinearGradientBrush(0, 0, 0, clientHeight, BACKGROUND, GRADIENT_BOTTOM));
    context->SetPen(wxPen(OUTLINE, 1, wxPENSTYLE_SOLID));
    context->DrawPath(MakeOutlinePath(size.x, size.y, m_placing), wxODDEVEN_RULE);
}

bool BasePopup::Show(bool show)
{
    Core::Inform::GetInstance()->SetModalIsActive(show);
    wxPopupTransientWindow::Show(show);
    return true;
}

void BasePopup::Popup(wxWindow*) { wxPopupTransientWindow::Popup(nullptr); }

bool BasePopup::ProcessLeftDown(wxMouseEvent& event) { return wxPopupTransientWindow::ProcessLeftDown(event); }

void BasePopup::Activate()
{
    if (m_owner && !m_owner->IsFrozen())
        m_owner->Freeze();
}

void BasePopup::OnDismiss()
{
    if (m_owner && m_owner->IsFrozen())
        m_owner->Thaw();
    wxPopupTransientWindow::OnDismiss();
    Core::Inform::GetInstance()->SetModalIsActive(false);
}

Controls::StaticText* BasePopup::CreateLabel(const wxString& text, int id) const
{
    auto* label = new Controls::StaticText(m_panel, id, text, wxDefaultPosition, wxDefaultSize, 0, "staticText");
    label->SetForegroundColour(TEXT_COLOUR);
    label->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD, false, wxString()));
    // GTK measures the label with its new font only once the popup is realized, when it is
    // first shown: until then it answers the default font's size, and the popup, sized at
    // creation, would be too small. The text's own extent in the font is the minimum.
    label->SetMinSize(label->GetTextExtent(text));
    return label;
}

void BasePopup::OnChar(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_ESCAPE && !KeepsEscape())
    {
        DismissAndNotify();
        return;
    }
    event.Skip();
}

} // namespace Dravnel::UI
