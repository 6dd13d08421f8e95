#pragma once

#include "data/ArrayIdsIndexs.h"
#include "ui/screens/filterrules/SearchCriteriaNameBuilder.h"
#include "ui/screens/filterscreen/Relations.h"
#include "ui/screens/wxScreen.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>
#include <wx/colour.h>
#include <wx/string.h>

class wxBitmapButton;
class wxFocusEvent;
class wxPaintEvent;
class wxPanel;
class wxScrolledWindow;
class wxSlider;
class wxStaticText;
class wxSizer;
class wxTextCtrl;
class wxXmlResource;

namespace Dravnel::Core
{
class ModelApp;
class Parameter;
class ParameterValue;
class SearchCriteria;
class SearchCriteriaParameter;
class SearchCriterias;
class WebPage;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

class CritariaPopup;

namespace Controls
{
class BarPanel;
}

/// The editor of one search request. Its parameter area is not written in code: it is
/// loaded from "rc/filter.xrc" through a layout resource of the screen's own, then fitted
/// to the request's site page: each parameter is bound to the layout control named
/// "ID_<model type>", the layout controls no parameter uses are removed and the rows closed
/// up, and parameters without a layout control get generated controls in an "Others"
/// section of the advanced part. The navigator tree creates it hidden, calls InitScreen
/// once, shows it and destroys it after it closed with wxID_OK or wxID_CANCEL.
/// Main thread only; frozen from CreateControls to the end of InitScreen.
class FilterScreen : public wxScreen
{
public:
    /// Stores the request that Ok wrote from the form (insert when its id is 0, else
    /// update), deleting the stored ones of `removedChildren` (children of a global request
    /// the user took off) with it; false with the database's reason in `error`. Called on
    /// the main thread before the editor closes.
    using SaveStep = std::function<bool(Core::SearchCriteria& criteria, const Core::SearchCriterias& removedChildren,
                                        wxString& error)>;

    /// First id of the site boxes of a global request, one a supported page in order.
    static constexpr int ID_SITE_BOX = 2300;

    /// Two-phase construction: SetLayoutFile may be called before Create.
    FilterScreen();
    FilterScreen(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                 const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                 const wxString& name = "filterScreen");
    ~FilterScreen() override;

    /// Creates the screen and its form, then the request-settings popup.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL,
                const wxString& name = "filterScreen");

    void Init() override;
    void CreateControls() override;
    /// Loads the layout file into the screen's resource; false (logged) when there is no
    /// resource or the file is refused.
    bool Load();
    /// Loads one request into the editor; called once, before the screen is shown. The
    /// request stays the caller's and is edited in place.
    void InitScreen(Core::SearchCriteria* criteria);

    Core::SearchCriteria* GetData() const { return m_pCriteria; }
    /// The model that answers the duplicate check, the sites of a global request and the
    /// defaults of a new child request; not owned, must outlive the editor. Without one
    /// there are no site boxes and no duplicate check.
    void SetModel(Core::ModelApp* model) { m_model = model; }
    /// How Ok stores the request. Without one, Ok writes the form into the request, deletes
    /// the stored children taken off through the model and leaves storing to the opener.
    void SetSaveStep(SaveStep step) { m_saveStep = std::move(step); }
    /// The save step of the search-request tree: a new request is inserted through the
    /// model, a stored one updated with its parameters; a refusal answers the model's
    /// reason. The model must outlive the editor.
    static SaveStep SaveThroughModel(Core::ModelApp& model);
    /// The site boxes of a global request, in the order of the supported pages.
    const std::vector<wxWindow*>& GetSiteBoxes() const { return m_siteBoxes; }
    /// Children taken off the request since it was opened, kept until Ok stored the
    /// request (then deleted) or Cancel put them back.
    size_t GetSetAsideCount() const { return m_setAside.size(); }
    /// True while the request has never been stored (id 0).
    bool IsNew() const;
    /// The name the tree gives a new request ("Type name here...", translated): a prompt,
    /// shown as the name field's hint.
    static wxString DefaultName();

