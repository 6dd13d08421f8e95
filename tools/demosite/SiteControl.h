#pragma once

#include "DemoSite.h"

#include <string>

namespace Dravnel::DemoSite
{

/// What a control request answers: "OK" or the reason it was refused.
struct ControlAnswer
{
    bool ok = false;
    std::string text;
};

/// Carries out a control request ("/control/fault", "/control/clear", "/control/gzip",
/// "/control/expiredfiles", "/control/longaddresses", "/control/offers", "/control/requests";
/// see README.md). `query` and `body` are
/// URL-encoded parameters. Runs on a server thread.
ControlAnswer Control(DemoSite& site, const std::string& path, const std::string& query, const std::string& body);

/// The kind a control request names ("slow", "redirect", "forbidden", "notfound",
/// "servererror", "empty", "truncatedgzip", "wrongcharset", "huge", "drop", "straybytes",
/// "undefinedbyte", "latin1text", "hostiletext", "windows1252text", "bigpage", "repeatedopenings").
bool FaultKindOf(const std::string& name, FaultKind& kind);

} // namespace Dravnel::DemoSite
