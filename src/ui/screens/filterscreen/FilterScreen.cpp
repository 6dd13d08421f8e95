/*
 * Builds and runs the editor of one search request. CreateControls loads the layout; InitScreen
 * then links the request's parameters to controls, prunes what no parameter uses, adds missing
 * controls, fills in the values and connects the handlers. User input runs through
 * RunDependChanges, which applies the page's rules to other controls, and ShowTypedEntryProblems,
 * which marks wrong entries. Ok copies the controls into the request in UpdateCriretia and passes
 * it to the save step, while Cancel puts back the snapshot taken in InitScreen. The relations,
 * each pairing a parameter with its control, are the state these steps share.
 */
#include "ui/screens/filterscreen/FilterScreen.h"

#include "addinctrl/BackGroundPanel.h"
#include "addinctrl/CheckBox.h"
#include "addinctrl/CheckComboBox.h"
#include "addinctrl/CheckComboBoxPopup.h"
#include "addinctrl/ComboBox.h"
#include "addinctrl/RadioBox.h"
#include "addinctrl/StaticText.h"
#include "core/model/ModelApp.h"
#include "data/ClassValue.h"
#include "data/DependentChanges.h"
#include "data/ExchangeRateInfo.h"
#include "data/MeasureUI.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/Range.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SearchCriteriaValues.h"
#include "data/SearchCriterias.h"
#include "data/StandardPaths.h"
#include "data/ValidateExpression.h"
#include "data/WebPage.h"
#include "data/WebPages.h"
#include "data/WebSite.h"
#include "ui/artwork/Artwork.h"
#include "ui/controls/BarPanel.h"
#include "ui/controls/xrc/CheckBoxXmlHandler.h"
#include "ui/controls/xrc/CheckComboCtrlXmlHandler.h"
#include "ui/controls/xrc/ComboBoxXmlHandler.h"
#include "ui/controls/xrc/RadioBoxXmlHandler.h"
#include "ui/controls/xrc/StaticTextXmlHandler.h"
#include "ui/controls/xrc/TextCtrlXmlHandler.h"
#include "ui/popups/CritariaPopup.h"
#include "ui/screens/filterrules/DependentChangeRules.h"
#include "ui/screens/filterrules/FilterControlRules.h"
#include "ui/screens/filterrules/FilterValueRules.h"
#include "ui/screens/filterrules/TypedEntryRules.h"

#include <algorithm>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tooltip.h>
#include <wx/weakref.h>
#include <wx/xrc/xh_bmp.h>
#include <wx/xrc/xh_chckb.h>
#include <wx/xrc/xh_choic.h>
#include <wx/xrc/xh_combo.h>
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

