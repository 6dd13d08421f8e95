/*
 * Builds an options page from an XRC file and ties its controls to settings fields. Loading runs
 * in a fixed order: the previous page is dropped, the file is read, the panel is created from it,
 * and then each merge gets a binding to a control found inside that panel. Every step relies on
 * the one before, and a failure leaves what was already made in place for Unload to release.
 */
#include "configuration/ui/ObjectXrc.h"

#include "configuration/MapItem.h"
#include "configuration/ui/CtrlXrc.h"
#include "ui/controls/xrc/ButtonXmlHandler.h"
#include "ui/controls/xrc/CheckBoxXmlHandler.h"
#include "ui/controls/xrc/CheckComboCtrlXmlHandler.h"
#include "ui/controls/xrc/ComboBoxXmlHandler.h"
#include "ui/controls/xrc/CustomBarPanelXmlHandler.h"
#include "ui/controls/xrc/CustomSitesFilterXmlHandler.h"
#include "ui/controls/xrc/RadioButtonXmlHandler.h"
#include "ui/controls/xrc/ScrolledWindowXmlHandler.h"
#include "ui/controls/xrc/SliderXmlHandler.h"
#include "ui/controls/xrc/SpinCtrlXmlHandler.h"
#include "ui/controls/xrc/StaticBitmapXmlHandler.h"
#include "ui/controls/xrc/StaticTextSliderXmlHandler.h"
#include "ui/controls/xrc/StaticTextXmlHandler.h"
#include "ui/controls/xrc/TextCtrlXmlHandler.h"

#include <wx/log.h>
#include <wx/window.h>
#include <wx/xrc/xh_bmp.h>
#include <wx/xrc/xh_chckb.h>
#include <wx/xrc/xh_choic.h>
#include <wx/xrc/xh_combo.h>
#include <wx/xrc/xh_hyperlink.h>
#include <wx/xrc/xh_listb.h>
#include <wx/xrc/xh_panel.h>
#include <wx/xrc/xh_radbt.h>
#include <wx/xrc/xh_radbx.h>
#include <wx/xrc/xh_sizer.h>
#include <wx/xrc/xh_stbmp.h>
#include <wx/xrc/xh_stlin.h>
#include <wx/xrc/xh_sttxt.h>
#include <wx/xrc/xh_text.h>
#include <wx/xrc/xh_unkwn.h>
#include <wx/xrc/xmlres.h>

namespace Dravnel::Configuration
{

// The resource set starts without handlers, so a page can use only the control classes handled by
// those added here. The set owns the handlers and keeps them from one page to the next.
ObjectXrc::ObjectXrc(wxWindow* parent)
    : m_resource(std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE, wxEmptyString)), m_parent(parent)
{
    // Asked in this order; a page's "ScrolledWindow", "StaticText" and the like are the
    // program's, the "wx" names the toolkit's.
    m_resource->AddHandler(new wxUnknownWidgetXmlHandler);
    m_resource->AddHandler(new wxBitmapXmlHandler);
    m_resource->AddHandler(new wxIconXmlHandler);
    m_resource->AddHandler(new wxPanelXmlHandler);
    m_resource->AddHandler(new wxSizerXmlHandler);
    m_resource->AddHandler(new wxCheckBoxXmlHandler);
    m_resource->AddHandler(new wxChoiceXmlHandler);
    m_resource->AddHandler(new wxComboBoxXmlHandler);
    m_resource->AddHandler(new wxListBoxXmlHandler);
    m_resource->AddHandler(new wxRadioBoxXmlHandler);
    m_resource->AddHandler(new wxTextCtrlXmlHandler);
    m_resource->AddHandler(new wxStaticTextXmlHandler);
    m_resource->AddHandler(new wxRadioButtonXmlHandler);
    m_resource->AddHandler(new wxStaticBitmapXmlHandler);
    m_resource->AddHandler(new wxStaticLineXmlHandler);
    m_resource->AddHandler(new wxHyperlinkCtrlXmlHandler);
    m_resource->AddHandler(new UI::Controls::StaticTextXmlHandler);
    m_resource->AddHandler(new UI::Controls::CustomSitesFilterXmlHandler);
    m_resource->AddHandler(new UI::Controls::CheckBoxXmlHandler);
    m_resource->AddHandler(new UI::Controls::ComboBoxXmlHandler);
    m_resource->AddHandler(new UI::Controls::RadioButtonXmlHandler);
    m_resource->AddHandler(new UI::Controls::TextCtrlXmlHandler);
    m_resource->AddHandler(new UI::Controls::SliderXmlHandler);
    m_resource->AddHandler(new UI::Controls::CustomBarPanelXmlHandler);
    m_resource->AddHandler(new UI::Controls::ScrolledWindowXmlHandler);
    m_resource->AddHandler(new UI::Controls::StaticTextSliderXmlHandler);
    m_resource->AddHandler(new UI::Controls::SpinCtrlXmlHandler);
    m_resource->AddHandler(new UI::Controls::ButtonXmlHandler);
    m_resource->AddHandler(new UI::Controls::StaticBitmapXmlHandler);
    m_resource->AddHandler(new UI::Controls::CheckComboCtrlXmlHandler);
}

