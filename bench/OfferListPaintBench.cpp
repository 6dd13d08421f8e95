// The offer list of the offer views with 10,000 uploaded offers in a 1000 x 800 report
// control (98 x 76 JPEG photos in a temporary folder): a full page painted, a page-down
// scroll, and the refill with every row selected. The baselines, measured in the same run,
// are a plain wxVListBox of 96-pixel rows that draws the same texts (title, category,
// details, price text) in the same fonts and sizes, and the same refill done the plain way
// (one map from offer to row, runs of rows selected, the selected offers saved). The calls that
// paint handlers make to the application core (database, engine) are counted: a paint
// must make none. Shows windows: run it under xvfb-run.
#include "BenchRatio.h"
#include "PlainRefill.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/CatalogItem.h"
#include "data/CatalogItems.h"
#include "data/ExchangeRateInfo.h"
#include "ui/controls/HtmlButtonBitmaps.h"
#include "ui/controls/IControlsHost.h"
#include "ui/controls/MessageListBox.h"
#include "ui/controls/wxHtmlListCtrl.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <vector>
#include <wx/app.h>
#include <wx/dc.h>
#include <wx/evtloop.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/vlbox.h>

using Dravnel::Bench::RatioReporter;
using Dravnel::Core::CatalogItem;
using namespace Dravnel::UI::Controls;

namespace
{

constexpr size_t kOffers = 10000;
constexpr int kPhotos = 200;
constexpr int kRowHeight = 96;
const wxSize kClientSize(1000, 800);

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// Nesting depth of paint handlers running now, kept by PaintWatch.
int g_paintDepth = 0;

/// The application core as the list sees it, counting the calls made while a paint
/// handler runs. No database: a call inside a paint would be the fault measured here.
class CountingHost : public IControlsHost
{
public:
    Dravnel::Core::DataBaseProvider* GetDataBaseProvider() override
    {
        Count();
        return nullptr;
    }
    bool Process(CatalogItem*) override
    {
        Count();
        return false;
    }
    wxString GetISOLang() const override { return "en"; }
    wxString GetFullPath(const wxString& path, bool) const override { return path; }
    void RegisterContact(SellerPopup*) override {}
    void UnRegisterContact(SellerPopup*) override {}
    void Restart(const wxString&) override {}

    size_t m_callsInPaint = 0;

private:
    void Count()
    {
        if (g_paintDepth > 0)
            ++m_callsInPaint;
    }
};

/// Pushed onto a window: marks the time its paint handler runs, and counts the paints.
class PaintWatch : public wxEvtHandler
{
public:
    bool ProcessEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_PAINT)
            return wxEvtHandler::ProcessEvent(event);
        ++g_paintDepth;
        ++m_paints;
        const bool processed = wxEvtHandler::ProcessEvent(event);
        --g_paintDepth;
        return processed;
    }

    size_t m_paints = 0;
};

/// Runs the event loop until the watched window has been painted since `before` paints;
/// false after two seconds without. GTK paints at the next frame of its frame clock, so the
/// wait is spent blocked, not on the processor.
bool WaitForPaint(const PaintWatch& watch, size_t before)
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    for (int round = 0; round < 200 && watch.m_paints == before; ++round)
        loop->DispatchTimeout(10);
    return watch.m_paints != before;
}

/// The list as the offer views host it: the report control with the offer rows as body.
class OfferListCtrl : public wxHtmlListCtrl
{
public:
    explicit OfferListCtrl(wxWindow* parent)
    {
        Create(parent, wxID_ANY, wxPoint(0, 0), kClientSize);
        SetListBox(new MessageListBox(this, true));
        for (const char* column : {"!", "Date", "Mark", "Model", "Price", "Mileage", "Year"})
            InsertColumn(GetColumnCount(), column, wxLIST_FORMAT_LEFT, -2);
    }
    MessageListBox* GetRows() const { return static_cast<MessageListBox*>(GetListBox()); }
};

wxFont RowFont(int points, wxFontWeight weight)
{
    return wxFont(points, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, weight, false, wxEmptyString);
}

/// The baseline: 96-pixel rows with the offer row's texts at the same places and fonts.
class PlainList : public wxVListBox
{
public:
    PlainList(wxWindow* parent, const Dravnel::Core::CatalogItems& offers)
        : wxVListBox(parent, wxID_ANY, wxPoint(0, 0), kClientSize, wxLB_MULTIPLE), m_offers(offers)
    {
        SetItemCount(offers.GetCount());
    }

protected:
    wxCoord OnMeasureItem(size_t) const override { return kRowHeight; }
    void OnDrawItem(wxDC& dc, const wxRect& rect, size_t row) const override
    {
        const CatalogItem* offer = m_offers.Item(row)->GetItem()->GetCatalogItem();
        dc.SetTextForeground(wxColour(79, 79, 81));
        dc.SetFont(RowFont(14, wxFONTWEIGHT_NORMAL));
        dc.DrawText(offer->GetMark() + " " + offer->GetModel() + " " + offer->GetModelVariant(), rect.x + 120,
                    rect.y + 10);
        dc.SetFont(RowFont(12, wxFONTWEIGHT_NORMAL));
        dc.DrawText(offer->GetCategory(), rect.x + 120, rect.y + 35);
        dc.DrawText(offer->GetPowerText() + ", " + offer->GetColor() + ", " + offer->GetFuelTypeOrGearbox(),
                    rect.x + 120, rect.y + 50);
        dc.DrawText(offer->GetZipCode() + " " + offer->GetShortAddress(), rect.x + 120, rect.y + 65);
        dc.SetFont(RowFont(14, wxFONTWEIGHT_BOLD));
        dc.SetTextForeground(wxColour(106, 128, 155));
        dc.DrawLabel(offer->GetPriceText(), wxRect(rect.width - 242, rect.y + 5, 96, 31), wxALIGN_CENTER);
    }

private:
    const Dravnel::Core::CatalogItems& m_offers;
};