namespace Dravnel::UI
{

namespace
{

const wxColour kFieldColour(72, 73, 77);
const wxColour kOthersLabelColour(65, 65, 67);
const wxColour kDisabledNameBackground(204, 204, 204);
/// The toggle greys the name field darker than a request that opens disabled.
const wxColour kToggledNameBackground(176, 176, 176);
/// A typed box that holds what the request cannot take, and the sentence that says why.
const wxColour kProblemBackground(255, 210, 210);
const wxColour kProblemText(170, 20, 20);

wxBitmap Picture(const char* name) { return Artwork::GetBitmap("FilterScreen", name); }

FilterControlRules::ControlClass ClassOf(const wxWindow* window)
{
    return FilterControlRules::ClassOf(window->GetClassInfo()->GetClassName());
}

int KindOf(const Core::SearchCriteriaParameter* parameter)
{
    // The input kind sits behind several links, and any of them may be missing. A null parameter,
    // one without a definition or one without interface data gives UI_NONE, which the callers take
    // to mean that no control can be made.
    const Core::Parameter* definition = parameter ? parameter->GetParameter() : nullptr;
    const Core::ParameterUI* ui = definition ? definition->GetParameterUI() : nullptr;
    return ui ? ui->GetElementUI() : Core::ParameterUI::UI_NONE;
}

/// The direct children of the panel of one control class that the predicate accepts,
/// collected first: the passes destroy windows of the list they would walk.
template <typename Predicate>
std::vector<wxWindow*> ChildrenOf(wxWindow* panel, FilterControlRules::ControlClass wanted, Predicate accept)
{
    // Grandchildren are not visited. The result is a snapshot of pointers: emptying one cell can
    // destroy several of the collected windows, so a caller that removes whole cells tests a
    // pointer with IsChildOf before using it.
    std::vector<wxWindow*> found;
    for (wxWindow* child : panel->GetChildren())
        if (ClassOf(child) == wanted && accept(child))
            found.push_back(child);
    return found;
}

bool IsChildOf(wxWindow* panel, wxWindow* window) { return panel->GetChildren().Find(window) != nullptr; }

/// GTK measures a label in a font set after its creation only once the label is realized,
/// and the sizers, laid out before that, would cut its text: the text's extent in its own
/// font is made its minimum size.
void FitLabels(wxWindow* window)
{
    // A minimum grows to the text but does not shrink: with a minimum of 120 x -1 and a text of 95
    // x 17 the label gets 120 x 17. The walk is recursive because labels also sit deeper, inside
    // the layout panels.
    for (wxWindow* child : window->GetChildren())
    {
        if (auto* label = dynamic_cast<wxStaticText*>(child))
        {
            const wxSize extent = label->GetTextExtent(label->GetLabelText());
            const wxSize minimum = label->GetMinSize();
            label->SetMinSize(wxSize(std::max(minimum.x, extent.x), std::max(minimum.y, extent.y)));
        }
        FitLabels(child);
    }
}

const wxString& CaptionOf(const ParamControlRelation* relation)
{
    // Needs a relation whose parameter has a definition with interface data. AddOthers meets this
    // by skipping relations of kind UI_NONE before it makes a cell.
    return relation->m_pParameter->GetParameter()->GetParameterUI()->GetText();
}

FilterValueRules::ValueKind ValueKindOf(const wxWindow* control)
{
    return FilterValueRules::KindOf(control->GetClassInfo()->GetClassName());
}

bool IsListKind(FilterValueRules::ValueKind kind)
{
    return kind == FilterValueRules::KIND_COMBO || kind == FilterValueRules::KIND_CHECK_LIST ||
           kind == FilterValueRules::KIND_CHECK_COMBO;
}

/// The item list of a combo box, a check list or a check combo (its drop-down list); null
/// for the other kinds.
wxItemContainer* ListOf(wxWindow* control)
{
    // Callers can treat the three list controls alike through the result. The items of a check
    // combo and their data live in its popup and not in the closed field, so the popup is what
    // they get. A failed cast gives null.
    switch (ValueKindOf(control))
    {
    case FilterValueRules::KIND_COMBO:
        return dynamic_cast<wxComboBox*>(control);
    case FilterValueRules::KIND_CHECK_LIST:
        return dynamic_cast<wxCheckListBox*>(control);
    case FilterValueRules::KIND_CHECK_COMBO:
        if (auto* combo = dynamic_cast<Controls::CheckComboBox*>(control))
            return combo->GetPopup();
        return nullptr;
    default:
        return nullptr;
    }
}

/// The site value an item stands for; null for an item without one.
const Core::ParameterValue* ValueAt(const wxItemContainer* list, unsigned int item)
{
    // The toolkit asserts when untyped item data is asked of a list that holds none, as is the
    // case for a list that is still empty or was filled with texts alone.
    if (!list->HasClientUntypedData())
        return nullptr;
    return static_cast<const Core::ParameterValue*>(list->GetClientData(item));
}

/// The first item standing for the value id, or wxNOT_FOUND.
int FindItem(const wxItemContainer* list, size_t id)
{
    for (unsigned int i = 0; i < list->GetCount(); ++i)
    {
        // Ids are compared and not pointers, so a value is found even when the caller holds
        // another object with the same id.
        const Core::ParameterValue* value = ValueAt(list, i);
        if (value && value->GetId() == id)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}

bool IsChosen(const Core::SearchCriteriaValues& chosen, size_t id)
{
    for (size_t i = 0; i < chosen.GetCount(); ++i)
        if (chosen[i] && chosen[i]->GetId() == id)
            return true;
    return false;
}

/// The first button carrying the value id, or wxNOT_FOUND; a toolkit radio box carries none.
int FindButton(wxWindow* control, size_t id)
{
    auto* box = dynamic_cast<Controls::RadioBox*>(control);
    if (!box)
        return wxNOT_FOUND;
    for (unsigned int i = 0; i < box->GetCount(); ++i)
        if (box->GetValueId(i) == id)
            return static_cast<int>(i);
    return wxNOT_FOUND;
}

/// Sets the state whose value id is `id`, the unchecked state tried first; false (nothing
/// changed) when neither state carries it.
bool SetCheckState(wxWindow* control, size_t id)
{
    auto* box = dynamic_cast<Controls::CheckBox*>(control);
    if (!box)
        return false;
    if (box->GetValueId(false) == id)
        box->SetValue(false);
    else if (box->GetValueId(true) == id)
        box->SetValue(true);
    else
        return false;
    return true;
}

void UncheckAll(wxCheckListBox* list)
{
    for (unsigned int i = 0; i < list->GetCount(); ++i)
        list->Check(i, false);
}

/// The closed check combo shows its checked items; the toolkit writes them only when the
/// drop-down closes, so values set from code are written here.
void ShowCheckedItems(wxWindow* control)
{
    if (auto* combo = dynamic_cast<Controls::CheckComboBox*>(control))
        combo->SetText(combo->GetPopup()->GetStringValue());
}

/// The text held in the request parameter's variant part.
wxString TextOf(const Core::SearchCriteriaParameter* parameter)
{
    return parameter->IsNull() ? wxString() : parameter->MakeString();
}

/// The kinds of parameters whose control the save step reads: every kind that has a control
/// of its own, and the value list, which the layout shows in a combo box.
bool IsSavedKind(int kind)
{
    return kind == Core::ParameterUI::UI_VALUE_LIST || FilterControlRules::MakesOthersControl(kind);
}

/// The value ids that the control's current state chooses.
Core::ArraySizeT ChosenIds(wxWindow* control)
{
    // The ids are what DependentChangeRules::Applies is given. A single-choice control yields one
    // id at most, a check list or check combo one for each ticked item that carries a value. A
    // text field yields none, and neither does a combo box whose typed text has not been matched
    // to an item.
    Core::ArraySizeT ids;
    switch (ValueKindOf(control))
    {
    case FilterValueRules::KIND_COMBO:
    {
        auto* combo = dynamic_cast<wxComboBox*>(control);
        const int selection = combo ? combo->GetSelection() : wxNOT_FOUND;
        const Core::ParameterValue* value =
            selection == wxNOT_FOUND ? nullptr : ValueAt(combo, static_cast<unsigned int>(selection));
        if (value)
            ids.Add(value->GetId());
        break;
    }
    case FilterValueRules::KIND_CHECK:
        // Unchecking is a choice too: the unchecked state has its own id.
        if (auto* box = dynamic_cast<Controls::CheckBox*>(control))
            ids.Add(box->GetValueId(box->IsChecked()));
        break;
    case FilterValueRules::KIND_RADIO:
        if (auto* box = dynamic_cast<Controls::RadioBox*>(control))
            ids.Add(box->GetValueId(static_cast<size_t>(box->GetSelection())));
        break;
    case FilterValueRules::KIND_CHECK_LIST:
    {
        auto* list = dynamic_cast<wxCheckListBox*>(control);
        for (unsigned int i = 0; list && i < list->GetCount(); ++i)
            if (list->IsChecked(i))
                if (const Core::ParameterValue* value = ValueAt(list, i))
                    ids.Add(value->GetId());
        break;
    }
    case FilterValueRules::KIND_CHECK_COMBO:
    {
        auto* combo = dynamic_cast<Controls::CheckComboBox*>(control);
        for (unsigned int i = 0; combo && i < combo->GetCount(); ++i)
            if (combo->GetPopup()->IsChecked(i))
                if (const Core::ParameterValue* value = ValueAt(combo->GetPopup(), i))
                    ids.Add(value->GetId());
        break;
    }
    default:
        break;
    }
    return ids;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(FilterScreen, wxScreen);

// clang-format off
wxBEGIN_EVENT_TABLE(FilterScreen, wxScreen)
    EVT_BUTTON(wxID_OK, FilterScreen::OnOk)
    EVT_BUTTON(wxID_CANCEL, FilterScreen::OnCancel)
    EVT_CHAR(FilterScreen::OnChar)
wxEND_EVENT_TABLE();
// clang-format on

FilterScreen::FilterScreen() { FilterScreen::Init(); }

FilterScreen::FilterScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                           const wxString& name)
    : FilterScreen()
{
    Create(parent, id, pos, size, style, name);
}

FilterScreen::~FilterScreen()
{
    m_pPopup.reset();
    // The relations are allocated in AddControlToRelation and belong to this screen. What they
    // point to does not: the controls belong to their parent windows and the parameters to the
    // request, so neither is deleted here.
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
        delete m_relations[i];
    m_relations.Clear();
    m_relationIndexes.Clear();
}

bool FilterScreen::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                          const wxString& name)
{
    // The window must exist before the popup is created with it as parent and before handlers are
    // bound, so a failed base creation stops here. OnPopUpOk is bound on the popup but runs in
    // this screen, which knows the request that the options belong to.
    if (!wxScreen::Create(parent, id, pos, size, style, name))
        return false;
    m_pPopup = std::make_unique<CritariaPopup>(this);
    m_pPopup->SetDefaultPlacing(BasePopup::PLACING_RIGHT);
    m_pPopup->Bind(wxEVT_BUTTON, &FilterScreen::OnPopUpOk, this);
    Bind(wxEVT_CHAR_HOOK, &FilterScreen::OnCharHook, this);
    return true;
}

void FilterScreen::Init()
{
    // Called from the constructor, before there is a window. It sets up members and the resource's
    // handlers but reads no layout; Load does that when CreateControls asks for it.
    m_pPopup.reset();
    m_pMainPart = nullptr;
    m_pCriteria = nullptr;
    // Labels of the layout go through the translation catalogue. The resource knows only
    // the classes the editor's layout may use, never the whole toolkit's set.
    m_pResource = std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE, wxEmptyString);
    if (m_pResource)
    {
        // The resource takes ownership of the handlers added to it, so they are not deleted here.
        // A new class of control used in rc/filter.xrc needs its handler in this list too, or the
        // layout cannot create it.
        m_pResource->AddHandler(new wxUnknownWidgetXmlHandler);
        m_pResource->AddHandler(new wxBitmapXmlHandler);
        m_pResource->AddHandler(new wxIconXmlHandler);
        m_pResource->AddHandler(new wxPanelXmlHandler);
        m_pResource->AddHandler(new wxSizerXmlHandler);
        m_pResource->AddHandler(new wxCheckBoxXmlHandler);
        m_pResource->AddHandler(new wxChoiceXmlHandler);
        m_pResource->AddHandler(new wxComboBoxXmlHandler);
        m_pResource->AddHandler(new wxListBoxXmlHandler);
        m_pResource->AddHandler(new wxRadioBoxXmlHandler);
        m_pResource->AddHandler(new wxTextCtrlXmlHandler);
        m_pResource->AddHandler(new wxStaticTextXmlHandler);
        m_pResource->AddHandler(new wxRadioButtonXmlHandler);
        m_pResource->AddHandler(new wxStaticBitmapXmlHandler);
        m_pResource->AddHandler(new wxStaticLineXmlHandler);
        m_pResource->AddHandler(new Controls::StaticTextXmlHandler);
        m_pResource->AddHandler(new Controls::RadioBoxXmlHandler);
        m_pResource->AddHandler(new Controls::CheckBoxXmlHandler);
        m_pResource->AddHandler(new Controls::ComboBoxXmlHandler);
        m_pResource->AddHandler(new Controls::TextCtrlXmlHandler);
        m_pResource->AddHandler(new Controls::CheckComboCtrlXmlHandler);
    }
    m_bHasSecurity = false;
    m_bHasComfort = false;
    m_layoutFile =
        Core::StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + "rc/filter.xrc";
}

bool FilterScreen::Load()
{
    if (!m_pResource)
    {
        wxLogError("XML Resource was not created");
        return false;
    }
    if (!m_pResource->Load(m_layoutFile))
    {
        wxLogError("Cannot load xrc file=\"rc/filter.xrc\"!");
        return false;
    }
    return true;
}

void FilterScreen::CreateControls()
{
    // Thawed at the end of InitScreen, once the form is fitted to the request.
    Freeze();
    // An early return leaves the form partly built. InitScreen therefore tests the name field, the
    // active button and both layout panels before it uses them, and it releases the freeze in that
    // case too.
    if (!Load())
        return;

    wxWindow* panel = GetMainPanel();
    auto* top = new wxBoxSizer(wxVERTICAL);
    panel->SetSizer(top);

    auto* nameRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(nameRow, 0, wxEXPAND | wxALL, 5);
    auto* nameLabel = new Controls::StaticText(panel, wxID_STATIC, wxGetTranslation("Name") + ":");
    nameLabel->SetForegroundColour(wxColour(68, 90, 114));
    nameLabel->SetFont(wxFont(12, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
    nameRow->Add(nameLabel, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);

    m_pNameCtrl = new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(-1, 22));
    // The prompt of a new request's name is a hint, never text that is saved or typed after.
    m_pNameCtrl->SetHint(DefaultName());
    nameRow->Add(m_pNameCtrl, 1, wxLEFT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    m_pNameCtrl->Bind(wxEVT_TEXT, &FilterScreen::OnCriteraName, this);

    // Created in two steps so that the background style is set before the native button exists.
    // The pictures given here are those of a disabled request; ShowEnabled swaps them once the
    // request is known.
    m_pActiveButton = new wxBitmapButton;
    m_pActiveButton->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_pActiveButton->Create(panel, wxID_ANY, Picture("chb_search_01"), wxDefaultPosition, wxDefaultSize, wxBORDER_NONE);
    m_pActiveButton->SetBitmapCurrent(Picture("chb_search_02"));
    nameRow->Add(m_pActiveButton, 0, wxRIGHT | wxTOP | wxBOTTOM | wxALIGN_CENTER_VERTICAL, 5);
    m_pActiveButton->Bind(wxEVT_BUTTON, &FilterScreen::OnActiveDeactive, this);

    nameRow->Add(5, 5, 0, wxALL | wxALIGN_CENTER_VERTICAL, 10);

    m_pOptionsButton = new wxBitmapButton(panel, wxID_ANY, Picture("btn_options_normal"), wxDefaultPosition,
                                          wxDefaultSize, wxBORDER_NONE);
    m_pOptionsButton->SetBitmapCurrent(Picture("btn_options_down"));
    m_pOptionsButton->SetBitmapPressed(Picture("btn_options_hover"));
    nameRow->Add(m_pOptionsButton, 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    nameRow->AddSpacer(5);
    m_pOptionsButton->Bind(wxEVT_BUTTON, &FilterScreen::OnShowPopUp, this);

    const wxColour areaColour(242, 242, 242);
    m_pScrolledArea = new wxScrolledWindow(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                           wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL | wxCLIP_CHILDREN);
    m_pScrolledArea->SetBackgroundColour(areaColour);
    m_pScrolledArea->SetScrollRate(1, 5);
    // GTK's overlay scroll bars show only while the pointer moves over the area: in a low
    // window the fields below (the price a request needs among them) were cut off without
    // a sign that there was more.
    if (GTK_IS_SCROLLED_WINDOW(m_pScrolledArea->m_widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(m_pScrolledArea->m_widget), FALSE);
    top->Add(m_pScrolledArea, 1, wxEXPAND | wxALL, 5);
    auto* areaSizer = new wxBoxSizer(wxVERTICAL);
    // Both layout panels and the bar between them are children of the scrolled area and move
    // together. The name row, the note and the buttons belong to the sizer of the main panel, so
    // they stay in sight while the fields scroll.
    m_pScrolledArea->SetSizer(areaSizer);

    m_pMainPart = m_pResource->LoadPanel(m_pScrolledArea, "MainPart");
    if (!m_pMainPart)
    {
        wxLogError("Cannot load panel from XRC");
        return;
    }
    m_pMainPart->SetBackgroundColour(areaColour);
    areaSizer->Add(m_pMainPart, 0, wxEXPAND);

    m_pAdvancedBar =
        new Controls::BarPanel(m_pScrolledArea, wxGetTranslation("Advanced search"), Picture("advanced_png"), wxID_ANY,
                               wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, "BarPanel");
    areaSizer->Add(m_pAdvancedBar, 0, wxEXPAND);

    m_pAdvancedPart = m_pResource->LoadPanel(m_pScrolledArea, "ID_ADV");
    if (!m_pAdvancedPart)
    {
        wxLogError("Cannot load advancedSearch panel from XRC");
        return;
    }
    m_pAdvancedPart->SetBackgroundColour(areaColour);
    areaSizer->Add(m_pAdvancedPart, 1, wxEXPAND);
    m_pAdvancedBar->SetManagedPanel(m_pAdvancedPart);

    // What is wrong with a typed box is said here, in the editor, while the user types.
    m_pEntryNote = new wxStaticText(panel, wxID_ANY, wxEmptyString);
    m_pEntryNote->SetForegroundColour(kProblemText);
    top->Add(m_pEntryNote, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    // A sizer gives no room to a hidden window, so the note costs no space until ShowEntryNote has
    // something to say.
    m_pEntryNote->Hide();

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttons, 0, wxALL | wxALIGN_RIGHT, 5);
    // The standard ids matter: the event table connects wxID_OK and wxID_CANCEL to OnOk and
    // OnCancel, and OnCharHook raises wxID_CANCEL for Esc.
    buttons->Add(new wxButton(panel, wxID_OK, "Ok"), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    buttons->Add(new wxButton(panel, wxID_CANCEL, wxGetTranslation("Cancel")), 0, wxALL | wxALIGN_CENTER_VERTICAL, 5);
}

void FilterScreen::InitScreen(Core::SearchCriteria* criteria)
{
    // Set before the request is known, so the editor does not take it for a user's edit. A
    // new request's name that is still the prompt shows as the hint.
    if (m_pNameCtrl && criteria)
        m_pNameCtrl->SetValue(criteria->GetId() == 0 && criteria->GetName() == DefaultName() ? wxString()
                                                                                             : criteria->GetName());
    m_pCriteria = criteria;

    if (m_pCriteria)
    {
        // What Cancel puts back: nothing the editor or a refused save wrote stays.
        m_snapshot.reset(m_pCriteria->Clone());
        m_snapshotAutoName = m_pCriteria->IsAutoName();
        // The pointers are kept in their order at opening. RestoreSnapshot pairs them by index
        // with the children of the cloned request, so this list must be taken together with the
        // clone and before AddSitesForGlobalCriteria adds children.
        m_originalChildren.assign(m_pCriteria->GetChildren().begin(), m_pCriteria->GetChildren().end());
    }

    if (m_pCriteria && m_pActiveButton)
        ShowEnabled(m_pCriteria->IsEnabled(), kDisabledNameBackground);

    // Without both layout panels (the layout file missing or incomplete, already logged)
    // there is nothing to bind to: the form stays as built, and Esc still cancels.
    if (m_pCriteria && m_pMainPart && m_pAdvancedPart)
    {
        // The order of these steps matters. The relations record which layout controls are in use,
        // and the two removal passes destroy the others on that evidence. AddOthers comes after
        // them, because its new controls are not in the list of used ones and would be taken for
        // unused. Lists must be filled before InitAllValue can find the stored value among their
        // items.
        InitRelations();
        RemoveUnusedControlFromMainPart();
        RemoveUnusedControlFromAdvancePart();
        AddOthers();
        if (m_pCriteria->GetType() == Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL)
            AddSitesForGlobalCriteria();
        const Core::WebPage* page = m_pCriteria->GetPage();
        AddValueToControls(page && page->GetWebSite() ? page->GetWebSite()->GetCurrencyId() : 0);
        InitAllValue();
        MarkRequiredFields();
        // Runs after the values are shown, so a stored request that already breaks a rule, such as
        // an upper price below the lower one, is marked as soon as it opens.
        ShowTypedEntryProblems();
        ActivateCriteria();

        // Labels come first because the panel layouts below read their minimum sizes. FitInside
        // then works out the scrollable size again, since controls were removed and added after
        // the area was built.
        FitLabels(GetMainPanel());
        m_pMainPart->Layout();
        m_pAdvancedPart->Layout();
        m_pScrolledArea->FitInside();
        GetMainPanel()->Layout();
    }
    // The toolkit counts Freeze calls, and a Thaw without a matching Freeze is an error. The test
    // answers the one Freeze of CreateControls and lets InitScreen run on a form that is not
    // frozen.
    if (IsFrozen())
        Thaw();
}

// Id 0 marks a request that has not been stored. SaveThroughModel relies on the same convention to
// choose between an insert and an update.
bool FilterScreen::IsNew() const { return m_pCriteria && m_pCriteria->GetId() == 0; }

wxString FilterScreen::DefaultName() { return _("Type name here..."); }

void FilterScreen::MarkRequiredFields()
{
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
    {
        const ParamControlRelation* relation = m_relations[i];
        auto* text = dynamic_cast<wxTextCtrl*>(relation->m_pControl);
        const Core::ParameterUI* ui =
            relation->m_pParameter ? relation->m_pParameter->GetParameter()->GetParameterUI() : nullptr;
        const Core::ValidateExpression* check = ui ? ui->GetValidateExpression() : nullptr;
        // A check that refuses an empty text is what makes a field required; there is no separate
        // flag. The hint is given to text fields alone, since the cast yields null for the other
        // kinds of control.
        if (text && check && !check->IsValid(wxString()))
            text->SetHint(_("required"));
    }
}

wxWindow* FilterScreen::FindLayoutControl(int modelType) const
{
    const wxString name = FilterControlRules::ControlName(modelType);
    // The main part is searched first, so a name present in both panels leads to the control in
    // the main part. Null means that the layout has no place for this model type.
    wxWindow* control = m_pMainPart ? m_pMainPart->FindWindow(name) : nullptr;
    if (!control && m_pAdvancedPart)
        control = m_pAdvancedPart->FindWindow(name);
    return control;
}

bool FilterScreen::IsUsed(wxWindow* control) const
{
    return std::find(m_controls.begin(), m_controls.end(), control) != m_controls.end();
}

void FilterScreen::InitRelations()
{
    // XRC ids are assigned at run time from their names, so the id of the metallic box is looked
    // up here and kept for RemoveUnusedControlFromMainPart, which treats this box apart from the
    // others.
    m_nMetallicId = wxXmlResource::GetXRCID("ID_301");
    const Core::SearchCriteriaParameters& parameters = m_pCriteria->GetParameters();
    // Every pass through this loop records at least one relation, if need be with a null control.
    // RelationOf can then find the parameter by id, and AddOthers later makes a control for those
    // that have an input kind but no control yet.
    for (size_t i = 0; i < parameters.GetCount(); ++i)
    {
        Core::SearchCriteriaParameter* parameter = parameters[i];
        const Core::Parameter* definition = parameter->GetParameter();
        const int kind = KindOf(parameter);
        const Core::Parameter::CarsModelType modelType =
            definition ? definition->GetModelType() : Core::Parameter::CMT_NONE;
        if (modelType == Core::Parameter::CMT_NONE || kind == Core::ParameterUI::UI_NONE)
        {
            AddControlToRelation(nullptr, parameter);
            continue;
        }
        // Counted before the control is looked for: the groups stay for every parameter
        // of their types that has an input kind.
        if (Core::Parameter::IsSecurityPart(modelType))
            m_bHasSecurity = true;
        if (Core::Parameter::IsComfortPart(modelType))
            m_bHasComfort = true;
        if (FilterControlRules::BindingOf(*parameter, *m_pCriteria) == FilterControlRules::BINDING_NO_CHOICE)
        {
            AddControlToRelation(nullptr, parameter);
            continue;
        }
        wxWindow* control = FindLayoutControl(modelType);
        if (!control)
        {
            wxLogError("Cannot find control ID_%d in XRC", static_cast<int>(modelType));
            AddControlToRelation(nullptr, parameter);
            continue;
        }
        // The swap comes before the control is recorded. It may destroy the layout's control and
        // return a new one, and m_controls must hold the window that is alive, or the removal
        // passes would destroy the replacement as unused.
        control = ChangeControlType(control, kind);
        m_controls.push_back(control);
        AddControlToRelation(control, parameter);

        if (!FilterControlRules::IsSplitRangeKind(kind) || !definition->GetRange())
            continue;
        // A FROM field gets its TO partner beside it only when the next parameter is the other end
        // of the same range. Otherwise the mismatch is logged, the field keeps its full width and
        // the next parameter is handled on its own.
        if (!FilterControlRules::IsRangeWithNext(parameters, i))
        {
            const size_t to = definition->GetRange()->GetTo();
            if (kind == Core::ParameterUI::UI_TEXT)
                wxLogError("Parameter is invalid we exepect ID to = %d", static_cast<int>(to));
            else
                wxLogError("Parameter is invalid we exepect ID to = %zu", to);
            continue;
        }
        wxWindow* to = AddRangeControl(control, kind);
        if (!to)
            continue;
        // The new window is entered among the used controls like one of the layout's; left out, it
        // would be destroyed by the removal pass that follows. The extra step of the index skips
        // the TO parameter, which is bound by now: a pair at positions 4 and 5 lets the loop go on
        // at 6.
        m_controls.push_back(to);
        AddControlToRelation(to, parameters[i + 1]);
        ++i;
    }
}

wxWindow* FilterScreen::AddRangeControl(wxWindow* from, int kind)
{
    // A control that is in no sizer has no place to put a partner beside it, so null is returned
    // before anything is changed.
    wxSizer* sizer = from->GetContainingSizer();
    if (!sizer)
        return nullptr;
    wxWindow* parent = from->GetParent();
    const wxSize size = from->GetSize();
    const wxSize half(FilterControlRules::RangeHalfWidth(size.x, kind), size.y);
    // The existing field becomes the FROM half. Its minimum is narrowed so that two fields and the
    // dash fit where one field stood, and the new window is created with the same half size.
    from->SetMinSize(half);

    wxWindow* to = nullptr;
    if (kind == Core::ParameterUI::UI_TEXT)
    {
        to = new wxTextCtrl(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, half, 0, wxDefaultValidator, "text");
        auto* dash = new Controls::StaticText(parent, wxID_STATIC, "-");
        sizer->Add(dash, 0, wxALL | wxALIGN_CENTER_VERTICAL, 2);
    }
    else
    {
        to = new Controls::ComboBox(parent, wxID_ANY, wxEmptyString, wxDefaultPosition, half, 0, nullptr, wxCB_DROPDOWN,
                                    wxDefaultValidator, "comboBox");
        auto* dash = new Controls::StaticText(parent, wxID_STATIC, "-", wxDefaultPosition, wxSize(6, -1));
        sizer->Add(dash, 0, wxALIGN_CENTER);
    }
    to->SetForegroundColour(kFieldColour);
    sizer->Add(to, 1, wxALL | wxALIGN_CENTER_VERTICAL, 5);
    // Tab goes from the FROM field straight to the TO field.
    to->MoveAfterInTabOrder(from);
    return to;
}

void FilterScreen::AddControlToRelation(wxWindow* control, Core::SearchCriteriaParameter* parameter)
{
    // The relation does not own the control or the parameter. The parameter is also stored on the
    // window itself, because RunDependChanges and GenerateCriteriaName are given a control and
    // must find the parameter from it.
    auto* relation = new ParamControlRelation;
    relation->m_pParameter = parameter;
    relation->m_pControl = control;
    // The window's own client data: a combo box's per-item data is a different thing.
    if (control)
        static_cast<wxEvtHandler*>(control)->SetClientData(parameter);
    const Core::Parameter* definition = parameter->GetParameter();
    // Taken before the relation is added, so the count is the position that the relation is about
    // to get: the first one is recorded at 0. RelationOf depends on the two lists staying in step,
    // so a relation must not be added or removed elsewhere without its index.
    m_relationIndexes.Add(definition->GetId(), m_relations.GetCount());
    m_relations.Add(relation);

    const Core::Range* range = definition->GetRange();
    // The two ends of a range share one label, so the sign is added for the FROM end alone. Doing
    // it for both would turn "Price, $:" into "Price, $, $:".
    if (control && definition->GetMeasureGroup() == 800 && (!range || range->GetFrom() == definition->GetId()))
        UpdateLabelAccourdingCurrency(control, parameter);
}

wxWindow* FilterScreen::ChangeControlType(wxWindow* control, int kind)
{
    if (kind != Core::ParameterUI::UI_TEXT)
        return control;
    // One swap is supported, from a combo box of the layout to a text field for a parameter that
    // is typed. Other combinations keep the control that the layout provides.
    const wxString className = control->GetClassInfo()->GetClassName();
    if (className != "ComboBox" && className != "wxComboBox")
        return control;
    auto* text = new wxTextCtrl(control->GetParent(), wxID_ANY, wxEmptyString, wxDefaultPosition, control->GetSize(), 0,
                                wxDefaultValidator, "text");
    text->SetForegroundColour(control->GetForegroundColour());
    wxSizer* sizer = control->GetContainingSizer();
    // The sizer puts the new field in the old one's place with the same flags, but it does not
    // destroy the window it lets go, hence the Destroy below. When the swap fails, the new field
    // is dropped instead and the layout's control stays in use, so exactly one of the two
    // survives.
    if (sizer && sizer->Replace(control, text, false))
    {
        control->Destroy();
        return text;
    }
    text->Destroy();
    return control;
}

void FilterScreen::RemoveUnusedControlFromMainPart()
{
    // A control counts as used when InitRelations recorded it. The passes below therefore depend
    // on InitRelations having run for this request.
    auto unused = [this](wxWindow* window) { return !IsUsed(window); };
    wxSizer* root = m_pMainPart->GetSizer();

    for (wxWindow* control : ChildrenOf(m_pMainPart, FilterControlRules::CONTROL_TEXT_LIKE, unused))
    {
        // An earlier cell's removal may have taken this control with it.
        if (!IsChildOf(m_pMainPart, control))
            continue;
        // For a text-like control the cell is the sizer one level above its own, so what else the
        // cell holds, such as a caption, goes with the field. A control that sits directly in the
        // root sizer has no such cell and is left alone.
        wxSizer* cell = FindParent(control->GetContainingSizer(), root);
        if (!cell)
            continue;
        RemoveSizer(m_pMainPart, cell);
        // The spacer marks the cell as emptied. The loop over the rows at the end recognises such
        // a cell by a spacer in first place, so this line and that test belong together.
        cell->Add(0, 0);
    }

    for (wxWindow* control : ChildrenOf(m_pMainPart, FilterControlRules::CONTROL_CHOICE_LIKE, unused))
    {
        if (!IsChildOf(m_pMainPart, control))
            continue;
        // A choice-like control carries its own caption, so its direct sizer is the cell and there
        // is no level to climb as there is for text fields.
        wxSizer* cell = control->GetContainingSizer();
        if (control->GetId() == m_nMetallicId)
        {
            // The metallic box goes alone; its cell and what else it holds stay.
            if (cell)
                cell->Detach(control);
            control->Destroy();
            continue;
        }
        if (!cell)
            continue;
        RemoveSizer(m_pMainPart, cell);
        cell->Add(0, 0);
    }

    // The rows are expected in a sizer that is the first item of the root. With another structure
    // the emptied cells stay where they are and nothing is moved.
    wxSizerItem* rowsItem = root && root->GetItemCount() ? root->GetItem(static_cast<size_t>(0)) : nullptr;
    wxSizer* rows = rowsItem ? rowsItem->GetSizer() : nullptr;
    if (!rows)
        return;
    // Walked from the last row to the first, so that removing a row does not shift the positions
    // of those still to be visited.
    for (size_t r = rows->GetItemCount(); r-- > 0;)
    {
        wxSizer* row = rows->GetItem(r)->GetSizer();
        if (!row)
            continue;
        // The cells are collected first because moving them changes the item list of the row. An
        // item that is no sizer is kept as null and counts as occupied.
        std::vector<wxSizer*> cells;
        for (wxSizerItem* item : row->GetChildren())
            cells.push_back(item->GetSizer());
        size_t empty = 0;
        for (wxSizer* cell : cells)
        {
            if (!cell || cell->GetItemCount() == 0 || !cell->GetItem(static_cast<size_t>(0))->IsSpacer())
                continue;
            // The remaining cells keep their order and move left.
            row->Detach(cell);
            row->Add(cell, 1, 0, 0);
            ++empty;
        }
        // A row is removed when none of its cells holds a control any more. One occupied cell is
        // enough to keep it.
        if (empty == cells.size())
            rows->Remove(static_cast<int>(r));
    }
}

void FilterScreen::RemoveUnusedControlFromAdvancePart()
{
    auto unused = [this](wxWindow* window) { return !IsUsed(window); };

    // Choice-like controls are removed alone here, with their sizers left in place. Text-like
    // controls take their whole cell with them, and since the advanced part is not packed into
    // rows afterwards, no spacer is needed as a mark.
    for (wxWindow* control : ChildrenOf(m_pAdvancedPart, FilterControlRules::CONTROL_CHOICE_LIKE, unused))
    {
        if (wxSizer* sizer = control->GetContainingSizer())
            sizer->Detach(control);
        control->Destroy();
    }

    wxSizer* root = m_pAdvancedPart->GetSizer();
    for (wxWindow* control : ChildrenOf(m_pAdvancedPart, FilterControlRules::CONTROL_TEXT_LIKE, unused))
    {
        if (!IsChildOf(m_pAdvancedPart, control))
            continue;
        if (wxSizer* cell = FindParent(control->GetContainingSizer(), root))
            RemoveSizer(m_pAdvancedPart, cell);
    }

    // The two flags were set in InitRelations for parameters that have an input kind, whether or
    // not the layout has a control for them. A group without such a parameter loses its heading
    // and its separator as well.
    if (!m_bHasComfort)
        RemoveGroup("Design");
    if (!m_bHasSecurity)
        RemoveGroup("Security");
}

void FilterScreen::RemoveGroup(const wxString& name)
{
    wxWindow* heading = m_pAdvancedPart->FindWindow(name);
    wxSizer* group = heading ? heading->GetContainingSizer() : nullptr;
    // Three levels are needed: the heading leads to the sizer of its group, and the holder of that
    // sizer is where the group and the separator after it are items. A layout without the heading
    // is left as it is.
    wxSizer* holder = group ? FindParent(group, m_pAdvancedPart->GetSizer()) : nullptr;
    if (!holder)
        return;
    size_t position = 0;
    // Finds the item of the group among those of its holder. The separator is taken to be the next
    // item, so a group in last place has none to remove.
    while (position < holder->GetItemCount() && holder->GetItem(position)->GetSizer() != group)
        ++position;
    if (position + 1 < holder->GetItemCount())
    {
        // The separator after the group. A line is a window: detached alone it would stay
        // drawn where it was, so it is destroyed with its item.
        wxWindow* separator = holder->GetItem(position + 1)->GetWindow();
        if (separator)
        {
            holder->Detach(static_cast<int>(position + 1));
            separator->Destroy();
        }
        else
            holder->Remove(static_cast<int>(position + 1));
    }
    // The windows of the group must go before its sizer: removing a nested sizer deletes the sizer
    // but leaves its windows on the panel.
    RemoveSizer(m_pAdvancedPart, group);
    holder->Remove(group);
}

void FilterScreen::AddOthers()
{
    // The two lists are filled together, so position n in one belongs to position n in the other.
    // A relation is left over when InitRelations gave it no control although its parameter has an
    // input kind.
    std::vector<ParamControlRelation*> left;
    std::vector<int> kinds;
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
    {
        ParamControlRelation* relation = m_relations[i];
        const int kind = KindOf(relation->m_pParameter);
        if (relation->m_pControl || kind == Core::ParameterUI::UI_NONE)
            continue;
        left.push_back(relation);
        kinds.push_back(kind);
    }
    if (left.empty())
        return;
    ShowOthers();

    wxSizer* sizer = m_pAdvancedPart->GetSizer();
    // This counter runs through the leftover relations while the plan runs through their kinds. It
    // relies on the plan keeping the kinds in the order they were given, one entry for each; a
    // reordered or dropped entry would bind controls to the wrong parameters.
    size_t next = 0;
    for (const FilterControlRules::OthersRow& plan : FilterControlRules::PlanOthers(kinds))
    {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        sizer->Add(row, 0, wxEXPAND, 0);
        for (int kind : plan.kinds)
        {
            ParamControlRelation* relation = left[next++];
            switch (kind)
            {
            case Core::ParameterUI::UI_TEXT:
                CreateAndPlaceTextBox(m_pAdvancedPart, relation, row);
                break;
            case Core::ParameterUI::UI_CHECKBOX:
                CreateAndPlaceCheckBox(m_pAdvancedPart, relation, row);
                break;
            case Core::ParameterUI::UI_COMBOBOX:
                CreateAndPlaceComboBox(m_pAdvancedPart, relation, row);
                break;
            case Core::ParameterUI::UI_RADIOBOX:
                CreateAndPlaceRadioBox(m_pAdvancedPart, relation, row);
                break;
            case Core::ParameterUI::UI_CHECKLISTBOX:
                CreateAndPlaceCheckListBox(m_pAdvancedPart, relation, row);
                break;
            case Core::ParameterUI::UI_CHECKCOMBOBOX:
                CreateAndPlaceCheckComboBox(m_pAdvancedPart, relation, row);
                break;
            default:
                // Its column stays empty.
                break;
            }
        }
        // Fillers share the width like real cells. A row with two text fields and one filler gives
        // each field a third of the width, where it would otherwise give them half.
        for (int i = 0; i < plan.fillers; ++i)
            row->Add(5, 5, 1, wxEXPAND | wxALL, 5);
    }
}

void FilterScreen::ShowOthers()
{
    // The heading of the leftover section comes from the layout and is made visible here, which
    // AddOthers asks for only when there is something to put under it.
    wxWindow* line = m_pAdvancedPart->FindWindow("Line_Other");
    if (line && line->GetContainingSizer())
        ShowAllControlsInSizer(line->GetContainingSizer());
}

void FilterScreen::PlaceOthersCell(wxWindow* panel, ParamControlRelation* relation, wxSizer* row, wxWindow* control,
                                   bool labelled, int controlFlags, int cellProportion, int cellFlags)
{
    // The shared last step of the CreateAndPlace methods: a caption if wanted, the control, and
    // the link between control and relation. A check box and a radio box show their caption
    // themselves and ask for no label.
    auto* cell = new wxBoxSizer(wxVERTICAL);
    if (labelled)
    {
        auto* label = new Controls::StaticText(panel, wxID_STATIC, CaptionOf(relation));
        label->SetForegroundColour(kOthersLabelColour);
        label->SetFont(wxFont(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_BOLD));
        cell->Add(label, 0, wxLEFT | wxTOP | wxBOTTOM, 5);
    }
    control->SetForegroundColour(kFieldColour);
    cell->Add(control, 0, controlFlags, 5);
    row->Add(cell, cellProportion, cellFlags, 5);
    // The relation already exists from InitRelations, so it is completed and not added again; a
    // second one would put two entries for the same parameter into the list. The window gets the
    // parameter as its client data, as in AddControlToRelation.
    relation->m_pControl = control;
    static_cast<wxEvtHandler*>(control)->SetClientData(relation->m_pParameter);
}

void FilterScreen::CreateAndPlaceTextBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    auto* control =
        new wxTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "text");
    PlaceOthersCell(panel, relation, row, control, true, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 1, wxLEFT);
}

void FilterScreen::CreateAndPlaceComboBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    // Created without items. AddValueToControls fills it later from the values that the request
    // supports, in the same way as the lists of the layout.
    auto* control = new Controls::ComboBox(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(250, -1), 0,
                                           nullptr, wxCB_DROPDOWN, wxDefaultValidator, "comboBox");
    PlaceOthersCell(panel, relation, row, control, true, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 0, wxLEFT);
}

void FilterScreen::CreateAndPlaceCheckBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    auto* control = new Controls::CheckBox(panel, wxID_ANY, CaptionOf(relation), wxDefaultPosition, wxSize(250, -1), 0,
                                           wxDefaultValidator, "checkBox");
    PlaceOthersCell(panel, relation, row, control, false, wxLEFT | wxTOP | wxBOTTOM, 0, wxLEFT | wxALIGN_BOTTOM);
}

void FilterScreen::CreateAndPlaceRadioBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    auto* control = new Controls::RadioBox(panel, wxID_ANY, CaptionOf(relation), wxDefaultPosition, wxDefaultSize, 0,
                                           nullptr, nullptr, 1, wxRA_SPECIFY_COLS, wxDefaultValidator, "radioBox");
    PlaceOthersCell(panel, relation, row, control, false, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 1, wxLEFT);
}

void FilterScreen::CreateAndPlaceCheckListBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    // Several values are chosen by ticking several items.
    auto* control = new wxCheckListBox(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                       wxDefaultValidator, "listBox");
    PlaceOthersCell(panel, relation, row, control, true, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 1, wxLEFT);
}

void FilterScreen::CreateAndPlaceCheckComboBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row)
{
    auto* control = new Controls::CheckComboBox(panel, wxID_ANY, wxDefaultPosition, wxSize(250, -1), 0, nullptr, 0,
                                                wxDefaultValidator, "checkComboBox");
    PlaceOthersCell(panel, relation, row, control, true, wxEXPAND | wxLEFT | wxTOP | wxBOTTOM, 0, wxLEFT);
}

wxSizer* FilterScreen::FindParent(wxSizer* target, wxSizer* root)
{
    if (!target || !root)
        return nullptr;
    // Searches depth first for the sizer that directly holds the target. If root holds A and A
    // holds B, the search for B returns A and the search for A returns root. The root itself has
    // no holder here, so asking for it gives null.
    for (wxSizerItem* item : root->GetChildren())
    {
        wxSizer* nested = item->GetSizer();
        if (!nested)
            continue;
        if (nested == target)
            return root;
        if (wxSizer* found = FindParent(target, nested))
            return found;
    }
    return nullptr;
}

wxWindow* FilterScreen::FindLabel(wxWindow*, wxSizer* sizer)
{
    if (!sizer)
        return nullptr;
    // Returns the first label in item order, going into nested sizers as they come. In a cell with
    // a caption followed by its fields this is the caption, even though the dash of a range pair
    // is created as a label too.
    for (wxSizerItem* item : sizer->GetChildren())
    {
        if (wxSizer* nested = item->GetSizer())
        {
            if (wxWindow* found = FindLabel(nullptr, nested))
                return found;
        }
        else if (wxWindow* window = item->GetWindow())
        {
            if (ClassOf(window) == FilterControlRules::CONTROL_LABEL)
                return window;
        }
    }
    return nullptr;
}

