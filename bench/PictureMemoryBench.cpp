// Resident memory and time of a page of photos just under the pixel limit (5000 x 5000,
// 16-bit RGBA PNG), turned into the three stored sizes by eight download workers at once:
// through the program's path, which reads each photo a row at a time into the three sizes
// and holds its decoders' share of a byte budget, against the same photos decoded four at a
// time and then scaled with nothing bounding the pictures held (what the program did before
// the budget), and against the demo site's 320 x 240 photos through the program's path.
// Prints each run's peak resident memory above what the process held before it and its
// time, with the goals: the program's path at most 1.2 times the unbounded baseline's time,
// its reserved bytes within the budget and its peak below the baseline's. Scales with wx
// core: run it under xvfb-run. The allocator runs with the program's settings unless the
// environment names a candidate (AllocatorCandidate.h).
//   picture_memory_bench [photos (default 16)]

#include "AllocatorCandidate.h"
#include "ResidentMemory.h"
#include "commands/FileHelper.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImages.h"
#include "imaging/ImgConvertor.h"
#include "imaging/PictureFile.h"
#include "support/PngWriter.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>

namespace
{

using Clock = std::chrono::steady_clock;
using Dravnel::Bench::StatusKilobytes;
using Dravnel::Core::CatalogItem;
using Dravnel::Core::CatalogItemImages;
using Dravnel::Core::FileHelper;
using Dravnel::Core::ImgConvertor;
using Dravnel::Core::PictureFile;

constexpr int Workers = 8;

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

/// A 16-bit RGBA PNG of width x height with gradients in every channel, written row by row.
bool WriteDeepPng(const wxString& path, int width, int height)
{
    Dravnel::Test::PngLayout layout;
    layout.width = width;
    layout.height = height;
    layout.depth = 16;
    layout.compression = 1;
    return Dravnel::Test::WritePng(path, layout,
                                   [](int x, int y, int channel)
                                   {
                                       const unsigned values[] = {unsigned(x * 13), unsigned(y * 11),
                                                                  unsigned((x + y) * 7), 0xFFFFu - unsigned(x)};
                                       return values[channel] & 0xFFFFu;
                                   });
}

/// Lets four decodes run at once, as the program's gate did before it bounded the bytes.
class FourAtOnce
{
public:
    void Enter()
    {
        std::unique_lock<std::mutex> lock(m_lock);
        m_free.wait(lock, [this] { return m_running < 4; });
        ++m_running;
    }
    void Leave()
    {
        {
            std::lock_guard<std::mutex> lock(m_lock);
            --m_running;
        }
        m_free.notify_one();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_free;
    int m_running = 0;
};

/// The program's path for one downloaded photo: the three stored sizes from one decoding.
bool ProgramPath(const wxString& file)
{
    CatalogItem offer;
    offer.SetImageList(new CatalogItemImages(wxFileName(file).GetPath(wxPATH_GET_SEPARATOR)));
    return FileHelper::ImageFileResize(&offer, Dravnel::Core::CommandEnums::DOWNLOAD_FILE_IMAGE, file,
                                       wxFileName(file).GetPath(wxPATH_GET_SEPARATOR) + "temp/" +
                                           wxFileName(file).GetFullName());
}

/// The same without the budget: decoded four at a time, then scaled into the three sizes
/// while the picture is held.
bool DecodeCountOnly(FourAtOnce& gate, const wxString& file)
{
    wxImage image;
    gate.Enter();
    {
        wxLogNull quiet;
        image.LoadFile(file, wxBITMAP_TYPE_PNG);
    }
    gate.Leave();
    bool made = image.IsOk();
    for (const auto size :
         {CatalogItemImages::IMAGE_FULL, CatalogItemImages::IMAGE_MEDIUM, CatalogItemImages::IMAGE_SMALL})
        made = made && ImgConvertor::GetInstance()->ConvertAndSave(
                           image, file, FileHelper::GetImageFileName(size, file), CatalogItemImages::GetImageSize(size),
                           size == CatalogItemImages::IMAGE_SMALL, wxBITMAP_TYPE_JPEG);
    return made;
}

struct Figure
{
    long peakKilobytes = 0;
    double seconds = 0;
    int made = 0;
};

/// Copies the source photo `count` times into a new folder and runs `work` on every copy
/// from the eight workers; the peak is the resident memory above the start.
Figure RunPage(const wxString& source, int count, const std::function<bool(const wxString&)>& work)
{
    const wxString folder = wxFileName::CreateTempFileName("dravnel-picture-bench");
    wxRemoveFile(folder);
    wxMkdir(folder);
    wxMkdir(folder + "/temp");
    std::vector<wxString> files;
    for (int i = 0; i < count; ++i)
    {
        files.push_back(wxString::Format("%s/%d.tmp", folder, i));
        wxCopyFile(source, files.back());
    }
    const long before = StatusKilobytes("VmRSS:");
    Dravnel::Bench::ResetPeak();
    std::atomic<size_t> next{0};
    std::atomic<int> made{0};
    const Clock::time_point start = Clock::now();
    std::vector<std::thread> workers;
    for (int w = 0; w < Workers; ++w)
        workers.emplace_back(
            [&]
            {
                for (size_t i = next++; i < files.size(); i = next++)
                    made += work(files[i]) ? 1 : 0;
            });
    for (std::thread& worker : workers)
        worker.join();
    Figure figure;
    figure.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    figure.peakKilobytes = StatusKilobytes("VmHWM:") - before;
    figure.made = made;
    wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
    return figure;
}

void Print(const char* what, const Figure& figure, int count)
{
    std::printf("%-58s peak %6.0f MB above the start, %d of %d photos made, %.1f s\n", what,
                figure.peakKilobytes / 1024.0, figure.made, count, figure.seconds);
}

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::stoi(argv[1]) : 16;
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 2;
    wxInitAllImageHandlers();
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxLog::SetLogLevel(wxLOG_Warning);
    std::printf("allocator: %s\n", Dravnel::Bench::ApplyAllocatorCandidate().c_str());

