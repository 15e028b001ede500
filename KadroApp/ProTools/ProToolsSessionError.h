#pragma once
// What the live session found Pro Tools did not do, with the user's message and detail lines.
#include "KadroShared/Core/Utils/CodedError.h"
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kadro {

enum class ProToolsSessionFailure {
    channelWidthNotChanged,    // tracks, toStereo
    duplicationIncomplete,     // expected, made
    trackOrderNotApplied,      // expected, actual
    tracksMissingAfterReorder, // tracks
    reorderFolderNotEmpty,     // folder, tracks
};

struct ProToolsSessionFailureValues {
    // channelWidthNotChanged, tracksMissingAfterReorder, reorderFolderNotEmpty: the tracks;
    // duplicationIncomplete: the copies made; trackOrderNotApplied: the wanted order.
    std::vector<std::string> tracks{};
    std::vector<std::string> actual{}; // trackOrderNotApplied: the order found
    std::string folder{};
    std::int64_t expected = 0;
    bool toStereo = false;
    bool copiesRemoved = false;
    bool operator==(const ProToolsSessionFailureValues&) const = default;
};

class ProToolsSessionError : public CodedError<ProToolsSessionFailure, ProToolsSessionFailureValues> {
public:
    static ProToolsSessionError channelWidthNotChanged(std::vector<std::string> tracks, bool toStereo) {
        return {Case::channelWidthNotChanged, {.tracks = std::move(tracks), .toStereo = toStereo}};
    }
    // `copiesRemoved`: the copies made were deleted again.
    static ProToolsSessionError duplicationIncomplete(std::int64_t expected, std::vector<std::string> made,
                                                      bool copiesRemoved = false) {
        return {Case::duplicationIncomplete,
                {.tracks = std::move(made), .expected = expected, .copiesRemoved = copiesRemoved}};
    }
    static ProToolsSessionError trackOrderNotApplied(std::vector<std::string> expected,
                                                     std::vector<std::string> actual) {
        return {Case::trackOrderNotApplied, {.tracks = std::move(expected), .actual = std::move(actual)}};
    }
    static ProToolsSessionError tracksMissingAfterReorder(std::vector<std::string> tracks) {
        return {Case::tracksMissingAfterReorder, {.tracks = std::move(tracks)}};
    }
    static ProToolsSessionError reorderFolderNotEmpty(std::string folder, std::vector<std::string> tracks) {
        return {Case::reorderFolderNotEmpty, {.tracks = std::move(tracks), .folder = std::move(folder)}};
    }

    const std::vector<std::string>& tracks() const { return payload().tracks; }
    const std::vector<std::string>& actual() const { return payload().actual; }
    const std::string& folder() const { return payload().folder; }
    std::int64_t expected() const { return payload().expected; }
    bool toStereo() const { return payload().toStereo; }
    bool copiesRemoved() const { return payload().copiesRemoved; }

    std::string message() const { return what(); }
    // One line per track for the cases about tracks; none for the others.
    std::vector<IssueItem> items() const;

private:
    ProToolsSessionError(Case kind, Payload payload);
};

} // namespace kadro