void FilterScreen::RemoveSizer(wxWindow*, wxSizer* sizer)
{
    // Empties the sizer but keeps the sizer itself for the caller, who may put something in its
    // place. The items are taken from the end, so the positions of the remaining ones stay valid.
    for (size_t i = sizer->GetItemCount(); i-- > 0;)
    {
        wxSizerItem* item = sizer->GetItem(i);
        if (wxSizer* nested = item->GetSizer())
        {
            // A nested sizer is emptied before it is removed, since its removal frees the sizer
            // but not the windows in it.
            RemoveSizer(nullptr, nested);
            sizer->Remove(static_cast<int>(i));
        }
        else if (wxWindow* window = item->GetWindow())
        {
            sizer->Detach(static_cast<int>(i));
            // Destroying takes the window from its parent's children.
            window->Destroy();
        }
        else
            sizer->Remove(static_cast<int>(i));
    }
}

void FilterScreen::ShowAllControlsInSizer(wxSizer* sizer)
{
    for (wxSizerItem* item : sizer->GetChildren())
    {
        // Nested sizers are entered as well, so one call on the outer sizer shows the heading
        // together with its line. Windows are shown whatever their earlier state.
        if (wxWindow* window = item->GetWindow())
            window->Show();
        else if (wxSizer* nested = item->GetSizer())
            ShowAllControlsInSizer(nested);
    }
}

void FilterScreen::EnableAllParameters(wxWindow* except, bool enable)
{
    if (!m_pScrolledArea)
        return;
    m_pScrolledArea->Freeze();
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
    {
        wxWindow* control = m_relations[i]->m_pControl;
        // The control whose choice started the change stays as it is; disabled with the rest, it
        // could not be used to take the choice back. Relations without a control are passed over.
        if (control && control != except)
            control->Enable(enable);
    }
    m_pScrolledArea->Thaw();
}

void FilterScreen::AddSitesForGlobalCriteria()
{
    wxSizer* mainSizer = m_pMainPart->GetSizer();
    if (!mainSizer)
    {
        mainSizer = new wxBoxSizer(wxVERTICAL);
        m_pMainPart->SetSizer(mainSizer);
    }
    auto* outer = new wxBoxSizer(wxVERTICAL);
    mainSizer->Add(outer, 1, wxLEFT | wxRIGHT | wxBOTTOM, 15);
    auto* column = new wxBoxSizer(wxVERTICAL);
    outer->Add(column, 0, wxTOP | wxALIGN_RIGHT, 10);

    auto* bar = new Controls::BarPanel(m_pMainPart, wxGetTranslation("Car websites"),
                                       Artwork::GetBitmap("DravnelArtProvider", "web_sites_png"), wxID_ANY,
                                       wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "BarPanel");
    column->Add(bar, 0, wxEXPAND | wxALL, 5);

    const wxColour boxBackground(223, 227, 235);
    auto* panel =
        new wxPanel(m_pMainPart, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE, "panel");
    panel->SetBackgroundColour(boxBackground);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    panel->SetSizer(row);
    auto* list = new wxBoxSizer(wxVERTICAL);
    row->Add(list, 1, wxEXPAND | wxALL, 15);

    // The pages are asked of the model. Without a model the section is still drawn but holds no
    // boxes, and UpdateCriretia then does not ask for a chosen site.
    std::unique_ptr<Core::WebPages> pages;
    if (m_model)
        pages = m_model->GetSupportedPages(m_pCriteria->GetPage());
    const bool isNew = m_pCriteria->GetId() == 0;
    for (size_t i = 0; pages && i < pages->GetCount(); ++i)
    {
        Core::WebPage* page = (*pages)[i];
        const Core::WebSite* site = page->GetWebSite();
        auto* box =
            new Controls::CheckBox(panel, ID_SITE_BOX + static_cast<int>(i), site ? site->GetName() : wxString(),
                                   wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "checkBox");
        box->SetForegroundColour(kFieldColour);
        box->SetBackgroundColour(boxBackground);
        box->SetClientData(page);
        box->Bind(wxEVT_CHECKBOX, &FilterScreen::OnSitesCheckBox, this);
        // The box must be in the list before DoActionOnChildCriteria runs for its page. That
        // method looks the box up to learn its position, and the position decides where the new
        // child is inserted.
        m_siteBoxes.push_back(box);
        if (isNew)
        {
            // A new request starts with the sites chosen, so the child is created directly:
            // setting a box from code raises no event, and OnSitesCheckBox would not run.
            DoActionOnChildCriteria(page, true);
            box->SetValue(true);
        }
        if (!site || !site->IsEnabled())
        {
            // An unmonitored site cannot be chosen; a new request's child of it stays.
            box->Disable();
            box->SetValue(false);
        }
        // A vertical sizer takes no vertical alignment (the toolkit asserts on it).
        list->Add(box, 0, wxALL, 5);
    }

    if (!isNew)
        for (wxWindow* window : m_siteBoxes)
        {
            auto* box = dynamic_cast<wxCheckBox*>(window);
            const auto* page = static_cast<const Core::WebPage*>(window->GetClientData());
            // For a stored request the boxes follow the children: a box is ticked when a child has
            // the same page. A child on a site that is not enabled leaves its box clear.
            bool hasChild = false;
            for (const Core::SearchCriteria* child : m_pCriteria->GetChildren())
                hasChild = hasChild || child->GetPage() == page;
            box->SetValue(hasChild && page->GetWebSite() && page->GetWebSite()->IsEnabled());
        }

    panel->Bind(wxEVT_PAINT, &FilterScreen::OnDrawGlobalSitesPanel, this);
    column->Add(panel, 0, wxEXPAND | wxALL, 5);
    bar->SetManagedPanel(panel);
}

wxWindow* FilterScreen::BoxOf(const Core::WebPage* page, size_t* position) const
{
    // When no box stands for the page, null is returned and the position is left as the caller set
    // it. Callers that pass a position therefore give it a starting value first.
    for (size_t i = 0; i < m_siteBoxes.size(); ++i)
        if (m_siteBoxes[i]->GetClientData() == page)
        {
            if (position)
                *position = i;
            return m_siteBoxes[i];
        }
    return nullptr;
}

void FilterScreen::OnSitesCheckBox(wxCommandEvent& event)
{
    auto* box = dynamic_cast<wxCheckBox*>(event.GetEventObject());
    if (!box)
        return;
    // The box is in its new state by the time the event arrives, so its value says whether a child
    // has to be created or taken off.
    DoActionOnChildCriteria(static_cast<Core::WebPage*>(box->GetClientData()), box->IsChecked());
}

void FilterScreen::DoActionOnChildCriteria(Core::WebPage* page, bool checked)
{
    Core::SearchCriterias& children = m_pCriteria->GetChildren();
    // Unchecking does not use the page. DeleteChildCriterias walks the children and takes off
    // those whose box is clear, which at this point is the child of the box just changed.
    if (!checked)
    {
        DeleteChildCriterias(children);
        return;
    }
    // The child starts with id 0, which marks it as not stored, and is tied to the request by its
    // parent. Checking a box again makes a fresh child too; the one taken off earlier stays set
    // aside.
    auto child = std::make_unique<Core::SearchCriteria>(0, "hide", Core::SearchCriteria::SEARCH_CRITERIA_LOCAL, page,
                                                        m_pCriteria->GetId());
    child->SetParent(m_pCriteria);
    if (m_model)
        m_model->InitializeNewCriteria(child.get());

    // Children follow the order of the boxes: the new one goes before the first child whose
    // box comes after its own. A child without a box keeps its place.
    size_t own = 0;
    BoxOf(page, &own);
    size_t position = children.GetCount();
    for (size_t j = 0; j < children.GetCount(); ++j)
    {
        // Boxes A, B and C have the positions 0, 1 and 2. With children for A and C, checking B
        // gives own 1; the child of C is the first with a larger position, so the new child goes
        // to index 1, between the two.
        size_t other = 0;
        if (BoxOf(children[j]->GetPage(), &other) && other > own)
        {
            position = j;
            break;
        }
    }
    // Ownership passes to the request's list here. RestoreSnapshot deletes children that were not
    // there at opening, so a cancelled editor does not leave this one behind.
    children.Insert(child.release(), position);
}

void FilterScreen::DeleteChildCriterias(Core::SearchCriterias& children)
{
    // Taken off, not deleted: the stored ones are deleted with the request's update after
    // a successful Ok, and Cancel puts them all back.
    for (size_t j = 0; j < children.GetCount();)
    {
        const auto* box = dynamic_cast<const wxCheckBox*>(BoxOf(children[j]->GetPage()));
        // A child whose page has no box is kept, since the user had no means of unchecking it.
        // After a removal the index stays, because the next child has moved into this place.
        if (box && !box->IsChecked())
        {
            m_setAside.emplace_back(children[j]);
            children.RemoveAt(j);
        }
        else
            ++j;
    }
}

void FilterScreen::OnDrawGlobalSitesPanel(wxPaintEvent& event)
{
    auto* panel = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!panel)
        return;
    wxPaintDC dc(panel);
    dc.SetBackground(wxBrush(panel->GetBackgroundColour()));
    dc.Clear();
    dc.SetPen(wxPen(wxColour(134, 134, 134), 1, wxPENSTYLE_SOLID));
    // The last visible pixel lies at w - 1 and h - 1, so the right and bottom lines are drawn one
    // pixel inside the client size; at w or h they would be clipped.
    const wxSize size = panel->GetClientSize();
    const int w = size.x;
    const int h = size.y;
    // No top line: the bar sits there.
    dc.DrawLine(0, 0, 0, h);
    dc.DrawLine(0, h - 1, w - 1, h - 1);
    dc.DrawLine(w - 1, h - 1, w - 1, 0);
}

void FilterScreen::ActivateCriteria() { FillScreen(); }

void FilterScreen::ShowValidateErrorMessage(const Core::Parameter* parameter, wxWindow* control)
{
    wxString caption = Core::Parameter::GetText(parameter->GetModelType());
    if (caption.empty())
        caption = parameter->GetName();
    const wxString message = wxString::Format(wxGetTranslation("Please fill in the field: %s\n"), caption);
    // The field gets the focus before the message opens, so the user is back in it when the
    // message is closed.
    if (control)
        control->SetFocus();
    wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR);
}

