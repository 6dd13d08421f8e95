#pragma once

// What a site workflow command needs around it in a test: its definition with network
// settings and constants, the run's and the site's shared values with the site session and
// the banned-proxy record, the engine and run contexts, and a parser script written in the
// test.

#include "commands/CommandCreators.h"
#include "commands/PageText.h"
#include "contracts/CommandResultData.h"
#include "data/BannedProxy.h"
#include "data/CatalogItem.h"
#include "data/ClassValue.h"
#include "data/CommandData.h"
#include "data/NetworkSettings.h"
#include "data/Session.h"
#include "data/Statistic.h"
#include "data/UrlFormatter.h"
#include "data/ValueData.h"
#include "data/parserscript/ParserScript.h"
#include "data/parserscript/ParserScriptHandler.h"
#include "factory/AbstractContext.h"
#include "factory/WorkFlowFactory.h"
#include "factory/commands/AbstractCommand.h"
#include "factory/commands/CommandInputData.h"
#include "factory/workflows/SharedData.h"
#include "factory/workflows/WorkflowContext.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Dravnel::Test
{

using namespace Dravnel::Core;

/// A script of the named procedures; each procedure's commands are joined by the command
/// separator (an empty list makes a procedure without commands).
inline ParserScript* MakeScript(const std::vector<std::pair<std::string, std::vector<std::string>>>& procedures)
{
    std::string text = "<PS \"1\">";
    for (const auto& [name, commands] : procedures)
    {
        text += "<\"" + name + "\">";
        for (size_t i = 0; i < commands.size(); ++i)
            text += (i ? "\a" : "") + commands[i];
        text += "</\"" + name + "\">";
    }
    text += "</PS>";
    return ParserScriptHandler::GetParserScript(text.c_str());
}

/// The page checks of the test sites: the content is what stands between <main> and
/// </main>; markers in it raise the checks.
inline ParserScript* MakePageScript()
{
    return MakeScript({{"PS_GET_CONTENT", {"find=>\"<main>.*?</main>\""}},
                       {"PS_IS_PAGE_404", {"find=>\"Page not found\""}},
                       {"PS_IS_CONTENT_EXPIRED", {"find=>\"Offer expired\""}},
                       {"PS_IS_SEARCH_CRITERIA_FUZZY", {}},
                       {"PS_IS_SEARCH_DATA_NOT_FOUND", {"find=>\"Nothing found\""}},
                       {"PS_GET_SUB_PAGES_URLS", {"find=>\"sub=[^ <]+\"", "replace=>\"sub=\",\"\""}}});
}

/// One command definition of the given type with its network settings and the run around
/// it; `Run` makes the command anew, prepares it and executes it.
class CommandHarness
{
public:
    CommandHarness(CommandType type, const wxString& startUrl, const wxString& method = "GET", int timeout = 5)
        : network(new NetworkSettings(method, "HTTP/1.1", timeout)),
          data(type, 1, "command", new CommandSettings(true, false, false, 0, 0, 4, network)),
          engine("/tmp", false, false, nullptr, &siteValues, &statistic), context(engine, &runValues, nullptr)
    {
        RegisterSiteCommands();
        network->SetFormater(new UrlFormatter(startUrl, "", ""));
        session = new Session();
        auto* sessionValue = new ClassValue(ClassValue::TYPE_OBJECT);
        sessionValue->SetObject(session);
        auto* shared = new ValueData(nullptr, ValueData::VALUE_WORKFLOW);
        shared->SetValue(sessionValue);
        runValues.SetValueData(0, "SessionCredantial", shared);
        SetConst("ParserScript", new ClassValue(MakePageScript()));
    }
    ~CommandHarness()
    {
        command.reset();
        AbstractCommand::RemovePools();
        delete WorkFlowFactory::GetInstance();
    }
    CommandHarness(const CommandHarness&) = delete;
    CommandHarness& operator=(const CommandHarness&) = delete;

    /// Sets a constant of the definition, as the site reader does (taken over).
    void SetConst(const wxString& name, ClassValue* value)
    {
        ValueData*& slot = data.GetValuesHashMap()[name];
        // The last command shares the definition's constants and reads them when it goes:
        // a replaced one is kept until the harness ends.
        if (slot)
            replaced.emplace_back(slot);
        slot = new ValueData(nullptr, ValueData::VALUE_CONSTANT);
        slot->SetValue(value);
        slot->SetStable(true);
    }

    /// Gives the site a banned-proxy record; returns it.
    BannedProxy* AddBannedProxies()
    {
        auto* record = new BannedProxy();
        auto* value = new ClassValue(ClassValue::TYPE_OBJECT);
        value->SetObject(record);
        auto* shared = new ValueData(nullptr, ValueData::VALUE_SITE);
        shared->SetValue(value);
        siteValues.SetValueData(0, "BannedProxies", shared);
        return record;
    }

    /// Sets a workflow-wide text value.
    void SetRunText(const wxString& name, const wxString& text)
    {
        auto* shared = new ValueData(nullptr, ValueData::VALUE_WORKFLOW);
        shared->SetValue(new ClassValue(text));
        SetRunValue(0, name, shared);
    }

    /// Sets a value of the run's shared values (taken over). The store never deletes a value
    /// it replaces, and a command of an earlier run may still point to it: a replaced one is
    /// kept until the harness ends.
    void SetRunValue(size_t index, const wxString& name, ValueData* value)
    {
        if (ValueData* old = runValues.GetValueData(index, name))
            replaced.emplace_back(old);
        runValues.SetValueData(index, name, value);
    }

    /// A new command of the definition's type, prepared with the previous result and run.
    bool Run(CommandResultData* previous = nullptr, SearchCriteria* criteria = nullptr)
    {
        command.reset(static_cast<AbstractCommand*>(WorkFlowFactory::GetInstance()->GetCommand(&data)));
        command->Create(CommandInputData(criteria, &context, &data, previous));
        return command->Execute();
    }

    /// The text of an output value of the last run (a detail page's too), or "<none>".
    wxString Output(const wxString& name) const
    {
        const ValueData* value = command->GetResult()->GetOutputValues().Find(name);
        if (const PageText* page = value ? PageText::Of(value->GetValue()) : nullptr)
            return page->GetText();
        return value && value->GetValue() ? value->GetValue()->GetString() : wxString("<none>");
    }

    /// Constants and run values replaced by the test; declared first, so they go last.
    std::vector<std::unique_ptr<ValueData>> replaced;
    NetworkSettings* network; // owned by the definition's settings
    CommandData data;
    SharedData siteValues;
    SharedData runValues;
    Statistic statistic;
    AbstractContext engine;
    WorkflowContext context;
    Session* session; // owned by the run's shared values
    std::unique_ptr<AbstractCommand> command;
};

} // namespace Dravnel::Test
