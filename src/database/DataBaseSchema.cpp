/*
 * Holds the SQL of the local SQLite database as constant text and hands it out whole or piece by
 * piece. One array in a fixed order supplies the tables and indexes: a new file gets them joined
 * into a single script, a repair walks them table by table, and an older file is given just the
 * indexes whose text marks them as late additions. Nothing here opens a database or runs a
 * statement, so an error in the SQL shows up where a caller executes it.
 */
#include "database/DataBaseSchema.h"

namespace Dravnel::Core
{

namespace
{

// Parents stand before the tables that refer to them: CatalogItem ahead of its four referring
// tables, SearchCriteria ahead of SearchCriteriaParameters. Rows refilled in this order with
// foreign keys enforced find their parent already there. With enforcement on, deleting a
// CatalogItem row also deletes its Contact_CatalogIndex rows, but fails while one of the other
// three tables still refers to it. SQLite treats langId and langID as the same column and does not
// enforce VARCHAR lengths.
const std::vector<DataBaseSchema::Table> tables = {
    {"OffLineSite",
     "CREATE TABLE OffLineSite (\n"
     "    siteId INTEGER NOT NULL,\n"
     "    langId INTEGER,\n"
     "    name VARCHAR(255)\n"
     ")",
     {"CREATE INDEX OffLineSite_langId ON OffLineSite (langID)",
      "CREATE UNIQUE INDEX OffLineSite_index ON OffLineSite (siteId, langID)"}},
    {"OffLinePage",
     "CREATE TABLE OffLinePage (\n"
     "    pageId INTEGER NOT NULL,\n"
     "    langId INTEGER,\n"
     "    iconsTypeId INTEGER,\n"
     "    groupsTypeId INTEGER,\n"
     "    isHidden BOOLEAN,\n"
     "    name VARCHAR(255)\n"
     ")",
     {"CREATE INDEX OffLinePage_langId ON OffLinePage (langId)",
      "CREATE UNIQUE INDEX OffLinePage_index ON OffLinePage (pageId, langID)"}},
    {"CatalogItem",
     "CREATE TABLE CatalogItem (\n"
     "    catalogId INTEGER PRIMARY KEY AUTOINCREMENT,\n"
     "    pageID INTEGER NOT NULL,\n"
     "    globalPageId INTEGER NOT NULL,\n"
     "    langID INTEGER,\n"
     "    contactId INTEGER,\n"
     "    stateTypeId INTEGER NOT NULL,\n"
     "    progressStateId INTEGER NOT NULL,\n"
     "    dateCreated DATETIME NOT NULL,\n"
     "    manufactureDate INTEGER,\n"
     "    lastInspectionDate INTEGER,\n"
     "    price REAL,\n"
     "    power REAL,\n"
     "    mileage INTEGER,\n"
     "    currencyId INTEGER NOT NULL,\n"
     "    mark VARCHAR(50) NOT NULL,\n"
     "    model VARCHAR(50) NOT NULL,\n"
     "    modelVariant VARCHAR(150) NOT NULL,\n"
     "    fuelTypeOrGearbox VARCHAR(50),\n"
     "    VAT INTEGER,\n"
     "    color VARCHAR(50),\n"
     "    isMetallic INTEGER,\n"
     "    zipCode VARCHAR(18),\n"
     "    phone VARCHAR(25),\n"
     "    category VARCHAR(80),\n"
     "    shortAddress VARCHAR(50),\n"
     "    vinCode TEXT,\n"
     "    stateId INTEGER,\n"
     "    image VARCHAR(255),\n"
     "    images TEXT,\n"
     "    fullInfo TEXT,\n"
     "    detailUrls TEXT,\n"
     "    bigImagesUrls TEXT\n"
     ")",
     {"CREATE INDEX CatalogItem_stateType ON CatalogItem (pageID, stateTypeId)",
      "CREATE INDEX CatalogItem_contactID ON CatalogItem (pageID, contactId)",
      "CREATE INDEX CatalogItem_stateType_DateCreated ON CatalogItem (pageID, stateTypeId, dateCreated)",
      "CREATE INDEX CatalogItem_stateType_Price ON CatalogItem (pageID, stateTypeId, price)",
      "CREATE INDEX CatalogItem_stateType_Mileage ON CatalogItem (pageID, stateTypeId, mileage)",
      "CREATE INDEX CatalogItem_stateType_ManufactureDate ON CatalogItem (pageID, stateTypeId, manufactureDate)",
      "CREATE INDEX CatalogItem_stateType_Category ON CatalogItem (pageID, stateTypeId, category)",
      // Every column an offer list selects, filters or sorts by: a list of a million offers is
      // read from this index alone instead of from rows that carry each offer's whole text.
      "CREATE INDEX IF NOT EXISTS CatalogItem_listColumns ON CatalogItem (pageID, catalogId, globalPageId, "
      "stateTypeId, "
      "dateCreated, price, manufactureDate, mileage, currencyId, mark, model, zipCode, category)"}},
    {"ShortCatalogIndex",
     "CREATE TABLE ShortCatalogIndex (\n"
     "    pageID INTEGER NOT NULL,\n"
     "    globalPageId INTEGER NOT NULL,\n"
     "    indxMARK INTEGER,\n"
     "    indxMODEL INTEGER,\n"
     "    indxMODELVARIANT VARCHAR(100),\n"
     "    indxCATEGORY INTEGER,\n"
     "    indxMANUFACTUREDATE INTEGER,\n"
     "    indxMILEAGE INTEGER,\n"
     "    indxPOWER INTEGER,\n"
     "    indxPRICE REAL,\n"
     "    indxLIFTINGCAPACITY INTEGER,\n"
     "    indxLIFTINGHEIGHT INTEGER,\n"
     "    indxINSTALLATIONHEIGHT INTEGER,\n"
     "    indxCUBICCAPACITY INTEGER,\n"
     "    indxCURRENCY INTEGER,\n"
     "    indxVAT INTEGER,\n"
     "    indxFUELTYPE INTEGER,\n"
     "    indxGEARBOX INTEGER,\n"
     "    indxSELLERTYPE INTEGER,\n"
     "    indxFILTER_SELLERE_TYPE INTEGER,\n"
     "    indxCOUNTRY VARCHAR(3),\n"
     "    indxZIP VARCHAR(10),\n"
     "    indxVIN TEXT,\n"
     "    indxCLIMATCONTROL INTEGER,\n"
     "    indxDOORCOUNT INTEGER,\n"
     "    indxSEATCOUNT INTEGER,\n"
     "    indxBODYCOLOR INTEGER,\n"
     "    indxEUROCLASS INTEGER,\n"
     "    indxEMISSIONSSTICKER INTEGER,\n"
     "    indxAIRBAGS INTEGER,\n"
     "    indxURL VARCHAR(255),\n"
     "    indxMAIL VARCHAR(20),\n"
     "    indxSKYPE VARCHAR(20),\n"
     "    indxAOL VARCHAR(20),\n"
     "    indxMSN VARCHAR(20),\n"
     "    indxICQ VARCHAR(12),\n"
     "    indxMOBILE1 VARCHAR(15),\n"
     "    indxMOBILE2 VARCHAR(15),\n"
     "    indxPHONE1 VARCHAR(15),\n"
     "    indxPHONE2 VARCHAR(15),\n"
     "    indxFAX1 VARCHAR(15),\n"
     "    indxFAX2 VARCHAR(15),\n"
     "    indxChecks INTEGER,\n"
     "    indxFullText TEXT,\n"
     "    catalogItemID INTEGER REFERENCES CatalogItem(catalogId)\n"
     ")",
     {"CREATE INDEX ShortCatalogIndex_pageID ON ShortCatalogIndex (pageID)",
      "CREATE INDEX ShortCatalogIndex_globalPageID ON ShortCatalogIndex (globalPageId)",
      "CREATE INDEX ShortCatalogIndex_pageIDcatalogID ON ShortCatalogIndex (pageID, catalogItemID)",
      "CREATE INDEX ShortCatalogIndex_globalPageIDcatalogID ON ShortCatalogIndex (globalPageId, catalogItemID)",
      "CREATE UNIQUE INDEX ShortCatalogIndex_catalogItemID ON ShortCatalogIndex (catalogItemID)"}},
    {"CatalogIndex",
     "CREATE TABLE CatalogIndex (\n"
     "    pageID INTEGER NOT NULL,\n"
     "    globalPageId INTEGER NOT NULL,\n"
     "    paramID INTEGER NOT NULL,\n"
     "    valueID INTEGER,\n"
     "    digitalValue NUMERIC,\n"
     "    textValue VARCHAR(255),\n"
     "    catalogItemID INTEGER REFERENCES CatalogItem(catalogId)\n"
     ")",
     {"CREATE INDEX CatalogIndex_paramID ON CatalogIndex (paramID)",
      "CREATE INDEX CatalogIndex_paramIDcatalogItemID ON CatalogIndex (paramID, catalogItemID)",
      "CREATE INDEX CatalogIndex_pageIDparamID ON CatalogIndex (pageID, paramID)",
      "CREATE INDEX CatalogIndex_pageIDparamIDcatalogItemID ON CatalogIndex (pageID, paramID, catalogItemID)",
      "CREATE INDEX CatalogIndex_pageIDparamIDdigitalValue ON CatalogIndex (pageID, paramID, digitalValue)",
      "CREATE INDEX CatalogIndex_pageIDparamIDvalueID ON CatalogIndex (pageID, paramID, valueID)",
      "CREATE INDEX CatalogIndex_globalPageIDparamIDcatalogItemID ON CatalogIndex (globalPageId, paramID, "
      "catalogItemID)",
      "CREATE INDEX CatalogIndex_globalPageIDparamIDdigitalValue ON CatalogIndex (globalPageId, paramID, "
      "digitalValue)",
      "CREATE INDEX CatalogIndex_globalPageIDparamIDvalueID ON CatalogIndex (globalPageId, paramID, valueID)"}},
    {"Contact_CatalogIndex",
     "CREATE TABLE Contact_CatalogIndex (\n"
     "    phone VARCHAR(25),\n"
     "    zipCode VARCHAR(18),\n"
     "    mail VARCHAR(55),\n"
     "    catalogItemID INTEGER REFERENCES CatalogItem(catalogId) ON DELETE CASCADE\n"
     ")",
     {"CREATE INDEX Contact_Catalog_PhoneZipCode ON Contact_CatalogIndex (phone, zipCode)",
      "CREATE INDEX Contact_Catalog_Mail ON Contact_CatalogIndex (mail)"}},
    {"SearchCriteria",
     "CREATE TABLE SearchCriteria (\n"
     "    criteriaId INTEGER PRIMARY KEY AUTOINCREMENT,\n"
     "    parentId INTEGER NOT NULL,\n"
     "    pageID INTEGER NOT NULL,\n"
     "    name VARCHAR(50) NOT NULL,\n"
     "    type INTEGER NOT NULL,\n"
     "    isEnabled BOOLEAN NOT NULL,\n"
     "    isAutoName BOOLEAN NOT NULL,\n"
     "    maxMessagesCount INTEGER NOT NULL,\n"
     "    refreshTimePeriod INTEGER NOT NULL,\n"
     "    priorityPower REAL NOT NULL,\n"
     "    priorityType INTEGER NOT NULL\n"
     ")",
     {"CREATE INDEX SearchCriteria_pageID ON SearchCriteria (pageID)"}},
    {"SearchCriteriaParameters",
     "CREATE TABLE SearchCriteriaParameters (\n"
     "    paramID INTEGER NOT NULL,\n"
     "    valueID INTEGER NOT NULL,\n"
     "    number INTEGER NOT NULL,\n"
     "    textValue VARCHAR(255),\n"
     "    dateInsert DATETIME NOT NULL,\n"
     "    criteriaID INTEGER REFERENCES SearchCriteria(criteriaId) ON DELETE CASCADE\n"
     ")",
     {"CREATE INDEX SearchCriteriaParameters_criteriaIDparamID ON SearchCriteriaParameters (criteriaID, paramID)"}},
    {"FavoriteFolders",
     "CREATE TABLE FavoriteFolders (\n"
     "    parentID INTEGER,\n"
     "    name VARCHAR(50) NOT NULL,\n"
     "    notes VARCHAR(255)\n"
     ")",
     {"CREATE INDEX FavoritesFolders_parentFolderID ON FavoriteFolders (parentID)"}},
    {"FavoriteCatalogItem",
     "CREATE TABLE FavoriteCatalogItem (\n"
     "    folderID INTEGER NOT NULL,\n"
     "    catalogItemID INTEGER,\n"
     "    FOREIGN KEY (catalogItemID) REFERENCES CatalogItem(catalogId)\n"
     ")",
     {"CREATE INDEX FavoriteCatalogItems_folderID ON FavoriteCatalogItem (folderID)",
      "CREATE UNIQUE INDEX FavoriteCatalogItem_unique_catalogItemID_folderID ON FavoriteCatalogItem (catalogItemID, "
      "folderID)"}},
    {"Contact",
     "CREATE TABLE Contact (\n"
     "    contact_typeID SMALLINT NOT NULL,\n"
     "    dateInsert TIMESTAMP NOT NULL,\n"
     "    name VARCHAR(255) NOT NULL,\n"
     "    information VARCHAR(500),\n"
     "    rating SMALLINT DEFAULT 0,\n"
     "    country VARCHAR(4),\n"
     "    state VARCHAR(80),\n"
     "    zip_code VARCHAR(18),\n"
     "    city VARCHAR(80),\n"
     "    street VARCHAR(80),\n"
     "    address VARCHAR(350),\n"
     "    phone1 VARCHAR(25),\n"
     "    phone2 VARCHAR(25),\n"
     "    mobile1 VARCHAR(25),\n"
     "    mobile2 VARCHAR(25),\n"
     "    fax1 VARCHAR(25),\n"
     "    fax2 VARCHAR(25),\n"
     "    url VARCHAR(255),\n"
     "    mail VARCHAR(150),\n"
     "    skype VARCHAR(50),\n"
     "    aol VARCHAR(50),\n"
     "    msn VARCHAR(50),\n"
     "    icq VARCHAR(18)\n"
     ")",
     {"CREATE INDEX Contact_typeID ON Contact (contact_typeID)",
      "CREATE INDEX Contact_dateInsert ON Contact (dateInsert)"}},
    {"ExRateSource",
     "CREATE TABLE ExRateSource (\n"
     "    sourceID VARCHAR(50),\n"
     "    url VARCHAR(255),\n"
     "    lable VARCHAR(50)\n"
     ")",
     {"CREATE UNIQUE INDEX ExRateSource_sourceID ON ExRateSource (sourceID)"}},
    {"ExRate",
     "CREATE TABLE ExRate (\n"
     "    fromCurrency INTEGER,\n"
     "    toCurrency INTEGER,\n"
     "    rate REAL\n"
     ")",
     {}},
};

// The statement names no id, so SQLite picks one above the highest in the table: 1 in an empty
// table, but 8 if the highest were 7. It therefore has to be the first insert into
// FavoriteFolders. The NULL parentID puts the row at the top, under no other folder.
const char* const seedRow = "INSERT INTO FavoriteFolders (parentID, name, notes) VALUES (NULL, 'All', 'All folders')";

} // namespace

// Joins the array into 50 statements: 13 tables, 36 indexes and one insert. CREATE TABLE is
// written without IF NOT EXISTS, so a second run on the same file stops at the first statement,
// because OffLineSite already exists.
wxString DataBaseSchema::GetScript()
{
    // The newline ends the SQL comment; without it the first CREATE TABLE line would become part
    // of the comment and the script would not parse.
    wxString script = "-- Local offer database: tables, their indexes and the root favourite folder.\n";
    for (const Table& table : tables)
    {
        // The semicolon is added here because the stored texts end without one; two statements run
        // together would be a syntax error.
        script << table.create << ";\n";
        // CREATE INDEX fails on a table that does not exist yet, so a table's indexes follow it
        // directly. ExRate has an empty list and adds nothing here.
        for (const char* index : table.indexes)
            script << index << ";\n";
        // Building a wxString makes this compare characters; two plain char pointers would be
        // compared by address. The insert goes in straight after the table is made, while it is
        // empty, which gives the row id 1. The name has to stay equal to the one in the array, or
        // the script would silently lose its root folder.
        if (wxString(table.name) == "FavoriteFolders")
            script << seedRow << ";\n";
        script << "\n";
    }
    return script;
}

// Hands out the array itself, not a copy. It is filled during static initialization, so a static
// object of another source file must not rely on it in its own constructor.
const std::vector<DataBaseSchema::Table>& DataBaseSchema::GetTables() { return tables; }

// Searches from the start and compares names with case, unlike SQLite: "CatalogItem" is found,
// "catalogitem" is not. The result points into the constant array, so the caller must not free it.
const DataBaseSchema::Table* DataBaseSchema::FindTable(const wxString& name)
{
    for (const Table& table : tables)
        if (name == table.name)
            return &table;
    // Reached for a name outside the schema, such as sqlite_sequence, which SQLite itself creates
    // for the AUTOINCREMENT columns.
    return nullptr;
}

// Picks the late additions by how their text begins, with no separate list to maintain. At present
// that yields one statement, the one for CatalogItem_listColumns. A further index for existing
// files is picked up from the array if it starts with the very same words, capitals and single
// spaces; CREATE UNIQUE INDEX IF NOT EXISTS would not match.
std::vector<const char*> DataBaseSchema::GetAddedIndexes()
{
    std::vector<const char*> added;
    for (const Table& table : tables)
        for (const char* index : table.indexes)
            if (wxString(index).StartsWith("CREATE INDEX IF NOT EXISTS "))
                added.push_back(index);
    return added;
}

// Gives the same text that GetScript adds, so a file filled table by table gets the same root
// folder as a new one, provided the insert runs while FavoriteFolders is empty.
const char* DataBaseSchema::GetSeedRow() { return seedRow; }

} // namespace Dravnel::Core
