#include "data/ArraySortedSizeT.h"
#include "data/CatalogIndexValue.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/Contact.h"
#include "data/DetailInfo.h"
#include "data/DetailInfoHendler.h"
#include "data/DetailInfoItem.h"
#include "data/ExistMessageHash.h"
#include "data/ExtendedData.h"
#include "data/Parameter.h"
#include "data/ParameterParseInfo.h"
#include "data/ParameterUI.h"
#include "data/Parameters.h"
#include "data/SearchCriteriaParameter.h"
#include "data/ShortIndexStruct.h"
#include "data/ValueData.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/Procedure.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "database/SqlQueryBuilder.h"
#include "database/SqlText.h"

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>
#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/log.h>
#include <wx/strconv.h>

namespace Dravnel::Core
{

namespace
{

using Member = std::variant<int64_t ShortIndexStruct::*, int32_t ShortIndexStruct::*, double ShortIndexStruct::*,
                            wxString ShortIndexStruct::*>;

/// A short-row column between pageID, globalPageId and catalogItemID, with its member.
struct Column
{
    const char* name;
    Member member;
};

/// The columns in table order (columns 2 to 43); statements and the reader go by it.
const Column SHORT_COLUMNS[] = {
    {"indxMARK", &ShortIndexStruct::indxMARK},
    {"indxMODEL", &ShortIndexStruct::indxMODEL},
    {"indxMODELVARIANT", &ShortIndexStruct::indxMODELVARIANT},
    {"indxCATEGORY", &ShortIndexStruct::indxCATEGORY},
    {"indxMANUFACTUREDATE", &ShortIndexStruct::indxMANUFACTUREDATE},
    {"indxMILEAGE", &ShortIndexStruct::indxMILEAGE},
    {"indxPOWER", &ShortIndexStruct::indxPOWER},
    {"indxPRICE", &ShortIndexStruct::indxPRICE},
    {"indxLIFTINGCAPACITY", &ShortIndexStruct::indxLIFTINGCAPACITY},
    {"indxLIFTINGHEIGHT", &ShortIndexStruct::indxLIFTINGHEIGHT},
    {"indxINSTALLATIONHEIGHT", &ShortIndexStruct::indxINSTALLATIONHEIGHT},
    {"indxCUBICCAPACITY", &ShortIndexStruct::indxCUBICCAPACITY},
    {"indxCURRENCY", &ShortIndexStruct::indxCURRENCY},
    {"indxVAT", &ShortIndexStruct::indxVAT},
    {"indxFUELTYPE", &ShortIndexStruct::indxFUELTYPE},
    {"indxGEARBOX", &ShortIndexStruct::indxGEARBOX},
    {"indxSELLERTYPE", &ShortIndexStruct::indxSELLERTYPE},
    {"indxFILTER_SELLERE_TYPE", &ShortIndexStruct::indxFILTER_SELLERE_TYPE},
    {"indxCOUNTRY", &ShortIndexStruct::indxCOUNTRY},
    {"indxZIP", &ShortIndexStruct::indxZIP},
    {"indxVIN", &ShortIndexStruct::indxVIN},
    {"indxCLIMATCONTROL", &ShortIndexStruct::indxCLIMATCONTROL},
    {"indxDOORCOUNT", &ShortIndexStruct::indxDOORCOUNT},
    {"indxSEATCOUNT", &ShortIndexStruct::indxSEATCOUNT},
    {"indxBODYCOLOR", &ShortIndexStruct::indxBODYCOLOR},
    {"indxEUROCLASS", &ShortIndexStruct::indxEUROCLASS},
    {"indxEMISSIONSSTICKER", &ShortIndexStruct::indxEMISSIONSSTICKER},
    {"indxAIRBAGS", &ShortIndexStruct::indxAIRBAGS},
    {"indxURL", &ShortIndexStruct::indxURL},
    {"indxMAIL", &ShortIndexStruct::indxMAIL},
    {"indxSKYPE", &ShortIndexStruct::indxSKYPE},
    {"indxAOL", &ShortIndexStruct::indxAOL},
    {"indxMSN", &ShortIndexStruct::indxMSN},
    {"indxICQ", &ShortIndexStruct::indxICQ},
    {"indxMOBILE1", &ShortIndexStruct::indxMOBILE1},
    {"indxMOBILE2", &ShortIndexStruct::indxMOBILE2},
    {"indxPHONE1", &ShortIndexStruct::indxPHONE1},
    {"indxPHONE2", &ShortIndexStruct::indxPHONE2},
    {"indxFAX1", &ShortIndexStruct::indxFAX1},
    {"indxFAX2", &ShortIndexStruct::indxFAX2},
    {"indxChecks", &ShortIndexStruct::indxChecks},
    {"indxFullText", &ShortIndexStruct::indxFullText},
};
const int FIRST_SHORT_COLUMN = 2;

/// The member's value as written into a statement: numbers in decimal, the price with at
/// most two decimals, texts as quoted literals. The full text goes in like any other text,
/// so no marker is ever looked for in page data.
void AppendValue(SqlText& text, const ShortIndexStruct& row, const Member& member)
{
    struct Writer
    {
        SqlText& text;
        const ShortIndexStruct& row;
        void operator()(int64_t ShortIndexStruct::*m) const { text.Whole(row.*m); }
        void operator()(int32_t ShortIndexStruct::*m) const { text.Whole(row.*m); }
        void operator()(double ShortIndexStruct::*m) const { text.Real(row.*m); }
        void operator()(wxString ShortIndexStruct::*m) const { text.Quoted(row.*m); }
    };
    std::visit(Writer{text, row}, member);
}

void ReadValue(ShortIndexStruct& row, const Member& member, int column, sqlite3_stmt* stmt)
{
    struct Reader
    {
        ShortIndexStruct& row;
        int column;
        sqlite3_stmt* stmt;
        void operator()(int64_t ShortIndexStruct::*m) const { row.*m = DataBase::GetFieldInt64(column, stmt); }
        void operator()(int32_t ShortIndexStruct::*m) const { row.*m = DataBase::GetFieldInt(column, stmt); }
        void operator()(double ShortIndexStruct::*m) const { row.*m = DataBase::GetFieldDouble(column, stmt); }
        void operator()(wxString ShortIndexStruct::*m) const { row.*m = DataBase::GetFieldString(column, stmt); }
    };
    std::visit(Reader{row, column, stmt}, member);
}

void AppendLongRow(SqlText& text, const CatalogItem& item, size_t parameterId, const CatalogIndexValue& value)
{
    text << "INSERT INTO CatalogIndex VALUES (";
    text.Unsigned(item.GetPageID()) << ",";
    text.Unsigned(item.GetGlobalPageId()) << ",";
    text.Unsigned(parameterId) << ",";
    switch (value.kind)
    {
    case CatalogIndexValue::VALUE_ID:
        text.Unsigned(value.valueId) << ",NULL,NULL";
        break;
    case CatalogIndexValue::WHOLE:
        text << "NULL,";
        text.Whole(value.whole) << ",NULL";
        break;
    case CatalogIndexValue::REAL:
        text << "NULL,";
        text.Real(value.real) << ",NULL";
        break;
    case CatalogIndexValue::TEXT:
        text << "NULL,NULL,";
        text.Quoted(value.text);
        break;
    }
    text << ",";
    text.Unsigned(item.GetId()) << ");\n";
}

void AppendShortRow(SqlText& text, const CatalogItem& item, const ShortIndexStruct& row, bool insert)
{
    if (insert)
    {
        text << "INSERT INTO ShortCatalogIndex VALUES (";
        text.Unsigned(item.GetPageID()) << ",";
        text.Unsigned(item.GetGlobalPageId());
        for (const Column& column : SHORT_COLUMNS)
            AppendValue(text << ",", row, column.member);
        text << ",";
        text.Unsigned(item.GetId()) << ");\n";
        return;
    }
    text << "UPDATE ShortCatalogIndex SET ";
    bool first = true;
    for (const Column& column : SHORT_COLUMNS)
    {
        if (!first)
            text << ",";
        first = false;
        AppendValue(text << column.name << "=", row, column.member);
    }
    text << " WHERE catalogItemID=";
    text.Unsigned(item.GetId()) << ";\n";
}

bool EndsWithAny(const wxString& number, std::initializer_list<const wxString*> fields)
{
    if (number.empty())
        return false;
    for (const wxString* field : fields)
        if (!field->empty() && number.EndsWith(*field))
            return true;
    return false;
}

/// The ids of the page's identifying parameters: the "ContentParamsUIDs" constant of the
/// first extract-catalog command of the first workflow that has one; null when none.
const ArraySortedSizeT* FindIdentifyingParameters(const WebPage& page)
{
    for (const WorkflowData* workflow : page.GetWorkflows())
    {
        for (const CommandData* command : workflow->GetCommands())
        {
            if (command->GetType() != COMMAND_TYPE_EXTRACT_CATALOG_DATA)
                continue;
            const auto found = command->GetValuesHashMap().find("ContentParamsUIDs");
            if (found != command->GetValuesHashMap().end() && found->second && found->second->GetValue() &&
                found->second->GetValue()->GetIds())
                return found->second->GetValue()->GetIds();
            break;
        }
    }
    return nullptr;
}

/// A page without a list of identifying parameters tells its offers apart by every
/// parameter of its site but those read from the detail page only: such a parameter gets
/// its value after the offer's key was made from its catalog entry, so a key with it would
/// never match the one the catalog made. False when there is none to leave out (every
/// parameter then counts); else `ids` holds the others.
bool CatalogParameters(const WebSite& site, ArraySortedSizeT& ids)
{
    const auto hasCommands = [](const ParserScript* script, const char* name)
    {
        const Procedure* procedure = script ? script->GetProcedure(name) : nullptr;
        return procedure && !procedure->IsEmpty();
    };
    bool detailOnly = false;
    const Parameters& parameters = site.GetParameters();
    for (size_t position = 0; position < parameters.GetCount(); ++position)
    {
        const Parameter* parameter = parameters[position];
        const ParameterParseInfo* parseInfo = parameter->GetParseInfo();
        const ParserScript* script = parseInfo ? parseInfo->GetExtractScript() : nullptr;
        if (script && !site.IsOptimisticSearch() && !parseInfo->IsOptimisticSearch() &&
            hasCommands(script, "PS_GET_PARAM_FROM_DATAIL") && !hasCommands(script, "PS_GET_PARAM_FROM_CATALOG") &&
            !hasCommands(script, "PS_GET_PARAM_FROM_BROWSER"))
        {
            detailOnly = true;
            continue;
        }
        ids.Add(parameter->GetId());
    }
    return detailOnly;
}

/// The three value lists of one stored offer's key, read straight from the columns: texts
/// stay in UTF-8 as SQLite holds them.
struct StoredKey : ExistMessageHash::KeyValues
{
    /// Adds a column by the type of its stored value; -1 and NULL add nothing. A text that
    /// is no valid UTF-8 counts as empty, as wxString::FromUTF8 reads it.
    void Add(int column, sqlite3_stmt* stmt)
    {
        switch (sqlite3_column_type(stmt, column))
        {
        case SQLITE_INTEGER:
        {
            const sqlite3_int64 value = sqlite3_column_int64(stmt, column);
            if (value != -1)
                integers.push_back(static_cast<long>(value));
            break;
        }
        case SQLITE_FLOAT:
            doubles.push_back(sqlite3_column_double(stmt, column));
            break;
        case SQLITE_TEXT:
        {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
            const auto length = static_cast<size_t>(sqlite3_column_bytes(stmt, column));
            if (text && wxMBConvUTF8().ToWChar(nullptr, 0, text, length) != wxCONV_FAILED)
                texts.emplace_back(text, length);
            else
                texts.emplace_back();
            break;
        }
        default:
            break;
        }
    }
};

/// A prepared select of the connection, finalised with its owner.
struct Statement
{
    explicit Statement(DataBase& owner) : database(owner) {}
    ~Statement() { database.CloseRecordSet(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    DataBase& database;
    sqlite3_stmt* stmt = nullptr;
};

/// One parameter's full-index rows of a page in offer order (offer id, value id, number,
/// text), stepped forward as the walk over the page's short rows reaches their offers.
struct RowCursor
{
    /// Steps to the first row from the start.
    void Start()
    {
        sqlite3_reset(statement->stmt);
        Next();
    }
    /// Steps to the next row; a row without an offer id is passed over.
    void Next()
    {
        do
        {
            result = sqlite3_step(statement->stmt);
            atRow = result == SQLITE_ROW;
        } while (atRow && sqlite3_column_type(statement->stmt, 0) == SQLITE_NULL);
        if (atRow)
            id = sqlite3_column_int64(statement->stmt, 0);
    }
    /// Passes over the rows of offers before `offer`.
    void SkipBelow(sqlite3_int64 offer)
    {
        while (atRow && id < offer)
            Next();
    }

    std::unique_ptr<Statement> statement;
    bool atRow = false;
    /// The last step's result: SQLITE_ROW, SQLITE_DONE at the end, else the read failed.
    int result = SQLITE_DONE;
    sqlite3_int64 id = 0;
};

} // namespace

wxString DataBaseProvider::GetQueryIndexes(CatalogItem* item, bool update) const
{
    std::string sql;
    AppendQueryIndexes(item, update, sql);
    return wxString::FromUTF8(sql.data(), sql.size());
}

void DataBaseProvider::AppendQueryIndexes(CatalogItem* item, bool update, std::string& sql) const
{
    SqlText text(sql);
    bool allNew = true;
    for (SearchCriteriaParameter* entry : *item->GetIndexs())
    {
        if (!entry->IsNew())
        {
            allNew = false;
            continue;
        }
        entry->MarkAsUsed();
        const Parameter* parameter = entry->GetParameter();
        if (!parameter)
            continue;
        for (const CatalogIndexValue& value : CatalogIndexValue::FromEntry(*entry))
            AppendLongRow(text, *item, parameter->GetId(), value);
    }
    const ShortIndexStruct empty;
    const ShortIndexStruct& row = item->GetShortIndex() ? *item->GetShortIndex() : empty;
    sql.reserve(sql.size() + 1024 + row.indxFullText.length());
    AppendShortRow(text, *item, row, allNew && !update);
}

bool DataBaseProvider::InsertIndexes(CatalogItem* item) const
{
    std::string sql;
    AppendQueryIndexes(item, false, sql);
    int64_t ignored = 0;
    return m_database->ExecuteNonQueryUtf8(sql, ignored);
}

std::unique_ptr<ShortIndexStruct> DataBaseProvider::GetShortIndex(size_t catalogId) const
{
    auto row = std::make_unique<ShortIndexStruct>();
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            wxString::Format("SELECT * FROM ShortCatalogIndex WHERE catalogItemID =%zu;", catalogId), &stmt))
        return row;
    sqlite3_reset(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
    {
        int column = FIRST_SHORT_COLUMN;
        for (const Column& entry : SHORT_COLUMNS)
            ReadValue(*row, entry.member, column++, stmt);
    }
    m_database->CloseRecordSet(stmt);
    return row;
}

wxString DataBaseProvider::GetShortIndexCountryCode(size_t catalogId) const
{
    wxString code;
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            wxString::Format("SELECT indxCOUNTRY FROM ShortCatalogIndex WHERE catalogItemID =%zu;", catalogId), &stmt))
        return code;
    sqlite3_reset(stmt);
    if (sqlite3_step(stmt) == SQLITE_ROW)
        code = DataBase::GetFieldString(0, stmt);
    m_database->CloseRecordSet(stmt);
    return code;
}

