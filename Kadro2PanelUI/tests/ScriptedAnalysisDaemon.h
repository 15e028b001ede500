#pragma once
// Test-only: a scripted daemon on a real Unix socket that answers an analysis's requests: reads
// (0x07) with the payload given for the file's name, or a refusal for any other file; checks (0x09)
// with an empty result; classifications (0x0c) by reporting the stages given (each 0 of 1, as the
// daemon does), holding the run while
// its project's name is held, and marking every audio track speech. Scratch roots put its socket
// where a client made under them looks.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "Morvane/Models/AAFCheckResult.h"
#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Models/Classification/ClassificationProgress.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"

#include <asio/steady_timer.hpp>
#include <asio/this_coro.hpp>
#include <asio/use_awaitable.hpp>

#include <atomic>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro::testing {

class ScriptedAnalysisDaemon {
public:
    ScriptedAnalysisDaemon()
        : daemon_(KadroPanelClient::Configuration().paths,
                  [this](const ReceivedRequest& request, auto progress) { return answer(request, std::move(progress)); }) {}
    ~ScriptedAnalysisDaemon() { released_ = true; }

    // Reads of a file named `file` answer `payload`.
    void readable(const std::string& file, morvane::AAFSessionPayload payload) {
        std::lock_guard lock(mutex_);
        payloads_[file] = std::move(payload);
    }
    // The stages the next classifications report.
    void reporting(std::vector<ClassificationProgress> stages) {
        std::lock_guard lock(mutex_);
        stages_ = std::move(stages);
    }
    // Classifications of the project named `project` wait after their stages until the daemon goes.
    void hold(const std::string& project) {
        std::lock_guard lock(mutex_);
        held_.insert(project);
    }

    ScriptedPanelRouter& router() { return *daemon_.router; }

private:
    asio::awaitable<quillon::Bytes> answer(const ReceivedRequest& request, ScriptedPanelRouter::Progress progress) {
        switch (request.opcode.rawValue) {
        case 0x07: {
            const auto name = std::filesystem::path(request.value<PanelPath>().path).filename().string();
            std::optional<morvane::AAFSessionPayload> payload;
            {
                std::lock_guard lock(mutex_);
                if (const auto at = payloads_.find(name); at != payloads_.end()) payload = at->second;
            }
            if (!payload) throw quillon::QuillonDaemonError::refused("operationFailed", "unreadable " + name);
            co_return replyOf(*payload);
        }
        case 0x09: co_return replyOf(morvane::AAFCheckResult{});
        case 0x0c: {
            auto classified = co_await classify(request.value<PanelClassification>().project, std::move(progress));
            co_return replyOf(classified);
        }
        default: throw quillon::QuillonDaemonError::refused("unknownCommand", "not scripted");
        }
    }

    asio::awaitable<ClassificationResult> classify(Project project, ScriptedPanelRouter::Progress progress) {
        std::vector<ClassificationProgress> stages;
        bool held = false;
        {
            std::lock_guard lock(mutex_);
            stages = stages_;
            held = held_.contains(project.name);
        }
        for (const auto& stage : stages) {
            auto reporting = progress(quillon::PanelProgress{0, 1, quillon::PanelCodec::encode(stage)});
            co_await std::move(reporting);
        }
        asio::steady_timer pause(co_await asio::this_coro::executor);
        while (held && !released_) {
            pause.expires_after(std::chrono::milliseconds(10));
            co_await pause.async_wait(asio::use_awaitable);
        }
        for (auto& track : project.tracks)
            if (track.mediaType == MediaType::audio) track.category = ClipCategory::speech;
        co_return ClassificationResult{std::nullopt, std::move(project), {}, 0};
    }

    std::mutex mutex_;
    std::map<std::string, morvane::AAFSessionPayload> payloads_;
    std::vector<ClassificationProgress> stages_;
    std::set<std::string> held_;
    std::atomic<bool> released_ = false;
    ScriptedPanelDaemon daemon_; // last: it stops before the script's state goes
};

} // namespace kadro::testing
