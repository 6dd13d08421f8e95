/*
 * Packs a page's text into UTF-8 bytes and unpacks it on request. TakingText builds the page,
 * frees the caller's text and wraps the page in a run value; Of finds it there again, and GetText
 * decodes it.
 */
#include "commands/PageText.h"

#include "data/ClassValue.h"
#include "wxpoco/wxDecompress.h"

#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

PageText::PageText(const wxString& text)
{
    // Written straight into the bytes kept: the toolkit's conversion would first make a
    // buffer of its own besides them.
    const size_t length = wxConvUTF8.FromWChar(nullptr, 0, text.wc_str(), text.length());
    // The first call only measures; when it fails the bytes stay empty and GetBytes gives 0.
    if (length == wxCONV_FAILED)
    {
        wxLogError("A page of %zu characters could not be kept as UTF-8", text.length());
        return;
    }
    m_utf8.resize(length);
    wxConvUTF8.FromWChar(m_utf8.data(), m_utf8.size(), text.wc_str(), text.length());
}

Clonable* PageText::Clone() { return new PageText(*this); }

wxString PageText::GetText() const
{
    wxString text;
    size_t valid = 0;
    wxDecompress::DecodeUtf8(m_utf8, text, valid);
    return text;
}

ClassValue* PageText::TakingText(wxString& text, std::unique_ptr<PageText> tail)
{
    auto page = std::make_unique<PageText>(text);
    // Swapping with a temporary gives the memory back at once, which clearing need not do.
    wxString().swap(text);
    // With no bytes to precede it, the tail is taken over whole instead of copied.
    if (tail && page->m_utf8.empty())
        page = std::move(tail);
    else if (tail)
        page->m_utf8 += tail->m_utf8;
    auto* value = new ClassValue(ClassValue::TYPE_OBJECT);
    value->SetObject(page.release());
    return value;
}

const PageText* PageText::Of(const ClassValue* value)
{
    return value && value->GetType() == ClassValue::TYPE_OBJECT ? dynamic_cast<const PageText*>(value->GetObject())
                                                                : nullptr;
}

} // namespace Dravnel::Core
