// Selection, edit and clip operations: thin calls on one scripting channel each. Verifying an edit is
// the caller's business.
#include "KadroApp/ProTools/LiveProToolsSession.h"

namespace kadro {

using norvi::protools::PTSLNewTrackType;
using norvi::protools::PTSLSelectionMode;
using norvi::protools::PTSLTimelineLocationType;
using norvi::protools::PTSLTrackFormat;
using norvi::protools::PTSLTrackInsertionPoint;
using norvi::protools::PTSLTrackTimebase;
using norvi::protools::TimelineSelection;

namespace {

// The track alone selected, then every clip on it.
asio::awaitable<void> selectClipsOf(norvi::protools::PTSLClient& kit, std::string onTrack) {
    // An exception from the selection leaves the coroutine before the clip command is sent.
    auto selecting = kit.selectTracksByName({onTrack}, PTSLSelectionMode::replace);
    co_await std::move(selecting);
    auto clips = kit.selectAllClipsOnTrack(onTrack);
    co_await std::move(clips);
}

// No track selected, then one stereo folder last.
asio::awaitable<void> createFolderTrack(norvi::protools::PTSLClient& kit, std::string named) {
    // Awaited before the create, so the folder is made with the selection already cleared.
    auto clearing = kit.selectTracksByName({}, PTSLSelectionMode::replace);
    co_await std::move(clearing);
    // Placed last, which needs no reference track, hence the nullopt.
    auto creating = kit.createTracks(1, named, PTSLTrackFormat::stereo, PTSLNewTrackType::basicFolder,
                                     PTSLTrackTimebase::samples, PTSLTrackInsertionPoint::last, std::nullopt);
    co_await std::move(creating);
}

} // namespace

asio::awaitable<void> LiveProToolsSession::setTimelineSelection(std::int64_t start, std::int64_t end) {
    // Sent through the raw client, while timelineSelection reads through the typed one; each
    // channel registers by itself.
    auto work = channels_.withExtension<void>([start, end](norvi::protools::PTSLExtensionClient& raw) {
        return raw.setTimelineSelection(start, end);
    });
    co_await onMain(std::move(work));
}

asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>>
LiveProToolsSession::timelineSelection() {
    auto work = [](LiveProToolsSession& self)
        -> asio::awaitable<std::optional<std::pair<std::int64_t, std::int64_t>>> {
        // Asks for samples because parseSamplePosition takes plain whole numbers; a timecode with
        // colons would be rejected.
        auto reading = self.channels_.withKit<std::optional<TimelineSelection>>(
            [](Kit& kit) { return kit.timelineSelection(PTSLTimelineLocationType::samples); });
        const auto selection = co_await std::move(reading);
        if (!selection) co_return std::nullopt;
        const auto start = parseSamplePosition(selection->start);
        const auto end = parseSamplePosition(selection->stop);
        // One unreadable end discards both: "48000" and "+96000" give {48000, 96000}, while
        // "48000" and "" give nullopt.
        if (!start || !end) co_return std::nullopt;
        co_return std::pair{*start, *end};
    }(*this);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::selectTracks(std::vector<std::string> names) {
    // `names` is captured by reference; it lives in this coroutine's frame, which stays until the
    // co_await below has finished. An empty list clears the selection.
    auto work = channels_.withKit<void>(
        [&](Kit& kit) { return kit.selectTracksByName(names, PTSLSelectionMode::replace); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::selectAllClips(std::string onTrack) {
    // Both commands run inside one withKit call, as one operation on the channel. selectClipsOf
    // takes the name by value and so keeps a copy of its own.
    auto work = channels_.withKit<void>([&onTrack](Kit& kit) { return selectClipsOf(kit, onTrack); });
    co_await onMain(std::move(work));
}

// Takes no target: it acts on what is selected in Pro Tools at that moment, so the selection has
// to be made first.
asio::awaitable<void> LiveProToolsSession::cut() {
    auto work = channels_.withKit<void>([](Kit& kit) { return kit.cut(); });
    co_await onMain(std::move(work));
}

// Depends, like cut, on the state earlier calls left in Pro Tools. The facade does not serialise
// its callers, so they must keep other edits from coming between.
asio::awaitable<void> LiveProToolsSession::paste() {
    auto work = channels_.withKit<void>([](Kit& kit) { return kit.paste(); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::spotClip(std::string id, std::string onTrack,
                                                    std::int64_t atSample) {
    // The captured references stay valid because this coroutine awaits the work before its
    // parameters go.
    auto work = channels_.withExtension<void>([&](norvi::protools::PTSLExtensionClient& raw) {
        return raw.spotClip(id, onTrack, atSample, std::nullopt);
    });
    co_await onMain(std::move(work));
}

// Tracks are addressed by name, so after a success later calls must use `to`.
asio::awaitable<void> LiveProToolsSession::renameTrack(std::string current, std::string to) {
    auto work = channels_.withKit<void>([&](Kit& kit) { return kit.renameTargetTrack(current, to); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> LiveProToolsSession::setTrackColor(std::vector<std::string> names,
                                                         std::int64_t colorIndex) {
    // One command gives all the named tracks the same colour; the index is passed on as given.
    auto work = channels_.withKit<void>([&](Kit& kit) { return kit.setTrackColor(names, colorIndex); });
    co_await onMain(std::move(work));
}

// The earlier track selection is lost, because createFolderTrack clears it first; a caller that
// needs it must select again.
asio::awaitable<void> LiveProToolsSession::createFolder(std::string named) {
    auto work = channels_.withKit<void>([&named](Kit& kit) { return createFolderTrack(kit, named); });
    co_await onMain(std::move(work));
}

asio::awaitable<std::vector<norvi::protools::PTSLClipListEntry>> LiveProToolsSession::clipList() {
    // The entries are returned in the raw client's own type, unconverted.
    auto work = channels_.withExtension<std::vector<norvi::protools::PTSLClipListEntry>>(
        [](norvi::protools::PTSLExtensionClient& raw) { return raw.clipList(); });
    co_return co_await onMain(std::move(work));
}

} // namespace kadro
