#pragma once

#include <wx/clntdata.h>

namespace Dravnel::Configuration
{
class MapItem;
} // namespace Dravnel::Configuration

namespace Dravnel::UI
{

/// The client data of a leaf row of the options page: the options-map item the row opens.
class OptionTreeItemInfoData : public wxClientData
{
public:
    explicit OptionTreeItemInfoData(Configuration::MapItem* item) : m_item(item) {}

    Configuration::MapItem* GetMapItem() const { return m_item; }

private:
    Configuration::MapItem* m_item; // not owned: the options map owns its items
};

} // namespace Dravnel::UI
