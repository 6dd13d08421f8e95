#pragma once

#include "data/ValueDataStringHashMap.h"

#include <wx/string.h>

namespace Dravnel::Core
{

/// The outcome of a command or workflow run. Owns the output values it holds.
class ResultData
{
public:
    enum ResultType
    {
        RESULT_OK = 0,
        RESULT_ERROR = 1
    };

    explicit ResultData(ResultType result = RESULT_OK) : m_result(result) {}
    /// Deletes every output value still held.
    virtual ~ResultData();
    ResultData(const ResultData&) = delete;
    ResultData& operator=(const ResultData&) = delete;

    ResultType GetResult() const { return m_result; }
    void SetResult(ResultType result) { m_result = result; }
    const wxString& GetCommandError() const { return m_commandError; }
    void SetCommandError(const wxString& text) { m_commandError = text; }
    /// Named output values, owned by the result.
    ValueDataStringHashMap& GetOutputValues() { return m_outputValues; }
    int GetUserMessageType() const { return m_userMessageType; }
    void SetUserMessageType(int type) { m_userMessageType = type; }
    const wxString& GetUserMessage() const { return m_userMessage; }
    void SetUserMessage(const wxString& text) { m_userMessage = text; }

private:
    wxString m_commandError;
    ValueDataStringHashMap m_outputValues;
    int m_userMessageType = 0;
    wxString m_userMessage;
    ResultType m_result;
};

} // namespace Dravnel::Core
