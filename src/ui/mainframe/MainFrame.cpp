#include "ui/mainframe/MainFrame.h"

#include "configuration/FieldInfo.h"
#include "configuration/MapGroup.h"
#include "configuration/MapGroupHendler.h"
#include "configuration/Settings.h"
#include "core/model/ModelApp.h"
#include "data/Inform.h"
#include "data/MeasureUI.h"
#include "data/StandardPaths.h"
#include "data/Statistic.h"
#include "ui/DravnelArtProvider.h"
#include "ui/DravnelTaskBarIcon.h"
#include "ui/FrameExtents.h"
#include "ui/ITaskBarIconBackend.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/ActionThreadsCtrl.h"
#include "ui/controls/ToolBar.h"
#include "ui/controls/ToolBarEvent.h"
#include "ui/controls/ToolBarShapes.h"
#include "ui/filtertree/FilterTree.h"
#include "ui/informer/Informer.h"
#include "ui/navigate/AuiNavigate.h"
#include "ui/screens/ScreenContainer.h"
#include "workflowcore/WorkFlowCore.h"

#include <gtk/gtk.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/xml/xml.h>

namespace Dravnel::UI
{

namespace
{

const char* const pictureOwner = "MainFrame";

Configuration::FieldInfo* Field(const wxString& className, const wxString& name)
{
    return Configuration::Settings::GetInstance()->GetField(className, name);
}

long LongOf(const wxString& className, const wxString& name, long fallback)
{
    Configuration::FieldInfo* field = Field(className, name);
    return field ? field->GetValue().GetLong() : fallback;
}

bool BoolOf(Configuration::FieldInfo* field, bool fallback) { return field ? field->GetValue().GetBool() : fallback; }

wxString ResourcePath(const wxString& path)
{
    return Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + path;
}

/// The display-unit fields in the order they are bound, each with its setter and the unit id
/// of its index 0 ("Power" starts at 401: index 0 is kilowatts, 1 horsepower).
struct UnitBinding
{
    const char* name;
    bool (MainFrame::*setter)(const wxVariant&);
};

const UnitBinding unitBindings[] = {
    {"Size", &MainFrame::UpdateSize},     {"Distance", &MainFrame::UpdateDistance},
    {"Weight", &MainFrame::UpdateWeight}, {"Capacity", &MainFrame::UpdateCapacity},
    {"Power", &MainFrame::UpdatePower},   {"Rate", &MainFrame::UpdateRate},
    {"Torque", &MainFrame::UpdateTorque}, {"Currency", &MainFrame::UpdateCurrency},
};

/// A whole number, stored as one or as its text; anything else is refused.
bool ToLong(const wxVariant& value, long& number)
{
    if (value.GetType() == "long")
    {
        number = value.GetLong();
        return true;
    }
    return value.GetType() == "string" && value.GetString().ToLong(&number);
}

/// A bool, stored as one or as "1"/"0"; anything else is refused.
bool ToBool(const wxVariant& value, bool& flag)
{
    if (value.GetType() == "bool")
    {
        flag = value.GetBool();
        return true;
    }
    long number = 0;
    if (!ToLong(value, number) || (number != 0 && number != 1))
        return false;
    flag = number == 1;
    return true;
}

bool ApplyUnit(const wxVariant& value, long base, void (Core::MeasureUI::*set)(Core::MeasureNS::MeasureType))
{
    long index = 0;
    if (!ToLong(value, index))
        return false;
    (Core::MeasureUI::GetInstance()->*set)(static_cast<Core::MeasureNS::MeasureType>(index + base));
    return true;
}

} // namespace

MainFrame::MainFrame(Core::ModelApp* model)
    : m_model(model), m_language(Field("Application", "Language")), m_manager(nullptr, wxAUI_MGR_DEFAULT)
{
}

bool MainFrame::Create(const wxString& title, long style)
{
    if (!wxFrame::Create(nullptr, wxID_ANY, title, wxDefaultPosition, wxSize(MinWidth, MinHeight), style, "frame"))
        return false;
    m_created = true;
    m_artProvider = new DravnelArtProvider();
    wxArtProvider::Push(m_artProvider);
    InitMeasureUI();

    // The notifier belongs to the found-offer sink from here on.
    m_informer = new Informer(this);
    Core::Inform::GetInstance()->SetInformer(m_informer);

    wxIcon icon;
    icon.CopyFromBitmap(Artwork::GetBitmap("Application", "car_icon"));
    SetIcon(icon);
    SetMinSize(wxSize(MinWidth, MinHeight));
    m_manager.SetManagedWindow(this);

    // Geometry: sizes beyond any screen fall back to the opening size, and the stored size
    // counts only when it is larger than that in both directions.
    if (BoolOf(Field("MainFrame", "Maximized"), false))
        Maximize();
    else
    {
        long width = LongOf("MainFrame", "Width", MinWidth);
        long height = LongOf("MainFrame", "Height", MinHeight);
        // A size beyond any screen is no stored size. The smallest size the window takes counts:
        // a screen just that large (1040 pixels wide) keeps its stored size too.
        const bool stored = width <= 10000 && height <= 10000;
        if (width > 10000)
            width = MinWidth;
        if (height > 10000)
            height = MinHeight;
        if (stored && width >= MinWidth && height >= MinHeight)
            SetSize(wxSize(static_cast<int>(width), static_cast<int>(height)));
        long x = LongOf("MainFrame", "X", 25);
        long y = LongOf("MainFrame", "Y", 25);
        if (x < 0 || x > 10000)
            x = 0;
        if (y < 0 || y > 10000)
            y = 20;
        Move(static_cast<int>(x), static_cast<int>(y));
        // wxGTK skips a move to where it believes the window already is, and before the
        // first showing that is 0, 0: the window manager was never asked for the stored
        // place and opened a window stored at the screen's corner under the pointer.
        gtk_window_move(GTK_WINDOW(GetHandle()), static_cast<int>(x), static_cast<int>(y));
        m_openSize = GetSize();
        m_openPlace = wxPoint(static_cast<int>(x), static_cast<int>(y));
    }

    CreateControls();
    CreateToolBar();

    Core::WorkFlowCore* core = GetEngine();
    if (core && core->GetStatistic())
        core->GetStatistic()->Init(m_activityMeter, &Controls::ActionThreadsCtrl::SetValue);

    m_navRadioLeft = Field("MainFrame", "NavRadioLeft");
    m_navRadioRight = Field("MainFrame", "NavRadioRight");
    if (m_navRadioLeft)
    {
        m_navRadioLeft->AddListener(this, &MainFrame::SetNavaigationPanelPosition);
        SetNavaigationPanelPosition(m_navRadioLeft->GetValue());
    }
    m_manager.SetSizePane(m_navigatorPaneInfo, static_cast<int>(LongOf("MainFrame", "LeftRightPanelWidth", 300)));
    m_detailBottom = Field("MainFrame", "DetailBottom");
    m_detailRight = Field("MainFrame", "DetailRight");

    CreateMenuBar();
    m_manager.Bind(wxEVT_AUI_PANE_BUTTON, &MainFrame::OnAuiPaneButton, this);
    Bind(wxEVT_CHAR_HOOK, &MainFrame::OnCharHook, this);

    m_taskBarIcon = DravnelTaskBarIcon::GetInstance();
    m_taskBarIcon->SetHost(this);
    if (!m_taskBarIcon->GetBackend().SetIcon(Artwork::GetBitmap("Application", "car_icon"), "Dravnel\nSome info"))
        wxLogError("%s(%d): Create: Could not set icon.", __FILE__, __LINE__);

    FillPages();

    if (m_detailBottom)
    {
        m_detailBottom->AddListener(this, &MainFrame::SetDatailPanelPosition);
        SetDatailPanelPosition(m_detailBottom->GetValue());
    }

    m_useSound = Field("MainFrame", "UseSoundNotif");
    m_soundPath = Field("MainFrame", "SoundPath");
    if (m_soundPath)
    {
        const wxString stored = m_soundPath->GetValue().GetString();
        const wxString resolved = Core::ModelApp::GetFullPath(stored, false);
        if (resolved != stored)
            m_soundPath->GetValue() = wxVariant(resolved);
    }
    m_closeOrHide = Field("MainFrame", "CloseOrHide");

    if (!IsDBFullyUpdated())
    {
        for (Controls::ToolBarItem* tool : {m_newRequestTool, m_runTool, m_pauseTool, m_stopTool})
            tool->SetState(tool->GetState() | Controls::ToolBarItemStateDisabled);
        m_toolBar->Refresh();
    }
    else if (BoolOf(Field("MainFrame", "AutoSearch"), false))
        Start();
    else
        Stop();
    return true;
}

namespace
{

/// The window manager has put the size of the window's frame on it: once the window is on
/// the screen, the size is the real one.
gboolean OnFrameExtents(GtkWidget* widget, GdkEventProperty* event, gpointer frame)
{
    if (event->atom == gdk_atom_intern_static_string("_NET_FRAME_EXTENTS") && gtk_widget_get_mapped(widget))
        static_cast<MainFrame*>(frame)->CallAfter(&MainFrame::KeepOpenSize);
    return FALSE;
}

} // namespace

bool MainFrame::FirstShow()
{
    m_everShown = true;
    // wxGTK holds the first showing of a window with a frame back until the window manager
    // has told the frame's size (when no window with such a frame was shown before in the
    // process: at every start without a dialog before the main window). The window is made
    // meanwhile at 2 x 1 pixels, which GTK lays out (the menu bar's critical warnings), and
    // GTK, finding it made when it maps it, no longer applies the place asked for: the
    // manager opened it at the screen's corner. Shown at once, the window opens at its
    // place; its size, which counted no frame yet, is given again once the frame is known.
    m_deferShow = false;
    if (m_openSize.x > 0)
    {
        SizeWithFrame();
        g_signal_connect_after(GetHandle(), "property-notify-event", G_CALLBACK(OnFrameExtents), this);
    }
    return wxFrame::Show(true);
}

void MainFrame::SizeWithFrame()
{
    // Without the frame's widths the toolkit asks for the stored size (the frame's) as the size
    // of the window's inside: the window was mapped larger by the frame and shrank 10 to 300 ms
    // later, and where the larger window did not fit the screen the manager moved it away from
    // its place. Asked of the manager before the mapping, the window is mapped at its stored
    // place and size in one step. Without an answer the frame is corrected after the mapping
    // (KeepOpenSize), as before.
    FrameExtents::Widths widths;
    if (!FrameExtents::Ask(this, 500, widths))
        return;
    DecorSize decor;
    decor.left = widths.left;
    decor.right = widths.right;
    decor.top = widths.top;
    decor.bottom = widths.bottom;
    // The toolkit keeps the inside's size through a change of the frame: the whole size is
    // given again with the frame known, and the size limits the manager gets count it.
    GTKUpdateDecorSize(decor);
    // The toolkit took the smallest size, equal to the window's size so far, for one to keep
    // the inside at, and grew it by the frame: the window could no longer be as small as it
    // was left (a 1040 pixels wide screen could not hold it).
    SetMinSize(wxSize(MinWidth, MinHeight));
    SetSize(m_openSize);
    // The realisation the question needed may have taken the place the window was given.
    gtk_window_move(GTK_WINDOW(GetHandle()), m_openPlace.x, m_openPlace.y);
    SendSizeEvent();
}

void MainFrame::KeepOpenSize()
{
    g_signal_handlers_disconnect_by_func(GetHandle(), reinterpret_cast<gpointer>(OnFrameExtents), this);
    if (m_openSize.x > 0 && !IsMaximized() && !IsIconized() && GetSize() != m_openSize)
    {
        // The smallest size grew by the frame with the window's (see SizeWithFrame).
        SetMinSize(wxSize(MinWidth, MinHeight));
        SetSize(m_openSize);
    }
    m_openSize = wxSize();
}

void MainFrame::InitMeasureUI()
{
    for (const UnitBinding& binding : unitBindings)
    {
        Configuration::FieldInfo* field = Field("MeasureUI", binding.name);
        if (!field)
            continue;
        field->AddListener(this, binding.setter);
        (this->*binding.setter)(field->GetValue());
    }
}

bool MainFrame::UpdateSize(const wxVariant& value) { return ApplyUnit(value, 100, &Core::MeasureUI::SetSizeType); }

bool MainFrame::UpdateDistance(const wxVariant& value)
{
    return ApplyUnit(value, 100, &Core::MeasureUI::SetDistanceType);
}

bool MainFrame::UpdateWeight(const wxVariant& value) { return ApplyUnit(value, 200, &Core::MeasureUI::SetWeightType); }

bool MainFrame::UpdateCapacity(const wxVariant& value)
{
    return ApplyUnit(value, 300, &Core::MeasureUI::SetCapacityType);
}

bool MainFrame::UpdatePower(const wxVariant& value) { return ApplyUnit(value, 401, &Core::MeasureUI::SetPowerType); }

bool MainFrame::UpdateRate(const wxVariant& value) { return ApplyUnit(value, 600, &Core::MeasureUI::SetRateType); }

bool MainFrame::UpdateTorque(const wxVariant& value) { return ApplyUnit(value, 700, &Core::MeasureUI::SetTorqueType); }

bool MainFrame::UpdateCurrency(const wxVariant& value)
{
    return ApplyUnit(value, 800, &Core::MeasureUI::SetCurrencyType);
}

void MainFrame::CreateControls()
{
    m_navigator = new Controls::AuiNavigate(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxTAB_TRAVERSAL | wxNO_BORDER, "AuiNavigate");
    m_navigator->SetMinSize(wxSize(200, -1));
    m_navigator->SetMaxSize(wxSize(350, -1));
    m_navigatorPaneInfo.Name("LeftRightPane")
        .CaptionVisible(false)
        .Dockable(false)
        .CloseButton(false)
        .Resizable(true)
        .Floatable(false)
        .MinSize(wxSize(200, -1))
        .BestSize(wxSize(300, -1))
        .MaxSize(wxSize(350, -1))
        .Left();
    m_manager.AddPane(m_navigator, m_navigatorPaneInfo);

    m_centralPanel =
        new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER, "panel");
    m_centralPaneInfo.Name("CentralPane")
        .Dockable(false)
        .Centre()
        .CloseButton(false)
        .Resizable(true)
        .Floatable(false)
        .BestSize(wxSize(400, -1))
        .MinSize(wxSize(400, -1))
        .Caption("  " + _("Car Search"));
    m_manager.AddMainPane(m_centralPanel, m_centralPaneInfo);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_centralPanel->SetSizer(sizer);
    m_screenContainer = new ScreenContainer(m_centralPanel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                            wxTAB_TRAVERSAL | wxNO_BORDER, "screenContainer");
    m_screenContainer->SetNavigator(m_navigator);
    sizer->Add(m_screenContainer, 2, wxEXPAND | wxALL, 0);

