/*
 * Reads the session's state through the channels and turns the scripting client's types into the
 * program's own, beside the construction and the standard timings of the facade. Each reading is
 * built as a suspended coroutine and handed to onMain, which keeps the object alive and runs it on
 * the main executor. settle is the exception: it waits on the policy's clock without going through
 * onMain. parseSamplePosition turns positions that arrive as text into numbers.
 */
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "NorviProToolsKit/Errors/PTSLError.h"

#include <charconv>

namespace kadro {

using namespace std::chrono_literals;
using norvi::protools::TrackFormat;
using norvi::protools::TrackType;

namespace {

ProToolsTrackInfo::Kind kindOf(TrackType type) {
    switch (type) {
    case TrackType::audio:
        return ProToolsTrackInfo::Kind::audio;
    case TrackType::basicFolder:
        return ProToolsTrackInfo::Kind::basicFolder;
    case TrackType::routingFolder:
        return ProToolsTrackInfo::Kind::routingFolder;
    default:
        return ProToolsTrackInfo::Kind::other;
    }
}

ProToolsTrackInfo::Width widthOf(TrackFormat format) {
    switch (format) {
    case TrackFormat::mono:
        return ProToolsTrackInfo::Width::mono;
    case TrackFormat::stereo:
        return ProToolsTrackInfo::Width::stereo;
    case TrackFormat::unknown:
        return ProToolsTrackInfo::Width::unknown;
    // Any format beyond mono and stereo; unknown keeps a value of its own.
    default:
        return ProToolsTrackInfo::Width::other;
    }
}

} // namespace

// One clock passed here drives all four waits and settle() as well.
LiveProToolsSession::Policy LiveProToolsSession::Policy::standard(std::shared_ptr<Clock> clock) {
    Policy p;
    p.frameRateWatchBudget = 180s;
    p.missingFilesTimeout = 10s;
    p.deleteAttempts = 3;
    p.trackGoneWait = ConditionWait{2s, 100ms, clock};
    p.sessionChangeWait = ConditionWait{30s, 250ms, clock};
    p.reorderLandingWait = ConditionWait{1s, 40ms, clock};
    p.relinkWait = ConditionWait{600s, 1s, clock};
    p.missingFilesAfterRelinkTimeout = 3s;
    // Moved last: the waits above copy the pointer, and moving it earlier would hand them a null
    // clock.
    p.clock = std::move(clock);
    return p;
}

LiveProToolsSession::LiveProToolsSession(std::shared_ptr<Kit> kit,
                                         std::shared_ptr<norvi::protools::PTSLExtensionClient> extended,
                                         std::shared_ptr<ProToolsUIAutomating> ui, Policy policy)
    : channels_(std::move(kit), std::move(extended)), ui_(std::move(ui)), policy_(std::move(policy)) {}

std::shared_ptr<LiveProToolsSession>
LiveProToolsSession::make(std::shared_ptr<Kit> kit,
                          std::shared_ptr<norvi::protools::PTSLExtensionClient> extended,
                          std::shared_ptr<ProToolsUIAutomating> ui, Policy policy) {
    // onMain calls shared_from_this, so the object has to be owned by a shared_ptr from the start.
    return makeMainBound<LiveProToolsSession>(std::move(kit), std::move(extended), std::move(ui),
                                              std::move(policy));
}

asio::awaitable<std::optional<ProToolsSessionIdentity>> LiveProToolsSession::currentSession() {
    // No captures: they would die with the closure at the end of this statement, while parameters
    // are kept in the coroutine frame, which runs later.
    auto work = [](LiveProToolsSession& self) -> asio::awaitable<std::optional<ProToolsSessionIdentity>> {
        std::optional<norvi::protools::SessionInfo> info;
        try {
            auto reading = self.channels_.withKit<norvi::protools::SessionInfo>(
                [](Kit& kit) { return kit.sessionInfo(); });
            info = co_await std::move(reading);
        } catch (const norvi::protools::PTSLError& e) {
            // No session open is an answer, not a failure.
            if (e.kind() != norvi::protools::PTSLError::Kind::noOpenSession) throw;
        }
        // Empty when the noOpenSession error was swallowed above.
        if (!info) co_return std::nullopt;
        co_return ProToolsSessionIdentity{info->name, info->path.value_or(""), false};
    }(*this);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<ProToolsTrackInfo>> LiveProToolsSession::trackList() {
    auto work = [](LiveProToolsSession& self) -> asio::awaitable<std::vector<ProToolsTrackInfo>> {
        auto reading = self.channels_.kitTracks();
        const auto tracks = co_await std::move(reading);
        std::vector<ProToolsTrackInfo> out;
        out.reserve(tracks.size());
        // A track without a reported colour goes through colorFromReported as 0.
        for (const auto& t : tracks)
            out.push_back(ProToolsTrackInfo{t.name, kindOf(t.type), widthOf(t.format), t.parent,
                                            ProToolsTrackInfo::colorFromReported(t.color.value_or(0)),
                                            t.channels});
        co_return out;
    }(*this);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<bool> LiveProToolsSession::isReady() {
    auto work = channels_.hostReadyOrFalse();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> LiveProToolsSession::trackNames(bool audioOnly) {
    auto work = [](LiveProToolsSession& self, bool audioOnly) -> asio::awaitable<std::vector<std::string>> {
        auto reading = self.channels_.kitTracks();
        const auto tracks = co_await std::move(reading);
        std::vector<std::string> names;
        // With audioOnly, folders and every other type are left out; the order of the list is
        // kept.
        for (const auto& t : tracks)
            if (!audioOnly || t.type == TrackType::audio) names.push_back(t.name);
        co_return names;
    }(*this, audioOnly);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::settle(std::int64_t milliseconds) {
    // Zero and negative times return at once without touching the clock.
    if (milliseconds <= 0) co_return;
    auto sleeping = policy_.clock->sleep(std::chrono::milliseconds(milliseconds));
    co_await std::move(sleeping);
}

// The whole text has to be one number: "+48000" gives 48000 and "-12" gives -12, while "", "12.5"
// and "48000 " give nullopt.
std::optional<std::int64_t> LiveProToolsSession::parseSamplePosition(const std::string& text) {
    std::string_view digits = text;
    // from_chars takes a minus but no plus, so a leading plus is cut off by hand.
    const bool signedPlus = digits.starts_with('+');
    if (signedPlus) digits.remove_prefix(1);
    // Without the second check "+-5" would be read as -5 once the plus is gone.
    if (digits.empty() || (signedPlus && digits.front() == '-')) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // A number beyond 64 bits sets the error; leftover characters leave `end` short of the end of
    // the text.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

} // namespace kadro
