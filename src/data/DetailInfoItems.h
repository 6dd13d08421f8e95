#pragma once

#include "data/ArrayIdsIndexs.h"
#include "data/DetailInfoItemsBase.h"
#include "data/Parameter.h"

namespace Dravnel::Core
{

/// The detail lines of one offer, in the order they were added. It does not own them:
/// whoever fills it frees them (a DetailInfo frees its own list).
class DetailInfoItems : public DetailInfoItemsBase
{
public:
    DetailInfoItems() = default;
    virtual ~DetailInfoItems() = default;

    /// Resolves every line's parameter and value against a site's parameter list (any
    /// list whose operator[] gives a Parameter* by position, with GetCount) and its
    /// id-to-position index. Lines whose parameter is unknown stay as they are.
    template <typename ParameterList> void Fill(const ParameterList& parameters, const ArrayIdsIndexs& index);

    /// Position of the first line of the model type, with `found` true; 0 and false when
    /// no line has it.
    size_t Search(Parameter::CarsModelType modelType, bool& found) const;
};

template <typename ParameterList>
void DetailInfoItems::Fill(const ParameterList& parameters, const ArrayIdsIndexs& index)
{
    for (size_t i = 0; i < GetCount(); ++i)
    {
        DetailInfoItem* item = Item(i);
        bool found = false;
        const size_t position = index.GetIndexByID(item->GetParameterId(), found);
        if (!found || position >= parameters.GetCount())
            continue;
        const Parameter* parameter = parameters[position];
        item->SetParameter(parameter);
        item->SetParameterValue(nullptr);
        if (!parameter || item->GetValueId() == 0)
            continue;
        const size_t valuePosition = parameter->GetValuesIndexs().GetIndexByID(item->GetValueId(), found);
        if (found && valuePosition < parameter->GetValues().GetCount())
            item->SetParameterValue(parameter->GetValues()[valuePosition]);
    }
}

} // namespace Dravnel::Core
