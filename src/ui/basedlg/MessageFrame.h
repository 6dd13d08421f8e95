#pragma once

#include <wx/colour.h>
#include <wx/string.h>

class wxBoxSizer;
class wxButton;
class wxDialog;
class wxStaticBitmap;
class wxWindow;

namespace Dravnel::UI
{
namespace Controls
{
class BackGroundPanel;
class StaticText;
} // namespace Controls

/// The frame that the start-up and message dialogs build in their `CreateControls`: a
/// painted background panel filling the dialog, a header row with the logo and the program
/// version, a body row that starts with the dialog's picture, and rows of buttons. Every
/// control is a child of the panel. Used once per dialog, while it is being created.
class MessageFrame
{
public:
    /// How the dialog places its header and body rows.
    struct Placement
    {
        /// Sides of the header row's 5-pixel border.
        int headerBorder;
        int bodyProportion;
        /// Sizer flags of the body row (its border is 5 on the sides named).
        int bodyFlags;
        /// Sizer flags of the picture (its border is 5 on the sides named).
        int pictureFlags;
    };

    /// Builds the panel, the header row and the body row with the picture named in the
    /// picture table of "BaseDlg", into the dialog (which gets the frame's sizer).
    MessageFrame(wxDialog* dialog, const wxString& picture, const Placement& placement);

    Controls::BackGroundPanel* GetPanel() const { return m_panel; }
    wxBoxSizer* GetPanelSizer() const { return m_panelSizer; }
    /// The body row, holding the picture so far.
    wxBoxSizer* GetBodyRow() const { return m_bodyRow; }

    /// A message label on the panel: the message look, wrapped at 250 pixels.
    Controls::StaticText* CreateMessage(const wxString& text) const;
    /// The 1 x 1 stretching spacer that most dialogs put between body and buttons.
    void AddSpacer();
    /// Starts a button row: expanding (buttons after a stretch go to the right edge) or
    /// aligned right.
    void AddButtonRow(bool expand);
    /// A plain button at the end of the current button row.
    wxButton* AddButton(int id, const wxString& label);
    /// A stretching spacer in the current button row.
    void AddStretch();

    /// The colour of messages, headings and the version on the painted backgrounds.
    static const wxColour textColour;
    /// A label in the frame's look: text colour, sans-serif font of the size and weight.
    static Controls::StaticText* CreateLabel(wxWindow* parent, const wxString& text, int pointSize, bool bold = false);
    /// The program logo (189 x 28) on the picture background.
    static wxStaticBitmap* CreatePicture(wxWindow* parent, const wxString& name);
    /// "Program version: " (translated) followed by the version.
    static Controls::StaticText* CreateVersionLabel(wxWindow* parent);
    /// Sets a message label's text and wraps it at 250 pixels.
    static void SetMessage(Controls::StaticText* label, const wxString& text);

private:
    Controls::BackGroundPanel* m_panel;
    wxBoxSizer* m_panelSizer;
    wxBoxSizer* m_bodyRow;
    wxBoxSizer* m_buttonRow = nullptr;
};

} // namespace Dravnel::UI
