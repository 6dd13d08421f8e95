#pragma once

namespace Dravnel::Configuration
{

/// The complete built-in settings file (UTF-8 XML): written over a settings file that
/// cannot be read, and the source of classes and fields an older file lacks.
extern const char dravnelDefaultConfig[];

} // namespace Dravnel::Configuration
