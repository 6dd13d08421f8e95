// The baseline of bench/idle_program_bench: a plain toolkit program with what the program's
// window is made of (docked panes with captions, a tool bar, a tree, a list, a tray icon
// set once), left alone in the same display while the program idles beside it. Whatever it
// costs is the toolkit's and the display's own idle price.
//   idle_wx_baseline

#include <memory>
#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/aui.h>
#include <wx/frame.h>
#include <wx/listctrl.h>
#include <wx/taskbar.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/treectrl.h>

namespace
{

class BaselineFrame : public wxFrame
{
public:
    BaselineFrame() : wxFrame(nullptr, wxID_ANY, "idle baseline", wxDefaultPosition, wxSize(1200, 800))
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
        if (wxTaskBarIcon::IsAvailable())
            m_tray->SetIcon(wxArtProvider::GetBitmapBundle(wxART_INFORMATION, wxART_OTHER), "idle baseline");
    }
    ~BaselineFrame() override
    {
        m_tray.reset();
        m_manager.UnInit();
    }

private:
    wxAuiManager m_manager;
    std::unique_ptr<wxTaskBarIcon> m_tray;
};

class BaselineApp : public wxApp
{
public:
    bool OnInit() override
    {
        (new BaselineFrame())->Show();
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(BaselineApp);
