// The track operations of the scripting client.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/Color/BodyGetColorPalette.h"
#include "NorviProToolsKit/Messaging/Color/BodySetTrackColor.h"
#include "NorviProToolsKit/Messaging/Color/ColorPaletteReply.h"
#include "NorviProToolsKit/Messaging/Track/BodyDeleteTracks.h"
#include "NorviProToolsKit/Messaging/Track/BodyRenameTargetTrack.h"
#include "NorviProToolsKit/Messaging/Track/BodySelectTracksByName.h"
#include "NorviProToolsKit/Messaging/Track/BodyTrackMessage.h"
#include "NorviProToolsKit/Messaging/Track/BodyTrackState.h"
#include "NorviProToolsKit/Messaging/Track/CreateNewTracksReply.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>

namespace norvi::protools {

namespace values = PTSLReplyValues;

namespace {

// The log line of a track-list reply without a usable "track_list".
std::string_view missingTrackListLine(int listing) {
    // The cast value of TrackListing indexes this table with no bounds check, so the lines must
    // stand in the order of its values, and a new listing needs a line of its own. Each line keeps
    // one {} for the excerpt: as run-time format strings they are not checked by the compiler, and
    // a second {} would make fmt throw.
    static constexpr std::string_view lines[] = {
        "PTSL GetTrackList: no 'track_list' in body: {}",
        "PTSL GetTrackList(selected): no 'track_list' in body: {}",
        "PTSL GetTrackList (isolation): no 'track_list' in body: {}",
    };
    return lines[listing];
}

} // namespace

// ---- reading ----

asio::awaitable<std::vector<kadro::Json>> GRPCPTSLClient::trackListEntries(TrackListing listing) {
    // Only the selected listing sets the flag. The full and the isolation listing send the same
    // body and differ in the logging below and in how their callers read the entries.
    const BodyTrackMessage body(hostVersion_, listing == TrackListing::selected);
    auto work = performOnMain(PTSLCommand::getTrackList, body, Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    // A session without tracks may leave the list out.
    const auto* list = PTSLReplyValues::objectList(reply, "track_list");
    // A null list fails here instead of becoming an empty vector, so that callers cannot take an
    // unusable reply for a session with no tracks.
    if (!list) {
        PTSLLog::error(fmt::format(fmt::runtime(missingTrackListLine(static_cast<int>(listing))),
                                   PTSLReplyBody::excerpt(response.bodyJSON, 500)));
        throw PTSLReplyBody::missingKey(PTSLCommand::getTrackList, "track_list");
    }
    // An empty list is a valid answer for each listing. It is logged only for the full one,
    // because an empty selection is ordinary.
    if (list->empty() && listing == TrackListing::all)
        PTSLLog::info(fmt::format("PTSL GetTrackList → 0 tracks; body: {}",
                                  PTSLReplyBody::excerpt(response.bodyJSON, 500)));
    co_return std::vector<kadro::Json>(std::make_move_iterator(list->begin()),
                                       std::make_move_iterator(list->end()));
}

asio::awaitable<std::vector<Track>> GRPCPTSLClient::getTrackListOnMain() {
    auto work = trackListEntries(TrackListing::all);
    const auto entries = co_await std::move(work);
    std::vector<Track> tracks;
    tracks.reserve(entries.size());
    for (const auto& entry : entries)
        tracks.push_back(Track::fromEntry(entry));
    co_return tracks;
}

asio::awaitable<std::vector<Track>> GRPCPTSLClient::getSelectedTracksOnMain() {
    auto work = trackListEntries(TrackListing::selected);
    const auto entries = co_await std::move(work);
    std::vector<Track> selected;
    // Filled completely before any track is judged, because a member may come before its folder in
    // the reply. Names are normalised here and again at the lookup, so two Unicode spellings that
    // normalise alike still match.
    std::unordered_set<std::string> names;
    for (const auto& entry : entries) {
        selected.push_back(Track::fromEntry(entry));
        names.insert(kadro::UnicodeText::normalized(selected.back().name));
    }
    // A selected folder stands for its selected members.
    std::vector<Track> kept;
    // With Drums (no parent), Kick (parent Drums) and Bass (parent Rhythm, not selected), Kick is
    // dropped while Drums and Bass stay, in the reply's order. A selected folder inside a selected
    // folder goes too, yet its name stays in the set, so its own members are dropped as well.
    // Moving tracks out does not disturb later lookups, since the set holds copies of the names.
    for (auto& track : selected)
        if (track.parent.empty() || !names.count(kadro::UnicodeText::normalized(track.parent)))
            kept.push_back(std::move(track));
    PTSLLog::info(fmt::format("PTSL selected tracks: {} → {} after dropping members of selected folders",
                              entries.size(), kept.size()));
    co_return kept;
}

// Entries that give no isolation state are skipped, so the result can be shorter than the track
// list and its positions need not match those of getTrackList.
asio::awaitable<std::vector<TrackIsolationState>> GRPCPTSLClient::trackIsolationStatesOnMain() {
    auto work = trackListEntries(TrackListing::isolation);
    const auto entries = co_await std::move(work);
    std::vector<TrackIsolationState> states;
    for (const auto& entry : entries)
        if (auto state = TrackIsolationState::fromEntry(entry)) states.push_back(std::move(*state));
    // Takes a pointer to one of the bool members, so a single pass-and-count serves all three
    // flags of the log line.
    const auto count = [&](bool TrackIsolationState::*flag) {
        return std::count_if(states.begin(), states.end(), [&](const auto& s) { return s.*flag; });
    };
    PTSLLog::info(fmt::format("PTSL isolation snapshot: {} tracks — soloed {}, muted {}, solo-safe {}",
                              states.size(), count(&TrackIsolationState::isSoloed),
                              count(&TrackIsolationState::isMuted), count(&TrackIsolationState::isSoloSafe)));
    co_return states;
}

// The reading calls share this shape: self keeps the client alive in the coroutine frame while the
// work is suspended, and the part that uses the client's state is handed to onMain. Asio
// awaitables start lazily, so shared_from_this() runs only once the result is awaited. The client
// must be owned by a shared_ptr, and the caller must hold it until then.
asio::awaitable<std::vector<Track>> GRPCPTSLClient::getTrackList() {
    auto self = shared_from_this();
    auto work = self->getTrackListOnMain();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<Track>> GRPCPTSLClient::getSelectedTracks() {
    auto self = shared_from_this();
    auto work = self->getSelectedTracksOnMain();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<TrackIsolationState>> GRPCPTSLClient::trackIsolationStates() {
    auto self = shared_from_this();
    auto work = self->trackIsolationStatesOnMain();
    co_return co_await onMain(std::move(work));
}

// ---- creating ----

asio::awaitable<std::vector<std::string>>
GRPCPTSLClient::createTracks(std::int64_t count, std::string name, PTSLTrackFormat format,
                             PTSLNewTrackType type, PTSLTrackTimebase timebase,
                             PTSLTrackInsertionPoint insertionPoint, std::optional<std::string> relativeTo) {
    // Built from the arguments alone; createTracksOnMain adds the host version.
    BodyCreateNewTracks body(count, std::move(name), format, type, timebase, insertionPoint,
                             std::move(relativeTo), std::nullopt);
    auto self = shared_from_this();
    auto work = self->createTracksOnMain(std::move(body));
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> GRPCPTSLClient::createTracksOnMain(BodyCreateNewTracks body) {
    // Set here and not in createTracks, so that hostVersion_ is read inside the work given to
    // onMain. It has to precede performOnMain, which is handed this body.
    body.hostVersion = hostVersion_;
    auto work = performOnMain(PTSLCommand::createNewTracks, body, Tolerance(), true);
    const auto response = co_await std::move(work);
    // The tracks exist once the command succeeded: a reply that does not say their names is an error,
    // not the answer that none were made.
    auto reply = response.decodeBody<CreateNewTracksReply>(PTSLCommand::createNewTracks);
    co_return reply.created_track_names.value_or(std::vector<std::string>{});
}

// ---- the commands of newer hosts ----

void GRPCPTSLClient::requireTrackMutation(PTSLCommand command) const {
    // Any command other than deleteTracks is judged by the host's support for track colours, which
    // fits getColorPalette and setTrackColor. A newly gated command with a different threshold
    // needs its own case here.
    const bool known = command == PTSLCommand::deleteTracks ? PTSLVocabulary::hasDeleteTracks(hostVersion_)
                                                            : PTSLVocabulary::hasTrackColors(hostVersion_);
    if (!known)
        throw PTSLError::commandFailed(std::string(commandName(command)) +
                                       " requires Pro Tools 2025.10 or later");
}

// The check comes before send, so a refused command never gets that far. As this is a coroutine,
// the refusal is thrown when the result is awaited and not when sendGated is called.
asio::awaitable<void> GRPCPTSLClient::sendGated(PTSLCommand command, std::function<PTSLBody()> makeBody) {
    requireTrackMutation(command);
    auto work = send(command, std::move(makeBody));
    co_await std::move(work);
}

asio::awaitable<void> GRPCPTSLClient::deleteTracks(std::vector<std::string> named) {
    auto self = shared_from_this();
    // The body is given as a factory. It copies the captured names into the body instead of moving
    // them, so calling it again would build an equal body and not an empty one.
    auto work = self->sendGated(PTSLCommand::deleteTracks,
                                [named = std::move(named)] { return PTSLBody(BodyDeleteTracks{named}); });
    co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> GRPCPTSLClient::trackColorPalette() {
    auto self = shared_from_this();
    auto work = self->trackColorPaletteOnMain();
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<std::string>> GRPCPTSLClient::trackColorPaletteOnMain() {
    // Stands outside the try block below: a host that is too old, like a failed command, is
    // reported to the caller and does not pass for an empty palette.
    requireTrackMutation(PTSLCommand::getColorPalette);
    auto work = performOnMain(PTSLCommand::getColorPalette,
                              BodyGetColorPalette{PTSLColorPaletteTarget::tracks}, Tolerance(), true);
    const auto response = co_await std::move(work);
    // Guards the decoding alone. An empty result therefore means either a reply without colours or
    // one that could not be decoded, and the caller cannot tell which.
    try {
        auto reply = response.decodeBody<ColorPaletteReply>(PTSLCommand::getColorPalette);
        co_return reply.color_list.value_or(std::vector<std::string>{});
    } catch (const PTSLError&) {
        // An unreadable palette is an empty one; the command itself succeeded.
    }
    co_return std::vector<std::string>{};
}

asio::awaitable<void> GRPCPTSLClient::setTrackColor(std::vector<std::string> trackNames,
                                                    std::int64_t colorIndex) {
    auto self = shared_from_this();
    // Neither the names nor the index are compared with the session or the palette here.
    auto work = self->sendGated(PTSLCommand::setTrackColor, [names = std::move(trackNames), colorIndex] {
        return PTSLBody(BodySetTrackColor{names, colorIndex});
    });
    co_await onMain(std::move(work));
}

// ---- states, names and selection ----

asio::awaitable<void> GRPCPTSLClient::setTrackState(PTSLCommand command, std::vector<std::string> trackNames,
                                                    bool enabled) {
    // One body serves every on/off state, and only the command says which state is meant. Nothing
    // here checks that the command takes such a body, so callers must pass a matching one. It goes
    // straight to send, without the version check of sendGated.
    auto self = shared_from_this();
    auto work = self->send(command, [names = std::move(trackNames), enabled] {
        return PTSLBody(BodyTrackState{names, enabled});
    });
    co_await onMain(std::move(work));
}

// Needs no self of its own: setTrackState takes one as soon as it starts, and the client is not
// touched after it returns. The same goes for the mute and open variants.
asio::awaitable<void> GRPCPTSLClient::setTrackSoloState(std::vector<std::string> trackNames, bool enabled) {
    co_await setTrackState(PTSLCommand::setTrackSoloState, std::move(trackNames), enabled);
}

asio::awaitable<void> GRPCPTSLClient::setTrackMuteState(std::vector<std::string> trackNames, bool enabled) {
    co_await setTrackState(PTSLCommand::setTrackMuteState, std::move(trackNames), enabled);
}

asio::awaitable<void> GRPCPTSLClient::setTrackOpenState(std::vector<std::string> trackNames, bool enabled) {
    co_await setTrackState(PTSLCommand::setTrackOpenState, std::move(trackNames), enabled);
}

// The strings are taken by value because a coroutine's parameters live in its frame. References
// could dangle if the caller's strings were gone before the lazy start.
asio::awaitable<void> GRPCPTSLClient::renameTargetTrack(std::string currentName, std::string newName) {
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::renameTargetTrack,
                           [current = std::move(currentName), next = std::move(newName)] {
                               return PTSLBody(BodyRenameTargetTrack{current, next});
                           });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::selectTracksByName(std::vector<std::string> trackNames,
                                                         PTSLSelectionMode mode) {
    auto self = shared_from_this();
    // The names and the mode are captured by value, so the factory does not depend on this
    // coroutine's parameters once it has been handed to send.
    auto work = self->send(PTSLCommand::selectTracksByName, [names = std::move(trackNames), mode] {
        return PTSLBody(BodySelectTracksByName(names, mode));
    });
    co_await onMain(std::move(work));
}

} // namespace norvi::protools
