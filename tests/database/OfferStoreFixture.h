#pragma once

// Offers stored through the provider on a real database file, with their photo files
// on disk.

#include "StorageFixture.h"
#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/CatalogItem.h"
#include "data/ShortIndexStruct.h"

#include <memory>
#include <vector>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

namespace Dravnel::Test
{

class OfferStoreFixture : public StorageFixture
{
protected:
    void SetUp() override
    {
        StorageFixture::SetUp();
        m_photos = m_dir.File("photos") + wxFileName::GetPathSeparator();
        ASSERT_TRUE(wxFileName::Mkdir(m_photos + "temp", wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL));
    }

    /// A new offer of the page, not stored, with a short row.
    std::unique_ptr<Core::CatalogItem> NewOffer(const wxString& mark, size_t pageId = 200, int state = 0)
    {
        auto item = std::make_unique<Core::CatalogItem>();
        item->SetPageID(pageId);
        item->SetGlobalPageId(100);
        item->SetLangID(1);
        item->SetStateTypeId(state);
        item->SetDateCreated(wxDateTime(static_cast<time_t>(1700000000)));
        item->SetCurrencyId(801);
        item->SetMark(mark);
        auto* row = new Core::ShortIndexStruct();
        row->indxMODELVARIANT = mark;
        item->SetShortIndex(row);
        return item;
    }

    /// Writes the offer's photos (list picture and each named photo in the three sizes,
    /// also as temporary copies) and sets its image text; answers the files written.
    std::vector<wxString> GivePhotos(Core::CatalogItem& item, const wxString& tag,
                                     const std::vector<wxString>& names = {})
    {
        std::vector<wxString> files;
        std::vector<wxString> all = names.empty() ? std::vector<wxString>{tag + "a", tag + "b"} : names;
        wxString list;
        for (const wxString& name : all)
            list << (list.empty() ? "" : ",") << name;
        for (const char* size : {"S", "M", "F"})
            for (const wxString& name : all)
                files.push_back(Touch(m_photos + size + name + ".jpg"));
        files.push_back(Touch(m_photos + "S" + tag + "list.jpg"));
        item.SetImages("0;" + tag + "list;" + m_photos + ";" + list);
        return files;
    }

    wxString Touch(const wxString& file)
    {
        wxFFile out(file, "w");
        out.Write("jpg");
        return file;
    }

    static size_t Existing(const std::vector<wxString>& files)
    {
        size_t count = 0;
        for (const wxString& file : files)
            count += wxFileExists(file) ? 1 : 0;
        return count;
    }

    /// Stores the offers in one batch; the fixture keeps them.
    bool Store(std::vector<std::unique_ptr<Core::CatalogItem>>& offers)
    {
        Core::ArrayCatalogs batch;
        for (auto& offer : offers)
            batch.Add(offer.get());
        return m_provider.AddCatalogItems(batch);
    }

    size_t Count(const wxString& table, const wxString& where = "1")
    {
        return static_cast<size_t>(wxAtol(Value("SELECT COUNT(*) FROM " + table + " WHERE " + where)));
    }

    static Core::ArraySizeT Ids(std::initializer_list<size_t> ids)
    {
        Core::ArraySizeT list;
        for (size_t id : ids)
            list.Add(id);
        return list;
    }

    wxString m_photos;
};

} // namespace Dravnel::Test
