// Drives the reader of the walk marks file with arbitrary bytes: the file lies beside the
// database, where it may be damaged, edited by hand or replaced by another database's. Its
// lines are read alone, and the file is read as at start against a database that holds the
// offers some of its lines name; the marks kept must be written back and read again as they
// were.
#include "FuzzSupport.h"
#include "data/WalkMarks.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/utils.h>

using namespace Dravnel::Core;

namespace
{

using Marks = std::map<size_t, WalkMarks::Entry>;

wxString MarksFile()
{
    wxString home;
    wxGetEnv("DRAVNEL_HOME", &home);
    return home + "/dravnel.walks";
}

bool Write(const wxString& file, const std::string& bytes)
{
    wxFFile out(file, "wb");
    return out.IsOpened() && out.Write(bytes.data(), bytes.size()) == bytes.size() && out.Close();
}

void ReadLines(const Dravnel::Test::FuzzInput& input)
{
    Marks marks;
    std::vector<std::string> bad;
    WalkMarks::Parse(input.text, marks, bad);
    for (const auto& [request, entry] : marks)
        if (entry.mark > entry.anchor || entry.identity.empty())
            std::abort();
}

void ReadFile(const Dravnel::Test::FuzzInput& input)
{
    Marks parsed;
    std::vector<std::string> bad;
    WalkMarks::Parse(input.text, parsed, bad);
    // The database holds, as they were, the anchors of the requests with an even id.
    std::map<uint64_t, std::string> offers;
    for (const auto& [request, entry] : parsed)
        if (request % 2 == 0)
            offers.emplace(entry.anchor, entry.identity);
    const WalkMarks::OfferIdentity identify = [&offers](uint64_t offer)
    {
        const auto found = offers.find(offer);
        return found == offers.end() ? std::string() : found->second;
    };

    const wxString file = MarksFile();
    if (!Write(file, input.text))
        std::abort();
    std::map<size_t, uint64_t> kept;
    {
        WalkMarks marks;
        if (!marks.Load(file, identify))
            std::abort();
        for (const auto& [request, entry] : parsed)
        {
            const bool held = entry.mark > 0 && identify(entry.anchor) == entry.identity;
            if (marks.Get(request) != (held ? entry.mark : 0))
                std::abort();
            if (held)
                kept[request] = entry.mark;
        }
        // A change writes every kept mark back.
        if (!kept.empty())
        {
            const auto& [request, mark] = *kept.begin();
            const WalkMarks::Entry& entry = parsed[request];
            marks.Set(request, mark, entry.anchor, entry.identity);
        }
    }
    if (kept.empty())
        return;
    WalkMarks again;
    if (!again.Load(file, identify))
        std::abort();
    for (const auto& [request, mark] : kept)
        if (again.Get(request) != mark)
            std::abort();
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{Dravnel::Test::UseTemporaryHome, {ReadLines, ReadFile}};
    return target;
}