    /// The layout file, by default "rc/filter.xrc" in the resources folder.
    void SetLayoutFile(const wxString& path) { m_layoutFile = path; }
    const wxString& GetLayoutFile() const { return m_layoutFile; }

    const Relations& GetRelations() const { return m_relations; }
    const Core::ArrayIdsIndexs& GetRelationIndexes() const { return m_relationIndexes; }
    /// The controls bound to relations, in binding order.
    const std::vector<wxWindow*>& GetControls() const { return m_controls; }
    wxPanel* GetMainPart() const { return m_pMainPart; }
    wxPanel* GetAdvancedPart() const { return m_pAdvancedPart; }
    wxScrolledWindow* GetScrolledArea() const { return m_pScrolledArea; }
    Controls::BarPanel* GetAdvancedBar() const { return m_pAdvancedBar; }
    wxTextCtrl* GetNameCtrl() const { return m_pNameCtrl; }
    /// The line above the buttons that names what is wrong with a typed box; hidden while
    /// nothing is.
    wxStaticText* GetEntryNote() const { return m_pEntryNote; }
    /// Whether the box is marked as holding something the request cannot take.
    bool IsMarked(const wxWindow* box) const { return m_markedBoxes.count(box) > 0; }
    wxBitmapButton* GetActiveButton() const { return m_pActiveButton; }
    wxBitmapButton* GetOptionsButton() const { return m_pOptionsButton; }
    CritariaPopup* GetPopup() const { return m_pPopup.get(); }
    /// The request-settings popup's priority slider and its label; null without a popup.
    wxSlider* GetPrioritySlider() const;
    wxWindow* GetPriorityText() const;

    /// The sizer that directly holds `target` within `root`'s tree; null when none is.
    static wxSizer* FindParent(wxSizer* target, wxSizer* root);
    /// The first label in the sizer's tree, nested sizers first; null when none.
    static wxWindow* FindLabel(wxWindow* window, wxSizer* sizer);
    /// Empties the sizer from its last item: nested sizers emptied and deleted, windows
    /// detached, taken from the panel's children and destroyed, spacers removed.
    static void RemoveSizer(wxWindow* panel, wxSizer* sizer);
    /// Shows every window of the sizer and of its nested sizers.
    static void ShowAllControlsInSizer(wxSizer* sizer);
    /// Enables or disables every bound control but `except`.
    void EnableAllParameters(wxWindow* except, bool enable);

protected:
    /// Binds every parameter of the request to its control (once, from InitScreen).
    void InitRelations();
    /// Records one binding; the control may be null.
    void AddControlToRelation(wxWindow* control, Core::SearchCriteriaParameter* parameter);
    /// The control to bind for the parameter kind: a layout combo box of a text parameter
    /// (kind 5) is replaced in its sizer by a text field of its size and colour.
    wxWindow* ChangeControlType(wxWindow* control, int kind);

    void RemoveUnusedControlFromMainPart();
    void RemoveUnusedControlFromAdvancePart();
    void AddOthers();
    void ShowOthers();

