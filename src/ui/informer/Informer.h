#pragma once

#include "data/IInformer.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>
#include <wx/bitmap.h>
#include <wx/event.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

class wxBitmapButton;
class wxHtmlCellEvent;
class wxHtmlLinkEvent;
class wxHtmlWindow;
class wxPanel;
class wxStaticBitmap;
class wxThreadEvent;

namespace Dravnel::Configuration
{
class FieldInfo;
}

namespace Dravnel::Core
{
struct CatalogItemsInformation;
}

namespace Dravnel::UI
{

class DigestMailer;
class IInformerOwner;

/// Posted by `ShowInformer` to the notifier itself; handled on the main thread.
wxDECLARE_EVENT(wxEVT_SHOW_INFORMER_EVENT, wxCommandEvent);

/// The small borderless window that fades in at the top right of the screen to tell the
/// user of new offers, or to show the information or error text some part of the program
/// reported, and that mails the e-mail digest of new offers. The one `Core::IInformer` of
/// the program: `Core::Inform` owns it once registered and is the only one to delete it.
///
/// Threads: `ShowInformer` is called on any thread while `Core::Inform` holds its lock; it
/// only queues `wxEVT_SHOW_INFORMER_EVENT` on the window itself. Everything else runs on
/// the main thread, the own SMTP server's conversation excepted, which runs on a worker of
/// `DigestMailer` and hands its result back as a queued event. Destruction stops that
/// conversation and waits for its worker.
///
/// Without a compositor (Xvfb) the window cannot be translucent: the opacity is kept as
/// state and applied where the platform can.
class Informer : public wxTopLevelWindow, public Core::IInformer
{
public:
    /// Page kinds, as `Core::Inform` numbers what it received last; sets are bit sets.
    enum PageKind
    {
        PAGE_NONE = 0,
        PAGE_CARS = 1,
        PAGE_INFORMATION = 2,
        PAGE_ERROR = 4
    };

    /// Fixed ids of the window's timers and buttons.
    enum Ids
    {
        ID_CLOSE_COUNTDOWN = 9400,
        ID_FADE_OUT = 9401,
        ID_FADE_IN = 9402,
        ID_TAB_CARS = 9403,
        ID_TAB_INFORMATION = 9404,
        ID_TAB_ERROR = 9405,
        ID_MAIL = 9406,
        ID_CLOSE_BUTTON = 5001,
        ID_PAGE_ICON = 5105
    };

    static constexpr int Width = 300;
    static constexpr int Height = 100;

    /// Builds the hidden window; `owner` (not owned) must outlive the notifier.
    explicit Informer(IInformerOwner* owner);
    ~Informer() override;

    /// Any thread, under `Core::Inform`'s lock: queues the show request, unless one is
    /// queued already, and returns.
    void ShowInformer() override;
    /// The notifier never keeps the program running once the main window is gone.
    bool ShouldPreventAppExit() const override { return false; }

    /// The information text no longer holds (the main window, hidden to the tray, is shown
    /// again): when the sink still holds it, it is cleared, and the notice goes at once when
    /// it shows that text and has nothing else the user has not seen. Main thread.
    void WithdrawInformation(const wxString& text);

    /// Loads the own SMTP server's account into the mailer and fetches the mail templates
    /// once (they are asked for again after a failure).
    void InitMailer();
    /// Builds the digest of the batches not yet mailed into `subject`, `title` and the
    /// returned body; an empty body means nothing to mail. Remembers the offers written.
    wxString GenerateMail(wxString& subject, wxString& title);

    /// State, for the owner and for tests.
    unsigned char GetOpacity() const { return m_opacity; }
    int GetActivePage() const { return m_activePage; }
    int GetUnviewed() const { return m_unviewed; }
    int GetClearOnClose() const { return m_clearOnClose; }
    bool IsMessagesOnly() const { return m_messagesOnly; }
    /// The last HTML built for the new-offer page.
    const wxString& GetCarPage() const { return m_carPage; }
    wxHtmlWindow* GetHtmlView() const { return m_html; }
    wxStaticBitmap* GetPageIconView() const { return m_pageIcon; }
    wxBitmapButton* GetCloseButton() const { return m_closeButton; }
    /// The tab button of a page kind (1, 2 or 4), else null.
    wxBitmapButton* GetTabButton(int kind) const;
    /// The timer of one of the ids 9400, 9401, 9402 and 9406.
    wxTimer& GetTimer(int id);
    /// True while a digest is being sent.
    bool IsMailUnderWay() const;
    DigestMailer& GetDigestMailer() { return *m_mailer; }

private:
    void CreateControls();
    wxBitmapButton* MakeTab(wxWindow* parent, int id, const char* normal);

