#include "data/ArrayCatalogs.h"
#include "data/ArraySizeT.h"
#include "data/CatalogIndexValue.h"
#include "data/CatalogItem.h"
#include "data/CatalogItemImagesHandler.h"
#include "data/ClassValue.h"
#include "data/CombinationCriteria.h"
#include "data/ContactHash.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/DetailInfoItem.h"
#include "data/Parameter.h"
#include "data/ParameterUI.h"
#include "data/ParameterValue.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"

#include <cstdint>
#include <vector>
#include <wx/log.h>
#include <wx/thread.h>

namespace Dravnel::Core
{

namespace
{

wxString Whole(long long value) { return wxString::Format("%lld", value); }

wxString Unsigned(size_t value) { return wxString::Format("%zu", value); }

wxString Real(double value) { return CatalogIndexValue::RealText(value); }

/// The detail line and the full-text words of one new parameter value of an offer; false
/// when the value adds nothing.
bool MakeDetailItem(const SearchCriteriaParameter& entry, wxString& fullText, std::unique_ptr<DetailInfoItem>& item)
{
    const Parameter* parameter = entry.GetParameter();
    const ParameterUI* ui = parameter ? parameter->GetParameterUI() : nullptr;
    if (!ui)
        return false;
    const int kind = ui->GetElementUI();
    if (parameter->GetModelType() == 0 && ui->GetMapName() == 0 && kind == 0)
        return false;

    wxString valueText;
    wxString label;
    size_t valueId = 0;
    bool ranged = parameter->GetRange() != nullptr;
    if (const ParameterValue* value = entry.GetValue())
    {
        if (value->IsAnyValue())
            return false;
        valueText = value->GetValue() ? value->GetValue()->GetString() : wxString();
        valueId = value->GetId();
        label = value->GetText();
        ranged = ranged || value->GetRange() != nullptr;
    }
    else
    {
        valueText = entry.IsNull() ? wxString() : entry.MakeString();
        const ParameterValue* defaultValue = entry.GetDefaultValue();
        const bool shortDate = defaultValue && defaultValue->GetValue() &&
                               defaultValue->GetValue()->GetType() == ClassValue::TYPE_SHORTDATE;
        long packed = 0;
        if (shortDate && valueText.ToCLong(&packed))
            label = ClassValue::GetStringByShortDate(static_cast<int>(packed));
        else
            label = valueText;
    }

    if (kind == ParameterUI::UI_CHECKBOX)
        fullText << ui->GetText().Lower() << ' ';
    else if (kind == ParameterUI::UI_COMBOBOX && !ranged)
        fullText << label.Lower() << ' ';
    else
        fullText << valueText.Lower() << ' ';

    item = std::make_unique<DetailInfoItem>(parameter->GetId(), valueId, valueText);
    item->SetMapType(ui->GetMapName());
    item->SetUIType(ranged ? 0 : kind);
    item->SetModelType(parameter->GetModelType());
    item->SetArea(ui->GetArea());
    item->SetMeasureGroup(parameter->GetMeasureGroup());
    if (parameter->GetModelType() == 0)
        item->SetName(ui->GetText());
    item->SetValueLabel(label);
    return true;
}

/// The parts of a new offer that storing it changes: its id, its full text and the values
/// marked as written.
struct StoredState
{
    CatalogItem* item;
    wxString fullText;
    std::vector<SearchCriteriaParameter*> newValues;

    static StoredState Of(CatalogItem& item)
    {
        StoredState state{&item, wxString(), {}};
        if (item.GetShortIndex())
            state.fullText = item.GetShortIndex()->indxFullText;
        for (SearchCriteriaParameter* entry : *item.GetIndexs())
            if (entry->IsNew())
                state.newValues.push_back(entry);
        return state;
    }

