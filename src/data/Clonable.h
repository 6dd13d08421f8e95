#pragma once

namespace Dravnel::Core
{

/// Base of the objects a ClassValue can carry (session and proxy state).
class Clonable
{
public:
    virtual ~Clonable() = default;
    /// A new object of the same class owned by the caller, or null; what it holds is each
    /// subclass's rule.
    virtual Clonable* Clone() = 0;
};

} // namespace Dravnel::Core
