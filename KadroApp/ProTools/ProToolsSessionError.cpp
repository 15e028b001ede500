/*
 * Builds the text of a failure and its detail lines. The constructor has compose pick the text
 * from the kind and its values and hands it to CodedError, so the message is settled when the
 * error is made; items() works later from the stored tracks.
 */
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Utils/NumberText.h"

#include <fmt/format.h>

namespace kadro {

namespace {

template <std::integral T> std::string tracksText(T count) { return countText(count, "track", "tracks"); }

std::string compose(ProToolsSessionFailure kind, const ProToolsSessionFailureValues& p) {
    using Case = ProToolsSessionFailure;
    // What n counts depends on the kind. For an incomplete duplication it is the copies made: 2
    // names with expected 4 read as 2 of 4 tracks.
    const std::size_t n = p.tracks.size();
    switch (kind) {
    case Case::channelWidthNotChanged:
        return fmt::format("Pro Tools did not make {} {}", tracksText(n), p.toStereo ? "stereo" : "mono");
    case Case::duplicationIncomplete:
        return fmt::format("Pro Tools duplicated {} of {}{}", n, tracksText(p.expected),
                           p.copiesRemoved ? "; the copies it made were removed" : "");
    case Case::trackOrderNotApplied:
        return "Pro Tools did not apply the track order";
    case Case::tracksMissingAfterReorder:
        return fmt::format("{} track{} missing after the reorder", n, n == 1 ? " is" : "s are");
    case Case::reorderFolderNotEmpty:
        return fmt::format("The folder \u201c{}\u201d still holds {}. Move them out of it in Pro Tools", p.folder,
                           tracksText(n));
    case Case::sessionDidNotOpen:
        return "Pro Tools did not open " + p.detail + ". Open it in Pro Tools and use the current session.";
    case Case::unreadable:
        return "Couldn't read the current Pro Tools session.";
    case Case::proToolsNotInstalled:
        return "Pro Tools is not installed on this Mac.";
    case Case::proToolsDidNotStart:
        return "Pro Tools did not respond. Open it and try again.";
    case Case::noSession:
        return "No session is open in Pro Tools";
    case Case::sessionNotOpened:
        return "sessionNotOpened(" + p.detail + ")";
    case Case::noOpenSession:
        return "noOpenSession";
    case Case::noFolder:
        return "noFolder";
    case Case::noExistingSession:
        return "noExistingSession";
    }
    return {};
}

} // namespace

// The payload is not moved: compose reads it in the same argument list, whose evaluation order is
// unspecified, so a move could empty it first.
ProToolsSessionError::ProToolsSessionError(Case kind, Payload payload)
    : CodedError(kind, payload, compose(kind, payload)) {}

std::vector<IssueItem> ProToolsSessionError::items() const {
    // Here the tracks are the copies made or the wanted order, not tracks with a problem, so they
    // give no lines. Kinds without tracks end up empty through the loop.
    if (isOneOf({Case::duplicationIncomplete, Case::trackOrderNotApplied})) return {};
    std::vector<IssueItem> out;
    out.reserve(tracks().size());
    for (const auto& track : tracks()) out.push_back(IssueItem{track, std::nullopt, std::nullopt});
    return out;
}

} // namespace kadro
