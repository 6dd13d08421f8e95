#pragma once

#include "data/ArrayCatalogs.h"
#include "ui/screens/wxScreen.h"

#include <memory>
#include <wx/arrstr.h>

class wxBitmapButton;
class wxHtmlPrintout;
class wxPrintData;
class wxPrintPreviewBase;
class wxSlider;

namespace Dravnel::Core
{
class CatalogItem;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class PreviewCanvas;
class PrintPageMaxCtrl;
class PrintPageTextCtrl;
class PrintSettingsPopup;

namespace Controls
{
class PritnCheckListBox;
class StaticText;
} // namespace Controls

/// The screen in which the user prints offers: a ticked list of the offers, a print preview
/// of the ticked ones with page and zoom controls, a balloon with the print choices (address,
/// price, further photos) and the system print dialog. The opener hands it copies of the
/// offers through GetCatalogItems and calls FillScreen; the screen owns those copies from then
/// on. The print choices are read from the settings class "PrintScreen" when the screen is
/// created and written back when it is destroyed. Main thread only.
class PrintScreen : public wxScreen
{
public:
    PrintScreen();
    PrintScreen(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style);
    ~PrintScreen() override;

    /// Creates the window (named "wxScreen") and its controls, then loads the print choices.
    bool Create(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, long style);

    void Init() override;
    /// Takes in the offers of GetCatalogItems: own price from the first offer, page texts,
    /// list, preview. False when there is no offer or no preview could be made; the opener
    /// then ends the use with OnCancel.
    bool FillScreen() override;
    void CreateControls() override;

    virtual void SetPageInfo(int minPage, int maxPage);
    virtual void SetZoomControl(int percent);
    virtual int GetZoomControl();
    virtual wxPrintPreviewBase* GetPrintPreview() const;

    /// The offers to print; the opener fills it with clones, which the screen then owns.
    Core::ArrayCatalogs& GetCatalogItems() { return m_catalogs; }
    /// Rebuilds the document of the ticked pages and its preview; false, with the error shown,
    /// when the toolkit gives no usable preview (the previous one stays).
    bool UpdateScreen();
    void LoadConf();
    void SaveConf();
    /// Opens the print settings balloon below the settings button with the current choices.
    void ShowPopUp();
    /// Sets or clears a row's tick and rebuilds the preview.
    void Check(size_t row, bool tick);
    /// Clears every tick without rebuilding the preview.
    void UnCheckAll();

    /// Every offer's page text (and photo table), in the order of the offers.
    void CreateStringItems();
    /// One offer's page text, without the photo table; sets the offer's printed-page count.
    wxString CreatePageMessage(Core::CatalogItem* offer);
    /// Gives the offers to the list, which ticks every row.
    void FillCheckBox();
    /// The document of the ticked offers' pages, in list order.
    wxString CreateHtml() const;
    /// A new printout with the screen's margins; the caller (the preview) owns it.
    wxHtmlPrintout* CreatePrintout() const;
    /// The paper and printer choices kept while the screen lives; made on first use.
    wxPrintData* GetPrintData();

    void OnFirst();
    void OnPrevious();
    void OnNext();
    void OnLast();
    void DoGotoPage(int page);
    /// Goes to the page typed into the page entry, when the preview has it.
    void OnGotoPage();
    void DoZoom();
    void DoZoomIn();
    void DoZoomOut();
    /// Prints the document through the system print dialog.
    void OnPrint();
    /// The one way the document is printed: the preview's printing printout, through the
    /// print dialog when `interactive`, else straight to the printer of the print data. A
    /// file printed to is offered under the first ticked offer's title; a failure (not a
    /// cancelled dialog) is told in a message box with the toolkit's reason.
    bool Print(bool interactive);
    bool IsFirstEnabled() const;
    bool IsLastEnabled() const;
    bool IsPreviousEnabled() const;
    bool IsNextEnabled() const;
    bool IsZoomInEnabled() const;
    bool IsZoomOutEnabled() const;

