// The search-request editor opened on a page of 60 parameters, one of them with a 2,000-value
// model list that a rule of the mark refills while the values load, against the same layout
// panels loaded and the same items appended to the layout's plain combo boxes; and one
// dependent refill of the 2,000-value list against a plain Clear and one bulk Append of the
// same items. Makes windows: run it under xvfb-run.
#include "BenchRatio.h"
#include "addinctrl/CheckComboBox.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/ClassValue.h"
#include "data/DependentChanges.h"
#include "data/ExchangeRateInfo.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteria.h"
#include "data/SearchCriteriaParameter.h"
#include "data/SearchCriteriaParameters.h"
#include "data/SitePageDetector.h"
#include "data/StandardPaths.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "ui/controls/xrc/CheckBoxXmlHandler.h"
#include "ui/controls/xrc/CheckComboCtrlXmlHandler.h"
#include "ui/controls/xrc/ComboBoxXmlHandler.h"
#include "ui/controls/xrc/RadioBoxXmlHandler.h"
#include "ui/controls/xrc/StaticTextXmlHandler.h"
#include "ui/controls/xrc/TextCtrlXmlHandler.h"
#include "ui/screens/filterscreen/FilterScreen.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>
#include <wx/app.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/xrc/xh_all.h>
#include <wx/xrc/xmlres.h>

using Dravnel::Bench::RatioReporter;
using namespace Dravnel::Core;

namespace
{

// The number of values of the model parameter; the other combo boxes get ten. Values are numbered
// on from 100000 in the order of the combos list, so the ten of type 1 take 100000 to 100009 and
// the model takes 100010 to 102009.
constexpr size_t kModelValues = 2000;
// Serves both as the model parameter's id and as its type, since the fixture passes one number for
// both. It also has to stay second in the combos list, because BaselineClearAndAppend finds the
// model at position 1.
constexpr size_t kModelId = 2;
// The key that ties the page together: the site's page ids, the SitePageDetector hash and the
// mark's dependent items all use it, so it has to be the same in each place.
constexpr size_t kPageId = 200;

class BenchApp : public wxApp
{
public:
    // The base OnInit is left out on purpose: it parses the command line as wxWidgets options and
    // would refuse the flags meant for the benchmark library.
    bool OnInit() override { return true; }
};

/// The editor with its rule step reachable.
class BenchScreen : public Dravnel::UI::FilterScreen
{
public:
    using FilterScreen::RunDependChanges;
};

/// A site whose page has 29 combo-box and 31 check-box parameters, all with layout controls;
/// the model has 2,000 values, the others ten (two for check boxes). Any choice of the mark
/// makes the model list its values again, less one it does not have.
struct Fixture
{
    // Builds the data in dependency order: site and currencies, the page, the parameters with
    // their values, the mark's rule, and last the page's index of every value. The index loop
    // walks the finished parameter list, so a parameter added after it would not be on the page.
    Fixture()
        : site(std::make_unique<WebSite>("autoland", WebSite::WEB_SITE_CLASSIFIEDS, 0, false,
                                         new Priority(Priority::PRIORITY_TYPE_NONE, 1.0), nullptr))
    {
        site->SetId(2);
        site->SetCurrencyId(801);
        ExchangeRateInfo::GetInstance()->SetSystemCurrency(800);
        ExchangeRateInfo::GetInstance()->SetRate(801, 800, 1.1);
        page = new WebPage("Used", site.get());
        page->SetId(kPageId);
        site->GetWebPages().Add(page);
        site->GetWebPageIds().Add(kPageId);
        // Lets the site be found from the page id alone. The hash belongs to a singleton, which is
        // why the destructor deletes that too.
        SitePageDetector::GetInstance()->GetHash()[kPageId] = site->GetId();

        // The first 21 types and these eight others make 29 combo boxes; the two loops below add
        // 21 and 10 check boxes, which gives the 60 parameters.
        std::vector<int> combos = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  11,  12,  13,  14, 15,
                                   16, 17, 18, 19, 20, 21, 300, 200, 201, 202, 224, 400, 401, 402};
        std::vector<int> checks;
        for (int type = 203; type <= 223; ++type)
            checks.push_back(type);
        for (int type = 403; type <= 412; ++type)
            checks.push_back(type);
        size_t valueId = 100000;
        for (int type : combos)
        {
            const size_t count = static_cast<size_t>(type) == kModelId ? kModelValues : 10;
            Parameter* parameter = AddParameter(static_cast<size_t>(type), type, ParameterUI::UI_COMBOBOX);
            // The price is measured in currency 800, the system's, while the site itself uses 801;
            // the rate set above covers the pair.
            if (type == Parameter::CMT_PRICE)
                parameter->SetMeasureGroup(800);
            for (size_t v = 0; v < count; ++v)
                AddValue(parameter, valueId++, wxString::Format("%zu 000", v + 1), new ClassValue(wxString("v")));
        }
        for (int type : checks)
        {
            Parameter* parameter = AddParameter(static_cast<size_t>(type), type, ParameterUI::UI_CHECKBOX);
            AddValue(parameter, valueId++, "no", new ClassValue(false));
            AddValue(parameter, valueId++, "yes", new ClassValue(true));
        }