    CreatePages();

    // The options map: which settings page shows which fields.
    wxXmlDocument document;
    const wxString mapPath = ResourcePath("rc/mapping.xml");
    if (wxFileName::FileExists(mapPath) && document.Load(mapPath, "UTF-8") && document.GetRoot())
    {
        std::unique_ptr<Configuration::MapGroup> map(
            Configuration::MapGroupHendler::CreateMapGroup(document.GetRoot(), Configuration::Settings::GetInstance(),
                                                           Core::StandardPaths::GetInstance()->GetResourcesDir()));
        if (map)
            FillOptions(std::move(map));
    }

    LinkPages();
    m_navigator->UpdateNavigate();
    m_navigator->ActivatePane(m_filterTree);
}

void MainFrame::CreateToolBar()
{
    m_toolBar = new Controls::ToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    m_toolBar->GetArtProvider()->SetButtonSize(wxSize(59, 50));
    struct Tool
    {
        int id;
        const char* picture;
        wxString help;
        wxItemKind kind;
    };
    const Tool tools[] = {
        {ID_NEW_SEARCH_REQUEST, "wizard_png", _("Add new search request"), wxITEM_NORMAL},
        {ID_RUN_PAUSE, "run_png", _("Run"), wxITEM_RADIO},
        {ID_PAUSE, "pause_png", _("Pause"), wxITEM_RADIO},
        {ID_STOP, "stop_png", _("Stop"), wxITEM_RADIO},
        {ID_HELP_PAGE, "help_png", _("Help"), wxITEM_NORMAL},
        {ID_OPINION, "beta_png", _("Your opinion"), wxITEM_NORMAL},
    };
    for (const Tool& tool : tools)
    {
        Controls::ToolBarItem* item = m_toolBar->AddTool(
            tool.id, wxString(), Artwork::GetBitmap(pictureOwner, tool.picture), tool.help, tool.kind);
        const bool first = tool.id == ID_NEW_SEARCH_REQUEST;
        item->SetPathBuilder([this, first](Controls::ToolBarItem& target, wxGraphicsContext* gc)
                             { return first ? InitFirstPath(target, gc) : InitPath(target, gc); });
        switch (tool.id)
        {
        case ID_NEW_SEARCH_REQUEST:
            m_newRequestTool = item;
            break;
        case ID_RUN_PAUSE:
            m_runTool = item;
            break;
        case ID_PAUSE:
            m_pauseTool = item;
            break;
        case ID_STOP:
            m_stopTool = item;
            break;
        default:
            break;
        }
    }
    m_toolBar->AddSpacer(6)->SetProportion(1);
    m_activityMeter = new Controls::ActionThreadsCtrl(m_toolBar, wxID_ANY, wxDefaultPosition, wxSize(166, 50));
    m_activityMeter->SetMeasure(Controls::ActionThreadsCtrl::MeasureData);
    m_toolBar->AddControl(m_activityMeter, wxString());
    m_toolBar->AddSpacer(3);
    m_toolBar->Realize();
    m_toolBar->Bind(Controls::wxEVT_COMMAND_DRAVNELTOOLBAR_TOOL_DROPDOWN, &MainFrame::OnToolBarAction, this);

    const int screenWidth = wxDisplay(static_cast<unsigned>(0)).GetGeometry().GetWidth();
    m_manager.AddPane(m_toolBar, wxAuiPaneInfo()
                                     .Name("m_mainToolBar")
                                     .Top()
                                     .Row(1)
                                     .MinSize(wxSize(screenWidth, m_toolBar->GetSize().GetHeight()))
                                     .ToolbarPane()
                                     .LeftDockable(false)
                                     .RightDockable(false)
                                     .Resizable(false)
                                     .Gripper(false)
                                     .CaptionVisible(false)
                                     .PaneBorder(false));
}

