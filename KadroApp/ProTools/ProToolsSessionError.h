#pragma once
// What the live session found Pro Tools did not do, with the user's message and detail lines.
#include "KadroShared/Models/Jobs/IssueItem.h"

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionError : public std::exception {
public:
    enum class Case {
        channelWidthNotChanged,   // tracks, toStereo
        duplicationIncomplete,    // expected, made
        trackOrderNotApplied,     // expected, actual
        tracksMissingAfterReorder, // tracks
        reorderFolderNotEmpty,    // folder, tracks
    };

    static ProToolsSessionError channelWidthNotChanged(std::vector<std::string> tracks, bool toStereo);
    // `copiesRemoved`: the copies made were deleted again.
    static ProToolsSessionError duplicationIncomplete(std::int64_t expected, std::vector<std::string> made,
                                                      bool copiesRemoved = false);
    static ProToolsSessionError trackOrderNotApplied(std::vector<std::string> expected,
                                                     std::vector<std::string> actual);
    static ProToolsSessionError tracksMissingAfterReorder(std::vector<std::string> tracks);
    static ProToolsSessionError reorderFolderNotEmpty(std::string folder, std::vector<std::string> tracks);

    Case kind() const { return case_; }
    // channelWidthNotChanged, tracksMissingAfterReorder, reorderFolderNotEmpty: the tracks;
    // duplicationIncomplete: the copies made; trackOrderNotApplied: the wanted order.
    const std::vector<std::string>& tracks() const { return tracks_; }
    // trackOrderNotApplied: the order found.
    const std::vector<std::string>& actual() const { return actual_; }
    const std::string& folder() const { return folder_; }
    std::int64_t expected() const { return expected_; }
    bool toStereo() const { return toStereo_; }
    bool copiesRemoved() const { return copiesRemoved_; }

    const std::string& message() const { return message_; }
    // One line per track for the cases about tracks; none for the others.
    std::vector<IssueItem> items() const;
    const char* what() const noexcept override { return message_.c_str(); }

    bool operator==(const ProToolsSessionError& other) const;

private:
    explicit ProToolsSessionError(Case c) : case_(c) {}
    void compose();

    Case case_;
    std::vector<std::string> tracks_;
    std::vector<std::string> actual_;
    std::string folder_;
    std::int64_t expected_ = 0;
    bool toStereo_ = false;
    bool copiesRemoved_ = false;
    std::string message_;
};

} // namespace kadro
