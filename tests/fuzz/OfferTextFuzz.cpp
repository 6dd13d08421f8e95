// Drives the readers of the texts stored with an offer (its detail information, in the
// stored text and the XML form, and its picture list) with arbitrary bytes. The texts come
// from the database, which pages nobody here controls filled; whatever reads must also
// write back and read again to the same text.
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

void ReadDetailText(const wxString& text)
{
    const std::unique_ptr<DetailInfo> detail(DetailInfoHendler::CreateDetailInfo(text));
    const wxString written = DetailInfoHendler::CreateString(detail.get());
    const std::unique_ptr<DetailInfo> again(DetailInfoHendler::CreateDetailInfo(written));
    if (DetailInfoHendler::CreateString(again.get()) != written)
        std::abort();
    const std::unique_ptr<wxXmlDocument> document(DetailInfoHendler::CreateXmlDocument(detail.get()));
    const std::unique_ptr<DetailInfo> fromXml(DetailInfoHendler::CreateDetailInfo(document.get()));
}

void ReadDetailXml(const std::string& bytes)
{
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

void ReadImageList(const wxString& text)
{
    const std::unique_ptr<CatalogItemImages> images(CatalogItemImagesHandler::GetImages(text));
    const wxString written = CatalogItemImagesHandler::GetString(*images);
    const std::unique_ptr<CatalogItemImages> again(CatalogItemImagesHandler::GetImages(written));
    if (CatalogItemImagesHandler::GetString(*again) != written)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Dravnel::Test::InitFuzzTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Dravnel::Test::FuzzInput input;
    if (!Dravnel::Test::SplitFuzzInput(data, size, input))
        return 0;
    const wxString text = wxString::FromUTF8(input.text.data(), input.text.size());
    switch (input.selector % 3)
    {
    case 0:
        ReadDetailText(text);
        break;
    case 1:
        ReadDetailXml(input.text);
        break;
    default:
        ReadImageList(text);
        break;
    }
    return 0;
}
