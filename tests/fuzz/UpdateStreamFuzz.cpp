// Drives the reader of the update service with arbitrary bytes, as any local user can send
// them to its loopback port while an update runs: whole, and byte by byte. Whatever comes,
// it holds no more than one bounded message, answers only in the protocol's own replies,
// hands the handlers only what a message carried, and once it has ended reads nothing more.
// The service's own key check accepts the client; the corpus's sessions carry the key below,
// and a client without it reaches no handler at all.
#include "FuzzSupport.h"
#include "core/ILoading.h"
#include "core/UpdateConnection.h"
#include "core/UpdateServer.h"
#include "core/UpdateStream.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

using Dravnel::Core::UpdateConnection;
using Dravnel::Core::UpdateServer;
using Dravnel::Core::UpdateStream;

namespace
{

/// The key of the corpus's sessions.
const char* const Key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

/// The splash display's part: it only counts.
class Loading : public Dravnel::Core::ILoading
{
public:
    int GetProgressWeight() override { return 1000 - m_step; }
    int GetStep() override { return m_step; }
    void DoProgress(int n) override
    {
        m_step += n % 1000;
        ++calls;
    }
    void SetStatusText(const wxString&) override { ++calls; }
    void Update() override {}

    int calls = 0;

private:
    int m_step = 0;
};

void SetUp() {}

/// The reply codes a server sends, each alone or (a request's) with its data.
void CheckAnswer(const std::string& answer)
{
    size_t at = 0;
    while (at < answer.size())
    {
        const auto code = static_cast<unsigned char>(answer[at++]);
        if (code == UpdateStream::REQUEST_REPLY)
        {
            if (answer.size() - at < 4)
                std::abort();
            uint32_t length = 0;
            for (int i = 3; i >= 0; --i)
                length = (length << 8) | static_cast<unsigned char>(answer[at + static_cast<size_t>(i)]);
            // Only the answers to "Width" and "Version", small texts with their zero.
            if (length == 0 || length > 32 || answer.size() - at - 4 < length || answer[at + 4 + length - 1] != '\0')
                std::abort();
            at += 4 + length;
        }
        else if (code != UpdateStream::CONNECT && code != UpdateStream::FAIL && code != UpdateStream::ADVISE_START &&
                 code != UpdateStream::ADVISE_STOP)
            std::abort();
    }
}

void Drive(const std::string& bytes, size_t piece)
{
    Loading loading;
    UpdateConnection connection;
    connection.SetNotify(&loading);
    int ends = 0;
    connection.SetShutDown([&ends] { ++ends; });
    connection.SetDisconnected([&ends] { ++ends; });
    bool accepted = false;
    UpdateStream stream(
        [&connection, &accepted](const wxString& topic)
        {
            const bool keyed = UpdateServer::IsKeyedTopic(topic, Key);
            if (keyed != (topic == wxString("IPC UPDATE ") + Key))
                std::abort(); // the key check let another topic in, or kept the keyed one out
            accepted = accepted || keyed;
            return keyed ? &connection : nullptr;
        });
    bool goesOn = true;
    for (size_t at = 0; at < bytes.size(); at += piece)
    {
        const bool fed = stream.Feed(bytes.data() + at, std::min(piece, bytes.size() - at));
        if (!goesOn && fed)
            std::abort(); // read on after it had ended
        goesOn = goesOn && fed;
        CheckAnswer(stream.TakeAnswer());
    }
    if (!goesOn && stream.GetError().empty() && !stream.HasDisconnected())
        std::abort(); // ended without a reason
    if (!accepted && (loading.calls != 0 || ends != 0 || !connection.GetAdviseItem().empty()))
        std::abort(); // a client without the key reached the display or ended the run
}

void Whole(const Dravnel::Test::FuzzInput& input) { Drive(input.text, input.text.size() + 1); }

void ByteByByte(const Dravnel::Test::FuzzInput& input) { Drive(input.text, 1); }

} // namespace

const Dravnel::Test::FuzzTarget& Dravnel::Test::GetFuzzTarget()
{
    static const FuzzTarget target{SetUp, {Whole, ByteByByte}};
    return target;
}
