// The timeline-selection, clip and memory-location operations of the scripting client.
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"

// GCC 12 reports Asio's coroutine frame allocator as a mismatched new/delete pair: a known false positive.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include "NorviProToolsKit/Client/PTSLReplyBody.h"
#include "NorviProToolsKit/Envelope/PTSLLog.h"
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/Clip/BodyRenameTargetClip.h"
#include "NorviProToolsKit/Messaging/Clip/BodySelectAllClipsOnTrack.h"
#include "NorviProToolsKit/Messaging/Paging/BodyPagedList.h"
#include "NorviProToolsKit/Messaging/Session/BodySetTimelineSelection.h"
#include "NorviProToolsKit/Models/PTSLReplyValues.h"

#include <fmt/format.h>

#include <algorithm>

namespace norvi::protools {

namespace values = PTSLReplyValues;

namespace {

// These limits serve twice: the page body sends them to the host, and remainingPages compares page
// sizes with them to spot a short, final page. Both uses must keep the same number.
constexpr std::int64_t clipPageLimit = 10000;
constexpr std::int64_t memoryLocationPageLimit = 1000;

// Strips spaces and tabs from both ends; line breaks stay. Blank text gives an empty string, which
// readSelection takes as a missing position. For " 01:00:00:00 " the first kept index is 1 and the
// last is 11, so 11 characters are copied.
std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return std::string(text.substr(first, text.find_last_not_of(" \t") - first + 1));
}

// A named function, so that it fits the plain function pointer in Listing::entries. Callers test
// the result for null before using it.
const kadro::Json* memoryLocationEntries(const kadro::Json& reply) {
    return values::objectList(reply, "memory_locations");
}

} // namespace

// A paged listing command: how a page is asked for and where its entries are.
struct GRPCPTSLClient::Listing {
    PTSLCommand command;
    // Must equal the limit that `page` puts into its body. If it were larger, a full page would
    // look short and a listing without a stated total would end early.
    std::int64_t limit;
    std::string key; // named in errors
    // The offset counts entries, not pages.
    std::function<PTSLBody(std::int64_t offset)> page;
    // Null means the reply holds no such list; an empty list is a different answer and can mark
    // the end of the listing.
    const kadro::Json* (*entries)(const kadro::Json& reply);
};

// ---- timeline selection ----