wxGraphicsPath MainFrame::InitFirstPath(Controls::ToolBarItem& item, wxGraphicsContext* gc)
{
    return Controls::ArrowToolPath(item, gc);
}

wxGraphicsPath MainFrame::InitPath(Controls::ToolBarItem& item, wxGraphicsContext* gc)
{
    return Controls::ChevronToolPath(item, gc);
}

void MainFrame::CreateMenuBar()
{
    auto* file = new wxMenu();
    m_newRequestItem = file->Append(ID_NEW_SEARCH_REQUEST, _("New search request"));
    file->AppendSeparator();
    m_runPauseItem = file->Append(ID_RUN_PAUSE, _("Start monitoring"));
    m_stopItem = file->Append(ID_STOP, _("Stop monitoring"));
    file->AppendSeparator();
    m_printItem = file->Append(ID_PRINT_OFFERS, _("Car offers print"));
    file->AppendSeparator();
    // Ctrl+Q, not Ctrl+X: Cut must never end the program and lose an open edit.
    file->Append(wxID_EXIT, _("Quit") + "\tCtrl+Q", _("Exit the program"));

    auto* view = new wxMenu();
    auto* language = new wxMenu();
    m_englishItem = language->AppendRadioItem(ID_LANGUAGE_ENGLISH, "English");
    m_germanItem = language->AppendRadioItem(ID_LANGUAGE_GERMAN, "Deutsch/German");
    m_russianItem = language->AppendRadioItem(ID_LANGUAGE_RUSSIAN, wxString::FromUTF8("Русский/Russian"));
    // Another value (the system language) checks none; GTK itself keeps one item of a radio
    // group checked, the first.
    const long languageIndex = m_language ? m_language->GetValue().GetLong() : 0;
    wxMenuItem* chosen[] = {m_englishItem, m_germanItem, m_russianItem};
    if (languageIndex >= 0 && languageIndex < 3)
        chosen[languageIndex]->Check(true);
    else
        for (wxMenuItem* item : chosen)
            item->Check(false);
    view->AppendSubMenu(language, _("Language"));
    view->AppendSeparator();

    auto* navigator = new wxMenu();
    m_navigatorLeftItem = new wxMenuItem(navigator, ID_NAVIGATOR_LEFT, _("Left"));
    m_navigatorRightItem = new wxMenuItem(navigator, ID_NAVIGATOR_RIGHT, _("Right"));
    const bool left = BoolOf(m_navRadioLeft, true);
    SetPlacementPictures(left ? m_navigatorLeftItem : m_navigatorRightItem,
                         left ? m_navigatorRightItem : m_navigatorLeftItem,
                         left ? "rc/img/navigate_pane_left_check.png" : "rc/img/navigate_pane_right_check.png",
                         left ? "rc/img/navigate_pane_right.png" : "rc/img/navigate_pane_left.png");
    navigator->Append(m_navigatorLeftItem);
    navigator->Append(m_navigatorRightItem);
    view->AppendSubMenu(navigator, _("Show menu"));

    auto* detail = new wxMenu();
    m_detailBottomItem = new wxMenuItem(detail, ID_DETAIL_BOTTOM, _("Bottom"));
    m_detailRightItem = new wxMenuItem(detail, ID_DETAIL_RIGHT, _("Right"));
    const bool bottom = BoolOf(m_detailBottom, true);
    SetPlacementPictures(bottom ? m_detailBottomItem : m_detailRightItem,
                         bottom ? m_detailRightItem : m_detailBottomItem,
                         bottom ? "rc/img/content_pane_bottom_check.png" : "rc/img/content_pane_right_check.png",
                         bottom ? "rc/img/content_pane_right.png" : "rc/img/content_pane_bottom.png");
    detail->Append(m_detailBottomItem);
    detail->Append(m_detailRightItem);
    view->AppendSubMenu(detail, _("Show list of offers"));

    auto* options = new wxMenu();
    options->Append(ID_OPTIONS_GENERAL, _("General settings"));
    options->Append(ID_OPTIONS_SEARCH, _("Search settings"));
    options->Append(ID_OPTIONS_LOCALIZATION, _("Localization settings"));
    options->Append(ID_OPTIONS_CALL, _("Call settings"));
    options->Append(ID_OPTIONS_USER_PROFILE, _("User profile settings"));

    auto* help = new wxMenu();
    help->Append(wxID_HELP, _("On-line help"));
    help->AppendSeparator();
    help->Append(wxID_ABOUT, _("About program"));

    auto* bar = new wxMenuBar();
    bar->Append(file, _("File"));
    bar->Append(view, _("View"));
    bar->Append(options, _("Options"));
    bar->Append(help, _("Help"));
    SetMenuBar(bar);
}