wxWindow* FilterScreen::ShowTypedEntryProblems()
{
    // Two parallel lists: the control at a position is the window of the box at that position. Any
    // branch that adds to one must add to the other, or the sentences would be shown at the wrong
    // field.
    std::vector<TypedEntryRules::Box> boxes;
    std::vector<wxWindow*> controls;
    for (size_t r = 0; r < m_relations.GetCount(); ++r)
    {
        const ParamControlRelation* relation = m_relations[r];
        if (!relation->m_pControl || !relation->m_pParameter || !relation->m_pParameter->GetParameter())
            continue;
        const Core::Parameter* definition = relation->m_pParameter->GetParameter();
        if (auto* text = dynamic_cast<wxTextCtrl*>(relation->m_pControl))
        {
            boxes.push_back({definition, relation->m_pParameter->GetDefaultValue(), text->GetValue()});
            controls.push_back(text);
        }
        else if (auto* combo = dynamic_cast<wxComboBox*>(relation->m_pControl))
        {
            // A drop-down list is judged by the item it shows: one of a range pair may
            // stand above the other.
            int item = combo->GetSelection();
            // Text typed into a combo box that matches an item, whatever its case, counts as that
            // item even before the box loses the focus. Text without a match leaves the box out of
            // this check; UpdateCriretia reports it when the request is saved.
            if (item == wxNOT_FOUND)
                item = combo->FindString(combo->GetValue(), false);
            const Core::ParameterValue* shown =
                item == wxNOT_FOUND ? nullptr : ValueAt(combo, static_cast<unsigned int>(item));
            if (!shown)
                continue;
            boxes.push_back({definition, relation->m_pParameter->GetDefaultValue(), combo->GetValue(), shown});
            controls.push_back(combo);
        }
    }
    const std::vector<wxString> sentences = TypedEntryRules::Check(boxes);
    wxArrayString told;
    std::vector<wxWindow*> wrong;
    for (size_t i = 0; i < sentences.size(); ++i)
        if (!sentences[i].empty())
        {
            told.Add(sentences[i]);
            wrong.push_back(controls[i]);
        }
    ShowEntryNote(told, wrong);
    // The first wrong control lets the save step move the focus there. Null means that nothing is
    // wrong, and the call above has then cleared the earlier marks and hidden the note.
    return wrong.empty() ? nullptr : wrong.front();
}

void FilterScreen::ShowEntryNote(const wxArrayString& sentences, const std::vector<wxWindow*>& wrong)
{
    // Restores the boxes that are no longer wrong. The map keeps the background that a box had
    // before it was marked; a box that is still wrong keeps its entry, so the marking colour is
    // not mistaken for the original one.
    for (auto marked = m_markedBoxes.begin(); marked != m_markedBoxes.end();)
    {
        if (std::find(wrong.begin(), wrong.end(), marked->first) != wrong.end())
        {
            ++marked;
            continue;
        }
        auto* box = const_cast<wxWindow*>(marked->first);
        box->SetBackgroundColour(marked->second);
        box->UnsetToolTip();
        box->Refresh();
        marked = m_markedBoxes.erase(marked);
    }
    for (size_t i = 0; i < wrong.size(); ++i)
    {
        wxWindow* box = wrong[i];
        // The colour is stored on the first marking only. This method runs on each change of a
        // text field, and by the second run the box already shows the marking colour.
        if (m_markedBoxes.count(box) == 0)
            m_markedBoxes[box] = box->GetBackgroundColour();
        box->SetBackgroundColour(kProblemBackground);
        box->SetToolTip(i < sentences.size() ? sentences[i] : wxString());
        box->Refresh();
    }
    if (!m_pEntryNote)
        return;
    // The zero escape character switches escaping off in wxJoin, so a sentence is shown as it is,
    // one on a line.
    const wxString note = wxJoin(sentences, '\n', '\0');
    // Nothing has changed while the user types on with the same mistake. Leaving here avoids a new
    // layout of the whole form for each key.
    if (note == m_pEntryNote->GetLabel() && m_pEntryNote->IsShown() == !note.empty())
        return;
    m_pEntryNote->SetLabel(note);
    // GTK measures a hidden label as empty, and the label was made empty: its lines are
    // measured here, so that the sizer gives them their room.
    wxClientDC dc(m_pEntryNote);
    dc.SetFont(m_pEntryNote->GetFont());
    m_pEntryNote->SetMinSize(dc.GetMultiLineTextExtent(note));
    m_pEntryNote->Show(!note.empty());
    GetMainPanel()->Layout();
    // The line takes its room from the scrolled form: the wrong box being typed into stays
    // in sight.
    if (std::find(wrong.begin(), wrong.end(), wxWindow::FindFocus()) != wrong.end())
        KeepInView(wxWindow::FindFocus());
}

void FilterScreen::KeepInView(wxWindow* box)
{
    if (!m_pScrolledArea || !box)
        return;
    int unitX = 0;
    int unitY = 0;
    m_pScrolledArea->GetScrollPixelsPerUnit(&unitX, &unitY);
    // A scroll rate of 0 means that the area does not scroll in this direction. It must be ruled
    // out because the rate is the divisor below.
    if (unitY <= 0)
        return;
    // The position is taken through screen coordinates because the box may be nested in several
    // panels. The result is relative to the visible part of the area: negative above its top edge,
    // larger than its height below the bottom.
    const wxPoint top = m_pScrolledArea->ScreenToClient(box->GetScreenPosition());
    const int bottom = top.y + box->GetSize().y;
    const int height = m_pScrolledArea->GetClientSize().y;
    int startX = 0;
    int startY = 0;
    m_pScrolledArea->GetViewStart(&startX, &startY);
    // The distance is rounded up to whole scroll units, so the box comes fully into view. With a
    // unit of 5, a view 400 high and a bottom edge at 432, the start moves by (32 + 4) / 5 = 7
    // units, or 35 pixels. A box that is already in sight changes nothing.
    if (bottom > height)
        startY += (bottom - height + unitY - 1) / unitY;
    else if (top.y < 0)
        startY -= (-top.y + unitY - 1) / unitY;
    else
        return;
    m_pScrolledArea->Scroll(-1, std::max(0, startY));
}

bool FilterScreen::UpdateCriretia()
{
    if (!m_pCriteria)
        return false;
    // The boxes exist for a global request alone. A disabled box belongs to a site that cannot be
    // monitored and does not count as a choice. This test comes first, before anything is written
    // into the request.
    if (!m_siteBoxes.empty())
    {
        bool chosen = false;
        for (wxWindow* window : m_siteBoxes)
            if (auto* box = dynamic_cast<wxCheckBox*>(window); box && box->IsEnabled() && box->IsChecked())
                chosen = true;
        if (!chosen)
        {
            wxMessageBox(wxGetTranslation("All sites are unchecked. You need to select at least one."),
                         wxGetTranslation("Error"), wxOK | wxICON_ERROR);
            m_siteBoxes.front()->SetFocus();
            return false;
        }
    }

    // A name left empty is the one the tree shows for the new request.
    const wxString name = m_pNameCtrl->GetValue();
    // From here on the request itself is changed, and a later refusal does not undo it. That is
    // safe to repeat, as the next Ok writes the same members again, and Cancel restores them from
    // the snapshot.
    m_pCriteria->SetName(wxString(name).Trim(true).Trim(false).empty() ? _("New search request") : name);

    // A typed figure that is no number, out of what its box takes or an upper bound (typed or
    // chosen) below the lower one is named in the editor, beside the box, and the request is
    // not saved.
    if (wxWindow* wrong = ShowTypedEntryProblems())
    {
        wrong->SetFocus();
        KeepInView(wrong);
        return false;
    }

    // Copies each control into its parameter and stops at the first value that is refused, after
    // telling the user. Relations without a control are skipped, so their parameters keep what
    // they had.
    for (size_t r = 0; r < m_relations.GetCount(); ++r)
    {
        ParamControlRelation* relation = m_relations[r];
        wxWindow* control = relation->m_pControl;
        if (!control)
            continue;
        Core::SearchCriteriaParameter* parameter = relation->m_pParameter;
        const Core::Parameter* definition = parameter->GetParameter();
        const Core::ParameterUI* ui = definition ? definition->GetParameterUI() : nullptr;
        if (!ui || !IsSavedKind(ui->GetElementUI()))
            continue;
        const Core::ValidateExpression* check = ui->GetValidateExpression();
        // The parameter's own value of an id, or null (logged) when the page has none.
        auto lookup = [definition](size_t id) -> const Core::ParameterValue*
        {
            bool found = false;
            // The index maps a value id to its position in the parameter's own list. Going through
            // it turns the id that a control carries into the value object of the definition,
            // which is what the request stores.
            const size_t position = definition->GetValuesIndexs().GetIndexByID(id, found);
            if (found && position < definition->GetValues().GetCount())
                return definition->GetValues()[position];
            wxLogError("Not expected error during of criteria saving!");
            return nullptr;
        };
        auto accepts = [check](const Core::ParameterValue* value)
        { return !check || check->IsValid(value->GetValue()); };
        // One chosen value becomes the main value; false (the user told) when its check refuses
        // it. A value the page does not have changes nothing.
        auto chooseOne = [&](const Core::ParameterValue* value)
        {
            if (!value)
                return true;
            if (!accepts(value))
            {
                ShowValidateErrorMessage(definition, control);
                return false;
            }
            parameter->SetValue(value);
            return true;
        };

        // What the control shows is what is saved, whatever the parameter's kind: a value
        // list (kind 6) or a radio box (kind 11) shows a choice in its combo box or buttons
        // as well, and a choice left out of the request would never reach the site.
        switch (ValueKindOf(control))
        {
        case FilterValueRules::KIND_TEXT:
        {
            auto* text = dynamic_cast<wxTextCtrl*>(control);
            if (!text)
                break;
            // A figure is kept in plain digits: the list and the site read the same number.
            const wxString value =
                TypedEntryRules::SavedText({definition, parameter->GetDefaultValue(), text->GetValue()});
            if (check && !check->IsValid(value))
            {
                // Only an empty box is unfilled; a box that holds text the check refuses
                // is told so in the editor.
                if (wxString(value).Trim(true).Trim(false).empty())
                    ShowValidateErrorMessage(definition, control);
                else
                {
                    wxArrayString sentence;
                    sentence.Add(wxString::Format(wxGetTranslation("The %s does not take \"%s\"."),
                                                  TypedEntryRules::BoxName(*definition), value));
                    ShowEntryNote(sentence, {control});
                    control->SetFocus();
                }
                return false;
            }
            // The text goes into the variant part of the parameter, which is where TextOf reads it
            // when the request is opened again. The list of chosen values is not touched by a text
            // field.
            static_cast<wxVariant&>(*parameter) = value;
            break;
        }
        case FilterValueRules::KIND_CHECK_LIST:
        case FilterValueRules::KIND_CHECK_COMBO:
        {
            wxItemContainer* list = ListOf(control);
            if (!list)
                break;
            // The ticked items are the chosen values; a highlighted row is no choice.
            wxArrayInt checked;
            if (auto* checkList = dynamic_cast<wxCheckListBox*>(control))
                checkList->GetCheckedItems(checked);
            else if (auto* combo = dynamic_cast<Controls::CheckComboBox*>(control))
                combo->GetChecked(checked);
            std::vector<unsigned int> items;
            for (int item : checked)
                items.push_back(static_cast<unsigned int>(item));
            // Sorted by position, so the chosen values are stored in the order of the list
            // whatever order the control reports them in.
            std::sort(items.begin(), items.end());
            Core::SearchCriteriaValues& values = parameter->GetValues();
            values.Clear();
            // A single null entry stands for "nothing chosen". Code that walks the values must
            // expect it, as IsChosen and InitChildParameter do by testing for null.
            if (items.empty())
                values.Add(nullptr);
            for (unsigned int item : items)
            {
                // The item leads to its value and the id of that value to the one in the
                // definition. An item that cannot be resolved is left out of the choice, while one
                // that the check refuses stops the saving.
                const Core::ParameterValue* shown = ValueAt(list, item);
                const Core::ParameterValue* value = shown ? lookup(shown->GetId()) : nullptr;
                if (!value)
                    continue;
                if (!accepts(value))
                {
                    ShowValidateErrorMessage(definition, control);
                    return false;
                }
                values.Add(value);
            }
            break;
        }
        case FilterValueRules::KIND_CHECK:
            if (auto* box = dynamic_cast<Controls::CheckBox*>(control);
                box && !chooseOne(lookup(box->GetValueId(box->IsChecked()))))
                return false;
            break;
        case FilterValueRules::KIND_RADIO:
            // With no button selected the parameter keeps its value; there is no id to look up.
            if (auto* box = dynamic_cast<Controls::RadioBox*>(control);
                box && box->GetSelection() != wxNOT_FOUND &&
                !chooseOne(lookup(box->GetValueId(static_cast<size_t>(box->GetSelection())))))
                return false;
            break;
        case FilterValueRules::KIND_COMBO:
        {
            auto* combo = dynamic_cast<wxComboBox*>(control);
            if (!combo)
                break;
            int selection = combo->GetSelection();
            // No selection means that the user typed into the box. The text is matched against the
            // items without regard to case, and a text that matches none is reported like an
            // unfilled field.
            if (selection == wxNOT_FOUND)
            {
                const int item = combo->FindString(combo->GetValue(), false);
                if (item == wxNOT_FOUND)
                {
                    ShowValidateErrorMessage(definition, control);
                    return false;
                }
                // The dependent changes of the chosen item may change other controls: the
                // walk starts again, and this box is not matched again.
                combo->SetSelection(item);
                RunDependChanges(combo);
                // The loop's own increment turns this largest value into 0, so the walk restarts
                // at the first relation. It ends because the box now has a selection and does not
                // come this way again unless a rule clears it.
                r = static_cast<size_t>(-1);
                continue;
            }
            const Core::ParameterValue* shown = ValueAt(combo, static_cast<unsigned int>(selection));
            // An item without a value leads to null, which chooseOne accepts without changing the
            // parameter.
            if (!chooseOne(shown ? lookup(shown->GetId()) : nullptr))
                return false;
            break;
        }
        default:
            break;
        }
    }

    // The children copy their values from the parameters of this request, so they are filled only
    // after the loop above has written them.
    if (m_pCriteria->GetType() == Core::SearchCriteria::SEARCH_CRITERIA_GLOBAL)
        FillChildren();

    wxString similar;
    // Asked last, because the request must already hold the new values when the model looks for a
    // similar one.
    if (m_model && m_model->IsExistCriteria(m_pCriteria, similar))
    {
        wxMessageBox(wxString::Format("You cannot save this search criteria as you already have a similar: %s.\n"
                                      "Change this search criteria.",
                                      similar),
                     wxGetTranslation("Information"), wxOK | wxICON_INFORMATION);
        return false;
    }
    m_pCriteria->SetHasErrors(false);
    return true;
}

