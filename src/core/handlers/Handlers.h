#pragma once

#include "data/ClassValue.h"
#include "data/ValueDataStringHashMap.h"

#include <cstdint>
#include <string_view>
#include <wx/arrstr.h>
#include <wx/strconv.h>
#include <wx/string.h>

namespace Dravnel::Core
{

class ArraySizeT;
class CommandData;
class CommandSettings;
class NetworkSettings;
class Parameter;
class ParameterParseInfo;
class ParameterUI;
class ParameterValue;
class Proxies;
class ProxyData;
class Range;
class ValueData;
class WebPage;
class WebSite;
class WorkflowData;
class WorkflowsData;

/// Reader of the site-definition text that the content service sends.
///
/// The text is zero-terminated bytes; elements are "<name>" content "</name>", and inside
/// them the values stand one after the other as fields, each ended by the byte 0x0B.
/// Strict and positional: the first thing that is not where it must be rejects the element
/// and, up the chain, the whole definition; each failing level logs one error line,
/// innermost first. Every helper stops at the terminating zero byte, so a truncated or
/// damaged text can make a reading fail but never read past its end.
///
/// One reader object serves one batch of definitions on one thread (the main thread). It
/// owns nothing it builds: every result goes to the caller.
class Handlers
{
public:
    /// The byte that ends every field.
    static constexpr char FieldEnd = '\x0B';

    Handlers();
    Handlers(const Handlers&) = delete;
    Handlers& operator=(const Handlers&) = delete;

    /// The site whose definition is being read, or null; not owned.
    WebSite* GetCurrentSite() const { return m_currentSite; }
    /// The last site of type 0 this reader has read, or null; not owned.
    WebSite* GetGlobalSite() const { return m_globalSite; }

    /// Finds the element `name` exactly at *position: "<name>" must stand there and
    /// "</name>" somewhere after it. Returns the content's start, sets length to its bytes
    /// and moves *position past the closing tag. When the element is absent returns null
    /// and leaves *position and length as they were; at the end of the text (or a null
    /// position) also returns null and sets length to 0.
    static const char* GetTextFromTAGStepByStep(const char* name, const char** position, int& length);
    /// The plain opening-tag test: data + tagLength when data begins with the tagLength
    /// bytes of tag, else null (also for null data and at the end of the text).
    static const char* GetTextFromTAGStepByStep(const char* tag, unsigned long tagLength, const char* data);

    /// Field readers. Each reads the field at *position and moves *position past its end
    /// byte; a field that the end of the text cuts short ends there, and *position stays
    /// at the terminating zero.
    /// The field's bytes without its end byte.
    static std::string_view ReadField(const char** position);
    /// An unsigned number: leading decimal digits, an empty field is 0; saturates.
    static uint64_t ReadUnsigned(const char** position);
    /// A number as atoi reads it within the field; saturates at the 32-bit range.
    static int ReadNumber(const char** position);
    /// True exactly when the field is the single byte "1".
    static bool ReadFlag(const char** position);
    /// A UTF-8 text; a field that is not UTF-8 gives the empty text.
    wxString ReadText(const char** position) const;
    /// A single-byte text, converted by the current locale's multibyte conversion.
    static wxString ReadNarrowText(const char** position);
    /// A decimal in C notation, whatever the user's locale; `fallback` when the field does
    /// not begin with a finite number.
    static double ReadDecimal(const char** position, double fallback);
    /// Moves past count bytes without looking at them, never past the terminating zero.
    static const char* StepOver(const char* position, size_t count);

    /// The same conversions on bytes already cut out of the text.
    static uint64_t ToUnsigned(std::string_view bytes);
    static int ToNumber(std::string_view bytes);
    /// As atol reads it; saturates at the 64-bit range.
    static int64_t ToLong(std::string_view bytes);
    static double ToDecimal(std::string_view bytes, double fallback);
    wxString ToText(std::string_view bytes) const;

