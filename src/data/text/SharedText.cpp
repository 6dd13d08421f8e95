#include "data/text/SharedText.h"

#include <array>
#include <mutex>
#include <unordered_set>
#include <wx/hashmap.h>

namespace Dravnel::Core
{

namespace
{

const wxString& EmptyText()
{
    static const wxString* const empty = new wxString();
    return *empty;
}

/// Every text given so far. Its elements keep their place when the set grows. Made on first
/// use and never destroyed, so that offers destroyed at the program's exit still point at it.
struct Pool
{
    std::mutex lock;
    std::unordered_set<wxString, wxStringHash, wxStringEqual> texts;
};

Pool& ThePool()
{
    static Pool* const pool = new Pool();
    return *pool;
}

/// The texts this thread looked up last, by their hash: a list of offers of one make and a
/// few models finds them here without the pool's lock.
constexpr size_t RecentSlots = 512;

} // namespace

SharedText::SharedText() : m_text(&EmptyText()) {}

SharedText::SharedText(const wxString& text) : m_text(Find(text)) {}

SharedText& SharedText::operator=(const wxString& text)
{
    m_text = Find(text);
    return *this;
}

const wxString* SharedText::Find(const wxString& text)
{
    if (text.empty())
        return &EmptyText();
    thread_local std::array<const wxString*, RecentSlots> recent{};
    const size_t hash = wxStringHash()(text);
    const wxString*& slot = recent[hash % RecentSlots];
    if (slot && *slot == text)
        return slot;
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> guard(pool.lock);
    slot = &*pool.texts.insert(text).first;
    return slot;
}

} // namespace Dravnel::Core