// Neither the binding array nor the plain panel pointer releases anything by itself. The parent
// window must still exist at this point: wx deletes children along with their parent, and m_panel
// would not be told.
ObjectXrc::~ObjectXrc() { Unload(); }

bool ObjectXrc::Load(MapItem* item)
{
    // The inner call has emptied m_controls, so the bindings added below belong to this item
    // alone.
    if (!Load(item->GetXrc(), item->GetName()))
        return false;
    if (!InitControls(item->GetMapMergeArray()))
    {
        wxLogError("Cannot load controls for the panel name=\"%s\" xrc file=\"%s\"!", item->GetName(), item->GetXrc());
        return false;
    }
    return true;
}

bool ObjectXrc::Load(const wxString& xrcFile, const wxString& panelName)
{
    // The old page goes first, so it is lost even when the new one cannot be loaded.
    Unload();
    if (!m_resource->Load(xrcFile))
    {
        wxLogError("Cannot load xrc file=\"%s\"!", xrcFile);
        return false;
    }
    // Remembered only once the file is loaded, and before the panel is made, so that Unload
    // releases the file even if the panel fails.
    m_xrcFile = xrcFile;
    if (!LoadPanel(panelName))
    {
        wxLogError("Cannot load panel with name=\"%s\" xrc file=\"%s\"!", panelName, xrcFile);
        return false;
    }
    return true;
}

bool ObjectXrc::LoadPanel(const wxString& name)
{
    // Looks only in files already loaded into the set. Load calls this right after Unload, so
    // m_panel is null here and no earlier panel is lost by the assignment.
    wxObject* object = m_resource->LoadObject(m_parent, name, "ScrolledWindow");
    m_panel = dynamic_cast<wxWindow*>(object);
    return m_panel != nullptr;
}

bool ObjectXrc::InitControls(const MapMergeArray& merges)
{
    // Bindings are added as controls are found: if the second of three merges has no control, one
    // binding remains and the result is false. An empty merge list succeeds even without a panel.
    for (MapMerge* merge : merges)
    {
        const wxString name = merge->GetCtrlName();
        // XRC gives each control name a numeric window id, and the search by that id covers nested
        // children of the panel too.
        wxWindow* control = m_panel ? m_panel->FindWindow(wxXmlResource::GetXRCID(name)) : nullptr;
        if (!control)
        {
            wxLogError("Cannot find control with name=\"%s\"!", name);
            return false;
        }
        m_controls.Add(new CtrlXrc(control, merge->GetField()));
    }
    return true;
}

void ObjectXrc::Unload()
{
    // Bindings point at controls inside the panel, so they go before the panel does. Each part is
    // reset after its release, which makes a second call do nothing.
    for (CtrlXrc* binding : m_controls)
        delete binding;
    m_controls.Clear();
    if (!m_xrcFile.empty())
    {
        m_resource->Unload(m_xrcFile);
        m_xrcFile.clear();
    }
    if (m_panel)
    {
        // Destroying a child window takes it out of its parent's children.
        m_panel->Destroy();
        m_panel = nullptr;
    }
}

} // namespace Dravnel::Configuration
