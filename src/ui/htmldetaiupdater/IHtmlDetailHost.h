#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{
class WebSite;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// What the offer page fillers need of the application core: the interface language and
/// the site that owns a page. The application object sets its implementation once at
/// start and clears it at exit; tests set a double. Main thread only.
class IHtmlDetailHost
{
public:
    virtual ~IHtmlDetailHost() = default;

    /// The implementation in use, or null before the application object set one.
    static IHtmlDetailHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(IHtmlDetailHost* host) { m_instance = host; }

    /// The two-letter code of the interface language: "de", "ru" or "en".
    virtual wxString GetISOLang() const = 0;
    /// The content service's number of the interface language (English 2, German 3,
    /// Russian 0), the number extended texts carry.
    virtual int GetServerLanguge() const = 0;
    /// The loaded site that owns the page, or null when none does; not owned.
    virtual const Core::WebSite* FindSiteByPageId(size_t pageId) const = 0;

private:
    static IHtmlDetailHost* m_instance;
};

} // namespace Dravnel::UI