    void CreateAndPlaceTextBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);
    void CreateAndPlaceComboBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);
    void CreateAndPlaceCheckBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);
    void CreateAndPlaceRadioBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);
    void CreateAndPlaceCheckListBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);
    void CreateAndPlaceCheckComboBox(wxWindow* panel, ParamControlRelation* relation, wxSizer* row);

    // Steps that the editor's value, site and settings code fills in; here they keep the
    // order of InitScreen and of the buttons.
    /// Writes the display currency's sign into the label beside a price control: the
    /// first label in the sizer directly above the control's own; a control whose sizer
    /// has none above it keeps its label.
    virtual void UpdateLabelAccourdingCurrency(wxWindow* control, Core::SearchCriteriaParameter* parameter);
    /// The site check boxes of a request over all sites.
    virtual void AddSitesForGlobalCriteria();
    /// Fills the value lists of the controls once, with the values the request's page
    /// supports; prices of a site whose currency `currencyId` is not the display currency
    /// are shown converted. Check boxes get their state ids, text fields their text.
    virtual void AddValueToControls(int currencyId);
    /// InitValueOfControl for every relation in order. Loading starts no handler: each
    /// control's handlers are connected after its value is shown and its rules have run.
    virtual void InitAllValue();
    /// Shows the request's chosen value (else the default, else the first item) in the
    /// relation's control, runs its dependent changes and connects its handlers.
    void InitValueOfControl(ParamControlRelation* relation);
    /// SetDefaultValue for every relation in order.
    void SetAllDefaultValue();
    /// Puts the parameter's default value into the relation's control. Only a text field's
    /// change raises the control's own event (and so, once connected, its rules).
    void SetDefaultValue(ParamControlRelation* relation);
    /// Applies the page's dependent changes of the control's parameter for what the control
    /// now shows; rebuilds the automatic name first, whether there are rules or not.
    void RunDependChanges(wxWindow* control);
    /// Rebuilds the automatic name from the control's text while the request's
    /// automatic-name flag is set; the generated name never clears the flag.
    void GenerateCriteriaName(wxWindow* control);
    /// Marks the screen filled once the request is loaded.
    virtual void ActivateCriteria();
    /// Gives the text fields whose check refuses an empty text the hint "required", so the
    /// user sees them before Ok refuses the request.
    void MarkRequiredFields();
    /// Writes the form into the request; false (the user told why) keeps the screen open.
    virtual bool UpdateCriretia();
    /// Copies one parameter of the global request into a child's parameter, its values
    /// translated into the child page's own; `upper` takes the upper end of a range value.
    void InitChildParameter(const Core::SearchCriteriaParameter* global, Core::SearchCriteriaParameter* child,
                            bool upper);
    /// Puts the focus on the control and tells the user which field to fill.
    void ShowValidateErrorMessage(const Core::Parameter* parameter, wxWindow* control);
    /// Judges every typed box of a figure (a text that is no number, a figure the box does
    /// not take, an upper bound below the lower one): marks each wrong box, names what is
    /// wrong in the editor's note line (hidden when all is well) and answers the first
    /// wrong box, or null.
    wxWindow* ShowTypedEntryProblems();
    /// Shows the sentences in the note line and marks the boxes; no sentences hide the line.
    /// Boxes marked before and not among `wrong` are unmarked.
    void ShowEntryNote(const wxArrayString& sentences, const std::vector<wxWindow*>& wrong);
    /// Primes and shows the request-settings popup; nothing while it is shown.
    virtual void ShowPopUp();

    /// Creates (checked) or takes off (unchecked) the child request of a page.
    void DoActionOnChildCriteria(Core::WebPage* page, bool checked);
    /// Takes the children whose site box is unchecked off the list and sets them aside;
    /// a child whose page has no box is kept.
    void DeleteChildCriterias(Core::SearchCriterias& children);
    void OnSitesCheckBox(wxCommandEvent& event);
    void OnDrawGlobalSitesPanel(wxPaintEvent& event);

    void OnOk(wxCommandEvent& event);
    void OnCancel(wxCommandEvent& event);
    void OnChar(wxKeyEvent& event);
    /// Esc and Ctrl+O typed into any field of the form.
    void OnCharHook(wxKeyEvent& event);
    /// Any change of the name field's text but a generated one is the user's name: the
    /// request stops being named automatically.
    void OnCriteraName(wxCommandEvent& event);
    void OnComboBox(wxCommandEvent& event);
    /// A typed text that matches an item apart from letter case selects the item.
    void OnComboBoxLostFocus(wxFocusEvent& event);
    /// Selects the whole text of a text field or of a combo box's entry.
    void OnSetFocus(wxFocusEvent& event);
    void OnCheckBox(wxCommandEvent& event);
    void OnTextBox(wxCommandEvent& event);
    void OnRadioBox(wxCommandEvent& event);
    void OnCheckBoxList(wxCommandEvent& event);
    void OnActiveDeactive(wxCommandEvent& event);
    void OnShowPopUp(wxCommandEvent& event);
    void OnPopUpOk(wxCommandEvent& event);