void FilterScreen::FillChildren()
{
    Core::SearchCriterias& children = m_pCriteria->GetChildren();
    bool excluded = false;
    // The child's page has parameters of its own. The match is made by model type, and the value
    // ids are then translated in InitChildParameter, so nothing is copied by position.
    for (Core::SearchCriteria* child : children)
    {
        const Core::WebPage* page = child->GetPage();
        const wxString pageName = page ? page->GetName() : wxString();
        const wxString siteName = page && page->GetWebSite() ? page->GetWebSite()->GetName() : wxString();
        for (size_t r = 0; r < m_relations.GetCount(); ++r)
        {
            const ParamControlRelation* relation = m_relations[r];
            if (!relation->m_pControl)
                continue;
            const Core::SearchCriteriaParameter* global = relation->m_pParameter;
            const Core::Parameter* definition = global->GetParameter();
            if (!definition)
                continue;
            const Core::SearchCriteriaParameters& entries = child->GetParameters();
            // Gives the positions of the entries of this model type on the child's page, negative
            // where there is none. A page with a FROM and TO pair has both.
            const auto [first, second] = entries.Find(definition->GetModelType());
            if (first < 0)
            {
                const Core::ParameterParseInfo* parse = definition->GetParseInfo();
                if (parse && parse->IsCritical())
                {
                    wxLogError("We did not find CRITICAL parameter by model type: %d for page: %s website: %s",
                               static_cast<int>(definition->GetModelType()), pageName, siteName);
                    // The child is not taken off here, because that would change the list being
                    // walked. Its box is cleared instead, and DeleteChildCriterias removes it
                    // after the loop. The remaining parameters of this child need no copying.
                    excluded = true;
                    if (auto* box = dynamic_cast<wxCheckBox*>(BoxOf(page)))
                        box->SetValue(false);
                    break;
                }
                wxLogError("We did not find parameter by model type: %d for page: %s website: %s",
                           static_cast<int>(definition->GetModelType()), pageName, siteName);
                continue;
            }
            Core::SearchCriteriaParameter* target = entries[static_cast<size_t>(first)];
            const Core::Range* globalRange = definition->GetRange();
            const Core::Range* childRange = target->GetParameter() ? target->GetParameter()->GetRange() : nullptr;
            // Four cases follow from whether the global parameter and the page's parameter are
            // ranges. Two ranges are joined end to end, one global value is spread over a pair,
            // and two plain parameters are copied directly.
            if (globalRange && childRange)
            {
                // The TO end of the global pair feeds the TO end of the child's.
                if (globalRange->GetFrom() != definition->GetId() && second >= 0)
                    target = entries[static_cast<size_t>(second)];
                InitChildParameter(global, target, false);
            }
            else if (childRange)
            {
                // One global value feeds a FROM - TO pair of the page.
                InitChildParameter(global, target, false);
                if (second >= 0)
                    InitChildParameter(global, entries[static_cast<size_t>(second)], true);
            }
            else if (globalRange)
                wxLogError("Not implemented - UpdateCriretia");
            else
                InitChildParameter(global, target, false);
        }
    }
    // The cleared boxes now tell DeleteChildCriterias which children to set aside. The user hears
    // of it once, however many sites are affected.
    if (excluded)
    {
        DeleteChildCriterias(children);
        wxMessageBox(wxGetTranslation("For some web sites monitoring will be excluded."),
                     wxGetTranslation("Information"), wxOK | wxICON_INFORMATION);
    }
    // The options of the popup are held by the global request and copied to its children, after
    // the excluded ones have gone.
    const Core::Priority* priority = m_pCriteria->GetPriority();
    for (Core::SearchCriteria* child : children)
    {
        child->GetPriority()->SetPower(priority->GetPower());
        child->SetMaxMessagesCount(m_pCriteria->GetMaxMessagesCount());
        child->SetRefreshTimePeriod(m_pCriteria->GetRefreshTimePeriod());
    }
}

void FilterScreen::InitChildParameter(const Core::SearchCriteriaParameter* global, Core::SearchCriteriaParameter* child,
                                      bool upper)
{
    const Core::Parameter* definition = child->GetParameter();
    const Core::ParameterUI* ui = definition ? definition->GetParameterUI() : nullptr;
    if (!ui)
        return;
    // A global value's counterpart on the child's page; null (logged) when the page has none
    // or names an id missing from its own table.
    auto translate = [definition](const Core::ParameterValue* value) -> const Core::ParameterValue*
    {
        bool found = false;
        // Two lookups are needed. The first turns the global value id into the id used on this
        // page, the second turns that id into a position: global id 7 may become 70, and 70 may
        // stand at position 3 of the parameter's values. Both must succeed.
        const size_t id = definition->GetValuesIds().GetIndexByID(value->GetId(), found);
        if (found)
        {
            const size_t position = definition->GetValuesIndexs().GetIndexByID(id, found);
            if (found && position < definition->GetValues().GetCount())
                return definition->GetValues()[position];
        }
        wxLogError("Cannot find value of parametr: %s by global value id = %d", definition->GetName(),
                   static_cast<int>(value->GetId()));
        return nullptr;
    };

    switch (ui->GetElementUI())
    {
    case Core::ParameterUI::UI_TEXT:
        // Typed text has no ids to translate, so the variant is copied as it is.
        static_cast<wxVariant&>(*child) = static_cast<const wxVariant&>(*global);
        break;
    case Core::ParameterUI::UI_CHECKLISTBOX:
    case Core::ParameterUI::UI_CHECKCOMBOBOX:
        // Cleared first so that a choice from an earlier save does not remain. A value without a
        // counterpart on the page is logged and left out, and the others are still copied.
        child->GetValues().Clear();
        for (const Core::ParameterValue* value : global->GetValues())
            if (value)
                if (const Core::ParameterValue* own = translate(value))
                    child->GetValues().Add(own);
        break;
    case Core::ParameterUI::UI_VALUE_LIST:
    case Core::ParameterUI::UI_CHECKBOX:
    case Core::ParameterUI::UI_COMBOBOX:
    case Core::ParameterUI::UI_RADIOBOX:
    {
        // One chosen value, whichever control shows it.
        const Core::ParameterValue* value = global->GetValue();
        if (!value)
            return;
        // One global choice can stand for a span. For the TO end the value is replaced by the one
        // at the end of its range: an item whose range ends at index 5 gives its own counterpart
        // to FROM and that of item 5 to TO. Without a usable range the chosen value serves both
        // ends.
        if (upper)
        {
            const Core::Parameter* globalDefinition = global->GetParameter();
            const Core::Range* range = value->GetRange();
            if (range && globalDefinition && range->GetIndexTo() < globalDefinition->GetValues().GetCount())
                value = globalDefinition->GetValues()[range->GetIndexTo()];
            else
                wxLogError("We expect rage value for parametr: %s",
                           globalDefinition ? globalDefinition->GetName() : wxString());
        }
        if (const Core::ParameterValue* own = translate(value))
            child->SetValue(own);
        break;
    }
    default:
        break;
    }
}

void FilterScreen::ShowPopUp()
{
    if (!m_pPopup || !m_pCriteria || m_pPopup->IsShown())
        return;
    // The popup is loaded from the request each time it opens, so values left over from an
    // earlier, cancelled visit do not show.
    m_pPopup->SetMaxNewMessage(static_cast<int>(m_pCriteria->GetMaxMessagesCount()));
    m_pPopup->SetRefreshTimePeriod(m_pCriteria->GetRefreshTimePeriod());
    m_pPopup->SetPriority(static_cast<int>(m_pCriteria->GetPriority()->GetPower()));
    const wxRect rect = m_pOptionsButton->GetRect();
    // The anchor is the middle of the button's lower edge. A button at 600, 10 that is 40 wide and
    // 30 high gives 620, 40 in its parent, which is then turned into screen coordinates for the
    // popup.
    const wxPoint anchor =
        m_pOptionsButton->GetParent()->ClientToScreen(wxPoint(rect.x + rect.width / 2, rect.y + rect.height));
    m_pPopup->Position(anchor, wxSize(0, 0));
    m_pPopup->Popup();
    m_pPopup->Activate();
}

void FilterScreen::OnOk(wxCommandEvent&)
{
    if (!m_pCriteria || !UpdateCriretia())
        return;
    // The index is built from the parameters, so this must follow UpdateCriretia and come before
    // the request is handed to the save step.
    m_pCriteria->FillParameterIndexes();
    if (m_saveStep)
    {
        Core::SearchCriterias removed;
        // The save step receives plain pointers to the children taken off. They remain owned by
        // m_setAside, which is emptied only after the saving has succeeded.
        for (const auto& child : m_setAside)
            removed.Add(child.get());
        wxString error;
        if (!m_saveStep(*m_pCriteria, removed, error))
        {
            // The editor stays with the user's input; a later Cancel still puts the request
            // back as it was opened.
            wxString message = wxGetTranslation("The search request could not be saved.");
            if (!error.empty())
                message << "\n" << error;
            wxMessageBox(message, wxGetTranslation("Error"), wxOK | wxICON_ERROR);
            return;
        }
    }
    else if (m_model)
    {
        // An opener that stores the request itself does not know the children taken off:
        // their rows would come back as children at the next start.
        for (const auto& child : m_setAside)
            if (child->GetId() != 0 && !m_model->DeleteCriteria(child.get()))
                wxLogError("The search request \"%s\" (id %zu) kept its site child %zu.", m_pCriteria->GetName(),
                           m_pCriteria->GetId(), child->GetId());
    }
    // The point of no return: the children set aside are destroyed and the snapshot is dropped, so
    // a later RestoreSnapshot does nothing. On a refused save the method has returned above with
    // these still in place.
    m_setAside.clear();
    m_originalChildren.clear();
    m_snapshot.reset();
    SendMessage(wxID_OK, nullptr);
}

void FilterScreen::OnCancel(wxCommandEvent&)
{
    // The request is put back before the message goes out, so whoever receives it sees the request
    // as it was opened.
    RestoreSnapshot();
    SendMessage(wxID_CANCEL, nullptr);
}

wxSlider* FilterScreen::GetPrioritySlider() const { return m_pPopup ? m_pPopup->GetPrioritySlider() : nullptr; }

wxWindow* FilterScreen::GetPriorityText() const
{
    return m_pPopup ? static_cast<wxWindow*>(m_pPopup->GetPriorityText()) : nullptr;
}

FilterScreen::SaveStep FilterScreen::SaveThroughModel(Core::ModelApp& model)
{
    // The model is captured by reference and must outlive the returned step. Only an update is
    // given the removed children. On failure the error text of the model is passed on, and OnOk
    // shows it beneath its own sentence.
    return [&model](Core::SearchCriteria& criteria, const Core::SearchCriterias& removed, wxString& error)
    {
        const bool stored =
            criteria.GetId() == 0 ? model.InsertCriteria(&criteria) : model.UpdateCriteria(&criteria, true, &removed);
        if (!stored)
            error = model.GetErrorInfo();
        return stored;
    };
}

void FilterScreen::RestoreSnapshot()
{
    if (!m_snapshot || !m_pCriteria)
        return;
    // Values are copied into the live objects, never swapped: the relations and the tree
    // hold pointers to the request's parameters and children.
    auto restore = [](Core::SearchCriteria& live, const Core::SearchCriteria& saved)
    {
        live.SetMaxMessagesCount(saved.GetMaxMessagesCount());
        live.SetRefreshTimePeriod(saved.GetRefreshTimePeriod());
        live.GetPriority()->SetPower(saved.GetPriority()->GetPower());
        live.GetPriority()->SetType(saved.GetPriority()->GetType());
        const Core::SearchCriteriaParameters& from = saved.GetParameters();
        Core::SearchCriteriaParameters& to = live.GetParameters();
        // The shorter list sets the limit, so a difference in the number of parameters cannot lead
        // past the end of either.
        for (size_t i = 0; i < from.GetCount() && i < to.GetCount(); ++i)
        {
            to[i]->GetValues().Clear();
            // The entries are copied as they are, including a null entry that stands for no
            // choice. The variant is restored as well, because a typed field keeps its text there
            // and not among the values.
            for (const Core::ParameterValue* value : from[i]->GetValues())
                to[i]->GetValues().Add(value);
            static_cast<wxVariant&>(*to[i]) = static_cast<const wxVariant&>(*from[i]);
        }
    };
    restore(*m_pCriteria, *m_snapshot);
    m_pCriteria->SetName(m_snapshot->GetName());
    m_pCriteria->SetAutoName(m_snapshotAutoName);
    m_pCriteria->SetEnabled(m_snapshot->IsEnabled());

    Core::SearchCriterias& children = m_pCriteria->GetChildren();
    auto isOriginal = [this](const Core::SearchCriteria* child)
    { return std::find(m_originalChildren.begin(), m_originalChildren.end(), child) != m_originalChildren.end(); };
    // What the editor created is deleted here while the list still names it. The original children
    // are spared, and the list is then cleared and built anew from m_originalChildren.
    for (Core::SearchCriteria* child : children)
        if (!isOriginal(child))
            delete child;
    children.Clear();
    // The original children among those set aside go back to the request. Their unique pointers
    // must let them go first, or the clear below would delete objects that are about to be put
    // back. The others are children made in the editor and are deleted with the clear.
    for (auto& child : m_setAside)
        if (isOriginal(child.get()))
            child.release();
    m_setAside.clear();
    for (size_t i = 0; i < m_originalChildren.size(); ++i)
    {
        // Restored in their order at opening, each paired by index with its copy in the snapshot.
        // Both lists were taken together in InitScreen, which is what makes the indexes match.
        children.Add(m_originalChildren[i]);
        if (i < m_snapshot->GetChildren().GetCount())
            restore(*m_originalChildren[i], *m_snapshot->GetChildren()[i]);
    }
    m_originalChildren.clear();
    // Without a snapshot a second call returns at once, so restoring happens one time only.
    m_snapshot.reset();
}

void FilterScreen::ShowEnabled(bool enabled, const wxColour& disabledBackground)
{
    // The button shows the state through its pictures, one for rest and one for the pointer over
    // it, and the name field repeats it by its background. The caller chooses the grey, since
    // opening a request and toggling it use different ones.
    m_pActiveButton->SetBitmapLabel(Picture(enabled ? "chb_search_03" : "chb_search_01"));
    m_pActiveButton->SetBitmapCurrent(Picture(enabled ? "chb_search_04" : "chb_search_02"));
    m_pNameCtrl->SetBackgroundColour(enabled ? *wxWHITE : disabledBackground);
    m_pNameCtrl->Refresh();
}

