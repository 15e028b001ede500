#include "KadroApp/ProTools/ProToolsSessionError.h"

#include <fmt/format.h>

namespace kadro {

namespace {

const char* pluralS(std::size_t count) { return count == 1 ? "" : "s"; }

} // namespace

ProToolsSessionError ProToolsSessionError::channelWidthNotChanged(std::vector<std::string> tracks, bool toStereo) {
    ProToolsSessionError e(Case::channelWidthNotChanged);
    e.tracks_ = std::move(tracks);
    e.toStereo_ = toStereo;
    e.compose();
    return e;
}

ProToolsSessionError ProToolsSessionError::duplicationIncomplete(std::int64_t expected, std::vector<std::string> made,
                                                                bool copiesRemoved) {
    ProToolsSessionError e(Case::duplicationIncomplete);
    e.expected_ = expected;
    e.copiesRemoved_ = copiesRemoved;
    e.tracks_ = std::move(made);
    e.compose();
    return e;
}

ProToolsSessionError ProToolsSessionError::trackOrderNotApplied(std::vector<std::string> expected,
                                                                std::vector<std::string> actual) {
    ProToolsSessionError e(Case::trackOrderNotApplied);
    e.tracks_ = std::move(expected);
    e.actual_ = std::move(actual);
    e.compose();
    return e;
}

ProToolsSessionError ProToolsSessionError::tracksMissingAfterReorder(std::vector<std::string> tracks) {
    ProToolsSessionError e(Case::tracksMissingAfterReorder);
    e.tracks_ = std::move(tracks);
    e.compose();
    return e;
}

ProToolsSessionError ProToolsSessionError::reorderFolderNotEmpty(std::string folder, std::vector<std::string> tracks) {
    ProToolsSessionError e(Case::reorderFolderNotEmpty);
    e.folder_ = std::move(folder);
    e.tracks_ = std::move(tracks);
    e.compose();
    return e;
}

void ProToolsSessionError::compose() {
    const std::size_t n = tracks_.size();
    switch (case_) {
    case Case::channelWidthNotChanged:
        message_ = fmt::format("Pro Tools did not make {} track{} {}", n, pluralS(n), toStereo_ ? "stereo" : "mono");
        break;
    case Case::duplicationIncomplete:
        message_ = fmt::format("Pro Tools duplicated {} of {} tracks{}", n, expected_,
                               copiesRemoved_ ? "; the copies it made were removed" : "");
        break;
    case Case::trackOrderNotApplied:
        message_ = "Pro Tools did not apply the track order";
        break;
    case Case::tracksMissingAfterReorder:
        message_ = fmt::format("{} track{} missing after the reorder", n, n == 1 ? " is" : "s are");
        break;
    case Case::reorderFolderNotEmpty:
        message_ = fmt::format("The folder \u201c{}\u201d still holds {} track{}. Move them out of it in Pro Tools",
                               folder_, n, pluralS(n));
        break;
    }
}

std::vector<IssueItem> ProToolsSessionError::items() const {
    if (case_ == Case::duplicationIncomplete || case_ == Case::trackOrderNotApplied) return {};
    std::vector<IssueItem> out;
    out.reserve(tracks_.size());
    for (const auto& track : tracks_) out.push_back(IssueItem{track, std::nullopt, std::nullopt});
    return out;
}

bool ProToolsSessionError::operator==(const ProToolsSessionError& other) const {
    return case_ == other.case_ && tracks_ == other.tracks_ && actual_ == other.actual_ &&
           folder_ == other.folder_ && expected_ == other.expected_ && toStereo_ == other.toStereo_ &&
           copiesRemoved_ == other.copiesRemoved_;
}

} // namespace kadro
