#include "data/WalkMarks.h"

#include "data/ReplaceFile.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>

namespace Dravnel::Core
{

bool WalkMarks::Load(const wxString& file, const std::vector<size_t>& requests, uint64_t newest)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_marks.clear();
    m_file = file;
    if (!wxFileName::FileExists(file))
    {
        for (const size_t request : requests)
            m_marks[request] = newest;
        return Save();
    }
    wxFFile in(file, "rb");
    wxString text;
    if (!in.IsOpened() || !in.ReadAll(&text, wxConvUTF8))
    {
        wxLogError("The walk marks \"%s\" cannot be read: every known offer ends a walk until a walk is whole.", file);
        m_file.clear();
        for (const size_t request : requests)
            m_marks[request] = newest;
        return false;
    }
    std::istringstream lines(text.utf8_string());
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        size_t request = 0;
        uint64_t mark = 0;
        // A database made anew (a repair without the offers) numbers its offers from the
        // start again: no mark may lie above its newest offer.
        if (fields >> request >> mark)
            m_marks[request] = std::min(mark, newest);
        else if (!line.empty() && line[0] != '#')
            wxLogError("The walk marks \"%s\" hold the bad line '%s'.", file, wxString::FromUTF8(line));
    }
    return true;
}

uint64_t WalkMarks::Get(size_t request) const
{
    std::lock_guard<std::mutex> guard(m_lock);
    const auto found = m_marks.find(request);
    return found == m_marks.end() ? 0 : found->second;
}

void WalkMarks::Set(size_t request, uint64_t mark)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_marks[request] = mark;
    Save();
}

bool WalkMarks::Save() const
{
    if (m_file.empty())
        return true;
    std::string text = "# search request, newest offer stored before its last whole catalog walk\n";
    for (const auto& [request, mark] : m_marks)
        text += std::to_string(request) + " " + std::to_string(mark) + "\n";
    if (ReplaceFile(m_file, text.data(), text.size()))
        return true;
    wxLogError("The walk marks cannot be written to \"%s\".", m_file);
    return false;
}

} // namespace Dravnel::Core