void FilterScreen::OnActiveDeactive(wxCommandEvent&)
{
    if (!m_pCriteria)
        return;
    // Written into the request at once, not at Ok. RestoreSnapshot sets the flag back if the user
    // cancels.
    m_pCriteria->SetEnabled(!m_pCriteria->IsEnabled());
    ShowEnabled(m_pCriteria->IsEnabled(), kToggledNameBackground);
}

void FilterScreen::OnShowPopUp(wxCommandEvent&) { ShowPopUp(); }

void FilterScreen::OnPopUpOk(wxCommandEvent& event)
{
    if (event.GetId() == wxID_OK && m_pCriteria)
    {
        // The options go straight into the request. Children of a global request receive them
        // later, in FillChildren, when the request is saved.
        m_pCriteria->SetMaxMessagesCount(static_cast<size_t>(m_pPopup->GetMaxNewMessage()));
        m_pCriteria->SetRefreshTimePeriod(m_pPopup->GetRefreshTimePeriod());
        m_pCriteria->GetPriority()->SetPower(static_cast<double>(m_pPopup->GetPriority()));
    }
    // The popup's own handler, which runs after this one, closes it (Cancel first puts its
    // values back).
    event.Skip();
}

void FilterScreen::OnChar(wxKeyEvent& event)
{
    if (event.GetModifiers() == wxMOD_CONTROL && event.GetKeyCode() == WXK_CONTROL_O)
    {
        ShowPopUp();
        return;
    }
    // Esc and the rest go on to the screen base.
    event.Skip();
}

void FilterScreen::OnCharHook(wxKeyEvent& event)
{
    // On GTK a key typed into one of the form's fields never reaches the screen as a
    // character: only this hook, which rises from the focused field, sees it. Esc and
    // Ctrl+O are therefore answered here wherever the focus is in the form.
    if (event.GetModifiers() == wxMOD_CONTROL && (event.GetKeyCode() == 'O' || event.GetKeyCode() == 'o'))
    {
        ShowPopUp();
        return;
    }
    if (event.GetModifiers() == wxMOD_NONE && event.GetKeyCode() == WXK_ESCAPE)
    {
        // The cancel is queued and not handled here, so the key event is finished before OnCancel
        // runs. It carries the id of the Cancel button and so takes the same path through the
        // event table as a click.
        wxCommandEvent cancel(wxEVT_BUTTON, wxID_CANCEL);
        cancel.SetEventObject(this);
        GetEventHandler()->AddPendingEvent(cancel);
        return;
    }
    event.Skip();
}

ParamControlRelation* FilterScreen::RelationOf(size_t parameterId) const
{
    bool found = false;
    const size_t position = m_relationIndexes.GetIndexByID(parameterId, found);
    // Null when the request has no parameter of this id. A relation that is found may still have
    // no control, so callers test both.
    return found && position < m_relations.GetCount() ? m_relations[position] : nullptr;
}

void FilterScreen::FillList(wxWindow* control, const std::vector<const Core::ParameterValue*>& values,
                            const wxArrayString& texts)
{
    // The values and texts must have the same length and order, since the toolkit pairs them by
    // position. The items carry borrowed pointers: the toolkit does not delete untyped item data,
    // and the values must live as long as the list shows them.
    wxItemContainer* list = ListOf(control);
    if (!list)
        return;
    // A combo box's Clear also empties its entry, which the item container's does not.
    if (auto* combo = dynamic_cast<wxComboBox*>(control))
        combo->Clear();
    else
        list->Clear();
    if (values.empty())
        return;
    std::vector<void*> data;
    data.reserve(values.size());
    for (const Core::ParameterValue* value : values)
        data.push_back(const_cast<Core::ParameterValue*>(value));
    // One call for all items: the toolkit then updates the native list once.
    list->Append(texts, data.data());
}

void FilterScreen::UpdateLabelAccourdingCurrency(wxWindow* control, Core::SearchCriteriaParameter*)
{
    wxWindow* owner = control->GetParent();
    // The caption is looked for one sizer level above that of the control, where the layout keeps
    // it beside the sizer of the fields. If there is no such level or no label in it, nothing is
    // changed.
    wxSizer* above = FindParent(control->GetContainingSizer(), owner ? owner->GetSizer() : nullptr);
    wxWindow* label = FindLabel(owner, above);
    if (!label)
        return;
    // A list shows its prices as every price shows (see AddValueToControls); a typed price
    // goes to the site and to the stored prices as it is, in the site's currency.
    const Core::WebPage* page = m_pCriteria ? m_pCriteria->GetPage() : nullptr;
    const int siteCurrency = page && page->GetWebSite() ? page->GetWebSite()->GetCurrencyId() : 0;
    const int system = Core::ExchangeRateInfo::GetInstance()->GetSystemCurrency();
    // A list follows the shown currency because AddValueToControls converts its items, while a
    // typed amount stays in the site's currency. The sign thus tells the user which currency the
    // figures of this control are in.
    int currency = IsListKind(ValueKindOf(control)) ? Core::MeasureUI::GetShownCurrency(siteCurrency) : siteCurrency;
    // A site that names no currency of the table has its prices taken as the display
    // currency's, as ever.
    if (!Core::ExchangeRateInfo::GetInstance()->GetRates(currency))
        currency = system;
    label->SetLabel(FilterValueRules::PriceLabel(label->GetLabel(), Core::ClassValue::GetCurrency(currency)));
}

void FilterScreen::AddValueToControls(int currencyId)
{
    const Core::ExchangeRateInfo* rates = Core::ExchangeRateInfo::GetInstance();
    const int displayCurrency = rates->GetSystemCurrency();
    // Prices of a list are shown in the display currency only through a known rate.
    const bool known = rates->CanConvert(currencyId, displayCurrency);
    const double rate = rates->GetRate(currencyId, displayCurrency);
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
    {
        wxWindow* control = m_relations[i]->m_pControl;
        const Core::SearchCriteriaParameter* parameter = m_relations[i]->m_pParameter;
        if (!control || !parameter->GetParameter())
            continue;
        const FilterValueRules::ValueKind kind = ValueKindOf(control);
        if (IsListKind(kind))
        {
            wxItemContainer* list = ListOf(control);
            if (!list)
                continue;
            // Three conditions must hold: a known rate, a currency that differs from the display
            // currency, and a parameter of the price measure group. Otherwise the items keep the
            // texts of the site.
            const bool convert =
                known && currencyId != displayCurrency && parameter->GetParameter()->GetMeasureGroup() == 800;
            Core::SearchCriteriaValues supported;
            parameter->GetAllSupportedValues(m_pCriteria, &supported);
            std::vector<void*> data;
            wxArrayString texts;
            data.reserve(supported.GetCount());
            texts.reserve(supported.GetCount());
            for (size_t v = 0; v < supported.GetCount(); ++v)
            {
                const Core::ParameterValue* value = supported[v];
                // A value inside the span of another is left out here, but the lists that
                // RunDependChanges refills later do not apply this filter.
                if (!value || !FilterValueRules::IsListed(*value))
                    continue;
                data.push_back(const_cast<Core::ParameterValue*>(value));
                texts.Add(FilterValueRules::ItemText(*value, convert, rate));
            }
            // The items are appended without clearing the list first, so this method is meant to
            // run once for a form. Texts and data were collected in step, which the toolkit needs
            // to pair them.
            if (!texts.empty())
                list->Append(texts, data.data());
        }
        else if (kind == FilterValueRules::KIND_CHECK)
        {
            if (auto* box = dynamic_cast<Controls::CheckBox*>(control))
            {
                // The ids are put on the box itself. ChosenIds, SetCheckState and the save step
                // read them from there, so they must be set before InitAllValue runs.
                const FilterValueRules::CheckStates states =
                    FilterValueRules::CheckStatesOf(*parameter->GetParameter());
                box->SetValueId(false, states.unchecked);
                box->SetValueId(true, states.checked);
            }
        }
        else if (kind == FilterValueRules::KIND_TEXT)
        {
            if (auto* text = dynamic_cast<wxTextCtrl*>(control))
                text->ChangeValue(TextOf(parameter));
        }
    }
}

void FilterScreen::InitAllValue()
{
    // A control's rules run right after it has been given its value, before the next relation is
    // handled. A rule of an earlier control can therefore refill the list of a later one, and the
    // stored value of the later one is then looked up in the refilled list.
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
        InitValueOfControl(m_relations[i]);
}

void FilterScreen::InitValueOfControl(ParamControlRelation* relation)
{
    wxWindow* control = relation->m_pControl;
    if (!control)
        return;
    const Core::SearchCriteriaParameter* parameter = relation->m_pParameter;
    const Core::ParameterValue* chosen = parameter->GetValue();
    const Core::ParameterValue* fallback = parameter->GetDefaultValue();
    // A single-choice control shows the chosen value, else the default, else its first item.
    const auto initialItem = [chosen, fallback](unsigned int count, const auto& find)
    {
        if (chosen)
            return find(chosen->GetId());
        if (fallback)
            return find(fallback->GetId());
        return count > 0 ? 0 : wxNOT_FOUND;
    };
    // The handlers are connected only after the value is shown and the rules have run, so
    // loading starts none of them.
    switch (ValueKindOf(control))
    {
    case FilterValueRules::KIND_COMBO:
    {
        auto* combo = dynamic_cast<wxComboBox*>(control);
        if (!combo)
            return;
        const int item = initialItem(combo->GetCount(), [combo](size_t id) { return FindItem(combo, id); });
        if (item != wxNOT_FOUND)
            combo->SetSelection(item);
        RunDependChanges(control);
        control->Bind(wxEVT_COMBOBOX, &FilterScreen::OnComboBox, this);
        control->Bind(wxEVT_KILL_FOCUS, &FilterScreen::OnComboBoxLostFocus, this);
        control->Bind(wxEVT_SET_FOCUS, &FilterScreen::OnSetFocus, this);
        break;
    }
    // Both states have an id, so a stored "unchecked" is a chosen value too and is shown as such.
    // A request without a choice or default leaves the box clear.
    case FilterValueRules::KIND_CHECK:
    {
        auto* box = dynamic_cast<wxCheckBox*>(control);
        if (!box)
            return;
        if (chosen)
            SetCheckState(box, chosen->GetId());
        else if (fallback)
            SetCheckState(box, fallback->GetId());
        else
            box->SetValue(false);
        RunDependChanges(control);
        control->Bind(wxEVT_CHECKBOX, &FilterScreen::OnCheckBox, this);
        break;
    }
    // A text field runs no rules while loading, and its handler is connected after the text is
    // set, so the event raised by SetValue reaches nobody here.
    case FilterValueRules::KIND_TEXT:
        if (auto* text = dynamic_cast<wxTextCtrl*>(control))
            text->SetValue(TextOf(parameter));
        control->Bind(wxEVT_TEXT, &FilterScreen::OnTextBox, this);
        control->Bind(wxEVT_SET_FOCUS, &FilterScreen::OnSetFocus, this);
        break;
    case FilterValueRules::KIND_RADIO:
    {
        auto* box = dynamic_cast<wxRadioBox*>(control);
        if (!box)
            return;
        const int button = initialItem(box->GetCount(), [box](size_t id) { return FindButton(box, id); });
        if (button != wxNOT_FOUND)
            box->SetSelection(button);
        RunDependChanges(control);
        control->Bind(wxEVT_RADIOBOX, &FilterScreen::OnRadioBox, this);
        break;
    }
    case FilterValueRules::KIND_CHECK_LIST:
    {
        auto* list = dynamic_cast<wxCheckListBox*>(control);
        if (!list)
            return;
        // The chosen values are ticked: the tick is what the user sees and changes.
        if (chosen)
        {
            // Each item is tested against the whole list of chosen values, as several can be
            // ticked. Chosen values that the list does not offer have no item and are not shown.
            for (unsigned int i = 0; i < list->GetCount(); ++i)
                if (const Core::ParameterValue* value = ValueAt(list, i);
                    value && IsChosen(parameter->GetValues(), value->GetId()))
                    list->Check(i);
        }
        else if (fallback)
        {
            const int item = FindItem(list, fallback->GetId());
            if (item != wxNOT_FOUND)
                list->Check(static_cast<unsigned int>(item));
        }
        else
            UncheckAll(list);
        RunDependChanges(control);
        control->Bind(wxEVT_CHECKLISTBOX, &FilterScreen::OnCheckBoxList, this);
        break;
    }
    case FilterValueRules::KIND_CHECK_COMBO:
    {
        auto* combo = dynamic_cast<Controls::CheckComboBox*>(control);
        if (!combo)
            return;
        if (chosen)
        {
            for (unsigned int i = 0; i < combo->GetCount(); ++i)
                if (const Core::ParameterValue* value = ValueAt(combo->GetPopup(), i);
                    value && IsChosen(parameter->GetValues(), value->GetId()))
                    combo->Check(static_cast<int>(i));
        }
        else if (fallback)
        {
            const int item = FindItem(combo->GetPopup(), fallback->GetId());
            if (item != wxNOT_FOUND)
                combo->Check(item);
        }
        else
            combo->UnCheckAll();
        ShowCheckedItems(combo);
        // Its changes start no rules: checking items runs nothing until another control changes.
        RunDependChanges(control);
        break;
    }
    default:
        break;
    }
}

void FilterScreen::SetAllDefaultValue()
{
    // Includes relations whose control is disabled by now, which is the purpose: a switched-off
    // control should not keep a choice that the save step would store.
    for (size_t i = 0; i < m_relations.GetCount(); ++i)
        SetDefaultValue(m_relations[i]);
}