/// The photos, the offers, both lists in their own shown frames.
class Fixture
{
public:
    Fixture()
    {
        m_folder = wxFileName::CreateTempFileName("offerlistbench");
        wxRemoveFile(m_folder);
        wxFileName::Mkdir(m_folder);
        for (int i = 0; i < kPhotos; ++i)
        {
            wxImage photo(98, 76);
            photo.SetRGB(wxRect(0, 0, 98, 76), 40 + i % 180, 90, 200 - i % 150);
            photo.SetRGB(wxRect(10 + i % 40, 20, 30, 30), 230, 230, 220);
            photo.SaveFile(Photo(i), wxBITMAP_TYPE_JPEG);
        }
        Dravnel::Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(801);
        for (size_t i = 0; i < kOffers; ++i)
        {
            auto* offer = new CatalogItem();
            offer->SetId(i + 1);
            offer->SetMark("Volkswagen");
            offer->SetModel(wxString::Format("Golf %zu", i % 8));
            offer->SetModelVariant("Variant 1.6 TDI");
            offer->SetCategory("Estate car");
            offer->SetPowerText("77 kW(105 HP)");
            offer->SetColor("silver");
            offer->SetFuelTypeOrGearbox("Diesel");
            offer->SetZipCode("10115");
            offer->SetShortAddress("Berlin");
            offer->SetManufactureDate(2012 * 16 + 5);
            offer->SetMileageText("120,000 km");
            offer->SetPrice(9000 + static_cast<double>(i));
            offer->SetCurrencyId(801);
            offer->SetPriceText(wxString::Format("%zu", 9000 + i) + wxString::FromUTF8("\xE2\x82\xAC"));
            offer->SetPhone("+49301234567");
            offer->SetStateTypeId(CatalogItem::STATE_READ);
            offer->SetDateCreated(wxDateTime::Now() - wxTimeSpan::Minutes(static_cast<long>(i)));
            offer->SetImage(Photo(static_cast<int>(i % kPhotos)));
            m_offers.Add(offer);
        }

        m_listFrame = new wxFrame(nullptr, wxID_ANY, "offer list", wxPoint(0, 0), wxDefaultSize);
        m_listFrame->SetClientSize(kClientSize);
        m_ctrl = new OfferListCtrl(m_listFrame);
        m_listFrame->Show();
        m_rows = m_ctrl->GetRows();
        m_rows->SetItems(&m_offers, true);
        m_rows->SetItemCount(m_offers.GetGroupCount());
        m_rows->PushEventHandler(&m_rowsWatch);

        m_plainFrame = new wxFrame(nullptr, wxID_ANY, "plain list", wxPoint(0, 0), wxDefaultSize);
        m_plainFrame->SetClientSize(kClientSize);
        m_plain = new PlainList(m_plainFrame, m_offers);
        m_plainFrame->Show();
        m_plain->PushEventHandler(&m_plainWatch);
        Settle();
        m_ok = WaitForPaint(m_rowsWatch, 0) && WaitForPaint(m_plainWatch, 0);
    }

    ~Fixture()
    {
        m_rows->PopEventHandler();
        m_plain->PopEventHandler();
        m_listFrame->Destroy();
        m_plainFrame->Destroy();
        Settle();
        wxFileName::Rmdir(m_folder, wxPATH_RMDIR_RECURSIVE);
    }

    /// Handles what is pending now.
    static void Settle()
    {
        wxEventLoopBase* loop = wxEventLoopBase::GetActive();
        for (int round = 0; round < 100 && loop->Pending(); ++round)
            loop->Dispatch();
        wxTheApp->ProcessIdle();
    }

    wxString Photo(int i) const { return wxString::Format("%s/photo%03d.jpg", m_folder, i); }

    wxString m_folder;
    Dravnel::Core::CatalogItems m_offers;
    wxFrame* m_listFrame = nullptr;
    OfferListCtrl* m_ctrl = nullptr;
    MessageListBox* m_rows = nullptr;
    wxFrame* m_plainFrame = nullptr;
    PlainList* m_plain = nullptr;
    PaintWatch m_rowsWatch;
    PaintWatch m_plainWatch;
    /// Both lists have been painted: they are on the screen.
    bool m_ok = false;
};

