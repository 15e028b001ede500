// Coalesced lane appending and unique lane names of MultiTrackEngine.
#include "NorviEditorEngine/Core/Engine/MultiTrackEngine.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/TrackNameDedupe.h"
#include "NorviEditorEngine/Core/Engine/MainWaitList.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <limits>

namespace norvi::editor {

struct MultiTrackEngine::PendingFlush {
    bool isPublished = false;
    MainWaitList published;
};

namespace {

constexpr auto firstAppendPause = std::chrono::milliseconds(10);
constexpr auto furtherAppendPause = std::chrono::milliseconds(40);
constexpr auto appendGathering = std::chrono::nanoseconds(299'999'999); // no new pause begins after this

// A base-10 integer in full: an optional sign, then digits only.
std::optional<std::int64_t> wholeInteger(std::string_view text) {
    const std::size_t digitsAt = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    if (text.size() == digitsAt || !std::all_of(text.begin() + std::ptrdiff_t(digitsAt), text.end(),
                                                [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    if (text[0] == '+') text.remove_prefix(1);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::string MultiTrackEngine::nameKey(const std::string& name) {
    return kadro::UnicodeText::normalized(kadro::UnicodeText::lowerCased(name));
}

std::pair<std::string, std::int64_t> MultiTrackEngine::numberedTrackNameParts(const std::string& name) {
    const auto space = name.rfind(' ');
    if (space == std::string::npos || space == 0 || space + 1 == name.size()) return {name, 1};
    const auto number = wholeInteger(std::string_view(name).substr(space + 1));
    if (!number || *number == std::numeric_limits<std::int64_t>::max()) return {name, 1};
    return {name.substr(0, space), *number + 1};
}

std::string MultiTrackEngine::uniqueTrackName(const std::string& requested,
                                              const std::unordered_set<std::string>& taken) {
    const auto isFree = [&](const std::string& name) { return !taken.contains(nameKey(name)); };
    if (isFree(requested)) return requested;
    const auto [stem, next] = numberedTrackNameParts(requested);
    return kadro::TrackNameDedupe::firstFree(kadro::TrackNameDedupe::counting(stem, next), isFree);
}

asio::awaitable<void> MultiTrackEngine::appendCoalescing(std::vector<Track> lanes) {
    pendingAppends_.insert(pendingAppends_.end(), std::make_move_iterator(lanes.begin()),
                           std::make_move_iterator(lanes.end()));
    const bool starts = !pendingFlush_;
    if (starts) pendingFlush_ = std::make_shared<PendingFlush>();
    const auto batch = pendingFlush_;
    // The flush may run at once, up to its first real pause.
    if (starts) kadro::spawn(runtime_.main, flush(Weak(life_), batch, runtime_.clock), "lane append");
    if (batch->isPublished) co_return;
    auto published = batch->published.wait();
    co_await std::move(published);
}

asio::awaitable<void> MultiTrackEngine::flush(Weak weak, std::shared_ptr<PendingFlush> batch,
                                              std::shared_ptr<kadro::Clock> clock) {
    const auto start = clock->now();
    const auto waiting = [&weak]() -> std::optional<std::size_t> {
        const auto life = weak.lock();
        return life ? std::optional(life->engine->pendingAppends_.size()) : std::nullopt;
    };
    if (auto noted = waiting()) {
        co_await clock->sleep(firstAppendPause);
        for (auto now = waiting(); now && *now != *noted && clock->now() - start <= appendGathering;
             now = waiting()) {
            noted = now;
            co_await clock->sleep(furtherAppendPause);
        }
    }
    const auto life = weak.lock();
    if (!life) co_return; // the engine is gone, and with it whoever waits for this batch
    MultiTrackEngine& engine = *life->engine;
    auto lanes = std::exchange(engine.pendingAppends_, {});
    engine.pendingFlush_.reset();
    if (!lanes.empty()) engine.publishBatch(std::move(lanes));
    batch->isPublished = true;
    batch->published.resumeAll();
}

void MultiTrackEngine::publishBatch(std::vector<Track> batch) {
    const auto base = std::int64_t(tracks().size());
    std::unordered_set<std::string> taken;
    for (const auto& track : tracks())
        taken.insert(nameKey(track.name));
    for (std::size_t i = 0; i < batch.size(); ++i) {
        batch[i].name = uniqueTrackName(batch[i].name, taken);
        taken.insert(nameKey(batch[i].name));
        batch[i].index = base + std::int64_t(i);
    }
    auto next = tracks();
    next.insert(next.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    assignTracks(std::move(next));
    handOverLanes();
    scheduleAutomaticTempoDetection();
}

} // namespace norvi::editor
