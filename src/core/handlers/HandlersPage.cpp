// Site pages: the content of "pg", its offered parameter values and workflows.
#include "core/handlers/Handlers.h"
#include "data/Parameter.h"
#include "data/WebPage.h"
#include "data/WebSite.h"
#include "data/WorkflowData.h"

#include <memory>
#include <string>
#include <vector>
#include <wx/log.h>

namespace Dravnel::Core
{

namespace
{

struct StoragePair
{
    size_t parameterId;
    size_t valueId;
};

/// The pairs of the "pst" content after its mode, up to a parameter id that reads 0. The
/// content is copied so that a list cut short cannot run on into the rest of the text.
std::vector<StoragePair> ReadPairs(const char** position)
{
    std::vector<StoragePair> pairs;
    for (;;)
    {
        const size_t parameterId = Handlers::ReadUnsigned(position);
        if (parameterId == 0)
            return pairs;
        pairs.push_back({parameterId, static_cast<size_t>(Handlers::ReadUnsigned(position))});
    }
}

/// Positions of a pair on the site; false (logged) when an id names nothing. The site's
/// id lookup would answer position 0 for such an id, which may not exist at all.
bool FindPositions(const WebSite& site, const WebPage& page, const StoragePair& pair, size_t& parameterIndex,
                   size_t& valueIndex)
{
    bool found = false;
    parameterIndex = site.GetParametersIndexs().GetIndexByID(pair.parameterId, found);
    if (found && parameterIndex < site.GetParameters().GetCount())
    {
        const Parameter& parameter = *site.GetParameters()[parameterIndex];
        valueIndex = 0;
        if (pair.valueId == 0)
            return true;
        valueIndex = parameter.GetValuesIndexs().GetIndexByID(pair.valueId, found);
        if (found && valueIndex < parameter.GetValues().GetCount())
            return true;
    }
    wxLogWarning("Page '%s' names parameter %zu value %zu that the site does not have; ignored.", page.GetName(),
                 pair.parameterId, pair.valueId);
    return false;
}

/// A parameter that lists no values (a phone number, an address: free text read from the
/// offers) is offered too, with no value positions: every offered parameter is one the
/// search requests of the page carry and the extraction reads. Mode not 0 offers every
/// parameter of the site; in mode 0 a pair with value id 0 offers the parameter itself.
void FillOfferedValues(const WebSite& site, WebPage& page, int mode, const std::vector<StoragePair>& pairs)
{
    ArrayValueOfParamItems& offered = page.GetParameterIndexes();
    if (mode != 0)
        for (size_t p = 0; p < site.GetParameters().GetCount(); ++p)
        {
            offered.AddParameter(p);
            for (size_t v = 0; v < site.GetParameters()[p]->GetValues().GetCount(); ++v)
                offered.Add(p, v);
        }
    for (const StoragePair& pair : pairs)
    {
        size_t parameterIndex = 0;
        size_t valueIndex = 0;
        if (!FindPositions(site, page, pair, parameterIndex, valueIndex))
            continue;
        if (mode != 0 && pair.valueId == 0)
            offered.Remove(parameterIndex);
        else if (mode != 0)
            offered.Remove(parameterIndex, valueIndex);
        else if (pair.valueId != 0)
            offered.Add(parameterIndex, valueIndex);
        else
            offered.AddParameter(parameterIndex);
    }
    for (size_t i = 0; i < offered.GetCount(); ++i)
    {
        ValueOfParamItem& entry = *offered[i];
        const Parameter& parameter = *site.GetParameters()[entry.GetParameterIndex()];
        const ArraySortedSizeT& positions = *entry.GetValuesIndexes();
        for (size_t k = 0; k < positions.GetCount(); ++k)
            entry.AddItem(parameter.GetValues()[positions[k]]);
    }
}

} // namespace

WebPage* Handlers::GetWebPage(const char* text)
{
    const char* at = text;
    const size_t id = ReadUnsigned(&at);
    const size_t globalPageId = ReadUnsigned(&at);
    const wxString name = ReadText(&at);
    const int area = ReadNumber(&at);
    const int iconType = ReadNumber(&at);
    const int groupType = ReadNumber(&at);

    int length = 0;
    const char* storages = GetTextFromTAGStepByStep("pst", &at, length);
    if (!storages)
    {
        wxLogError("Cannot find ParameterStorages array for WebPage Name:%s", name);
        return nullptr;
    }
    const std::string content(storages, static_cast<size_t>(length));
    const char* field = content.c_str();
    const int mode = ReadNumber(&field);

    auto page = std::make_unique<WebPage>(name, m_currentSite);
    page->SetId(id);
    page->SetGlobalPageId(globalPageId);
    page->SetArea(area);
    page->SetIconType(iconType);
    page->SetGroupType(groupType);
    if (globalPageId != 0 && m_globalSite)
        if (WebPage* parent = m_globalSite->FindPageByPageId(globalPageId))
        {
            page->SetGlobalPage(parent);
            parent->GetChildren().Add(page.get());
        }

    const std::vector<StoragePair> pairs = ReadPairs(&field);
    if (m_currentSite)
        FillOfferedValues(*m_currentSite, *page, mode, pairs);

    const char* workflows = GetTextFromTAGStepByStep("wfs", &at, length);
    const bool read = workflows && ReadWorkflows(workflows, length, page->GetWorkflows());
    if (!read)
    {
        if (!workflows)
            wxLogError("Cannot find WorkflowsData array for WebPage!");
        if (page->GetGlobalPage())
            page->GetGlobalPage()->GetChildren().Remove(page.get());
        return nullptr;
    }
    return page.release();
}

} // namespace Dravnel::Core
