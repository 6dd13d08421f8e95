/*
 * Fills the command factory with one creator for each of five command types. Each creator captures
 * nothing and passes the CommandData it is given to the constructor of its command, so registering
 * builds no command yet.
 */
#include "commands/CommandCreators.h"

#include "commands/DownloadFileCommand.h"
#include "commands/DownloadHtmlCommand.h"
#include "commands/ExtractCatalogTextDataCommand.h"
#include "commands/ExtractPageTextDataCommand.h"
#include "commands/InitialCommand.h"
#include "factory/WorkFlowFactory.h"

namespace Dravnel::Core
{

void RegisterSiteCommands()
{
    // The spelled-out return type gives the creators one common signature; without it this one
    // would return InitialCommand* and differ from its neighbours. The command comes from a plain
    // new, and nothing here deletes it.
    WorkFlowFactory::RegisterCommand(COMMAND_TYPE_INITIAL,
                                     [](CommandData* data) -> ICommand* { return new InitialCommand(data); });
    WorkFlowFactory::RegisterCommand(COMMAND_TYPE_DOWNLOAD_HTML,
                                     [](CommandData* data) -> ICommand* { return new DownloadHtmlCommand(data); });
    WorkFlowFactory::RegisterCommand(COMMAND_TYPE_EXTRACT_CATALOG_DATA,
                                     [](CommandData* data) -> ICommand*
                                     { return new ExtractCatalogTextDataCommand(data); });
    WorkFlowFactory::RegisterCommand(COMMAND_TYPE_DOWNLOAD_FILE,
                                     [](CommandData* data) -> ICommand* { return new DownloadFileCommand(data); });
    WorkFlowFactory::RegisterCommand(COMMAND_TYPE_EXTRACT_PAGE_DATA,
                                     [](CommandData* data) -> ICommand*
                                     { return new ExtractPageTextDataCommand(data); });
}

} // namespace Dravnel::Core
