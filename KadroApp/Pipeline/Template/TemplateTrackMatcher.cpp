/*
 * Puts routed session tracks onto new copies of their template tracks. match() groups the routes
 * by template track and prepares each group in turn: it reads the session, picks a seed track,
 * duplicates it once for all tracks of one or two channels and has each surround track placed
 * separately. Only when the groups are prepared does readyAll() match widths and flatten them into
 * one list of moves, which goes to moveAll(). An Outcome travels through the steps and gathers the
 * warnings; a group that cannot be prepared adds one and does not hold up the others. Stops are
 * checked between the steps.
 */
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "KadroApp/Pipeline/NameList.h"
#include "KadroApp/ProTools/ProToolsSessionControlling.h"

#include "KadroShared/Core/Async/CancelToken.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <asio/this_coro.hpp>

#include <chrono>
#include <iterator>
#include <utility>

namespace kadro {

namespace {

using Kind = ProToolsTrackInfo::Kind;

// The pointer refers into `in`, so the list must outlive it and stay unchanged. The first of
// several equal names wins.
const ProToolsTrackInfo* trackNamedExactly(const std::string& name,
                                           const std::vector<ProToolsTrackInfo>& in) {
    for (const auto& t : in)
        if (t.name == name) return &t;
    return nullptr;
}

const ProToolsTrackInfo* trackNamedIgnoringCase(const std::string& name,
                                                const std::vector<ProToolsTrackInfo>& in) {
    const auto wanted = UnicodeText::lowerCased(name);
    for (const auto& t : in)
        if (UnicodeText::lowerCased(t.name) == wanted) return &t;
    return nullptr;
}

// The template track as the list holds it: by exact name, else ignoring letter case.
const ProToolsTrackInfo* templateTrackIn(const std::string& name, const std::vector<ProToolsTrackInfo>& in) {
    // Exact spelling goes first so that "Kick" and "kick" in one session stay two different
    // tracks.
    const auto* exact = trackNamedExactly(name, in);
    return exact ? exact : trackNamedIgnoringCase(name, in);
}

// Whether `track` lies anywhere beneath the folder `folder`, following parents through the list; a
// looping chain ends the search.
bool liesInsideFolder(const ProToolsTrackInfo& track, const std::string& folder,
                      const std::vector<ProToolsTrackInfo>& in) {
    // Guards against folders that name each other as parent: with A in B and B in A, the second
    // visit to a name returns false instead of looping forever.
    std::set<std::string> visited;
    std::string current = track.parentFolder;
    while (!current.empty()) {
        if (!visited.insert(current).second) return false;
        if (current == folder) return true;
        const auto* parent = trackNamedExactly(current, in);
        // A parent that is not in the list breaks the chain, and the track counts as outside the
        // folder.
        if (!parent) return false;
        current = parent->parentFolder;
    }
    return false;
}

// Words the warning after seed() has found nothing.
std::string missingSeedReason(const std::string& templateTrack, const std::vector<ProToolsTrackInfo>& in) {
    const auto* found = trackNamedIgnoringCase(templateTrack, in);
    if (!found) return "is not in the session";
    return ProToolsTrackInfo::isFolder(found->kind) ? "is a folder without an audio track"
                                                    : "is not an audio track";
}

// `from` is the number of warnings to keep and must not exceed the current size. The later ones go
// to the log as information and leave the list.
void dropStopped(std::vector<std::string>& warnings, std::size_t from) {
    for (auto w = warnings.begin() + static_cast<std::ptrdiff_t>(from); w != warnings.end(); ++w)
        Log::ptsl().info("[Template] Stopped: " + *w);
    warnings.resize(from);
}

std::vector<std::string> matcherTrackNames(const std::vector<ProToolsTrackInfo>& tracks) {
    std::vector<std::string> out;
    for (const auto& t : tracks)
        out.push_back(t.name);
    return out;
}

// The session's own reading wins, and the route's count only fills in an unknown width. A count of
// 6 gives `other`; a track without a count stays unknown.
ProToolsTrackInfo::Width incomingWidth(const ProToolsTrackInfo& incoming,
                                       const std::map<std::string, std::int64_t>& channelCounts) {
    if (incoming.width != ProToolsTrackInfo::Width::unknown) return incoming.width;
    const auto count = channelCounts.find(incoming.name);
    if (count == channelCounts.end()) return incoming.width;
    if (count->second == 1) return ProToolsTrackInfo::Width::mono;
    if (count->second == 2) return ProToolsTrackInfo::Width::stereo;
    return ProToolsTrackInfo::Width::other;
}

// The channel count of a surround track: the session's own width first, else the route's; none for a
// track of one or two channels.
std::optional<std::int64_t> surroundChannels(const ProToolsTrackInfo& track,
                                             const std::map<std::string, std::int64_t>& channelCounts) {
    // A known channel count settles it alone: 6 returns 6, while 2 returns none even if the route
    // says more.
    if (track.channels) return *track.channels > 2 ? track.channels : std::nullopt;
    const auto count = channelCounts.find(track.name);
    // The route's count is used only if the width is `other`, or unknown and derived from that
    // count. A track the session calls stereo is never surround, whatever its route says.
    if (incomingWidth(track, channelCounts) != ProToolsTrackInfo::Width::other ||
        count == channelCounts.end() || count->second <= 2)
        return std::nullopt;
    return count->second;
}

// The routed tracks still in the session as audio tracks; a warning for each other one.
std::vector<ProToolsTrackInfo> incomingTracksOf(const std::vector<std::string>& routed,
                                                const std::vector<ProToolsTrackInfo>& list,
                                                std::vector<std::string>& warnings) {
    std::vector<ProToolsTrackInfo> incoming;
    for (const auto& name : routed) {
        const auto* track = trackNamedExactly(name, list);
        if (!track)
            warnings.push_back(Log::quoted(name) + " is not in the session any more");
        else if (track->kind != Kind::audio)
            warnings.push_back(Log::quoted(name) + " is not an audio track");
        else
            incoming.push_back(*track);
    }
    return incoming;
}

} // namespace

// Groups come in the order their template track first appears, and tracks keep route order. Routes
// A to Drums, B to Bass and C to Drums give Drums {A, C}, then Bass {B}. Template names are
// compared exactly.
std::vector<TemplateTrackMatcher::Group>
TemplateTrackMatcher::groups(const std::vector<TemplateRouting::Route>& routes) {
    std::vector<Group> out;
    for (const auto& route : routes) {
        if (route.templateTrack.empty() || route.track.empty()) continue;
        auto group = std::find_if(out.begin(), out.end(),
                                  [&](const Group& g) { return g.templateTrack == route.templateTrack; });
        // Inserting can move the vector's storage, so the iterator is taken anew from insert().
        if (group == out.end()) group = out.insert(out.end(), Group{route.templateTrack, {}});
        group->tracks.push_back(route.track);
    }
    return out;
}

// An audio template track is its own seed. For a folder it is the first audio track in list order
// at any depth beneath it.
std::optional<ProToolsTrackInfo> TemplateTrackMatcher::seed(const std::string& templateTrack,
                                                            const std::vector<ProToolsTrackInfo>& in) {
    const auto* found = templateTrackIn(templateTrack, in);
    if (!found || found->kind == Kind::other) return std::nullopt;
    if (found->kind == Kind::audio) return *found;
    // Searches by found->name, not by the requested name: the folder may have matched ignoring
    // case, while parent names are compared exactly.
    for (const auto& t : in)
        if (t.kind == Kind::audio && liesInsideFolder(t, found->name, in)) return t;
    return std::nullopt;
}

// True if the routed track already lies where its template track puts it, with the channel count
// the route asks for. The template track itself does not count as placed.
bool TemplateTrackMatcher::standsOnItsTemplate(const TemplateRouting::Route& route,
                                               const std::vector<ProToolsTrackInfo>& in) {
    const auto* track = trackNamedExactly(route.track, in);
    const auto* templateTrack = templateTrackIn(route.templateTrack, in);
    if (!track || !templateTrack || track == templateTrack || track->kind != Kind::audio) return false;
    // Beneath a template folder any depth will do. Beside a template audio track both must share
    // the same parent folder, so a template track at the top level never qualifies.
    const bool placed =
        ProToolsTrackInfo::isFolder(templateTrack->kind)
            ? liesInsideFolder(*track, templateTrack->name, in)
            : !templateTrack->parentFolder.empty() && track->parentFolder == templateTrack->parentFolder;
    if (!placed) return false;
    // The exact count comes first, then the width. Zero stands for a count that cannot be told,
    // which matches no route of one or more channels.
    const auto channels = track->channels                 ? *track->channels
                          : track->width == Width::mono   ? 1
                          : track->width == Width::stereo ? 2
                                                          : 0;
    return channels == route.channelCount;
}

// Tells new tracks by name alone, so a track renamed since `notIn` was taken also counts as fresh.
std::vector<ProToolsTrackInfo> TemplateTrackMatcher::fresh(const std::vector<ProToolsTrackInfo>& in,
                                                           const std::set<std::string>& notIn) {
    std::vector<ProToolsTrackInfo> out;
    for (const auto& t : in)
        if (!notIn.count(t.name)) out.push_back(t);
    return out;
}

// Returns nothing if every attempt failed or a stop came in; an empty list is a successful
// reading. Callers must keep the two apart.
asio::awaitable<std::optional<std::vector<ProToolsTrackInfo>>>
TemplateTrackMatcher::readTrackList(int attempts) {
    // At least one reading is made, even for a count of zero or less.
    attempts = std::max(attempts, 1);
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        // The handler only swallows the error, because co_await is not allowed inside a catch
        // block; the stop check and the wait follow after it.
        try {
            auto reading = session_.trackList();
            co_return co_await std::move(reading);
        } catch (const std::exception&) {
        }
        // A stop ends the waiting: what is left to do then needs no list.
        if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
        Log::ptsl().info("[Template] Track list not readable (attempt " + std::to_string(attempt) + "/" +
                         std::to_string(attempts) + ")");
        auto waiting = clock_->sleep(std::chrono::seconds(1));
        co_await std::move(waiting);
    }
    co_return std::nullopt;
}