void MainFrame::SetPlacementPictures(wxMenuItem* checked, wxMenuItem* plain, const char* checkedFile,
                                     const char* plainFile)
{
    // A missing picture leaves the item without one; the command still works.
    const auto load = [](const char* file)
    {
        const wxString path = ResourcePath(file);
        wxImage image;
        if (!wxFileName::FileExists(path) || !image.LoadFile(path, wxBITMAP_TYPE_ANY))
            return wxBitmap();
        return wxBitmap(image);
    };
    checked->SetBitmap(load(checkedFile));
    plain->SetBitmap(load(plainFile));
}

bool MainFrame::SetNavaigationPanelPosition(const wxVariant& value)
{
    bool left = true;
    if (!ToBool(value, left))
        return false;
    m_manager.DetachPane(m_navigator);
    m_navigatorPaneInfo.Direction(left ? wxAUI_DOCK_LEFT : wxAUI_DOCK_RIGHT);
    m_manager.AddPane(m_navigator, m_navigatorPaneInfo);
    m_manager.Update();
    return true;
}

bool MainFrame::SetDatailPanelPosition(const wxVariant& value)
{
    bool bottom = true;
    if (!ToBool(value, bottom))
        return false;
    PositionDetail(bottom);
    return true;
}

void MainFrame::OnNavigate(wxCommandEvent& event)
{
    const bool left = event.GetId() == ID_NAVIGATOR_LEFT;
    SetPlacementPictures(left ? m_navigatorLeftItem : m_navigatorRightItem,
                         left ? m_navigatorRightItem : m_navigatorLeftItem,
                         left ? "rc/img/navigate_pane_left_check.png" : "rc/img/navigate_pane_right_check.png",
                         left ? "rc/img/navigate_pane_right.png" : "rc/img/navigate_pane_left.png");
    if (!m_navRadioLeft)
        return;
    m_navRadioLeft->GetValue() = wxVariant(left);
    if (m_navRadioRight)
        m_navRadioRight->GetValue() = wxVariant(!left);
    SetNavaigationPanelPosition(m_navRadioLeft->GetValue());
}

void MainFrame::OnDetail(wxCommandEvent& event)
{
    const bool bottom = event.GetId() == ID_DETAIL_BOTTOM;
    SetPlacementPictures(bottom ? m_detailBottomItem : m_detailRightItem,
                         bottom ? m_detailRightItem : m_detailBottomItem,
                         bottom ? "rc/img/content_pane_bottom_check.png" : "rc/img/content_pane_right_check.png",
                         bottom ? "rc/img/content_pane_right.png" : "rc/img/content_pane_bottom.png");
    if (!m_detailBottom)
        return;
    m_detailBottom->GetValue() = wxVariant(bottom);
    if (m_detailRight)
        m_detailRight->GetValue() = wxVariant(!bottom);
    SetDatailPanelPosition(m_detailBottom->GetValue());
}

} // namespace Dravnel::UI
