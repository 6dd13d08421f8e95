#pragma once

#include <map>
#include <string>
#include <wx/arrstr.h>
#include <wx/translation.h>

namespace Dravnel::Test
{

/// A catalogue in the .mo format (little-endian, no hash table) with a UTF-8 header entry.
std::string MessageCatalogue(std::map<std::string, std::string> translations);

/// Hands the catalogue out for German ("de...") only, as if it were installed.
class CatalogueLoader : public wxTranslationsLoader
{
public:
    explicit CatalogueLoader(std::string data) : m_data(std::move(data)) {}
    wxMsgCatalog* LoadCatalog(const wxString& domain, const wxString& lang) override;
    wxArrayString GetAvailableTranslations(const wxString& domain) const override;

private:
    std::string m_data;
};

} // namespace Dravnel::Test
