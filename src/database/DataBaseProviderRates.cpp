/*
 * Moves exchange rates and the list of rate sources between an ExchangeRateInfo and the tables
 * ExRate and ExRateSource. Loading walks a select and hands each accepted row to the object;
 * saving builds one SQL text that empties the table and inserts the object's current content
 * again. Each direction relies on the other using the same column order.
 */
#include "data/ExchangeRateInfo.h"
#include "data/MeasureNS.h"
#include "database/DataBase.h"
#include "database/DataBaseProvider.h"
#include "stringencoders/modp_numtoa.h"

namespace Dravnel::Core
{

namespace
{

bool IsStoredCurrency(int currency)
{
    // Works as a range check, so the currency constants from USD to RUB must stay contiguous;
    // FillRates drops rows outside them.
    return currency >= MeasureNS::CURRENCY_USD && currency <= MeasureNS::CURRENCY_RUB;
}

/// The rate as the stored text: exactly five decimals, independent of the locale.
wxString RateText(double rate)
{
    char buffer[32];
    // For example, 0.0123456 becomes "0.01235". A decimal comma here would split the number into
    // two values of the INSERT.
    modp_dtoa(rate, buffer, 5);
    return wxString::FromAscii(buffer);
}

} // namespace

bool DataBaseProvider::FillRates(ExchangeRateInfo* rates)
{
    sqlite3_stmt* stmt = nullptr;
    // The null test comes first, so no statement is opened that would then need closing.
    if (!rates || !m_database->SelectQuery("SELECT fromCurrency,toCurrency,rate FROM ExRate;", &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
    {
        const int currency = DataBase::GetFieldInt(0, stmt);
        const int base = DataBase::GetFieldInt(1, stmt);
        // One unknown currency skips just its row; loading goes on and still returns true.
        if (IsStoredCurrency(currency) && IsStoredCurrency(base))
            rates->SetRate(currency, base, DataBase::GetFieldDouble(2, stmt));
    }
    m_database->CloseRecordSet(stmt);
    return true;
}

bool DataBaseProvider::SaveRates(ExchangeRateInfo* rates)
{
    if (!rates)
        return false;
    // Deletion and inserts are one transaction: a failing insert keeps the old rates.
    wxString sql = "DELETE FROM ExRate;\r\n";
    const Rates& tables = rates->GetRates();
    for (size_t i = 0; i < tables.GetCount(); ++i)
    {
        const Rate* table = tables[i];
        const RateCurrencyPairs& pairs = table->GetPairs();
        for (size_t j = 0; j < pairs.GetCount(); ++j)
        {
            const RateCurrencyPair* pair = pairs[j];
            // A rate nobody gave stays unstored: read back, it would count as known.
            if (pair->GetCurrency() == table->GetBaseCurrency() || !pair->IsKnown())
                continue;
            // The values are positional: the pair's currency goes first and the table's base
            // second, as FillRates passes them back to SetRate.
            sql << "INSERT INTO ExRate VALUES(" << pair->GetCurrency() << "," << table->GetBaseCurrency() << ","
                << RateText(pair->GetRate()) << ");\r\n";
        }
    }
    return m_database->ExecuteNonQuery(sql);
}

bool DataBaseProvider::FillRatesSource(ExchangeRateInfo* rates)
{
    sqlite3_stmt* stmt = nullptr;
    if (!rates || !m_database->SelectQuery("SELECT sourceID, url, lable FROM ExRateSource;", &stmt))
        return false;
    sqlite3_reset(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW)
        rates->AddSource(DataBase::GetFieldString(0, stmt), DataBase::GetFieldString(1, stmt),
                         DataBase::GetFieldString(2, stmt));
    m_database->CloseRecordSet(stmt);
    return true;
}

bool DataBaseProvider::SaveRatesSource(ExchangeRateInfo* rates)
{
    if (!rates)
        return false;
    // Replacing the whole table also drops stored sources that the object no longer holds.
    wxString sql = "DELETE FROM ExRateSource;\r\n";
    const RateSources& sources = rates->GetSources();
    for (size_t i = 0; i < sources.GetCount(); ++i)
    {
        const RateSource* source = sources[i];
        // The manual source (empty id) is the program's own and always present.
        if (source->GetId().empty())
            continue;
        sql << "INSERT INTO ExRateSource VALUES(" << DataBase::QuoteText(source->GetId()) << ", "
            << DataBase::QuoteText(source->GetUrl()) << ", " << DataBase::QuoteText(source->GetLabel()) << ");\r\n";
    }
    return m_database->ExecuteNonQuery(sql);
}

} // namespace Dravnel::Core