// Takes the set by value so that the coroutine owns it across its suspensions. An empty result
// means either no new tracks or an unreadable list.
asio::awaitable<std::vector<std::string>> TemplateTrackMatcher::freshNames(std::set<std::string> notIn) {
    auto reading = readTrackList(2);
    const auto list = co_await std::move(reading);
    co_return list ? matcherTrackNames(fresh(*list, notIn)) : std::vector<std::string>{};
}

asio::awaitable<TemplateTrackMatcher::Outcome>
TemplateTrackMatcher::match(std::vector<TemplateRouting::Route> routes) {
    std::map<std::string, std::int64_t> channelCounts;
    // emplace() keeps the first count if a track appears in several routes.
    for (const auto& route : routes)
        channelCounts.emplace(route.track, route.channelCount);

    Outcome run;
    std::vector<PreparedGroup> prepared;
    for (auto& group : groups(routes)) {
        if (isCancelled(co_await asio::this_coro::cancellation_state)) break;
        // Marks where this group's warnings start, so that a stop removes only those and leaves
        // the earlier groups' warnings in place.
        const auto warned = run.warnings.size();
        auto preparing = prepareGroup(std::move(group), channelCounts, run);
        auto ready = co_await std::move(preparing);
        // What a stop cut short is no failure of the group's: the job's end says what it left.
        if (isCancelled(co_await asio::this_coro::cancellation_state))
            dropStopped(run.warnings, warned);
        if (ready) prepared.push_back(std::move(*ready));
    }
    // Runs after a stop too: the groups prepared so far already have copies in the session, and
    // these must still reach moveAll().
    auto readying = readyAll(std::move(prepared), run.warnings);
    auto pending = co_await std::move(readying);
    auto moving = moveAll(std::move(pending), run);
    co_await std::move(moving);
    Log::ptsl().info("[Template] " + std::to_string(run.moved.size()) + "/" + std::to_string(routes.size()) +
                     " track(s) moved onto template copies");
    for (const auto& warning : run.warnings)
        Log::ptsl().error("[Template] " + warning);
    co_return run;
}

