#pragma once

#include <vector>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The built-in schema of "dravnel.db": thirteen tables, each followed by its indexes, and
/// the root favourite folder. Table and column names, misspellings included, and the column
/// order are the stored format every statement of the program relies on.
class DataBaseSchema
{
public:
    struct Table
    {
        const char* name;
        const char* create;
        std::vector<const char*> indexes;
    };

    /// The whole script, to be run once as one transaction on a new file.
    static wxString GetScript();
    /// The tables in script order, which is also the order in which a repair rebuilds them.
    static const std::vector<Table>& GetTables();
    /// The table of that name, or null.
    static const Table* FindTable(const wxString& name);
    /// The indexes added after files of the schema were already in use ("CREATE INDEX IF NOT
    /// EXISTS"): an older file gains them when it is opened, a file that has them is left as it is.
    static std::vector<const char*> GetAddedIndexes();
    /// The insert of the root favourite folder (ROWID 1, 'All').
    static const char* GetSeedRow();
};

} // namespace Dravnel::Core