bool DataBaseProvider::Compare(const Contact* contact, const ShortIndexStruct* index)
{
    if (!contact || !index)
        return false;
    if (!contact->GetUrl().empty() && contact->GetUrl().IsSameAs(index->indxURL, false))
        return true;
    if (!contact->GetMail().empty() && contact->GetMail().IsSameAs(index->indxMAIL, false))
        return true;
    const auto anyNumber = {&index->indxMOBILE1, &index->indxMOBILE2, &index->indxPHONE1, &index->indxPHONE2};
    if (EndsWithAny(contact->GetMobile1(), anyNumber) ||
        (!contact->GetMobile1().empty() && EndsWithAny(contact->GetMobile2(), anyNumber)))
        return true;
    if (EndsWithAny(contact->GetFax1(), anyNumber) ||
        (!contact->GetFax1().empty() && EndsWithAny(contact->GetFax2(), anyNumber)))
        return true;
    const auto phones = {&index->indxPHONE1, &index->indxPHONE2};
    return EndsWithAny(contact->GetPhone1(), phones) ||
           (!contact->GetPhone1().empty() && EndsWithAny(contact->GetPhone2(), phones));
}

bool DataBaseProvider::InitRecorsetMessageHash(WebPage* page)
{
    if (!page || !page->GetWebSite())
        return false;
    // A page without a list of identifying parameters tells its offers apart by the
    // parameters the catalog gives them; the commands build the keys of its new offers with
    // the list kept here.
    const ArraySortedSizeT* identifying = FindIdentifyingParameters(*page);
    ArraySortedSizeT catalogParameters;
    if (!identifying || identifying->IsEmpty())
        identifying = CatalogParameters(*page->GetWebSite(), catalogParameters) ? &catalogParameters : nullptr;
    ExistMessageHash* index = ExistMessageHash::GetInstance();
    const size_t pageId = page->GetId();
    index->InitUniqueParameterHash(pageId, identifying);

    // The short-row columns of the identifying parameters in the site's order; the others
    // are read from their full-index rows.
    wxString shortSql = "SELECT catalogItemID";
    int columns = 1;
    std::vector<size_t> rowParameters;
    const Parameters& parameters = page->GetWebSite()->GetParameters();
    for (size_t position = 0; position < parameters.GetCount(); ++position)
    {
        const Parameter* parameter = parameters[position];
        if (identifying && identifying->Index(parameter->GetId()) < 0)
            continue;
        if (SqlQueryBuilder::IsShortIndex(parameter))
        {
            if (const char* column = ShortIndexStruct::GetColumnName(parameter->GetModelType()))
                shortSql << ", " << column;
            else
                shortSql << ", indxChecks&"
                         << wxString::Format(
                                "%lld AS P%zu",
                                static_cast<long long>(CatalogItem::GetOptionMask(parameter->GetModelType())),
                                parameter->GetId());
            ++columns;
        }
        else
            rowParameters.push_back(parameter->GetId());
    }
    shortSql << wxString::Format(" FROM ShortCatalogIndex WHERE pageID=%zu ORDER BY catalogItemID", pageId);
    // A key takes an offer's full-index values by parameter id, then in the order they were
    // written.
    std::sort(rowParameters.begin(), rowParameters.end());
    rowParameters.erase(std::unique(rowParameters.begin(), rowParameters.end()), rowParameters.end());

    // The page's offer count sizes its key table at once: with a million offers, growing
    // it row by row rehashes every key many times over.
    sqlite3_stmt* stmt = nullptr;
    size_t expectedKeys = 0;
    if (m_database->SelectQuery(wxString::Format("SELECT COUNT(*) FROM ShortCatalogIndex WHERE pageID=%zu", pageId),
                                &stmt))
    {
        sqlite3_reset(stmt);
        if (sqlite3_step(stmt) == SQLITE_ROW)
            expectedKeys = static_cast<size_t>(sqlite3_column_int64(stmt, 0));
        m_database->CloseRecordSet(stmt);
    }

    // The short rows and each identifying parameter's full-index rows are read as ordered
    // scans of their (page, offer) indexes, walked side by side by offer id. Looking each
    // offer's rows up instead (an outer join) costs a seek from the index root per offer,
    // which grows with the table once it no longer fits the page cache.
    Statement shortRows(*m_database);
    if (!m_database->SelectQuery(shortSql, &shortRows.stmt))
        return KeepReadFailure();
    std::vector<RowCursor> rowCursors(rowParameters.size());
    for (size_t i = 0; i < rowParameters.size(); ++i)
    {
        rowCursors[i].statement = std::make_unique<Statement>(*m_database);
        if (!m_database->SelectQuery(
                wxString::Format("SELECT catalogItemID, valueID, digitalValue, textValue FROM CatalogIndex WHERE "
                                 "pageID=%zu AND paramID=%zu ORDER BY catalogItemID, ROWID",
                                 pageId, rowParameters[i]),
                &rowCursors[i].statement->stmt))
            return KeepReadFailure();
        rowCursors[i].Start();
    }
    index->InitHash(pageId, expectedKeys);
    sqlite3_stmt* const shortStmt = shortRows.stmt;
    sqlite3_reset(shortStmt);
    StoredKey key;
    std::string text;
    bool haveOffer = false;
    sqlite3_int64 offerId = 0;
    int rows = 0;
    const auto countRow = [&]()
    {
        if (rows > 500)
        {
            m_database->CallProgressCallBack();
            rows = 0;
        }
        else
            ++rows;
    };
    // Keys go to the index by the batch, which fetches their places in its table side by side.
    ExistMessageHash::KeyBatch batch;
    const auto record = [&]()
    {
        ExistMessageHash::BuildKeyText(key, text);
        batch.Add(text, offerId);
        if (batch.keys.size() == 256)
        {
            index->AddKeysNoCriticalSection(pageId, batch);
            batch.Clear();
        }
    };
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(shortStmt)) == SQLITE_ROW)
    {
        countRow();
        // A short row without an offer id gets the key of offer 0 and no full-index rows.
        const bool linked = sqlite3_column_type(shortStmt, 0) != SQLITE_NULL;
        const sqlite3_int64 rowOffer = sqlite3_column_int64(shortStmt, 0);
        if (!haveOffer || rowOffer != offerId)
        {
            if (haveOffer)
                record();
            haveOffer = true;
            offerId = rowOffer;
            key.Clear();
            for (int column = 1; column < columns; ++column)
                key.Add(column, shortStmt);
        }
        if (!linked)
            continue;
        // Rows of offers without a short row on this page belong to no key.
        for (RowCursor& cursor : rowCursors)
            for (cursor.SkipBelow(rowOffer); cursor.atRow && cursor.id == rowOffer; cursor.Next())
            {
                countRow();
                for (int column = 1; column <= 3; ++column)
                    key.Add(column, cursor.statement->stmt);
            }
    }
    // A read that stopped early leaves keys out: offers stored again would not be known.
    if (rc != SQLITE_DONE)
        return KeepReadFailure(rc);
    for (const RowCursor& cursor : rowCursors)
        if (!cursor.atRow && cursor.result != SQLITE_DONE)
            return KeepReadFailure(cursor.result);
    if (haveOffer)
        record();
    index->AddKeysNoCriticalSection(pageId, batch);
    return true;
}

} // namespace Dravnel::Core

