#pragma once

#include "ui/controls/ExtendedHtmlWindows.h"

#include <wx/arrstr.h>
#include <wx/timer.h>

class wxHtmlLinkEvent;

namespace Dravnel::Core
{
class CatalogItem;
class CatalogItemImages;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class IPhotoPageHost;

/// The photos of one offer as an HTML page of cards, three to a row, each with its rotate
/// and delete buttons and the check box that makes it the main photo. A click on a photo
/// opens the photo viewer there. Main thread only, the file work and photo turns included.
///
/// Files and the stored image columns stay in step: new files are written and checked
/// before a name that needs them is stored, and a file goes only after the stored names
/// no longer hold it. A step that fails leaves the files, the database and the offer's
/// names as they were, and the user is told. The offer screen is reached through
/// `IPhotoPageHost` on a parent window; the photo viewer opens over the top-level window.
class MidleImagesDetail : public Controls::ExtendedHtmlWindows
{
public:
    explicit MidleImagesDetail(wxWindow* parent);
    ~MidleImagesDetail() override;

    /// Shows the offer's photos (not owned; valid until the next call), or empties the page
    /// for null.
    void SetCatalog(Core::CatalogItem* offer);
    /// Refills the three photo lists from the offer and returns the page text; while
    /// downloading the cards have no buttons and a waiting card follows the last one.
    wxString MakeHtml(Core::CatalogItem* offer, bool downloading);
    /// Deletes every file of the photo with that index (all four turns of a turned one);
    /// false when a file that exists could not be deleted.
    bool RemoveFiles(unsigned long index);
    void DoButtonAction(Controls::HtmlButtonAction action, wxMouseEvent& event) override;
    /// Ignores link clicks for 200 ms (a double click in the offer list is under way).
    void SetIgnoreMsgs();
    /// Rebuilds the page with or without the waiting card.
    void ShowProgress(bool downloading);

    const wxString& GetHtml() const { return m_html; }
    const wxArrayString& GetMediumImages() const { return m_mediumImages; }
    const wxArrayString& GetSmallImages() const { return m_smallImages; }
    const wxArrayString& GetFullImages() const { return m_fullImages; }
    bool IsIgnoringLinks() const { return m_ignoreMsgs; }

    /// The two card formats, built on first use.
    static const wxString& GetDefaultCardTemplate();
    static const wxString& GetCardTemplate();

private:
    void OnHtmlLinkClicked(wxHtmlLinkEvent& event);
    void OnTimer(wxTimerEvent& event);

    void SetMainPhoto(size_t index);
    void RotatePhoto(size_t index);
    void DeletePhoto(size_t index);
    /// Stores the offer's image columns; on success shows the page again where it was.
    bool StoreImages();
    /// Logs the failure and tells the user.
    void ReportFailure(const wxString& what, const wxString& logText);
    /// The offer screen among the parent windows, or null.
    IPhotoPageHost* FindHost() const;
    void RefreshHost();

    bool m_pageReady = true;
    wxString m_html;
    wxTimer m_timer;
    bool m_ignoreMsgs = false;
    int m_index = 0;
    bool m_restoreScroll = false;
    wxPoint m_scrollPos;
    wxArrayString m_mediumImages;
    wxArrayString m_smallImages;
    /// What the photo viewer pages through: each photo's largest file.
    wxArrayString m_fullImages;
    Core::CatalogItem* m_catalog = nullptr; // not owned: the offer list owns it

    static wxString m_htmlDefaultImgTemplate;
    static wxString m_htmlImgTemplate;

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