        // The mark's rule: any choice, the model's values but one it does not have.
        auto* items = new DependentChangesItems();
        auto* values = new DependentChangesValues(DependentChangesValues::SCOPE_LISTED, false);
        auto* entry = new ParameterId(kModelId);
        // Value id 1 belongs to no parameter, as the ids start at 100000. The rule therefore has a
        // value to name, yet the list it refills keeps its full length.
        entry->GetValuesIds().Add(1);
        values->GetValuesIds().Add(entry);
        items->Add(new DependentChangesItem(new HookValues(), nullptr, values));
        mark->GetParameterUI()->GetDependentChanges()->SetItems(kPageId, items);

        for (size_t k = 0; k < site->GetParameters().GetCount(); ++k)
        {
            const Parameter* parameter = site->GetParameters()[k];
            for (size_t position = 0; position < parameter->GetValues().GetCount(); ++position)
            {
                // One entry for each pair of parameter position and value position, holding that
                // single value. The model alone adds 2,000 of them.
                const size_t at = page->GetParameterIndexes().Add(k, position);
                page->GetParameterIndexes()[at]->AddItem(parameter->GetValues()[position]);
            }
        }
    }
    ~Fixture()
    {
        // The site has to go before the two singletons. Left to the member's own destructor it
        // would be freed after this body, when they are already gone.
        site.reset();
        delete SitePageDetector::GetInstance();
        ExchangeRateInfo::Free();
    }

    // Adds a parameter at the end of the site's list. The id index is filled before the list
    // grows, so the count read there is the position the parameter is about to take; swapping the
    // two lines would shift every index by one.
    Parameter* AddParameter(size_t id, int type, ParameterUI::HtmlUIType kind)
    {
        auto* ui = new ParameterUI(kind, ParameterUI::MAP_NONE, ParameterUI::AREA_NONE, ParameterUI::COMPARE_NONE,
                                   wxString::Format("Caption %d", type), nullptr, new DependentChanges());
        auto* parameter = new Parameter(Parameter::SEND_PARAMETER, static_cast<int>(site->GetParameters().GetCount()),
                                        "p", nullptr, Parameter::RANGE_SIGN_NONE, ui, nullptr);
        parameter->SetId(id);
        parameter->SetModelType(static_cast<Parameter::CarsModelType>(type));
        site->GetParametersIndexs().Add(id, site->GetParameters().GetCount());
        site->GetParameters().Add(parameter);
        if (type == Parameter::CMT_MARK)
            mark = parameter;
        return parameter;
    }
    static void AddValue(Parameter* parameter, size_t id, const wxString& text, ClassValue* content)
    {
        // Read before the value is added, so that it is the value's own position; the value and
        // the id index both record it.
        const size_t position = parameter->GetValues().GetCount();
        parameter->GetValues().Add(
            new ParameterValue(id, 0, 0.0, static_cast<int>(position), nullptr, text, text, content, false, false));
        parameter->GetValuesIndexs().Add(id, position);
    }

    /// A request with the first value of each parameter chosen.
    std::unique_ptr<SearchCriteria> MakeRequest() const
    {
        // Parameters are added in the site's order, so a position in the request is also the
        // position in the site. Taking value 0 needs at least one value in each parameter; the
        // fixture gives no fewer than two.
        auto request = std::make_unique<SearchCriteria>(7, "request", SearchCriteria::SEARCH_CRITERIA_LOCAL, page, 0);
        for (size_t k = 0; k < site->GetParameters().GetCount(); ++k)
        {
            const Parameter* parameter = site->GetParameters()[k];
            request->GetParameters().Add(
                new SearchCriteriaParameter(parameter, parameter->GetValues()[0], nullptr, k, true));
        }
        return request;
    }

