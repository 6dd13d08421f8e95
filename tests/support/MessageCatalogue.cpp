/*
 * Builds a gettext MO catalogue in memory, so that translations can be loaded without a file.
 * MessageCatalogue lays out header, two tables and strings; CatalogueLoader serves m_data for
 * languages starting with "de".
 */
#include "support/MessageCatalogue.h"

#include <cstdint>

namespace Dravnel::Test
{

std::string MessageCatalogue(std::map<std::string, std::string> translations)
{
    translations[""] = "Content-Type: text/plain; charset=UTF-8\n";
    const uint32_t count = static_cast<uint32_t>(translations.size());
    std::string tables, strings;
    std::string originals, translated;
    // Strings start after seven header words and two tables of 8 bytes an entry: for 2 entries at
    // 28 + 32 = 60.
    uint32_t offset = 28 + 16 * count;
    auto word = [](std::string& out, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    };
    auto add = [&](std::string& table, const std::string& text)
    {
        word(table, static_cast<uint32_t>(text.size()));
        word(table, offset);
        strings += text + '\0';
        offset += static_cast<uint32_t>(text.size()) + 1;
    };
    // The map iterates in sorted order, which a binary search over the originals relies on.
    for (const auto& pair : translations)
        add(originals, pair.first);
    for (const auto& pair : translations)
        add(translated, pair.second);
    std::string file;
    for (uint32_t value : {0x950412deu, 0u, count, 28u, 28 + 8 * count, 0u, 28 + 16 * count})
        word(file, value);
    return file + originals + translated + strings;
}

wxMsgCatalog* CatalogueLoader::LoadCatalog(const wxString& domain, const wxString& lang)
{
    if (!lang.StartsWith("de"))
        return nullptr;
    // The buffer borrows the bytes without copying, so m_data must outlive its use.
    return wxMsgCatalog::CreateFromData(wxScopedCharBuffer::CreateNonOwned(m_data.data(), m_data.size()), domain);
}

wxArrayString CatalogueLoader::GetAvailableTranslations(const wxString&) const
{
    wxArrayString languages;
    languages.Add("de_DE");
    return languages;
}

} // namespace Dravnel::Test