namespace Dravnel::Core
{

namespace
{

/// The option bit of a ticked check box, as the parser sets it: a value whose text reads as
/// true.
bool IsTicked(const DetailInfoItem& line)
{
    const wxString text = line.GetValueText().Lower();
    return text == "1" || text == "true" || text == "yes";
}

/// A number of a detail line's value; `fallback` when the text holds none.
int64_t NumberOf(const DetailInfoItem& line, int64_t fallback)
{
    double number = 0.0;
    if (line.GetValueText().ToCDouble(&number))
        return static_cast<int64_t>(number);
    return fallback;
}

/// The first and second numbers of a contact field, as the parser splits them.
void SetNumbers(const wxString& text, wxString& first, wxString& second)
{
    const wxArrayString numbers = wxSplit(text, ',', '\0');
    if (!numbers.IsEmpty())
        first = numbers[0];
    if (numbers.GetCount() > 1)
        second = numbers[1];
}

/// Puts one detail line's value where the parser put it when the offer was read from its
/// site.
void ApplyLine(const DetailInfoItem& line, int64_t currency, ShortIndexStruct& row)
{
    const auto id = [&line](int64_t& member)
    {
        if (line.GetValueId() > 0)
            member = static_cast<int64_t>(line.GetValueId());
    };
    switch (line.GetModelType())
    {
    case Parameter::CMT_NONE:
        break;
    case Parameter::CMT_MARK:
        return id(row.indxMARK);
    case Parameter::CMT_MODEL:
        return id(row.indxMODEL);
    case Parameter::CMT_CATEGORY:
        return id(row.indxCATEGORY);
    case Parameter::CMT_VAT:
        return id(row.indxVAT);
    case Parameter::CMT_FUEL_TYPE:
        return id(row.indxFUELTYPE);
    case Parameter::CMT_GEARBOX:
        return id(row.indxGEARBOX);
    case Parameter::CMT_CLIMATE_CONTROL:
        return id(row.indxCLIMATCONTROL);
    case Parameter::CMT_COLOR:
        return id(row.indxBODYCOLOR);
    case Parameter::CMT_EMISSION_CLASS:
        return id(row.indxEUROCLASS);
    case Parameter::CMT_EMISSIONS_STICKER:
        return id(row.indxEMISSIONSSTICKER);
    case Parameter::CMT_AIRBAGS:
        return id(row.indxAIRBAGS);
    case Parameter::CMT_SELLER:
        id(row.indxSELLERTYPE);
        row.indxFILTER_SELLERE_TYPE = NumberOf(line, row.indxFILTER_SELLERE_TYPE);
        return;
    case Parameter::CMT_MILEAGE:
        row.indxMILEAGE = NumberOf(line, row.indxMILEAGE);
        return;
    case Parameter::CMT_CURRENCY:
        // The offer's currency column holds what the parser made of it.
        row.indxCURRENCY = currency;
        return;
    case Parameter::CMT_LIFTING_CAPACITY:
        row.indxLIFTINGCAPACITY = NumberOf(line, row.indxLIFTINGCAPACITY);
        return;
    case Parameter::CMT_LIFTING_HEIGHT:
        row.indxLIFTINGHEIGHT = NumberOf(line, row.indxLIFTINGHEIGHT);
        return;
    case Parameter::CMT_INSTALLATION_HEIGHT:
        row.indxINSTALLATIONHEIGHT = NumberOf(line, row.indxINSTALLATIONHEIGHT);
        return;
    case Parameter::CMT_CUBIC_CAPACITY:
        row.indxCUBICCAPACITY = NumberOf(line, row.indxCUBICCAPACITY);
        return;
    case Parameter::CMT_DOOR_COUNT:
        row.indxDOORCOUNT = NumberOf(line, row.indxDOORCOUNT);
        return;
    case Parameter::CMT_SEAT_COUNT:
        row.indxSEATCOUNT = NumberOf(line, row.indxSEATCOUNT);
        return;
    case Parameter::CMT_COUNTRY:
        row.indxCOUNTRY = line.GetValueText();
        return;
    default:
        // The offer's own columns hold the rest of the model types; a short-index type
        // without a column of its own is an option bit.
        if (ShortIndexStruct::IsShortIndexType(line.GetModelType()) &&
            !ShortIndexStruct::GetColumnName(line.GetModelType()) && IsTicked(line))
            row.indxChecks |= CatalogItem::GetOptionMask(static_cast<Parameter::CarsModelType>(line.GetModelType()));
        return;
    }
    switch (line.GetMapType())
    {
    case ParameterUI::MAP_COUNTRY:
        row.indxCOUNTRY = line.GetValueText();
        break;
    case ParameterUI::MAP_PHONE1:
    case ParameterUI::MAP_PHONE2:
        SetNumbers(line.GetValueText(), row.indxPHONE1, row.indxPHONE2);
        break;
    case ParameterUI::MAP_MOBILE1:
    case ParameterUI::MAP_MOBILE2:
        SetNumbers(line.GetValueText(), row.indxMOBILE1, row.indxMOBILE2);
        break;
    case ParameterUI::MAP_FAX1:
    case ParameterUI::MAP_FAX2:
        SetNumbers(line.GetValueText(), row.indxFAX1, row.indxFAX2);
        break;
    case ParameterUI::MAP_URL:
        row.indxURL = line.GetValueText();
        break;
    case ParameterUI::MAP_MAIL:
        row.indxMAIL = line.GetValueText();
        break;
    case ParameterUI::MAP_SKYPE:
        row.indxSKYPE = line.GetValueText();
        break;
    case ParameterUI::MAP_AOL:
        row.indxAOL = line.GetValueText();
        break;
    case ParameterUI::MAP_MSN:
        row.indxMSN = line.GetValueText();
        break;
    case ParameterUI::MAP_ICQ:
        row.indxICQ = line.GetValueText();
        break;
    default:
        break;
    }
}

/// The full-text words of one detail line, as they were made when the offer was stored.
void AppendWords(const DetailInfoItem& line, wxString& fullText)
{
    if (line.GetUIType() == ParameterUI::UI_CHECKBOX)
        fullText << (line.GetName().empty() ? line.GetValueLabel() : line.GetName()).Lower() << ' ';
    else if (line.GetUIType() == ParameterUI::UI_COMBOBOX)
        fullText << line.GetValueLabel().Lower() << ' ';
    else
        fullText << line.GetValueText().Lower() << ' ';
}

} // namespace

size_t DataBaseProvider::RebuildMissingShortIndexes()
{
    // The offers' own columns hold the values the list shows and sorts by; their detail text
    // holds every value read from the site with its parameter's kind and value id, from
    // which the rest of the row is made as the parser made it.
    sqlite3_stmt* stmt = nullptr;
    if (!m_database->SelectQuery(
            "SELECT catalogId, pageID, globalPageId, manufactureDate, mileage, power, price, currencyId, "
            "modelVariant, zipCode, vinCode, fullInfo FROM CatalogItem WHERE catalogId NOT IN (SELECT "
            "+catalogItemID FROM ShortCatalogIndex WHERE catalogItemID IS NOT NULL) ORDER BY catalogId;",
            &stmt))
        return 0;
    size_t rebuilt = 0;
    size_t failed = 0;
    std::string sql;
    const auto flush = [&]()
    {
        if (sql.empty())
            return;
        int64_t ignored = 0;
        if (!m_database->ExecuteNonQueryUtf8(sql, ignored))
            ++failed;
        sql.clear();
    };
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        ShortIndexStruct row;
        const sqlite3_int64 id = sqlite3_column_int64(stmt, 0);
        if (sqlite3_column_type(stmt, 3) != SQLITE_NULL)
            row.indxMANUFACTUREDATE = DataBase::GetFieldInt(3, stmt);
        // A mileage of 0 is what the column holds when the site gave none.
        if (sqlite3_column_type(stmt, 4) != SQLITE_NULL && DataBase::GetFieldInt64(4, stmt) > 0)
            row.indxMILEAGE = DataBase::GetFieldInt64(4, stmt);
        if (sqlite3_column_type(stmt, 5) != SQLITE_NULL && DataBase::GetFieldDouble(5, stmt) > 0.0)
            row.indxPOWER = static_cast<int64_t>(DataBase::GetFieldDouble(5, stmt));
        row.indxPRICE = DataBase::GetFieldDouble(6, stmt);
        const int64_t currency = DataBase::GetFieldInt64(7, stmt);
        row.indxMODELVARIANT = DataBase::GetFieldString(8, stmt);
        row.indxZIP = DataBase::GetFieldString(9, stmt);
        row.indxVIN = DataBase::GetFieldString(10, stmt);
        std::unique_ptr<DetailInfo> detail(DetailInfoHendler::CreateDetailInfo(DataBase::GetFieldString(11, stmt)));
        if (detail)
        {
            const DetailInfoItems& lines = detail->GetItems();
            for (size_t i = 0; i < lines.GetCount(); ++i)
            {
                const DetailInfoItem* line = lines[i];
                if (!line)
                    continue;
                ApplyLine(*line, currency, row);
                AppendWords(*line, row.indxFullText);
            }
            const ExtendedData* description = detail->GetExtendedItem("Description");
            if (description && !description->GetText().empty())
                row.indxFullText << description->GetText().Lower();
        }
        SqlText text(sql);
        text << "INSERT INTO ShortCatalogIndex VALUES (";
        text.Whole(DataBase::GetFieldInt64(1, stmt)) << ",";
        text.Whole(DataBase::GetFieldInt64(2, stmt));
        for (const Column& column : SHORT_COLUMNS)
            AppendValue(text << ",", row, column.member);
        text << ",";
        text.Whole(id) << ");\n";
        ++rebuilt;
        // A transaction for about a megabyte of rows.
        if (sql.size() > 1000000)
            flush();
    }
    m_database->CloseRecordSet(stmt);
    flush();
    if (failed > 0)
        wxLogError("Some of the %zu search index rows rebuilt for offers that had lost them could not be written.",
                   rebuilt);
    else if (rebuilt > 0)
        wxLogWarning("%zu offers had no search index row; their rows were rebuilt from what the offers hold.", rebuilt);
    return failed > 0 ? 0 : rebuilt;
}

} // namespace Dravnel::Core
