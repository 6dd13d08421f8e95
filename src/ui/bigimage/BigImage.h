#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBitmapButton;
class wxFocusEvent;
class wxStaticBitmap;
class wxTextCtrl;

namespace Dravnel::UI
{
namespace Controls
{
class StaticText;
}

/// Modal viewer of the full-size photos of one offer: a 680 x 505 image area above a row
/// of first, back, page number, "of N", forward and last. The caller gives the photo files
/// (`SetImages`) and the photo to start with (`GotoPage`). While the object exists, from
/// construction to destruction, the modal-window flag of the found-offer sink is raised.
/// Main thread only.
class BigImage : public wxDialog
{
public:
    /// Ids of the navigation row.
    enum ControlId
    {
        ID_NEXT = 2,
        ID_PREVIOUS = 3,
        ID_FIRST = 6,
        ID_LAST = 7,
        ID_PAGE = 8
    };

    BigImage();
    BigImage(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
             const wxSize& size = wxDefaultSize,
             long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    ~BigImage() override;

    /// Raises the modal-window flag.
    void Init();
    /// Always true.
    bool Create(wxWindow* parent, int id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    /// The full paths of the photos, in order; not owned, and must outlive the dialog.
    /// Pages become 1 ... the number of paths; shows no photo yet.
    void SetImages(const wxArrayString* paths);
    /// Shows the photo of that 1-based number; a number outside the pages is ignored.
    void GotoPage(int page);

    /// The number of the photo shown, 0 before the first.
    int GetCurrentPage() const { return m_currentPage; }
    /// The number of photos, as the count label shows it.
    int GetPageCount() const { return m_lastPage; }

private:
    void CreateControls();
    wxBitmapButton* CreateButton(int id, const wxString& stem);

    void OnPreviewFirstClick(wxCommandEvent& event);
    void OnPreviewPreviousClick(wxCommandEvent& event);
    void OnPreviewNextClick(wxCommandEvent& event);
    void OnPreviewLastClick(wxCommandEvent& event);
    void OnKillFocus(wxFocusEvent& event);
    void OnTextEnter(wxCommandEvent& event);

    void SetPageNumber(int page);
    /// The number in the page box; 0 when it is no number or outside the pages.
    int GetPageNumber() const;
    bool IsValidPage(int page) const;
    /// Shows the photo the page box names; false when it names none. The photo shown
    /// already is not loaded again.
    bool DoChangePage();
    void UpdateButtonState();

    /// Owned by the window tree, as are the other controls.
    wxBitmapButton* m_first = nullptr;
    wxBitmapButton* m_last = nullptr;
    wxTextCtrl* m_pageBox = nullptr;
    Controls::StaticText* m_count = nullptr;
    wxStaticBitmap* m_image = nullptr;
    /// Not owned; null until `SetImages`.
    const wxArrayString* m_paths = nullptr;
    int m_firstPage = 1;
    int m_lastPage = 0;
    int m_currentPage = 0;

    wxDECLARE_DYNAMIC_CLASS(BigImage);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
