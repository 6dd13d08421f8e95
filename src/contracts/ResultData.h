#pragma once

#include "data/ArrayCatalogs.h"
#include "data/ValueDataStringHashMap.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// The outcome of a command or workflow run. Owns the offers and the output values it holds.
class ResultData
{
public:
    enum ResultType
    {
        RESULT_OK = 0,
        RESULT_ERROR = 1
    };

    explicit ResultData(ResultType result = RESULT_OK) : m_result(result) {}
    /// Deletes every offer and output value still held.
    virtual ~ResultData();
    ResultData(const ResultData&) = delete;
    ResultData& operator=(const ResultData&) = delete;

    ResultType GetResult() const { return m_result; }
    void SetResult(ResultType result) { m_result = result; }
    const wxString& GetCommandError() const { return m_commandError; }
    void SetCommandError(const wxString& text) { m_commandError = text; }
    /// Offers found by the run, owned by the result: a receiver that keeps one takes it out
    /// of the list.
    ArrayCatalogs& GetOutputData() { return m_outputData; }
    /// Named output values, owned by the result.
    ValueDataStringHashMap& GetOutputValues() { return m_outputValues; }
    int GetUserMessageType() const { return m_userMessageType; }
    void SetUserMessageType(int type) { m_userMessageType = type; }
    const wxString& GetUserMessage() const { return m_userMessage; }
    void SetUserMessage(const wxString& text) { m_userMessage = text; }

private:
    wxString m_commandError;
    ArrayCatalogs m_outputData;
    ValueDataStringHashMap m_outputValues;
    int m_userMessageType = 0;
    wxString m_userMessage;
    ResultType m_result;
};

} // namespace Dravnel::Core
