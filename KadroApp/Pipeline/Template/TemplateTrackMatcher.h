#pragma once
// Carries out a routing plan in the open session: per template track, one duplicate per routed track,
// each copy given the width of the track it receives; then in one pass of the session (read once before
// the moves and once after them) every routed track's clips moved onto its copy, as many tracks in one
// cut and paste as stand in the order of their copies, the emptied tracks
// deleted together and their names given to the copies. Never throws: what cannot be done stays as
// imported and comes back as a warning.
#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/Gestures/TrackDeletionGuard.h"
#include "KadroApp/Pipeline/Template/TemplateRouting.h"

#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/ContinuousClock.h"
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionControlling;

class TemplateTrackMatcher {
public:
    using Width = ProToolsTrackInfo::Width;

    struct Group {
        std::string templateTrack;
        std::vector<std::string> tracks; // route order
        bool operator==(const Group&) const = default;
    };
    struct Outcome {
        std::vector<std::string> moved;
        // A track whose clips moved onto a copy that kept its own name -> that copy's name.
        std::map<std::string, std::string> renamed;
        std::vector<std::string> warnings;
        bool operator==(const Outcome&) const = default;
    };
    // One routed session track and the duplicate that is to receive its clips.
    struct Pair {
        std::string incoming;
        Width width = Width::unknown;
        std::string copy;
        bool operator==(const Pair&) const = default;
    };
    struct WidthPlan {
        std::vector<std::string> toMono;   // copy names
        std::vector<std::string> toStereo; // copy names
        std::vector<std::string> unknown;  // incoming names whose width is neither mono nor stereo
        bool operator==(const WidthPlan&) const = default;
    };

    // At most this many tracks move in one cut and paste: a stop still comes between a few of them.
    static constexpr std::size_t tracksPerLane = 4;

    explicit TemplateTrackMatcher(ProToolsSessionControlling& session,
                                  std::shared_ptr<Clock> clock = ContinuousClock::shared())
        : session_(session), clock_(std::move(clock)) {}

    asio::awaitable<Outcome> match(std::vector<TemplateRouting::Route> routes);
    // One group's copies made and its tracks moved onto them.
    asio::awaitable<Outcome> matchGroup(Group group, std::map<std::string, std::int64_t> channelCounts);

    // None when `attempts` reads in a row failed (one second apart).
    asio::awaitable<std::optional<std::vector<ProToolsTrackInfo>>> readTrackList(int attempts);
    // Tracks now in the session whose names are not in `notIn`; empty when the list cannot be read.
    asio::awaitable<std::vector<std::string>> freshNames(std::set<std::string> notIn);

    // Moves every clip of `from` onto `to` at the same positions; throws the failed operation's error.
    static asio::awaitable<void> moveClips(std::string from, std::string to, ProToolsSessionControlling& on);

    static std::vector<Group> groups(const std::vector<TemplateRouting::Route>& routes);
    // The template track itself when it is audio, else the first audio track anywhere inside it.
    static std::optional<ProToolsTrackInfo> seed(const std::string& templateTrack,
                                                 const std::vector<ProToolsTrackInfo>& in);
    static std::vector<ProToolsTrackInfo> fresh(const std::vector<ProToolsTrackInfo>& in,
                                                const std::set<std::string>& notIn);
    static WidthPlan widthPlan(const std::vector<Pair>& pairs, Width seedWidth);
    // Whether the route's track already stands where matching would put it: an audio track beside its
    // template track in that track's folder (or inside the template track when it is a folder), at the
    // route's width. Matching leaves such a track as it is.
    static bool standsOnItsTemplate(const TemplateRouting::Route& route,
                                    const std::vector<ProToolsTrackInfo>& in);

private:
    // A pair whose copy is made, waiting for its clips.
    struct PendingMove {
        Pair pair;
        std::string templateTrack;
    };
    // How a pending pair's move ended: not begun (the task was cancelled first, or before its cut was
    // sent), landed, or failed.
    struct Transfer {
        bool begun = false;
        std::exception_ptr failure;
    };
    // One cut and paste of several pairs, each track onto its copy; `members` are their pending indices.
    struct LaneMove {
        ClipTransferOnto onto;
        std::vector<std::size_t> members;
    };
    struct Transfers {
        std::vector<Transfer> each; // one per pending pair
        // The session as read after the last move, when nothing moved since.
        std::optional<norvi::protools::ProToolsSessionText> confirmed;
    };

    // A group whose copies are made: the surround tracks' copies ready, the others still at the seed's width.
    struct PreparedGroup {
        std::string templateTrack;
        ProToolsTrackInfo seed;
        std::vector<Pair> pairs; // copies of the seed, their widths not yet matched
        std::vector<PendingMove> wide;
    };

    // Makes the group's copies after the seed in route order; none when no copy could be made.
    asio::awaitable<std::optional<PreparedGroup>>
    prepareGroup(Group group, const std::map<std::string, std::int64_t>& channelCounts, Outcome& outcome);
    // Gives every group's copies their tracks' widths, one change per width for all the groups, and
    // answers the pairs whose copies are ready, group by group.
    asio::awaitable<std::vector<PendingMove>> readyAll(std::vector<PreparedGroup> groups,
                                                       std::vector<std::string>& warnings);
    // Moves every pending pair's clips in one pass, deletes the emptied tracks (or the copies of the
    // pairs that failed or were not begun) together and names each copy after its track. A stop ends
    // the pass between two pairs, or in a pair before its cut; the deletions and names are carried out
    // all the same.
    asio::awaitable<void> moveAll(std::vector<PendingMove> pending, Outcome& outcome);
    asio::awaitable<Transfers> transferAll(const std::vector<PendingMove>& pending);
    // The moves of the `moving` pairs over `range`, each of several tracks whose copies stand in the
    // session in the tracks' order.
    static std::vector<LaneMove> laneMoves(const std::vector<PendingMove>& pending, std::vector<std::size_t> moving,
                                           const norvi::protools::ProToolsSessionText& text, SampleRange range);
    // The part of a lane move's result that is `track`'s.
    static ClipTransferResult resultOf(const ClipTransferResult& result, const std::string& track);
    asio::awaitable<void> finishMoves(std::vector<PendingMove> pending, Transfers transfers,
                                      Outcome& outcome);
    asio::awaitable<void> nameCopy(const PendingMove& move, const std::vector<std::string>& deleted,
                                   const std::vector<TrackDeletionGuard::Kept>& kept, Outcome& outcome);
    // The groups' copies given the incoming tracks' widths; the pairs that could not be are deleted,
    // warned about and dropped.
    asio::awaitable<void> matchWidths(std::vector<PreparedGroup>& groups, std::vector<std::string>& warnings);
    // Duplicates the seed once per incoming track and answers the copies in list order; none, with
    // the copies removed where they cannot be trusted, when the duplication fails or falls short.
    asio::awaitable<std::optional<std::vector<std::string>>>
    duplicateSeed(std::string seedName, std::vector<ProToolsTrackInfo> before,
                  std::vector<std::string> incoming, std::vector<std::string>& warnings);
    // Makes the pair's copy at `channels` channels right after `after`, in the seed's folder; false
    // (warned) when it cannot.
    asio::awaitable<bool> placeWide(const Pair& pair, std::int64_t channels, std::string after,
                                    const ProToolsTrackInfo& seed, Outcome& outcome);
    asio::awaitable<void> discard(std::vector<std::string> names);

    ProToolsSessionControlling& session_;
    std::shared_ptr<Clock> clock_;
};

} // namespace kadro