// Takes one group through the same steps as match(), without its stop handling or logging. The
// counts are held by value because prepareGroup() only refers to them while this coroutine waits.
asio::awaitable<TemplateTrackMatcher::Outcome>
TemplateTrackMatcher::matchGroup(Group group, std::map<std::string, std::int64_t> channelCounts) {
    Outcome outcome;
    auto preparing = prepareGroup(std::move(group), channelCounts, outcome);
    auto prepared = co_await std::move(preparing);
    std::vector<PreparedGroup> groups;
    if (prepared) groups.push_back(std::move(*prepared));
    auto readying = readyAll(std::move(groups), outcome.warnings);
    auto pending = co_await std::move(readying);
    auto moving = moveAll(std::move(pending), outcome);
    co_await std::move(moving);
    co_return outcome;
}

asio::awaitable<std::vector<TemplateTrackMatcher::PendingMove>>
TemplateTrackMatcher::readyAll(std::vector<PreparedGroup> groups, std::vector<std::string>& warnings) {
    // After a stop no width changes: moving begins no pair then, and the copies go.
    if (!isCancelled(co_await asio::this_coro::cancellation_state)) {
        auto widening = matchWidths(groups, warnings);
        co_await std::move(widening);
    }
    // Group order is kept, and within a group the surround moves come before the pairs. The pairs
    // get their template track's name only here; the surround moves already carry it.
    std::vector<PendingMove> pending;
    for (auto& group : groups) {
        pending.insert(pending.end(), std::make_move_iterator(group.wide.begin()),
                       std::make_move_iterator(group.wide.end()));
        for (auto& pair : group.pairs)
            pending.push_back({std::move(pair), group.templateTrack});
    }
    co_return pending;
}