    // The only owning member. The page and the mark are plain pointers to objects that were added
    // to the site, and main makes and destroys the frame.
    std::unique_ptr<WebSite> site;
    WebPage* page = nullptr;
    Parameter* mark = nullptr;
    wxFrame* frame = nullptr;
};

// Benchmark functions receive nothing but their state, so they reach the data through this
// pointer. It is set in main just before the run and is null outside it.
Fixture* g_fixture = nullptr;

void EditorInitScreen(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Made anew for each pass and counted in its time. It is declared before the screen is
        // created, so it is still alive when the screen that was given it is destroyed.
        std::unique_ptr<SearchCriteria> request = g_fixture->MakeRequest();
        auto* screen = new BenchScreen;
        screen->Create(g_fixture->frame, 32303, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
        screen->InitScreen(request.get());
        benchmark::DoNotOptimize(screen->GetRelations().GetCount());
        screen->Destroy();
    }
}

/// The editor's layout resource with the handlers it registers.
std::unique_ptr<wxXmlResource> LayoutResource()
{
    // The resource is local to one pass, so parsing the file is part of the baseline's time.
    // Handlers have to be registered before a panel is loaded, because they are what turns the
    // file's nodes into controls; the resource owns and deletes them.
    auto resource = std::make_unique<wxXmlResource>(wxXRC_USE_LOCALE, wxEmptyString);
    resource->InitAllHandlers();
    resource->AddHandler(new Dravnel::UI::Controls::StaticTextXmlHandler);
    resource->AddHandler(new Dravnel::UI::Controls::RadioBoxXmlHandler);
    resource->AddHandler(new Dravnel::UI::Controls::CheckBoxXmlHandler);
    resource->AddHandler(new Dravnel::UI::Controls::ComboBoxXmlHandler);
    resource->AddHandler(new Dravnel::UI::Controls::TextCtrlXmlHandler);
    resource->AddHandler(new Dravnel::UI::Controls::CheckComboCtrlXmlHandler);
    resource->Load(StandardPaths::GetInstance()->GetResourcesDir() + wxFileName::GetPathSeparator() + "rc/filter.xrc");
    return resource;
}

/// The same item texts and values appended to one combo box.
void AppendSame(wxComboBox* combo, const Parameter& parameter)
{
    wxArrayString texts;
    std::vector<void*> data;
    for (size_t v = 0; v < parameter.GetValues().GetCount(); ++v)
    {
        texts.Add(parameter.GetValues()[v]->GetText());
        data.push_back(parameter.GetValues()[v]);
    }
    // A single call adds all the items, with texts and data matched by position. The data are
    // untyped pointers, which the combo box does not own, so Clear leaves the parameter values
    // alone and they can be appended again.
    combo->Append(texts, data.data());
}