asio::awaitable<std::optional<TimelineSelection>> GRPCPTSLClient::readSelection(BodyGetTimelineSelection body,
                                                                                bool pointIsSelection) {
    auto work = performOnMain(PTSLCommand::getTimelineSelection, body, Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    // A reply that parses but is no JSON object is logged and reported as no selection. A decoding
    // error from the parse is not caught here and reaches the caller.
    if (!reply.is_object()) {
        const auto excerpt = PTSLReplyBody::excerpt(response.bodyJSON, 300);
        if (pointIsSelection)
            PTSLLog::error(fmt::format("PTSL GetTimelineSelection ({}): unreadable body: {}",
                                       rawValue(body.locationType), excerpt));
        else
            PTSLLog::error(fmt::format("PTSL GetTimelineSelection: unreadable body: {}", excerpt));
        co_return std::nullopt;
    }
    // A position that is absent or not text becomes an empty string here, so it ends as no
    // selection rather than as an error.
    const auto start = trimmedBlanks(values::text(values::member(reply, "in_time")).value_or(""));
    const auto stop = trimmedBlanks(values::text(values::member(reply, "out_time")).value_or(""));
    // Equal ends mean a bare cursor. With both at "01:00:00:00", getTimelineSelection yields
    // nothing, while timelineSelection returns the point as a selection. The comparison is on
    // trimmed text, not on time values.
    if (start.empty() || stop.empty() || (!pointIsSelection && start == stop)) co_return std::nullopt;
    co_return TimelineSelection{start, stop};
}

asio::awaitable<std::optional<TimelineSelection>> GRPCPTSLClient::getTimelineSelection() {
    // Held in this coroutine's frame, `self` keeps the client alive until the work has finished,
    // since the member coroutine itself holds just a bare `this`. The other public operations
    // below do the same.
    auto self = shared_from_this();
    // Without a host version the body always names the unit the oldest way.
    auto work = self->readSelection(
        BodyGetTimelineSelection{PTSLTimelineLocationType::timeCode, std::nullopt}, false);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::optional<TimelineSelection>>
GRPCPTSLClient::timelineSelection(PTSLTimelineLocationType in) {
    auto self = shared_from_this();
    auto work = self->readSelectionIn(in);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::optional<TimelineSelection>>
GRPCPTSLClient::readSelectionIn(PTSLTimelineLocationType in) {
    // hostVersion_ belongs to the main executor. An asio awaitable does not start until it is
    // awaited, so this line runs after onMain has moved there; building the body in
    // timelineSelection would read the version on the caller's executor.
    auto work = readSelection(BodyGetTimelineSelection{in, hostVersion_}, true);
    co_return co_await std::move(work);
}

asio::awaitable<void> GRPCPTSLClient::setTimelineSelection(std::string start, std::string stop) {
    auto self = shared_from_this();
    // The body is made through a callback because it reads hostVersion_, which must happen on the
    // main executor. The lambda owns its strings and a reference to the client, so nothing it uses
    // depends on the caller's arguments.
    auto work = self->send(PTSLCommand::setTimelineSelection,
                           [self, start = std::move(start), stop = std::move(stop)] {
                               return PTSLBody(BodySetTimelineSelection(start, stop, self->hostVersion_));
                           });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::setTimelineSelection(std::string start, std::string stop,
                                                           std::string marker, PTSLTimelineLocationType in) {
    auto self = shared_from_this();
    auto work =
        self->send(PTSLCommand::setTimelineSelection,
                   [self, start = std::move(start), stop = std::move(stop), marker = std::move(marker), in] {
                       return PTSLBody(BodySetTimelineSelection(start, stop, marker, in, self->hostVersion_));
                   });
    co_await onMain(std::move(work));
}

// ---- paged listings ----

asio::awaitable<std::vector<kadro::Json>> GRPCPTSLClient::remainingPages(const Listing& listing,
                                                                         std::vector<kadro::Json> entries,
                                                                         std::optional<std::int64_t> total,
                                                                         std::size_t firstPageSize) {
    const std::string name(commandName(listing.command));
    // With a stated total the listing ends there; without one, a page shorter than asked for is the last.
    auto moreRemain = [&](std::size_t lastPageSize) {
        // `entries` and `total` are captured by reference, so the test sees them change. With a
        // total of 2500 and pages of 1000, requests follow at offsets 1000 and 2000, and the loop
        // ends at 2500.
        if (total) return static_cast<std::int64_t>(entries.size()) < *total;
        // With a limit of 1000, a page of 400 ends the listing. A page of exactly 1000 leads to
        // one more request, whose empty page then ends it.
        return lastPageSize > 0 && static_cast<std::int64_t>(lastPageSize) >= listing.limit;
    };
    // A host that ignores the offset sends the same page again: the listing stops there.
    std::vector<kadro::Json> lastPage(entries.end() - static_cast<std::ptrdiff_t>(std::min(firstPageSize, entries.size())),
                                      entries.end());
    // The loop does not run when the first page already completes the listing, and the entries
    // come back unchanged.
    for (auto lastPageSize = firstPageSize; moreRemain(lastPageSize);) {
        // Counting what has arrived, not multiplying by the limit, leaves no gap when the host
        // sends smaller pages: after 600 entries the next offset is 600.
        const auto offset = static_cast<std::int64_t>(entries.size());
        auto work = performOnMain(listing.command, listing.page(offset), Tolerance(), true);
        const auto response = co_await std::move(work);
        const auto reply = PTSLReplyBody::parse(response.bodyJSON);
        const auto* page = listing.entries(reply);
        // A missing list here fails the whole listing instead of passing off a partial one as
        // complete. Callers have dealt with the first page themselves.
        if (!page)
            throw PTSLError::commandFailed(
                fmt::format("PTSL {} response missing '{}' at offset {}; {} entries read, "
                            "more remain",
                            name, listing.key, offset, entries.size()));
        // An empty page is the normal end when no total is known. With a total still unmet it is
        // an error, because the loop would otherwise ask for the same offset forever.
        if (page->empty()) {
            if (total)
                throw PTSLError::commandFailed(fmt::format(
                    "PTSL {} ended after {} of the {} entries it reported", name, entries.size(), *total));
            break;
        }
        // Must come before the insert, or the repeated entries would be added twice. std::equal
        // with four iterators also compares the lengths. This end is logged and not thrown, even
        // when a stated total has not been reached.
        if (page->is_array() && std::equal(page->begin(), page->end(), lastPage.begin(), lastPage.end())) {
            PTSLLog::error(fmt::format("PTSL {} sent the page before again at offset {}: the listing stops at "
                                       "{} entries",
                                       name, offset, entries.size()));
            break;
        }
        entries.insert(entries.end(), page->begin(), page->end());
        lastPage.assign(page->begin(), page->end());
        lastPageSize = page->size();
        // A newer total replaces the older one, so a list that changes during reading is measured
        // by the latest figure. A reply without a total leaves the last known one in force.
        if (auto stated = PTSLReplyBody::pageTotal(reply)) total = stated;
    }
    co_return entries;
}

asio::awaitable<std::vector<PTSLClip>> GRPCPTSLClient::clipListOnMain(double sampleRate) {
    // Nothing is sent in this case, and the caller gets the same empty list as for a session
    // without clips; the log line tells the two apart.
    if (!PTSLVocabulary::hasClipList(hostVersion_)) {
        PTSLLog::info(
            fmt::format("PTSL GetClipList skipped: host {} predates {} — clips load without source offsets",
                        hostVersion_ ? hostVersion_->description() : "unknown",
                        PTSLVocabulary::clipListSince.description()));
        co_return std::vector<PTSLClip>{};
    }
    // remainingPages takes the listing by reference and suspends while using it, so this local
    // must live until that call has been awaited to its end.
    const Listing listing{PTSLCommand::getClipList, clipPageLimit, "clips",
                          [](std::int64_t offset) { return PTSLBody(BodyPagedList(clipPageLimit, offset)); },
                          PTSLReplyBody::clipEntries};
    auto work = performOnMain(PTSLCommand::getClipList, listing.page(0), Tolerance(), true);
    const auto response = co_await std::move(work);
    // The first page is read leniently: an unreadable one is an empty clip list.
    kadro::Json reply;
    // The send stays outside the try, so a refused command still throws. After a decoding error
    // `reply` keeps its default value and goes through the same check for a clip list.
    try {
        reply = PTSLReplyBody::parse(response.bodyJSON);
    } catch (const kadro::DecodingError&) {
    }
    const auto* page = PTSLReplyBody::clipEntries(reply);
    if (!page) {
        PTSLLog::error(fmt::format("PTSL GetClipList: no 'clips' in body: {}",
                                   PTSLReplyBody::excerpt(response.bodyJSON, 500)));
        co_return std::vector<PTSLClip>{};
    }
    // The leniency ends here: an unreadable later page throws, and the clips read so far are
    // dropped.
    auto reading = remainingPages(listing, *page, PTSLReplyBody::pageTotal(reply), page->size());
    const auto entries = co_await std::move(reading);
    std::vector<PTSLClip> clips;
    clips.reserve(entries.size());
    for (const auto& entry : entries)
        clips.push_back(PTSLClip::fromEntry(entry, sampleRate));
    co_return clips;
}

asio::awaitable<std::vector<PTSLMemoryLocation>> GRPCPTSLClient::getMemoryLocationsOnMain() {
    const Listing listing{
        PTSLCommand::getMemoryLocations, memoryLocationPageLimit, "memory_locations",
        [](std::int64_t offset) { return PTSLBody(BodyPagedList(memoryLocationPageLimit, offset)); },
        memoryLocationEntries};
    auto work = performOnMain(PTSLCommand::getMemoryLocations, listing.page(0), Tolerance(), true);
    const auto response = co_await std::move(work);
    const auto reply = PTSLReplyBody::parse(response.bodyJSON);
    const auto* page = memoryLocationEntries(reply);
    // Unlike the clip list, a reply without its list is an error here, so callers can tell it from
    // a session with no memory locations.
    if (!page) {
        PTSLLog::error(fmt::format("PTSL GetMemoryLocations: no 'memory_locations' in body: {}",
                                   PTSLReplyBody::excerpt(response.bodyJSON, 500)));
        throw PTSLReplyBody::missingKey(PTSLCommand::getMemoryLocations, "memory_locations");
    }
    // An empty first page is logged but still passed on. If the host states a total of 5,
    // remainingPages asks again at offset 0 and throws when that page is empty too.
    if (page->empty())
        PTSLLog::info(fmt::format("PTSL GetMemoryLocations → 0 locations; body: {}",
                                  PTSLReplyBody::excerpt(response.bodyJSON, 500)));
    auto reading = remainingPages(listing, *page, PTSLReplyBody::pageTotal(reply), page->size());
    const auto entries = co_await std::move(reading);
    std::vector<PTSLMemoryLocation> locations;
    locations.reserve(entries.size());
    // The host version selects how numbered enum values in an entry are read, so it is passed
    // along with the entry.
    for (const auto& entry : entries)
        locations.push_back(
            PTSLMemoryLocation::fromEntry(entry, PTSLVocabulary::enumNumbering(hostVersion_)));
    co_return locations;
}

asio::awaitable<std::vector<PTSLClip>> GRPCPTSLClient::clipList(double sampleRate) {
    auto self = shared_from_this();
    auto work = self->clipListOnMain(sampleRate);
    co_return co_await onMain(std::move(work));
}

asio::awaitable<std::vector<PTSLMemoryLocation>> GRPCPTSLClient::getMemoryLocations() {
    auto self = shared_from_this();
    auto work = self->getMemoryLocationsOnMain();
    co_return co_await onMain(std::move(work));
}

// ---- clip edits ----

asio::awaitable<void> GRPCPTSLClient::selectAllClipsOnTrack(std::string named) {
    auto self = shared_from_this();
    // This body needs no host version, so the lambda captures the name alone; `self` in this frame
    // keeps the client alive.
    auto work = self->send(PTSLCommand::selectAllClipsOnTrack,
                           [named = std::move(named)] { return PTSLBody(BodySelectAllClipsOnTrack{named}); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::cut() {
    auto self = shared_from_this();
    // An empty body is encoded as empty text. The request names no track or range.
    auto work = self->send(PTSLCommand::cut, [] { return PTSLBody(); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::paste() {
    auto self = shared_from_this();
    auto work = self->send(PTSLCommand::paste, [] { return PTSLBody(); });
    co_await onMain(std::move(work));
}

asio::awaitable<void> GRPCPTSLClient::renameTargetClip(std::string clipName, std::string newName,
                                                       bool renameFile) {
    auto self = shared_from_this();
    // The captured strings are copied into the body, not moved, because the lambda is not mutable.
    auto work = self->send(PTSLCommand::renameTargetClip,
                           [clip = std::move(clipName), next = std::move(newName), renameFile] {
                               return PTSLBody(BodyRenameTargetClip{clip, next, renameFile});
                           });
    co_await onMain(std::move(work));
}

} // namespace norvi::protools