    void Restore()
    {
        item->SetId(0);
        if (item->GetShortIndex())
            item->GetShortIndex()->indxFullText = fullText;
        for (SearchCriteriaParameter* entry : newValues)
            entry->MarkAsNew();
    }
};

} // namespace

bool DataBaseProvider::AddCatalogItems(ArrayCatalogs& items) const
{
    // The connection's last row id is shared by every thread; the lock keeps the other
    // id-reading inserts out, and the transaction holds the connection's own mutex, so that
    // index or detail inserts of other threads cannot move it either.
    wxCriticalSectionLocker lock(m_database->GetSection());
    // What the statements change in the offers, kept to be put back when they are rolled
    // back: the batch is then retried whole, with the same words and every index row.
    std::vector<StoredState> before;
    // A page's statements are written straight into UTF-8: building them as wide text and
    // converting that takes longer than SQLite needs to store the rows.
    std::string sql;
    for (size_t i = 0; i < items.GetCount(); ++i)
    {
        CatalogItem* item = items[i];
        if (item->GetId() != 0)
            continue;
        before.push_back(StoredState::Of(*item));
        item->SetDetailInfo(new DetailInfo());
        FillFullInfo(item);
        m_queryBuilder->AppendInsertCatalogItem(*item, sql);
    }
    if (sql.empty())
        return false;
    // Offers, their detail lines and words, and their index rows are one transaction: a
    // kill or a failed write in between would leave offers that the start-up clean-up
    // deletes with their photos, and that a retry would skip.
    const bool stored = m_database->RunTransaction(
        [&]
        {
            int64_t lastId = 0;
            if (!m_database->ExecuteInTransactionUtf8(sql, lastId))
                return false;
            // One transaction gives its rows consecutive ids in insert order.
            std::string indexes;
            indexes.reserve(sql.size());
            for (size_t i = items.GetCount(); i > 0; --i)
            {
                CatalogItem* item = items[i - 1];
                if (item->GetId() != 0)
                    continue;
                item->SetId(static_cast<size_t>(lastId--));
                AppendQueryIndexes(item, false, indexes);
            }
            int64_t ignored = 0;
            return m_database->ExecuteInTransactionUtf8(indexes, ignored);
        });
    if (!stored)
        for (StoredState& state : before)
            state.Restore();
    return stored;
}

bool DataBaseProvider::AddCatalogItem(CatalogItem* item) const
{
    if (item->GetId() != 0)
        return true;
    // The values parsed so far are kept in the short row (`FillFullInfo` makes one only
    // when there is none): a fresh row would store the offer without them.
    ArrayCatalogs one;
    one.Add(item);
    return AddCatalogItems(one);
}

void DataBaseProvider::FillFullInfo(CatalogItem* item) const
{
    if (!item->GetShortIndex())
        item->SetShortIndex(new ShortIndexStruct());
    if (!item->GetDetailInfo())
        item->SetDetailInfo(new DetailInfo());
    wxString& fullText = item->GetShortIndex()->indxFullText;
    DetailInfo* detail = item->GetDetailInfo();
    for (const SearchCriteriaParameter* entry : *item->GetIndexs())
    {
        std::unique_ptr<DetailInfoItem> line;
        if (entry->IsNew() && MakeDetailItem(*entry, fullText, line))
            detail->AddItem(line.release());
    }
    const ExtendedData* description = detail->GetExtendedItem("Description");
    if (description && !description->GetText().empty())
        fullText << description->GetText().Lower();
    item->SetFullInfo(DetailInfoHendler::CreateString(detail));
}

wxString DataBaseProvider::GetSqlQuerysToUpdateCatalogItem(CatalogItem* item) const
{
    FillFullInfo(item);
    item->SetContactId(ContactHash::GetInstance()->GetContactId(*item->GetShortIndex()));
    // Built by concatenation only: page texts (the detail text included) are never read as
    // a format or searched for markers.
    wxString sql;
    sql.reserve(1024 + item->GetFullInfo().length());
    sql << "UPDATE CatalogItem SET contactId=" << Unsigned(item->GetContactId())
        << ", stateTypeId=" << Whole(item->GetStateTypeId()) << ", progressStateId=" << Whole(item->GetStoredProgress())
        << ", dateCreated=" << Whole(item->GetDateCreated().IsValid() ? item->GetDateCreated().GetTicks() : 0)
        << ", manufactureDate=" << Whole(item->GetManufactureDate())
        << ", lastInspectionDate=" << Whole(item->GetLastInspectionDate()) << ", price=" << Real(item->GetPrice())
        << ", power=" << Real(item->GetPower())
        << ", mileage=" << wxString::Format("%llu", static_cast<unsigned long long>(item->GetMileage()))
        << ", currencyId=" << Whole(item->GetCurrencyId()) << ", mark=" << DataBase::QuoteText(item->GetMark())
        << ", model=" << DataBase::QuoteText(item->GetModel())
        << ", modelVariant=" << DataBase::QuoteText(item->GetModelVariant())
        << ", fuelTypeOrGearbox=" << DataBase::QuoteText(item->GetFuelTypeOrGearbox())
        << ", VAT=" << Whole(item->GetVAT()) << ", color=" << DataBase::QuoteText(item->GetColor())
        << ", isMetallic=" << (item->IsMetallic() ? "1" : "0")
        << ", zipCode=" << DataBase::QuoteText(item->GetZipCode())
        << ", phone=" << DataBase::QuoteText(item->GetPhone())
        << ", category=" << DataBase::QuoteText(item->GetCategory())
        << ", shortAddress=" << DataBase::QuoteText(item->GetShortAddress())
        << ", vinCode=" << DataBase::QuoteText(item->GetVinCode()) << ", stateId=" << Whole(item->GetStateId())
        << ", image=" << DataBase::QuoteText(item->GetImage()) << ", images=" << DataBase::QuoteText(item->GetImages())
        << ", fullInfo=" << DataBase::QuoteText(item->GetFullInfo())
        << ", detailUrls=" << DataBase::QuoteText(item->GetDetailUrls())
        << ", bigImagesUrls=" << DataBase::QuoteText(item->GetBigImagesUrls())
        << " WHERE catalogId=" << Unsigned(item->GetId()) << ";\n";
    sql << GetQueryIndexes(item, true);
    return sql;
}

wxString DataBaseProvider::GetSqlQuerysToUpdateImagesInCatalogItem(CatalogItem* item, bool withPhotoAddresses) const
{
    if (item->GetImageList())
        item->SetImages(CatalogItemImagesHandler::GetString(*item->GetImageList()));
    wxString sql = "UPDATE CatalogItem SET image=" + DataBase::QuoteText(item->GetImage()) +
                   ", images=" + DataBase::QuoteText(item->GetImages()) +
                   ", progressStateId=" + Whole(item->GetStoredProgress());
    if (withPhotoAddresses)
        sql += ", bigImagesUrls=" + DataBase::QuoteText(item->GetBigImagesUrls());
    return sql + " WHERE catalogId=" + Unsigned(item->GetId()) + ";\n";
}

bool DataBaseProvider::RunQuery(const wxString& sql) const { return m_database->ExecuteNonQuery(sql); }

bool DataBaseProvider::SaveFullInfo(CatalogItem* item) const
{
    return m_database->ExecuteNonQuery("UPDATE CatalogItem SET fullInfo=" + DataBase::QuoteText(item->GetFullInfo()) +
                                       " WHERE catalogId=" + Unsigned(item->GetId()) + ";");
}

bool DataBaseProvider::SetCatalogItemState(size_t catalogId, CatalogItem::CatalogItemState state)
{
    const wxString where = " WHERE (catalogId = " + Unsigned(catalogId) + ");";
    switch (state)
    {
    case CatalogItem::STATE_BIN:
        return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId = stateTypeId|2" + where);
    case CatalogItem::STATE_READ:
        return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId = stateTypeId|1" + where);
    case CatalogItem::STATE_UNREAD:
        return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId = stateTypeId&2" + where);
    }
    return false;
}

bool DataBaseProvider::DeleteCatalogItem(size_t catalogId)
{
    return SetCatalogItemState(catalogId, CatalogItem::STATE_BIN);
}

bool DataBaseProvider::DeleteCatalogItems(CombinationCriteria* node, const wxDateTime& from, const wxDateTime& to,
                                          ArraySizeT& ids, bool withFavorites)
{
    const size_t before = ids.GetCount();
    if (!FillArrayCatalogIds(m_queryBuilder->GetSelectCatalogIds(node, from, to, withFavorites), ids))
        return false;
    // The offers read are the ones moved: running the select again inside the update would
    // also bin offers stored in between, which the caller never counts.
    ArraySizeT moved;
    for (size_t i = before; i < ids.GetCount(); ++i)
        moved.Add(ids[i]);
    if (moved.GetCount() == 0)
        return true;
    return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId=stateTypeId|2 WHERE (catalogId IN (" +
                                       m_queryBuilder->GenarateINListIds(moved) + "));");
}

bool DataBaseProvider::DeleteCatalogItems(const ArraySizeT* catalogIds)
{
    const wxString ids = m_queryBuilder->GenarateINListIds(catalogIds);
    if (ids.empty())
        return false;
    return m_database->ExecuteNonQuery("UPDATE CatalogItem SET stateTypeId=stateTypeId|2 WHERE catalogId IN (" + ids +
                                       ");");
}

bool DataBaseProvider::MarkCatalogItems(const ArraySizeT& catalogIds, bool read)
{
    const wxString ids = m_queryBuilder->GenarateINListIds(catalogIds);
    if (ids.empty())
        return false;
    // Only the read bit changes: a binned offer (a favourite stays listed while binned) stays
    // in the bin.
    return m_database->ExecuteNonQuery(wxString("UPDATE CatalogItem SET stateTypeId=") +
                                       (read ? "stateTypeId|1" : "stateTypeId&2") + " WHERE catalogId IN (" + ids +
                                       ");");
}

namespace
{

/// The clean-up of `DeleteUnLinkedCatalogAndIndexes` over a connection; offers above `lastId`
/// (0: none) are left alone. The photo texts of the offers deleted go to `images`.
bool DeleteUnLinked(DataBase& database, size_t lastId, wxArrayString& images, bool& deleted)
{
    // Runs over every offer. Looking each index row's offer up in the offer table, or walking
    // that table, reads every page of it, a kilobyte and more per offer; the offer ids are read
    // from one of its indexes instead, into a list in memory (the "+" keeps SQLite from turning
    // the list back into a lookup per row), and only the offers found are read for their
    // photos. The same rows go as with a lookup per row, those without an offer id included.
    database.ExecuteNonQuery(
        "DELETE FROM CatalogIndex WHERE catalogItemID IS NULL OR catalogItemID NOT IN (SELECT +catalogId FROM "
        "CatalogItem);DELETE FROM ShortCatalogIndex WHERE catalogItemID IS NULL OR catalogItemID NOT IN (SELECT "
        "+catalogId FROM CatalogItem);");
    if (!database.ExecuteNonQuery("CREATE TEMP TABLE IdsToDelete( catalogId INTEGER, images TEXT);"))
        return false;
    // An offer is stored before its index rows, in a transaction of its own: one stored after
    // the bound may still wait for them.
    const wxString bound = lastId > 0 ? wxString::Format(" AND item.catalogId <= %zu", lastId) : wxString();
    const bool filled = database.ExecuteNonQuery(
        "INSERT INTO IdsToDelete SELECT catalogId, images FROM CatalogItem WHERE catalogId IN (SELECT item.catalogId "
        "FROM CatalogItem AS item WHERE NOT EXISTS(SELECT catalogItemID FROM ShortCatalogIndex WHERE catalogItemID == "
        "item.catalogId)" +
        bound + ");");
    sqlite3_stmt* stmt = nullptr;
    if (database.SelectQuery("SELECT catalogId, images FROM IdsToDelete;", &stmt))
    {
        sqlite3_reset(stmt);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            images.Add(DataBase::GetFieldString(1, stmt));
        database.CloseRecordSet(stmt);
    }
    deleted = filled && database.ExecuteNonQuery(
                            "DELETE FROM CatalogItem WHERE catalogId IN (SELECT catalogId FROM IdsToDelete);");
    if (deleted && !images.IsEmpty())
        wxLogWarning("The clean-up deleted %zu offers that had no search index row.", images.GetCount());
    return database.ExecuteNonQuery("DROP TABLE IdsToDelete;");
}

} // namespace

bool DataBaseProvider::DeleteUnLinkedCatalogAndIndexes(bool (*progress)(int, int))
{
    wxArrayString images;
    bool deleted = false;
    const bool done = DeleteUnLinked(*m_database, 0, images, deleted);
    if (deleted)
        DeleteCatalogsImages(images, progress);
    return done;
}

bool DataBaseProvider::DeleteUnLinkedCatalogAndIndexesAside(size_t lastId)
{
    DataBase aside(m_database->GetFileName());
    if (!aside.Open())
        return false;
    wxArrayString images;
    bool deleted = false;
    const bool done = DeleteUnLinked(aside, lastId, images, deleted);
    aside.Close();
    if (deleted)
        DeleteCatalogsImages(images, nullptr);
    return done;
}

size_t DataBaseProvider::GetLastCatalogId()
{
    size_t last = 0;
    return GetCount("SELECT MAX(catalogId) FROM CatalogItem;", last) ? last : 0;
}

} // namespace Dravnel::Core
