#pragma once

namespace Dravnel::Core
{

class DependentChanges;
class DependentChangesItem;
class DependentChangesParameters;
class DependentChangesValues;

/// Reader of a parameter's dependent changes: page blocks "<page id>" CR LF, items,
/// "</page id>", each item "<values=ids|*>" CR LF, a parameters line "vp:|hp:" ids or "*",
/// a values line "vv:|hv:" groups "parameter:value,value" or "*", and "</values>" CR LF.
///
/// A malformed text is logged at error level and gives no rules at all. The item and line
/// readers stop at a zero byte: they never read past a zero-terminated text. Keeps no
/// state; any thread.
class DependentChangesHandler
{
public:
    DependentChangesHandler() = delete;

    /// The rules of length bytes of text, owned by the caller; null for a null or empty
    /// text (nothing logged) and for a malformed one (logged).
    static DependentChanges* GetDependentChanges(const char* text, int length);
    /// One item at *position, owned by the caller; *position moves past it. Null (logged)
    /// when malformed, *position then unchanged.
    static DependentChangesItem* GetItem(const char** position);
    /// One parameters line, its line break included; as GetItem.
    static DependentChangesParameters* GetParameters(const char** position);
    /// One values line, its line break included; as GetItem.
    static DependentChangesValues* GetValues(const char** position);
};

} // namespace Dravnel::Core