// Returns nothing only when the list is unreadable or there is no seed, before anything was
// created. Failed duplication still returns a group, since its surround tracks can go ahead. The
// counts and the outcome are references and must live until this coroutine ends.
asio::awaitable<std::optional<TemplateTrackMatcher::PreparedGroup>>
TemplateTrackMatcher::prepareGroup(Group group, const std::map<std::string, std::int64_t>& channelCounts,
                                   Outcome& outcome) {
    auto& warnings = outcome.warnings;
    const auto& templateTrack = group.templateTrack;
    // This reading serves twice: the seed is chosen from it, and duplicateSeed() later tells the
    // copies by their absence from it.
    auto readingBefore = readTrackList(5);
    const auto before = co_await std::move(readingBefore);
    if (!before) {
        warnings.push_back("Could not read the session's tracks: " + NameList::quoted(group.tracks) +
                           " left as imported");
        co_return std::nullopt;
    }
    const auto seedTrack = seed(templateTrack, *before);
    if (!seedTrack) {
        warnings.push_back("Template track " + Log::quoted(templateTrack) + " " +
                           missingSeedReason(templateTrack, *before) + ": " + NameList::quoted(group.tracks) +
                           " left as imported");
        co_return std::nullopt;
    }
    const auto& seedName = seedTrack->name;
    if (ProToolsTrackInfo::isFolder(templateTrackIn(templateTrack, *before)->kind))
        Log::ptsl().info("[Template] " + Log::quoted(templateTrack) +
                         " is a folder: duplicating its member " + Log::quoted(seedName));

    const auto incoming = incomingTracksOf(group.tracks, *before, warnings);
    // The seed's copies take the tracks of one or two channels; a surround track cannot take a copy of
    // the seed's width and gets a track of its own width in the seed's folder instead.
    std::vector<std::optional<std::int64_t>> wideChannels;
    // `wideChannels` runs parallel to `incoming`, while `narrow` holds only the rest. For A mono,
    // B with 6 channels and C stereo they are {none, 6, none} and {A, C}.
    std::vector<std::string> narrow;
    for (const auto& t : incoming) {
        wideChannels.push_back(surroundChannels(t, channelCounts));
        if (!wideChannels.back()) narrow.push_back(t.name);
    }
    std::optional<std::vector<std::string>> copies;
    // With surround tracks only, the seed is not duplicated, so no unused copy appears.
    if (!narrow.empty()) {
        auto duplicating = duplicateSeed(seedName, *before, narrow, warnings);
        copies = co_await std::move(duplicating);
    }

    // Each track's new track lands where it stands in route order: the copies follow the seed in
    // that order, and a surround track is made right after the track before it.
    PreparedGroup prepared{templateTrack, *seedTrack, {}, {}};
    auto& pairs = prepared.pairs;
    std::string previous = seedName;
    // Advances only for narrow tracks: of A, B and C above, A takes copy 0, B is placed after that
    // copy, and C takes copy 1. The index stays in range because duplicateSeed() returns exactly
    // one copy per narrow name.
    std::size_t nextCopy = 0;
    for (std::size_t i = 0; i < incoming.size(); ++i) {
        const auto& name = incoming[i].name;
        if (!wideChannels[i]) {
            // Without copies the narrow tracks stay as imported, and duplicateSeed() has already
            // added the warning.
            if (!copies) continue;
            pairs.push_back({name, incomingWidth(incoming[i], channelCounts), (*copies)[nextCopy++]});
            previous = pairs.back().copy;
            continue;
        }
        const Pair wide{name, Width::other, name + " (template)"};
        auto placing = placeWide(wide, *wideChannels[i], previous, *seedTrack, outcome);
        // After a failed placement `previous` stays as it was, so the next surround track is
        // placed after a track that was really made.
        if (!co_await std::move(placing)) continue;
        prepared.wide.push_back({wide, templateTrack});
        previous = wide.copy;
    }
    co_return prepared;
}

