#pragma once

#include "commands/RefusedFiles.h"
#include "data/parserscript/OffsetRegEx.h"
#include "factory/commands/CommandThread.h"

#include <vector>
#include <wx/arrstr.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class PageText;

class CatalogItem;
class ExtractPageTextDataCommand;
class Parameter;
class SearchCriteria;

/// The worker of the "RenderPage" pool: reads one detail page into the offer of its slot
/// for the extract page data command, and the phone numbers that the page shows as
/// pictures.
///
/// Threads: `Init` on the command's thread; `Execute`, `ParseDetailPage` and `OCRAction` on
/// the worker's own thread, several workers of one command at a time. The parser scripts,
/// OCR masks and session are shared read-only; each worker has its own tag expression.
class ExtractPageTextDataItemThread : public CommandThread
{
public:
    ExtractPageTextDataItemThread();

    /// Stores the command, the page text and the slot, and announces the work.
    void Init(ExtractPageTextDataCommand* command, const wxString& pageText, size_t slot);
    /// Stores the command, the page kept as UTF-8 (borrowed: the command's run value holds
    /// it until its workers are done) and the slot, and announces the work.
    void Init(ExtractPageTextDataCommand* command, const PageText& page, size_t slot);

    /// The offer of the worker's slot completed from the page, or null when the page could
    /// not be read at all (stopped, no parameters, a page procedure missing). An offer that
    /// failed a check comes back with progress bit 16. A value whose picture the site did not
    /// give is left empty, and the picture is among `GetPicturesLater`. The page is searched
    /// in place: it is lent to each procedure and given back unchanged.
    CatalogItem* ParseDetailPage(SearchCriteria* criteria, wxString& pageText);
    /// Replaces each picture address among `values` with the recognised text, its lines
    /// joined by "," (the separator of an offer's numbers); a picture that does not download
    /// or shows no symbol leaves an empty value (logged), never its address. A picture the
    /// site refuses as in an expired session is asked again once after the session was
    /// renewed; a first value's picture that does not download is kept among
    /// `GetPicturesLater`. True when the values were pictures read so; false, with the values
    /// untouched, without an OCR script or without values.
    bool OCRAction(wxArrayString* values, const Parameter* parameter);
    /// The pictures of the page being parsed that the site did not give, to be asked again.
    const std::vector<RefusedFiles::Picture>& GetPicturesLater() const { return m_picturesLater; }
    /// A description as the page gives it turned into plain text: line-break, paragraph and
    /// list tags become line breaks, a pair of line breaks becomes one, other tags go.
    wxString CleanDescription(const wxString& text) const;

protected:
    void Execute() override;

private:
    /// The stop check point: with the command stopped, logs it and marks the offer to be
    /// read again; true when the parse ends there.
    bool Stopped(CatalogItem* offer) const;
    /// Keeps the pictures the page missed with the offer's detail, to be asked again (or
    /// gives them up, logged, once asked at enough starts), and forgets those kept before;
    /// returns the progress bit of an offer that waits for them, or 0.
    int KeepPicturesLater(CatalogItem& offer) const;

    ExtractPageTextDataCommand* m_command = nullptr; // not owned; null when idle
    wxString m_pageText;
    const PageText* m_page = nullptr; // not owned: the command's run value
    size_t m_slot = 0;
    /// The address of the page's first photo that the photo command fetches, when it does.
    wxString m_firstPhoto;
    /// The pictures of the page being parsed that the site did not give.
    std::vector<RefusedFiles::Picture> m_picturesLater;
    /// A tag of the description, removed by `CleanDescription`.
    OffsetRegEx m_tags;
};

} // namespace Dravnel::Core