    const wxString deep = wxFileName::CreateTempFileName("dravnel-deep") + ".png";
    const wxString small = wxFileName::CreateTempFileName("dravnel-small") + ".jpg";
    if (!WriteDeepPng(deep, 5000, 5000))
        return 1;
    wxImage demo(320, 240);
    demo.SetRGB(wxRect(0, 0, 320, 240), 30, 90, 160);
    if (!demo.SaveFile(small, wxBITMAP_TYPE_JPEG))
        return 1;

    std::printf("%d photos, %d workers, budget of decoded pictures %llu MB\n", count, Workers,
                static_cast<unsigned long long>(PictureFile::MaxBytesInFlight >> 20));
    const Figure plain = RunPage(small, count, ProgramPath);
    Print("320 x 240 demo photos, the program's path (baseline)", plain, count);
    PictureFile::ResetPeak();
    const Figure program = RunPage(deep, count, ProgramPath);
    const uint64_t reserved = PictureFile::GetAccounting().peak;
    Print("5000 x 5000 16-bit RGBA, the program's path", program, count);
    std::printf("%-58s %6.0f MB reserved at most\n", "", reserved / 1048576.0);
    FourAtOnce gate;
    const Figure baseline = RunPage(deep, count, [&gate](const wxString& file) { return DecodeCountOnly(gate, file); });
    Print("5000 x 5000 16-bit RGBA, four decodes at once (baseline)", baseline, count);
    const double memory = baseline.peakKilobytes > 0 ? double(program.peakKilobytes) / baseline.peakKilobytes : 0.0;
    const double time = baseline.seconds > 0 ? program.seconds / baseline.seconds : 0.0;
    std::printf("the program's peak is %.2f of the four-decodes baseline's (goal below 1.00): %s; its reserved bytes "
                "%.0f MB of the %llu MB budget: %s\n",
                memory, memory < 1.0 ? "met" : "NOT MET", reserved / 1048576.0,
                static_cast<unsigned long long>(PictureFile::MaxBytesInFlight >> 20),
                reserved <= PictureFile::MaxBytesInFlight ? "met" : "NOT MET");
    std::printf("the program's time is %.2f of the four-decodes baseline's (%.1f s against %.1f s; goal at most 1.20): "
                "%s\n",
                time, program.seconds, baseline.seconds, program.made == count && time <= 1.2 ? "met" : "NOT MET");

    wxRemoveFile(deep);
    wxRemoveFile(small);
    delete ImgConvertor::GetInstance();
    wxEntryCleanup();
    return 0;
}