    /// Reads a typed value at text: the type field (a number) and the value field. Sets
    /// length to the bytes used, both end bytes included. Null only when CreateClassValue
    /// gives null. Owned by the caller.
    ClassValue* GetValue(const char* text, int& length, bool upperCase) const;
    /// The value of `type` from length bytes of value text; string values are turned to
    /// upper case when asked. Null (logged "Invalid RenderScript!") for a parser script
    /// that is empty or rejected. Owned by the caller.
    ClassValue* CreateClassValue(const char* text, ClassValue::ValueType type, int length, bool upperCase) const;
    /// The ValueType a written type number stands for: every number that is not one of
    /// the types read specially (1, 2, 3, 5, 7 to 11) reads as a string.
    static ClassValue::ValueType ToValueType(int written);
    /// Appends the ids of a comma-separated list in written order (an empty part is 0);
    /// nothing for length 0.
    static void StrToArraySize_t(const char* text, unsigned long length, ArraySizeT& ids);

    /// Site readers. GetWebSite reads a whole site definition ("<site>" and its fields,
    /// parameters, pages, workflows) into a new site owned by the caller, or gives null
    /// (logged) and keeps nothing of it: its pages are taken out of the global pages'
    /// children again. The site becomes the current site, and the global site when its
    /// type is 0. siteIndex is stamped on every command.
    WebSite* GetWebSite(const char* text, unsigned long siteIndex);
    /// Appends the workflows of a site's additional data to the site and its pages and
    /// stamps every command; false (logged) when the data does not fit or is malformed.
    /// What was appended before a failure stays.
    bool FillWorkflowsForWebSite(WebSite* site, const char* text, unsigned long siteIndex);
    /// Reads the content of one "pg" of the additional data into the page.
    bool FillWorkflowsForWebPage(WebPage* page, const char* text);
    /// The non-empty fields of length bytes of "ers" content.
    wxArrayString GetResourcesUrls(const char* text, int length) const;

    /// Parameter readers: each takes the start of its content and sets length to the bytes
    /// it used. Results are owned by the caller; null when malformed (logged).
    Parameter* GetParameter(const char* text, int& length, WebSite* site);
    Range* GetRange(const char* text, int& length) const;
    ParameterUI* GetParameterUI(int modelType, const char* text, int& length) const;
    ParameterParseInfo* GetParameterParseInfo(const char* text, int& length) const;
    ParameterValue* GetParameterValue(const char* text, int& length) const;
    ParameterValue* GetParameterValueException(const char* text, int& length) const;

    /// The page of the content of "pg", on the current site; null when malformed (logged).
    WebPage* GetWebPage(const char* text);

    /// Workflow readers; each takes the start of its element's content.
    NetworkSettings* GetNetworkSettings(const char* text) const;
    WorkflowData* GetWorkflow(const char* text);
    CommandData* GetCommand(const char* text);
    CommandSettings* GetCommandSettings(const char* text) const;
    /// The named-value record at *position, its name in `name`; *position moves to the
    /// next record. Null at an empty name (position unchanged) and, logged, when the typed
    /// value is rejected.
    ValueData* GetValueData(const char** position, wxString& name) const;
    /// Appends the proxies of a proxy-list answer; the caller's list (or its owner) owns them.
    void FillProxies(const char* answer, Proxies* proxies) const;
    ProxyData* GetProxyData(const char* text) const;

private:
    /// Reads the "wf" elements of the "wfs" content [text, text + length) into workflows;
    /// false at the first workflow that fails (the ones read stay).
    bool ReadWorkflows(const char* text, int length, WorkflowsData& workflows);
    /// Reads a "vs" list's records into a named-value map (owning them); for commands,
    /// checks each record against the factory's defaults of the command's type.
    void ReadValues(const char* text, int length, ValueDataStringHashMap& values, const CommandData* command) const;
    /// Takes a failed site out of the global pages' children, forgets and deletes it.
    void DiscardSite(WebSite* site);
    /// The global site's parameter of a model type, or null.
    const Parameter* FindGlobalParameter(int modelType) const;
    ClassValue* CreateDateTime(std::string_view bytes) const;
    static ClassValue* CreateIds(std::string_view bytes, ClassValue::ValueType type);
    static ClassValue* CreateParserScript(std::string_view bytes);

    WebSite* m_currentSite; // not owned
    WebSite* m_globalSite;  // not owned
    wxMBConvUTF8 m_converter;
};

} // namespace Dravnel::Core