Fixture* g_fixture = nullptr;
CountingHost g_host;

/// Repaints the whole list and waits for the paint.
void PaintPage(benchmark::State& state, wxVListBox* list, const PaintWatch& watch)
{
    const size_t before = watch.m_paints;
    list->Refresh(false);
    if (!WaitForPaint(watch, before))
        state.SkipWithError("the list was not painted");
}

/// One page down and its paint; back at the top (outside the timing) near the end.
void PageDown(benchmark::State& state, wxVListBox* list, const PaintWatch& watch)
{
    if (list->GetVisibleRowsEnd() + 20 >= list->GetItemCount())
    {
        state.PauseTiming();
        const size_t before = watch.m_paints;
        list->ScrollToRow(0);
        WaitForPaint(watch, before);
        state.ResumeTiming();
    }
    const size_t before = watch.m_paints;
    list->ScrollPages(1);
    if (!WaitForPaint(watch, before))
        state.SkipWithError("the list was not painted");
}

/// The offer list (`offers`) or the plain baseline list, a full page each iteration.
void PaintPages(benchmark::State& state, bool offers)
{
    wxVListBox* list = offers ? static_cast<wxVListBox*>(g_fixture->m_rows) : g_fixture->m_plain;
    const PaintWatch& watch = offers ? g_fixture->m_rowsWatch : g_fixture->m_plainWatch;
    for (auto _ : state)
        PaintPage(state, list, watch);
}

/// The offer list (`offers`) or the plain baseline list, a page down each iteration.
void PagesDown(benchmark::State& state, bool offers)
{
    wxVListBox* list = offers ? static_cast<wxVListBox*>(g_fixture->m_rows) : g_fixture->m_plain;
    const PaintWatch& watch = offers ? g_fixture->m_rowsWatch : g_fixture->m_plainWatch;
    for (auto _ : state)
        PageDown(state, list, watch);
}

void OfferListRefillAllSelected(benchmark::State& state)
{
    MessageListBox* rows = g_fixture->m_rows;
    rows->SelectAll();
    rows->SaveSelected();
    for (auto _ : state)
        rows->SetItemCount(kOffers);
    state.counters["selected"] = static_cast<double>(rows->GetSelectedCount());
    rows->DeselectAll();
    rows->ClearSelected();
}

void BaselinePlainListRefill(benchmark::State& state)
{
    PlainList* plain = g_fixture->m_plain;
    std::vector<const Dravnel::Core::ItemOrGroupData*> saved = Dravnel::Bench::AllEntries(g_fixture->m_offers);
    for (auto _ : state)
        Dravnel::Bench::PlainRefill(*plain, g_fixture->m_offers, saved);
    state.counters["selected"] = static_cast<double>(plain->GetSelectedCount());
    plain->DeselectAll();
}

BENCHMARK_CAPTURE(PaintPages, OfferList, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PaintPages, BaselinePlainList, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PagesDown, OfferList, true)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PagesDown, BaselinePlainList, false)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(OfferListRefillAllSelected)->Unit(benchmark::kMillisecond);
BENCHMARK(BaselinePlainListRefill)->Unit(benchmark::kMillisecond);

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
    {
        std::fprintf(stderr, "This benchmark shows windows: run it under a display (xvfb-run).\n");
        return 1;
    }
    // Warnings go to the terminal: a message box would wait for a click at exit.
    delete wxLog::SetActiveTarget(new wxLogStderr());
    wxInitAllImageHandlers();
    Dravnel::Configuration::SettingsFile::CompleteFromDefault(Dravnel::Configuration::Settings::GetInstance());
    IControlsHost::Set(&g_host);
    int status = 0;
    {
        wxGUIEventLoop loop;
        wxEventLoopActivator activate(&loop);
        Fixture fixture;
        g_fixture = &fixture;
        if (!fixture.m_ok)
        {
            std::fprintf(stderr, "The lists were not painted.\n");
            status = 1;
        }
        RatioReporter reporter;
        if (status == 0 && Dravnel::Bench::RunBenchmarks(argc, argv, reporter))
        {
            std::printf("\n");
            reporter.PrintTimeRatio("Full page painted, 10,000 offers", "PaintPages/OfferList",
                                    "PaintPages/BaselinePlainList", 2.0);
            reporter.PrintTimeRatio("Page-down scroll (100 steps)", "PagesDown/OfferList/iterations:100",
                                    "PagesDown/BaselinePlainList/iterations:100", 2.0);
            reporter.PrintTimeRatio("Refill with all 10,000 rows selected against the plain refill",
                                    "OfferListRefillAllSelected", "BaselinePlainListRefill", 2.0);
            std::printf("Calls to the application core (database, engine) inside paint handlers: %zu (must be 0)\n",
                        g_host.m_callsInPaint);
        }
        else if (status == 0)
            status = 2;
        g_fixture = nullptr;
    }
    IControlsHost::Set(nullptr);
    ClearHtmlButtonBitMaps();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