// Returns one copy name per incoming track, in session order, or nothing after adding a warning.
// The first three arguments are held by value, so they last across the suspensions.
asio::awaitable<std::optional<std::vector<std::string>>>
TemplateTrackMatcher::duplicateSeed(std::string seedName, std::vector<ProToolsTrackInfo> before,
                                    std::vector<std::string> incoming, std::vector<std::string>& warnings) {
    const auto count = std::to_string(incoming.size());
    const auto namesBefore = [&] {
        const auto names = matcherTrackNames(before);
        return std::set<std::string>(names.begin(), names.end());
    }();
    // Kept for later because the clean-up has to co_await, which a catch block does not allow.
    std::exception_ptr duplicationFailure;
    try {
        auto duplicating = session_.duplicateTracks({seedName}, static_cast<std::int64_t>(incoming.size()));
        co_await std::move(duplicating);
    } catch (...) {
        duplicationFailure = std::current_exception();
    }
    if (duplicationFailure) {
        // A call that fails may still have made some of the copies, so whatever is new since
        // `before` is discarded.
        auto looking = freshNames(namesBefore);
        auto strays = co_await std::move(looking);
        auto discarding = discard(std::move(strays));
        co_await std::move(discarding);
        warnings.push_back("Duplicating " + Log::quoted(seedName) + " \u00d7" + count + " failed (" +
                           describeFailure(duplicationFailure) + "): " + NameList::quoted(incoming) +
                           " left as imported");
        co_return std::nullopt;
    }

    // The copies' names are learned only by comparing this list with the earlier one.
    auto reading = readTrackList(5);
    const auto after = co_await std::move(reading);
    // Without a list the copies cannot be named, so none can be discarded here and the warning
    // asks for a check instead.
    if (!after) {
        warnings.push_back("Could not read the session after duplicating " + Log::quoted(seedName) +
                           ": check it for extra copies");
        co_return std::nullopt;
    }
    const auto copies = fresh(*after, namesBefore);
    const auto copyNames = matcherTrackNames(copies);
    const bool allAudio = std::all_of(copies.begin(), copies.end(),
                                      [](const ProToolsTrackInfo& t) { return t.kind == Kind::audio; });
    // prepareGroup() pairs copies with tracks by position, so the count must match exactly: two
    // copies for three tracks would make it read past the end. A new track that is not audio also
    // rejects the whole set.
    if (copies.size() != incoming.size() || !allAudio) {
        auto discarding = discard(copyNames);
        co_await std::move(discarding);
        warnings.push_back("Duplicating " + Log::quoted(seedName) + " made " + NameList::quoted(copyNames) +
                           " for " + count + " track(s): removed, tracks left as imported");
        co_return std::nullopt;
    }
    Log::ptsl().info("[Template] " + Log::quoted(seedName) + " \u00d7" + count + " \u2192 " +
                     NameList::quoted(copyNames));
    co_return copyNames;
}

} // namespace kadro
