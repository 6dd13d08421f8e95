// Drives the readers of the texts stored with an offer (its detail information, in the
// stored text and the XML form, and its picture list) with arbitrary bytes. The texts come
// from the database, which pages nobody here controls filled; whatever reads must also
// write back and read again to the same text, and a picture list's main index must name one
// of its pictures.
#include "FuzzSupport.h"
#include "data/CatalogItemImages.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/xml/xml.h>

using namespace Dravnel::Core;

namespace
{

void ReadDetailText(const Dravnel::Test::FuzzInput& input)
{
    const wxString text = wxString::FromUTF8(input.text.data(), input.text.size());
    const std::unique_ptr<DetailInfo> detail(DetailInfoHendler::CreateDetailInfo(text));
    const wxString written = DetailInfoHendler::CreateString(detail.get());
    const std::unique_ptr<DetailInfo> again(DetailInfoHendler::CreateDetailInfo(written));
    if (DetailInfoHendler::CreateString(again.get()) != written)
        std::abort();
    const std::unique_ptr<wxXmlDocument> document(DetailInfoHendler::CreateXmlDocument(detail.get()));
    const std::unique_ptr<DetailInfo> fromXml(DetailInfoHendler::CreateDetailInfo(document.get()));
}

void ReadDetailXml(const Dravnel::Test::FuzzInput& input)
{
    const std::string& bytes = input.text;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxXmlDocument document;
    {
        wxLogNull quiet; // the XML parser's own messages
        if (!document.Load(stream, "UTF-8"))
            return;
    }
    const std::unique_ptr<DetailInfo> detail(DetailInfoHendler::CreateDetailInfo(&document));
    if (detail)
        DetailInfoHendler::CreateString(detail.get());
}

void ReadImageList(const Dravnel::Test::FuzzInput& input)
{
    const wxString text = wxString::FromUTF8(input.text.data(), input.text.size());
    const std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(text));
    const size_t index = images->GetDefault();
    if (index != 0 && index >= images->GetRawNames().GetCount())
        std::abort();
    const wxString written = CatalogItemImagesHandler::GetString(*images);
    const std::unique_ptr<CatalogItemImages> again(CatalogItemImagesHandler::GetImages(written));
    if (CatalogItemImagesHandler::GetString(*again) != written)
        std::abort();
}

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{nullptr, {ReadDetailText, ReadDetailXml, ReadImageList}};
    return target;
}
