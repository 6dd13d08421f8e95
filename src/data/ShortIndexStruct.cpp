/*
 * Two lookups by model type that must agree: the first decides whether a type belongs to the short
 * row, the second names its column. The types with a column all pass the first test, but not the
 * reverse, so ask IsShortIndexType first to tell the two meanings of a null column apart.
 */
#include "data/ShortIndexStruct.h"

namespace Dravnel::Core
{

bool ShortIndexStruct::IsShortIndexType(int modelType)
{
    // The ranges have gaps: 223 and 225 pass, 224 does not. A type given a column below must also
    // be covered here.
    return (modelType >= 1 && modelType <= 16) || modelType == 24 || (modelType >= 100 && modelType <= 104) ||
           (modelType >= 200 && modelType <= 223) || modelType == 225 || (modelType >= 400 && modelType <= 421);
}

const char* ShortIndexStruct::GetColumnName(int modelType)
{
    switch (modelType)
    {
    case 1:
        return "indxMARK";
    case 2:
        return "indxMODEL";
    case 3:
        return "indxMODELVARIANT";
    case 4:
        return "indxCATEGORY";
    case 5:
        return "indxMANUFACTUREDATE";
    case 6:
        return "indxMILEAGE";
    case 7:
        return "indxPOWER";
    case 8:
        return "indxPRICE";
    case 9:
        return "indxLIFTINGCAPACITY";
    case 10:
        return "indxLIFTINGHEIGHT";
    case 11:
        return "indxINSTALLATIONHEIGHT";
    case 12:
        return "indxCURRENCY";
    case 13:
        return "indxVAT";
    case 14:
        return "indxFUELTYPE";
    case 15:
        return "indxGEARBOX";
    case 16:
        return "indxCUBICCAPACITY";
    case 24:
        return "indxVIN";
    case 100:
        return "indxSELLERTYPE";
    case 101:
        return "indxCOUNTRY";
    case 102:
        return "indxZIP";
    case 200:
        return "indxCLIMATCONTROL";
    case 201:
        return "indxDOORCOUNT";
    case 202:
        return "indxSEATCOUNT";
    case 400:
        return "indxEUROCLASS";
    case 401:
        return "indxEMISSIONSSTICKER";
    case 402:
        return "indxAIRBAGS";
    // Short-index types that end here are 103, 104, 203-223, 225 and 403-421; type 17, for
    // example, also ends here but is no short-index type.
    default:
        return nullptr;
    }
}

} // namespace Dravnel::Core
