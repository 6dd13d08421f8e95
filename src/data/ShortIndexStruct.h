#pragma once

#include <cstdint>
#include <wx/string.h>

namespace Dravnel::Core
{

/// The in-memory row of an offer's short search index (table ShortCatalogIndex): one
/// member per column, named by it. -1 in an id or number member means the offer has no
/// such value. An offer owns its row and fills it while its pages are parsed.
struct ShortIndexStruct
{
    int64_t indxMARK = -1;
    int64_t indxMODEL = -1;
    wxString indxMODELVARIANT;
    int64_t indxCATEGORY = -1;
    /// Year * 16 + month, as the offer's first registration.
    int32_t indxMANUFACTUREDATE = 0;
    int64_t indxMILEAGE = -1;
    int64_t indxPOWER = -1;
    double indxPRICE = 0.0;
    // The next four are declared in another order than their columns (lifting capacity,
    // lifting height, installation height, cubic capacity); statements go by column.
    int64_t indxLIFTINGCAPACITY = -1;
    int64_t indxCUBICCAPACITY = -1;
    int64_t indxLIFTINGHEIGHT = -1;
    int64_t indxINSTALLATIONHEIGHT = -1;
    int64_t indxCURRENCY = -1;
    int64_t indxVAT = -1;
    int64_t indxFUELTYPE = -1;
    int64_t indxGEARBOX = -1;
    /// Value id of the seller type.
    int64_t indxSELLERTYPE = -1;
    /// The seller type value's own number, which the list's seller filter reads.
    int64_t indxFILTER_SELLERE_TYPE = -1;
    /// Country ISO code.
    wxString indxCOUNTRY;
    wxString indxZIP;
    wxString indxVIN;
    int64_t indxCLIMATCONTROL = -1;
    int64_t indxDOORCOUNT = -1;
    int64_t indxSEATCOUNT = -1;
    int64_t indxBODYCOLOR = -1;
    int64_t indxEUROCLASS = -1;
    int64_t indxEMISSIONSSTICKER = -1;
    int64_t indxAIRBAGS = -1;
    wxString indxURL;
    wxString indxMAIL;
    wxString indxSKYPE;
    wxString indxAOL;
    wxString indxMSN;
    wxString indxICQ;
    wxString indxMOBILE1;
    wxString indxMOBILE2;
    wxString indxPHONE1;
    wxString indxPHONE2;
    wxString indxFAX1;
    wxString indxFAX2;
    /// Option bits of the ticked check-box parameters.
    int64_t indxChecks = 0;
    /// Lower-cased words of the offer's values and description, built when it is stored.
    wxString indxFullText;

    /// The one decision which parameter model types are kept and searched in the short row
    /// (all others go to the full index, one row per value): 1-16, 24, 100-104, 200-223,
    /// 225 and 400-421.
    static bool IsShortIndexType(int modelType);
    /// The short-row column that holds a model type's value ("indxMARK" ...); null for a
    /// short-index type kept as an option bit of indxChecks, and for every other type.
    static const char* GetColumnName(int modelType);
};

} // namespace Dravnel::Core
