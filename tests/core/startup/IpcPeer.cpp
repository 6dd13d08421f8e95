// A client of the update service for the tests, run as a program of its own: the toolkit's
// IPC client only works on a program's main thread. Usage:
//   ipc_peer <host> <port> <topic> <step>...
// Steps: "poke:<item>:<data>", "request:<item>" (prints "<item>=<answer>" or
// "<item> refused"), "advise:<item>", "execute:<data>", "wait" (until its input ends).
// Exits 0 after the last step, 2 when the connection is refused.
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <wx/init.h>
#include <wx/sckipc.h>

int main(int argc, char** argv)
{
    wxInitializer toolkit;
    if (!toolkit.IsOk() || argc < 4)
        return 1;
    wxTCPClient client;
    std::unique_ptr<wxConnectionBase> connection(client.MakeConnection(argv[1], argv[2], argv[3]));
    if (!connection)
    {
        std::cout << "refused" << std::endl;
        return 2;
    }
    for (int i = 4; i < argc; ++i)
    {
        const std::string step = argv[i];
        const size_t colon = step.find(':');
        const std::string kind = step.substr(0, colon);
        const std::string rest = colon == std::string::npos ? std::string() : step.substr(colon + 1);
        if (kind == "poke")
        {
            const size_t at = rest.find(':');
            connection->Poke(rest.substr(0, at), rest.substr(at + 1).c_str());
        }
        else if (kind == "request")
        {
            size_t size = 0;
            const void* data = connection->Request(rest, &size, wxIPC_TEXT);
            if (data)
                std::cout << rest << "="
                          << std::string(static_cast<const char*>(data),
                                         ::strnlen(static_cast<const char*>(data), size))
                          << std::endl;
            else
                std::cout << rest << " refused" << std::endl;
        }
        else if (kind == "advise")
            connection->StartAdvise(rest);
        else if (kind == "execute")
            connection->Execute(rest.c_str());
        else if (kind == "wait")
            for (std::string line; std::getline(std::cin, line);)
            {
            }
    }
    connection->Disconnect();
    return 0;
}