    /// The page texts, one per offer (the template built once per run is their start).
    const wxArrayString& GetPages() const { return m_pages; }
    static const wxString& GetTemplate() { return m_template; }
    Controls::PritnCheckListBox* GetCheckList() const { return m_pCheckList; }
    PreviewCanvas* GetCanvas() const { return m_pCanvas; }
    PrintPageTextCtrl* GetPageText() const { return m_pPageText; }
    PrintPageMaxCtrl* GetMaxPageText() const { return m_pMaxPageText; }
    wxSlider* GetZoomSlider() const { return m_pZoomSlider; }
    Controls::StaticText* GetZoomText() const { return m_pZoomText; }
    PrintSettingsPopup* GetSettingsPopup() const { return m_pSettingsPopup.get(); }
    wxBitmapButton* GetSettingsButton() const { return m_pSettingsButton; }
    int GetVendorAddress() const { return m_nVendorAddress; }
    int GetVendorPrice() const { return m_nVendorPrice; }
    double GetCustomPercentPrice() const { return m_dCustomPercentPrice; }
    double GetCustomPrice() const { return m_dCustomPrice; }
    bool IsUseAddinPhoto() const { return m_bUseAddinPhoto; }

protected:
    void OnPreviewFirstClick(wxCommandEvent& event);
    void OnPreviewPreviousClick(wxCommandEvent& event);
    void OnPreviewNextClick(wxCommandEvent& event);
    void OnPreviewLastClick(wxCommandEvent& event);
    void OnZoomOutClick(wxCommandEvent& event);
    void OnZoomInClick(wxCommandEvent& event);
    void OnZoomScroll(wxScrollEvent& event);
    void OnUpdatePreviousButton(wxUpdateUIEvent& event);
    void OnUpdateNextButton(wxUpdateUIEvent& event);
    void OnUpdateFirstButton(wxUpdateUIEvent& event);
    void OnUpdateLastButton(wxUpdateUIEvent& event);
    void OnUpdateZoomInButton(wxUpdateUIEvent& event);
    void OnUpdateZoomOutButton(wxUpdateUIEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnCheckListBox(wxCommandEvent& event);
    void OnSelected(wxCommandEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnShowPopUp(wxCommandEvent& event);
    void OnPopUpOk(wxCommandEvent& event);

private:
    /// A borderless 22 x 22 bar button with its five pictures.
    wxBitmapButton* CreateBarButton(wxWindow* parent, int id, const wxString& stem);
    /// Deletes the offer copies and empties the array.
    void DeleteCatalogs();
    /// Takes the preview apart (canvas links, preview printout) and deletes it.
    void DestroyPreview();
    /// The page template, with the resources folder joined in and the headings translated.
    static wxString BuildTemplate();

    int m_nVendorAddress = 0;
    int m_nVendorPrice = 0;
    double m_dCustomPercentPrice = 1.0;
    double m_dCustomPrice = 0.0;
    bool m_bUseAddinPhoto = false;
    /// The offer copies; the screen deletes them.
    Core::ArrayCatalogs m_catalogs;
    wxArrayString m_pages;
    std::unique_ptr<wxPrintPreviewBase> m_pPreview;
    std::unique_ptr<wxPrintData> m_pPrintData;
    Controls::PritnCheckListBox* m_pCheckList = nullptr;
    PreviewCanvas* m_pCanvas = nullptr;
    PrintPageTextCtrl* m_pPageText = nullptr;
    PrintPageMaxCtrl* m_pMaxPageText = nullptr;
    wxSlider* m_pZoomSlider = nullptr;
    Controls::StaticText* m_pZoomText = nullptr;
    wxBitmapButton* m_pFirstButton = nullptr;
    wxBitmapButton* m_pLastButton = nullptr;
    wxBitmapButton* m_pZoomOutButton = nullptr;
    wxBitmapButton* m_pZoomInButton = nullptr;
    wxBitmapButton* m_pSettingsButton = nullptr;
    std::unique_ptr<PrintSettingsPopup> m_pSettingsPopup;

    static wxString m_template;

    wxDECLARE_DYNAMIC_CLASS(PrintScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
