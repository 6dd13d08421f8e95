#pragma once

#include "core/model/IModelHost.h"

#include <memory>
#include <utility>
#include <vector>

namespace Dravnel::Bench
{

/// A model host that shows nothing and asks nothing, for benchmarks that drive the model
/// without the application: the service language and the other languages are given.
class QuietModelHost : public Core::IModelHost
{
public:
    explicit QuietModelHost(int language = 1, std::vector<int> others = {})
        : m_language(language), m_others(std::move(others))
    {
    }

    int GetServerLanguge() const override { return m_language; }
    std::vector<int> GetOtherLanguges() const override { return m_others; }
    int GetLangugesCount() const override { return 1 + static_cast<int>(m_others.size()); }
    void ShowInformation(const Core::UserMessage&) override {}
    void EndInformation(int) override {}
    void ShowError(const wxString&, const wxString&) override {}
    bool AskYesNo(const wxString&, const wxString&) override { return false; }
    std::unique_ptr<Core::IProgressDisplay> CreateProgress(const wxString&, const wxString&, int,
                                                           ProgressPicture) override
    {
        return nullptr;
    }
    void PauseMonitoring() override {}
    void StartMonitoring() override {}
    void Restart(const wxString&) override {}
    bool SavePictureAsPng(const wxString&, const wxString&) override { return false; }

private:
    int m_language;
    std::vector<int> m_others;
};

} // namespace Dravnel::Bench
