#pragma once

#include "data/Clonable.h"

#include <cstddef>
#include <memory>
#include <string>
#include <wx/string.h>

namespace Dravnel::Core
{

class ClassValue;

/// A detail page's text from its download to its parsing, held as UTF-8.
///
/// The pages of a catalog page are all downloaded before the first of them is parsed, and
/// held meanwhile: as text, four bytes a character, a catalog page of pages just under the
/// size limit of an offer's page took the process past a gigabyte. Held as UTF-8, a page
/// takes about its own size; each is made text again by the worker that parses it, within
/// its share of the memory of the pages in flight (`PageMemory`).
///
/// Made by one download worker; afterwards only read, by any thread.
class PageText : public Clonable
{
public:
    explicit PageText(const wxString& text);

    Clonable* Clone() override;

    /// The page's text, made again from its UTF-8 bytes.
    wxString GetText() const;
    /// The UTF-8 bytes the page takes.
    size_t GetBytes() const { return m_utf8.size(); }

    /// A run value holding `text` as a page (`text` is freed), followed by `tail` when given.
    static ClassValue* TakingText(wxString& text, std::unique_ptr<PageText> tail = nullptr);
    /// The page a run value holds, or null when it holds none.
    static const PageText* Of(const ClassValue* value);

private:
    std::string m_utf8;
};

} // namespace Dravnel::Core