void FilterScreen::SetDefaultValue(ParamControlRelation* relation)
{
    wxWindow* control = relation->m_pControl;
    if (!control)
        return;
    const Core::ParameterValue* fallback = relation->m_pParameter->GetDefaultValue();
    // Used by the rules when a control is switched off or its list is refilled. Selecting an item,
    // button or tick from code raises no event, so these cases start no further rules. A text
    // field is different: SetValue raises its event and OnTextBox runs.
    switch (ValueKindOf(control))
    {
    case FilterValueRules::KIND_COMBO:
        if (auto* combo = dynamic_cast<wxComboBox*>(control))
        {
            // A default that is not among the items leaves the selection as it is. Without a
            // default the first item is taken, or nothing when the list is empty.
            const int item = fallback ? FindItem(combo, fallback->GetId()) : (combo->GetCount() > 0 ? 0 : wxNOT_FOUND);
            if (item != wxNOT_FOUND)
                combo->SetSelection(item);
        }
        break;
    case FilterValueRules::KIND_CHECK:
        if (fallback)
            SetCheckState(control, fallback->GetId());
        else if (auto* box = dynamic_cast<wxCheckBox*>(control))
            box->SetValue(false);
        break;
    case FilterValueRules::KIND_TEXT:
        if (auto* text = dynamic_cast<wxTextCtrl*>(control))
        {
            const wxString value = fallback && fallback->GetValue() ? fallback->GetValue()->GetString() : wxString();
            // Setting the same text again would raise the field's event once more, and a
            // rule of the field that resets it would then run without end.
            if (text->GetValue() != value)
                text->SetValue(value);
        }
        break;
    case FilterValueRules::KIND_RADIO:
        if (auto* box = dynamic_cast<wxRadioBox*>(control))
        {
            const int button = fallback ? FindButton(box, fallback->GetId()) : (box->GetCount() > 0 ? 0 : wxNOT_FOUND);
            if (button != wxNOT_FOUND)
                box->SetSelection(button);
        }
        break;
    case FilterValueRules::KIND_CHECK_LIST:
        if (auto* list = dynamic_cast<wxCheckListBox*>(control))
        {
            if (!fallback)
                UncheckAll(list);
            else if (const int item = FindItem(list, fallback->GetId()); item != wxNOT_FOUND)
                list->Check(static_cast<unsigned int>(item));
        }
        break;
    case FilterValueRules::KIND_CHECK_COMBO:
        if (auto* combo = dynamic_cast<Controls::CheckComboBox*>(control))
        {
            if (!fallback)
                combo->UnCheckAll();
            else if (const int item = FindItem(combo->GetPopup(), fallback->GetId()); item != wxNOT_FOUND)
                combo->Check(item);
            ShowCheckedItems(combo);
        }
        break;
    default:
        break;
    }
}

void FilterScreen::RunDependChanges(wxWindow* control)
{
    // The name is updated before the early returns below, because it depends on the control's
    // value even where the parameter has no rules at all.
    GenerateCriteriaName(control);

    const auto* parameter =
        static_cast<const Core::SearchCriteriaParameter*>(static_cast<wxEvtHandler*>(control)->GetClientData());
    const Core::Parameter* definition = parameter ? parameter->GetParameter() : nullptr;
    const Core::ParameterUI* ui = definition ? definition->GetParameterUI() : nullptr;
    const Core::DependentChanges* changes = ui ? ui->GetDependentChanges() : nullptr;
    const Core::WebPage* page = m_pCriteria ? m_pCriteria->GetPage() : nullptr;
    if (!changes || !page)
        return;
    const Core::ArraySizeT chosen = ChosenIds(control);
    // The rules are kept by page. A request without a page, or a page without rules for this
    // parameter, ends here.
    const Core::DependentChangesItems* items = changes->GetItems(page->GetId());
    if (!items)
        return;

    // The rules apply in their stored order, and a later one can change what an earlier one set.
    // The chosen ids were read once before the loop, so the conditions are judged by the choice
    // that started the run.
    for (size_t i = 0; i < items->GetCount(); ++i)
    {
        const Core::DependentChangesItem* item = (*items)[i];
        if (!DependentChangeRules::Applies(*item, chosen))
            continue;

        if (const Core::DependentChangesParameters* affected = item->GetParameters())
        {
            // A rule can work on whole parameters and on single values. This part enables or
            // disables controls; a disabled control also falls back to its default, so that a
            // hidden earlier choice is not saved.
            const bool enable = affected->IsShow();
            if (affected->GetScope() == Core::DependentChangesParameters::SCOPE_ALL)
            {
                EnableAllParameters(control, enable);
                if (!enable)
                    SetAllDefaultValue();
            }
            else if (affected->GetScope() == Core::DependentChangesParameters::SCOPE_LISTED)
            {
                for (size_t id : affected->GetParametersIds())
                {
                    // A rule may name parameters that this request does not have or that got no
                    // control. They are passed over without a message.
                    ParamControlRelation* relation = RelationOf(id);
                    if (!relation || !relation->m_pControl)
                        continue;
                    relation->m_pControl->Enable(enable);
                    if (!enable)
                        SetDefaultValue(relation);
                }
            }
        }

        const Core::DependentChangesValues* values = item->GetValues();
        if (!values)
            continue;
        const Core::ArrayParameterValueIds& entries = values->GetValuesIds();
        for (size_t e = 0; e < entries.GetCount(); ++e)
        {
            const Core::ParameterId& entry = *entries[e];
            ParamControlRelation* relation = RelationOf(entry.GetParameterId());
            if (!relation || !relation->m_pControl)
                continue;
            // The parameter is known to the request but not to its page. The target keeps its
            // items, and the remaining entries of the rule are still worked through.
            if (DependentChangeRules::PageEntry(*page, entry.GetParameterId()) < 0)
            {
                wxLogWarning("FilterScreen::RunDependChanges. Parameter id = %ld exist in depend changes but not "
                             "suporteted this page id = %ld",
                             static_cast<long>(entry.GetParameterId()), static_cast<long>(page->GetId()));
                continue;
            }
            wxWindow* target = relation->m_pControl;
            const FilterValueRules::ValueKind kind = ValueKindOf(target);
            const Core::Parameter* targetParameter = relation->m_pParameter->GetParameter();
            // Paired with the Thaw below the refill. The code between them has no early exit, and
            // one added there would leave the control frozen.
            target->Freeze();
            std::vector<const Core::ParameterValue*> shown;
            if (values->IsShow())
            {
                wxString unsupported;
                // "Show" offers the listed values alone, and ids that the page does not support
                // are collected for the warning. The opposite case starts from the supported
                // values and takes the listed ones away.
                if (IsListKind(kind) && targetParameter)
                    shown = DependentChangeRules::OfferOnly(*targetParameter, *page, entry.GetValuesIds(), unsupported);
                if (!unsupported.empty())
                    wxLogWarning("FilterScreen::RunDependChanges. Parameter Value ids (%s) exist in depend changes but "
                                 "not suporteted this page id = %ld",
                                 unsupported, static_cast<long>(page->GetId()));
            }
            else if (IsListKind(kind))
            {
                Core::SearchCriteriaValues supported;
                relation->m_pParameter->GetAllSupportedValues(m_pCriteria, &supported);
                shown = DependentChangeRules::TakeAway(supported, entry.GetValuesIds());
            }

            if (IsListKind(kind))
            {
                // Refilled lists carry the values' own texts: no conversion, no range filter.
                wxArrayString texts;
                texts.reserve(shown.size());
                for (const Core::ParameterValue* value : shown)
                    texts.Add(value->GetText());
                FillList(target, shown, texts);
            }
            else if (kind == FilterValueRules::KIND_RADIO)
            {
                if (auto* box = dynamic_cast<wxRadioBox*>(target))
                {
                    // Offer only: the listed buttons alone are enabled; take away: all but them.
                    for (unsigned int b = 0; b < box->GetCount(); ++b)
                        box->Enable(b, !values->IsShow());
                    for (size_t id : entry.GetValuesIds())
                        if (const int button = FindButton(box, id); button != wxNOT_FOUND)
                            box->Enable(static_cast<unsigned int>(button), values->IsShow());
                }
            }
            target->Thaw();
            if (values->IsShow() && IsListKind(kind))
            {
                // An item added and taken away at once makes the native list take up its new
                // contents.
                if (wxItemContainer* list = ListOf(target))
                {
                    list->Append(wxEmptyString);
                    list->Delete(list->GetCount() - 1);
                }
            }
            // A refilled list has lost its selection and a radio box may stand on a button that is
            // now disabled, so the target goes to its default. For a text field this can raise its
            // event and run that field's own rules within this loop.
            SetDefaultValue(relation);
        }
    }
}

void FilterScreen::GenerateCriteriaName(wxWindow* control)
{
    // A name that the user has typed is not overwritten: OnCriteraName clears the flag on the
    // first edit, and this method then does nothing.
    if (!m_pCriteria || !m_pCriteria->IsAutoName() || !m_pNameCtrl)
        return;
    const auto* parameter =
        static_cast<const Core::SearchCriteriaParameter*>(static_cast<wxEvtHandler*>(control)->GetClientData());
    if (!parameter)
        return;

    wxString text;
    switch (ValueKindOf(control))
    {
    case FilterValueRules::KIND_COMBO:
        if (auto* combo = dynamic_cast<wxComboBox*>(control))
        {
            const int selection = combo->GetSelection();
            const Core::ParameterValue* value =
                selection == wxNOT_FOUND ? nullptr : ValueAt(combo, static_cast<unsigned int>(selection));
            // The "any" value adds nothing to the name. The text stays empty, and storing it below
            // clears what this parameter had put there before.
            if (value && !value->IsAnyValue())
                text = combo->GetString(static_cast<unsigned int>(selection));
        }
        break;
    case FilterValueRules::KIND_TEXT:
        if (auto* field = dynamic_cast<wxTextCtrl*>(control))
            text = field->GetValue();
        break;
    case FilterValueRules::KIND_CHECK:
        if (auto* box = dynamic_cast<wxCheckBox*>(control); box && box->IsChecked())
        {
            const Core::ParameterUI* ui =
                parameter->GetParameter() ? parameter->GetParameter()->GetParameterUI() : nullptr;
            // A ticked box contributes its caption and a clear one nothing, so unticking
            // "metallic" takes the word out of the name again.
            text = ui ? ui->GetText() : wxString();
            if (text.empty())
                text = box->GetLabel();
        }
        break;
    case FilterValueRules::KIND_RADIO:
        if (auto* box = dynamic_cast<wxRadioBox*>(control))
        {
            const int selection = box->GetSelection();
            if (selection != wxNOT_FOUND)
                text = box->GetString(static_cast<unsigned int>(selection));
        }
        break;
    case FilterValueRules::KIND_CHECK_LIST:
        // Each ticked item is followed by a separator, the last one too. GetName trims the ends
        // and folds spaces before commas and repeated commas, which takes care of the surplus.
        if (auto* list = dynamic_cast<wxCheckListBox*>(control))
            for (unsigned int i = 0; i < list->GetCount(); ++i)
                if (list->IsChecked(i))
                    text << list->GetString(i) << " ";
        break;
    case FilterValueRules::KIND_CHECK_COMBO:
        if (auto* combo = dynamic_cast<Controls::CheckComboBox*>(control))
            for (unsigned int i = 0; i < combo->GetCount(); ++i)
                if (combo->GetPopup()->IsChecked(i))
                    text << combo->GetString(i) << ", ";
        break;
    default:
        text = control->GetLabel();
        break;
    }
    // The builder ignores parameters that have no part in the name, so this can be called for any
    // control. The parts set by earlier calls are kept, and the name is put together again from
    // all of them.
    m_nameBuilder.SetPart(parameter, text);

    const wxString name = m_nameBuilder.GetName();
    // Writing the field raises its text event, which takes the change for the user's; a
    // generated name is not, so the flag is set again.
    if (!name.empty())
        m_pNameCtrl->SetValue(name);
    m_pCriteria->SetAutoName(true);
}

void FilterScreen::OnCriteraName(wxCommandEvent& event)
{
    // Any text event of the name field counts as an edit by the user, including one that empties
    // it. While InitScreen shows the stored name there is no request yet, and the flag is left
    // alone.
    if (m_pCriteria)
        m_pCriteria->SetAutoName(false);
    event.Skip();
}

void FilterScreen::OnComboBox(wxCommandEvent& event)
{
    if (auto* control = dynamic_cast<wxWindow*>(event.GetEventObject()))
    {
        // The rules come first because they can refill lists and reset fields. The check for
        // problems then judges the form as it stands after them.
        RunDependChanges(control);
        ShowTypedEntryProblems();
    }
}

void FilterScreen::OnComboBoxLostFocus(wxFocusEvent& event)
{
    // Focus events must go on to the toolkit, which needs them for its own handling, so this is
    // done before any of the returns below.
    event.Skip();
    auto* combo = dynamic_cast<wxComboBox*>(event.GetEventObject());
    // An item picked from the list has been handled by OnComboBox. What remains is typed text
    // without a selection.
    if (!combo || combo->GetSelection() != wxNOT_FOUND)
        return;
    const int item = combo->FindString(combo->GetValue(), false);
    if (item == wxNOT_FOUND)
        return;
    // Choosing the matching item from code raises no event, so the steps that OnComboBox would
    // have taken are made here. Text without a match stays as typed until the save step reports
    // it.
    combo->SetSelection(item);
    RunDependChanges(combo);
    GenerateCriteriaName(combo);
    ShowTypedEntryProblems();
}

void FilterScreen::OnSetFocus(wxFocusEvent& event)
{
    // A selection made while the focus arrives is undone by the click that brought it:
    // the whole text is selected once the click has been handled.
    wxWeakRef<wxWindow> target(dynamic_cast<wxWindow*>(event.GetEventObject()));
    // The call runs later, when the window may be gone. The weak reference is null by then, the
    // cast gives null and nothing is selected. The pair -1, -1 selects the whole text.
    CallAfter(
        [target]
        {
            if (auto* entry = dynamic_cast<wxTextEntry*>(target.get()))
                entry->SetSelection(-1, -1);
        });
}

void FilterScreen::OnCheckBox(wxCommandEvent& event)
{
    auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
    if (!control)
        return;
    // Drawing is held back while the rules run, since they may change the state of many controls.
    // The two calls must stay paired, with no return between them.
    control->Freeze();
    RunDependChanges(control);
    control->Thaw();
}

void FilterScreen::OnTextBox(wxCommandEvent& event)
{
    if (auto* control = dynamic_cast<wxWindow*>(event.GetEventObject()))
    {
        // Runs on each change of the text, including one made by SetDefaultValue from within a
        // rule. That method leaves an equal text alone, which is what ends the chain.
        RunDependChanges(control);
        ShowTypedEntryProblems();
    }
}

void FilterScreen::OnRadioBox(wxCommandEvent& event)
{
    if (auto* control = dynamic_cast<wxWindow*>(event.GetEventObject()))
        RunDependChanges(control);
}

void FilterScreen::OnCheckBoxList(wxCommandEvent& event)
{
    // A single event stands for one item, but the rules are judged by the ticked items together,
    // which ChosenIds collects from the list.
    if (auto* control = dynamic_cast<wxWindow*>(event.GetEventObject()))
        RunDependChanges(control);
}

} // namespace Dravnel::UI