private:
    /// The control named after the model type, in the main part first.
    wxWindow* FindLayoutControl(int modelType) const;
    /// Splits a range's layout control into FROM, dash and TO; the TO control, or null.
    wxWindow* AddRangeControl(wxWindow* from, int kind);
    bool IsUsed(wxWindow* control) const;
    /// Removes the "Design" or "Security" group with the separator that follows it.
    void RemoveGroup(const wxString& name);
    /// The vertical cell of a generated control: its label (when `labelled`) and the
    /// control, placed in the row; makes the relation's binding.
    void PlaceOthersCell(wxWindow* panel, ParamControlRelation* relation, wxSizer* row, wxWindow* control,
                         bool labelled, int controlFlags, int cellProportion, int cellFlags);

    /// Copies the global values into every child, takes off the children of pages that miss
    /// a critical parameter, and gives the rest the global settings.
    void FillChildren();
    /// Puts back what the request held when it was opened: name, flags, settings,
    /// parameters and children (set-aside ones in their places; ones made since destroyed).
    void RestoreSnapshot();
    /// The site box whose page is `page`, and its position; null when none.
    wxWindow* BoxOf(const Core::WebPage* page, size_t* position = nullptr) const;
    /// Shows the enabled flag on the toggle and the name field's background.
    void ShowEnabled(bool enabled, const wxColour& disabledBackground);

    /// The relation of a parameter id, or null.
    ParamControlRelation* RelationOf(size_t parameterId) const;
    /// Empties a value list and fills it with the values and their texts in one go.
    static void FillList(wxWindow* control, const std::vector<const Core::ParameterValue*>& values,
                         const wxArrayString& texts);

    /// The identifier that the resource gave the name "ID_301" (the metallic box).
    int m_nMetallicId = wxID_NONE;
    wxScrolledWindow* m_pScrolledArea = nullptr;
    SearchCriteriaNameBuilder m_nameBuilder;
    wxBitmapButton* m_pOptionsButton = nullptr;
    std::unique_ptr<CritariaPopup> m_pPopup;
    wxTextCtrl* m_pNameCtrl = nullptr;
    wxStaticText* m_pEntryNote = nullptr;
    /// The boxes marked wrong, with the background each had before.
    std::map<const wxWindow*, wxColour> m_markedBoxes;
    wxBitmapButton* m_pActiveButton = nullptr;
    /// The request being edited, the very object of the page's request list; not owned.
    Core::SearchCriteria* m_pCriteria = nullptr;
    wxPanel* m_pMainPart = nullptr;
    wxPanel* m_pAdvancedPart = nullptr;
    Controls::BarPanel* m_pAdvancedBar = nullptr;
    std::unique_ptr<wxXmlResource> m_pResource;
    /// One relation per request parameter, in the request's order; owned by the screen.
    Relations m_relations;
    /// Parameter id to the position of its relation in m_relations.
    Core::ArrayIdsIndexs m_relationIndexes;
    /// Every bound control once, in binding order; not owning.
    std::vector<wxWindow*> m_controls;
    bool m_bHasSecurity = false;
    bool m_bHasComfort = false;
    /// The site check boxes of a request over all sites; not owning.
    std::vector<wxWindow*> m_siteBoxes;
    wxString m_layoutFile;
    Core::ModelApp* m_model = nullptr; // not owned
    SaveStep m_saveStep;
    /// The request as it was opened, for Cancel; null once the editor closed.
    std::unique_ptr<Core::SearchCriteria> m_snapshot;
    /// The copy does not keep the automatic-name flag.
    bool m_snapshotAutoName = true;
    /// The request's children when it was opened, in order; owned by the request or,
    /// while set aside, by m_setAside.
    std::vector<Core::SearchCriteria*> m_originalChildren;
    /// Children taken off the request, owned here until Ok or Cancel.
    std::vector<std::unique_ptr<Core::SearchCriteria>> m_setAside;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(FilterScreen);
    wxDECLARE_EVENT_TABLE();
};

} // namespace Dravnel::UI
