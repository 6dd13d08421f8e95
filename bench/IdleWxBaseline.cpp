// The baseline of bench/idle_program_bench: a plain toolkit program with what the program's
// window is made of (docked panes with captions, a tool bar, a tree, a list, a tray icon),
// left alone in the same display while the program idles beside it. Whatever it costs is
// the toolkit's and the display's own idle price. With a folder of tray pictures it animates
// the tray icon as the program does while monitoring runs: radar_01.svg to radar_20.svg of
// the folder at 24 x 24, one frame every 100 ms, each set with a tool tip; without one the
// icon is set once, as the program's is while monitoring is stopped.
//   idle_wx_baseline [tray picture folder]

#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/aui.h>
#include <wx/bmpbndl.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/taskbar.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace
{

class BaselineFrame : public wxFrame
{
public:
    explicit BaselineFrame(const wxString& trayFolder)
        : wxFrame(nullptr, wxID_ANY, "idle baseline", wxDefaultPosition, wxSize(1200, 800)), m_timer(this)
    {
        m_manager.SetManagedWindow(this);
        auto* tools = new wxToolBar(this, wxID_ANY);
        for (const char* art : {wxART_NEW, wxART_FILE_OPEN, wxART_FILE_SAVE, wxART_PRINT, wxART_FIND})
            tools->AddTool(wxID_ANY, art, wxArtProvider::GetBitmapBundle(art, wxART_TOOLBAR));
        tools->Realize();
        m_manager.AddPane(tools, wxAuiPaneInfo().ToolbarPane().Top().Caption("Tools"));

        auto* tree = new wxTreeCtrl(this, wxID_ANY);
        const wxTreeItemId root = tree->AddRoot("Sites");
        for (int i = 0; i < 20; ++i)
            tree->AppendItem(root, wxString::Format("Request %d", i));
        tree->Expand(root);
        m_manager.AddPane(tree, wxAuiPaneInfo().Left().Caption("Navigator").BestSize(300, 600));

        auto* list = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_REPORT);
        for (const char* column : {"Mark", "Model", "Year", "Price"})
            list->AppendColumn(column);
        for (long row = 0; row < 100; ++row)
            list->InsertItem(row, wxString::Format("Offer %ld", row));
        m_manager.AddPane(list, wxAuiPaneInfo().CenterPane().Caption("Offers"));

        m_manager.AddPane(new wxTextCtrl(this, wxID_ANY, "Detail", wxDefaultPosition, wxDefaultSize, wxTE_MULTILINE),
                          wxAuiPaneInfo().Bottom().Caption("Detail").BestSize(800, 200));
        m_manager.Update();

        m_tray = std::make_unique<wxTaskBarIcon>();
        const wxSize size(24, 24);
        for (int i = 1; !trayFolder.empty() && i <= 20; ++i)
        {
            const wxString file = wxString::Format("%s/radar_%02d.svg", trayFolder, i);
            m_frames.push_back(wxBitmapBundle::FromSVGFile(file, size).GetBitmap(size));
        }
        if (!m_frames.empty())
        {
            Bind(wxEVT_TIMER, [this](wxTimerEvent&) { NextFrame(); });
            m_timer.Start(100);
        }
        else if (wxTaskBarIcon::IsAvailable())
            m_tray->SetIcon(wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_OTHER), "idle baseline");
    }
    ~BaselineFrame() override
    {
        m_timer.Stop();
        m_tray.reset();
        m_manager.UnInit();
    }

private:
    void NextFrame()
    {
        m_tray->SetIcon(m_frames[m_frame], "idle baseline\nmonitoring");
        m_frame = (m_frame + 1) % m_frames.size();
    }

    wxAuiManager m_manager;
    std::unique_ptr<wxTaskBarIcon> m_tray;
    wxTimer m_timer;
    std::vector<wxBitmap> m_frames;
    size_t m_frame = 0;
};

class BaselineApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new BaselineFrame(argc > 1 ? argv[1] : wxString()))->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(BaselineApp);