void BaselineLayoutAndItems(benchmark::State& state)
{
    for (auto _ : state)
    {
        std::unique_ptr<wxXmlResource> resource = LayoutResource();
        auto* area = new wxScrolledWindow(g_fixture->frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        area->SetSizer(sizer);
        wxPanel* main = resource->LoadPanel(area, "MainPart");
        wxPanel* advanced = resource->LoadPanel(area, "ID_ADV");
        sizer->Add(main);
        sizer->Add(advanced);
        const Parameters& parameters = g_fixture->site->GetParameters();
        for (size_t k = 0; k < parameters.GetCount(); ++k)
        {
            const Parameter& parameter = *parameters[k];
            // The layout names its controls by type, so the model, type 2, is looked up as "ID_2".
            // A parameter whose control is absent or is no wxComboBox, such as a check box, gives
            // null and is passed over.
            auto* combo =
                dynamic_cast<wxComboBox*>(area->FindWindow(wxString::Format("ID_%d", int(parameter.GetModelType()))));
            if (!combo)
                continue;
            AppendSame(combo, parameter);
            // The model is filled, cleared and filled again, 4,000 items appended in all, to match
            // an editor whose rule refills the list while the values load.
            if (parameter.GetId() == kModelId)
            {
                // The rule's refill of the model.
                combo->Clear();
                AppendSame(combo, parameter);
            }
        }
        area->Layout();
        benchmark::DoNotOptimize(area->GetChildren().GetCount());
        area->Destroy();
    }
}

/// One screen opened for the refill benchmarks.
struct OpenScreen
{
    OpenScreen() : request(g_fixture->MakeRequest()), screen(new BenchScreen)
    {
        screen->Create(g_fixture->frame, 32303, wxPoint(0, 0), wxSize(1, 1), wxTAB_TRAVERSAL, "filterScreen");
        screen->InitScreen(request.get());
    }
    ~OpenScreen() { screen->Destroy(); }
    // Finds the control of a parameter by its id through the screen's index. The position means
    // something only when found is set, so a parameter without a relation yields null.
    wxWindow* Control(size_t parameterId) const
    {
        bool found = false;
        const size_t position = screen->GetRelationIndexes().GetIndexByID(parameterId, found);
        return found ? screen->GetRelations()[position]->m_pControl : nullptr;
    }

    // Declared ahead of the screen and freed after it: the destructor's body destroys the screen
    // first, and only then does this member go.
    std::unique_ptr<SearchCriteria> request;
    BenchScreen* screen;
};

void EditorDependentRefill(benchmark::State& state)
{
    // Opening the screen stays outside the timed loop, so what is measured is the mark's rule run
    // again on a model list that InitScreen has already filled.
    OpenScreen open;
    wxWindow* mark = open.Control(Parameter::CMT_MARK);
    auto* model = dynamic_cast<wxComboBox*>(open.Control(kModelId));
    for (auto _ : state)
        open.screen->RunDependChanges(mark);
    // Reported beside the time, so that a refill that left the list short would show; it is 0 if
    // the model's control is no wxComboBox.
    state.counters["items"] = model ? model->GetCount() : 0;
}

void BaselineClearAndAppend(benchmark::State& state)
{
    OpenScreen open;
    auto* model = dynamic_cast<wxComboBox*>(open.Control(kModelId));
    // Position 1 is the model, the second entry of the combos list, because the request keeps the
    // site's order.
    const Parameter& parameter = *open.request->GetParameters()[1]->GetParameter();
    for (auto _ : state)
    {
        model->Clear();
        AppendSame(model, parameter);
    }
    state.counters["items"] = model->GetCount();
}

// Registration only stores the functions; they run from main once the fixture exists. The function
// names become the benchmark names that main passes to PrintTimeRatio, so renaming one means
// changing it there too.
BENCHMARK(EditorInitScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineLayoutAndItems)->Unit(benchmark::kMillisecond);
BENCHMARK(EditorDependentRefill)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselineClearAndAppend)->Unit(benchmark::kMillisecond);

} // namespace

// Supplies the code that creates BenchApp for wxEntryStart but no main, which leaves main free to
// prepare the data folder first and to run the benchmarks itself.
wxIMPLEMENT_APP_NO_MAIN(BenchApp);

// Returns 0 after a completed run, 1 if the toolkit does not start and 2 if RunBenchmarks reports
// failure.
int main(int argc, char** argv)
{
    // The paths object reads the user data folder: a temporary one.
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("dravnel_filter_bench_" + std::to_string(getpid()));
    // The process id in the name keeps runs at the same time apart. The variable has to be set
    // before StandardPaths is first used.
    std::filesystem::create_directories(home);
    setenv("DRAVNEL_HOME", home.c_str(), 1);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark makes windows: run it under xvfb-run.\n");
        return 1;
    }
    // Sends log messages to stderr instead of a dialog, which nobody would close under xvfb-run.
    // SetActiveTarget returns the former target, and the caller has to delete it.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    StandardPaths::GetInstance();
    int status = 0;
    {
        // The inner block makes the fixture, and with it the site and its singletons, end before
        // the toolkit is shut down below.
        Fixture fixture;
        fixture.frame = new wxFrame(nullptr, wxID_ANY, "bench", wxPoint(0, 0), wxSize(1000, 760));
        fixture.frame->Show();
        g_fixture = &fixture;
        RatioReporter reporter;
        if (Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Editor opened on 60 parameters and a 2,000-value list against the layout and "
                                    "items in plain controls",
                                    "EditorInitScreen", "BaselineLayoutAndItems", 2.0);
            reporter.PrintTimeRatio("Dependent refill of the 2,000-value list against Clear and one bulk Append",
                                    "EditorDependentRefill", "BaselineClearAndAppend", 1.5);
        }
        else
            status = 2;
        g_fixture = nullptr;
        fixture.frame->Destroy();
    }
    wxTheApp->OnExit();
    wxEntryCleanup();
    // With an error code remove_all does not throw, so a folder that cannot be removed leaves the
    // exit status as it is.
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    return status;
}