    void OnAction(wxCommandEvent& event);
    void FillWindow();
    void ShowBopUp();
    void ActiveTab(int kind);
    void SwitchTo(int kind);
    /// Clears what the clear-on-close set names, stops the display timers and hides.
    void CloseWindow();
    void ApplyOpacity(unsigned char opacity);

    wxString GetCarMessage();
    wxString GetInfoMessage() const;
    wxString GetErrorMessage() const;
    const wxBitmap& IconOf(int kind) const;

    void OnTimer(wxTimerEvent& event);
    void OnTimerClose(wxTimerEvent& event);
    void OnTimerShow(wxTimerEvent& event);
    void OnTimerSendMail(wxTimerEvent& event);
    void OnMailSent(wxThreadEvent& event);
    void OnClose(wxCloseEvent& event);
    void OnCarClick(wxCommandEvent& event);
    void OnInfoClick(wxCommandEvent& event);
    void OnErrorClick(wxCommandEvent& event);
    void OnCloseClick(wxCommandEvent& event);
    void OnEnterWindow(wxMouseEvent& event);
    void OnLeaveWindow(wxMouseEvent& event);
    void OnLinkCliked(wxHtmlLinkEvent& event);
    void OnCellHover(wxHtmlCellEvent& event);
    void HoldOn();

    // Settings fields of class "Informer", read at each use; owned by the settings store.
    Configuration::FieldInfo* m_useExInformer;
    Configuration::FieldInfo* m_whenShowInformer;
    Configuration::FieldInfo* m_showTime;
    /// The newest batch of the last digest built and of the digest under way (the queue's
    /// batch numbers); 0 for none.
    uint64_t m_mailedBatch = 0;
    uint64_t m_sendingBatch = 0;
    std::unique_ptr<DigestMailer> m_mailer;
    /// The mail templates came from the content service.
    bool m_templatesFetched = false;
    /// The relayed digest is under way (the relay waits on this thread).
    bool m_relaying = false;
    /// The mail timer ran out while a digest was under way.
    bool m_mailDue = false;
    /// The newest unseen batch counted into the new-offer page; compared, never followed,
    /// until found in the queue again.
    const Core::CatalogItemsInformation* m_clickedBatch = nullptr;
    int m_clearOnClose = PAGE_NONE;
    int m_unviewed = PAGE_NONE;
    int m_activePage = PAGE_NONE;
    IInformerOwner* m_owner; // not owned
    wxTimer m_closeCountdown;
    wxTimer m_fadeOut;
    wxTimer m_fadeIn;
    wxTimer m_mailTimer;
    unsigned char m_opacity = 0;
    wxHtmlWindow* m_html = nullptr; // owned by the window tree
    wxBitmap m_carIcon;
    wxBitmap m_infoIcon;
    wxBitmap m_errorIcon;
    wxBitmapButton* m_carTab = nullptr;      // owned by the window tree
    wxBitmapButton* m_infoTab = nullptr;     // owned by the window tree
    wxBitmapButton* m_errorTab = nullptr;    // owned by the window tree
    wxBitmapButton* m_closeButton = nullptr; // owned by the window tree
    wxPanel* m_strip = nullptr;              // owned by the window tree
    wxPanel* m_iconPanel = nullptr;          // owned by the window tree
    wxString m_carPage;
    wxStaticBitmap* m_pageIcon = nullptr; // owned by the window tree
    bool m_messagesOnly = false;
    /// A show request is queued and not yet handled; set on any thread.
    std::atomic<bool> m_showQueued{false};

    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
