#pragma once
// What the live session found Pro Tools did not do, and why Pro Tools could not be made ready or could
// not open a session, with the user's message and detail lines.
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
    // loading
    sessionDidNotOpen, // detail: the session file's name
    unreadable,        // detail, kept out of the message
    proToolsNotInstalled,
    proToolsDidNotStart,
    noSession,
    // preparing a split output's session; the texts are the case names, for the log
    sessionNotOpened, // detail: the session file's name
    noOpenSession,
    noFolder,
    noExistingSession,
};

struct ProToolsSessionFailureValues {
    // channelWidthNotChanged, tracksMissingAfterReorder, reorderFolderNotEmpty: the tracks;
    // duplicationIncomplete: the copies made; trackOrderNotApplied: the wanted order.
    std::vector<std::string> tracks{};
    std::vector<std::string> actual{}; // trackOrderNotApplied: the order found
    std::string folder{};
    std::string detail{};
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

    // `name`: the session file's name.
    static ProToolsSessionError sessionDidNotOpen(std::string name) {
        return {Case::sessionDidNotOpen, {.detail = std::move(name)}};
    }
    // `detail` stays out of the message.
    static ProToolsSessionError unreadable(std::string detail) {
        return {Case::unreadable, {.detail = std::move(detail)}};
    }
    static ProToolsSessionError proToolsNotInstalled() { return {Case::proToolsNotInstalled, {}}; }
    static ProToolsSessionError proToolsDidNotStart() { return {Case::proToolsDidNotStart, {}}; }
    static ProToolsSessionError noSession() { return {Case::noSession, {}}; }
    static ProToolsSessionError sessionNotOpened(std::string name) {
        return {Case::sessionNotOpened, {.detail = std::move(name)}};
    }
    static ProToolsSessionError noOpenSession() { return {Case::noOpenSession, {}}; }
    static ProToolsSessionError noFolder() { return {Case::noFolder, {}}; }
    static ProToolsSessionError noExistingSession() { return {Case::noExistingSession, {}}; }

    const std::vector<std::string>& tracks() const { return payload().tracks; }
    const std::vector<std::string>& actual() const { return payload().actual; }
    const std::string& folder() const { return payload().folder; }
    const std::string& detail() const { return payload().detail; }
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
