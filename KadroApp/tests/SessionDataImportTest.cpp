// The user's session-data options as the import request.
#include "KadroApp/Pipeline/SessionDataImport.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Request = norvi::protools::PTSLSessionImport;

// The PTSL token of every option, as the request carries it to the wire.
struct ImportTokens {
    std::string audio, video, match, playlist, timecode;
    // Compares all five texts, so a single wrong token fails the case.
    bool operator==(const ImportTokens&) const = default;
};

// Turns the request's enums into text, so the test pins the tokens themselves and not just the
// enumerators. The values fill ImportTokens by position and must keep the order of its fields.
ImportTokens importTokens(const Request& r) {
    return {std::string(enumText(r.audioOption)), std::string(enumText(r.videoOption)),
            std::string(enumText(r.matchOption)), std::string(enumText(r.playlistOption)),
            std::string(enumText(r.timecodeMapping))};
}

// Each row sets four options and expects five tokens. The match token has no option behind it and
// is MT_MatchTracks in every row.
TEST(SessionDataImport, MapsEveryOptionToItsToken) {
    using SD = SessionData;
    struct Case {
        SD::AudioMediaOption audio;
        SD::VideoMediaOption video;
        SD::MainPlaylistOption playlist;
        SD::TimecodeMapping timecode;
        ImportTokens expected;
    };
    // The mapping is not one to one: importAsOfflineSatellite yields LinkToSourceVideo, the same
    // token as linkToSource. The last row is there for the fourth audio option and repeats the
    // other choices of the first.
    const std::vector<Case> cases = {
        {SD::AudioMediaOption::linkToSource,
         SD::VideoMediaOption::linkToSource,
         SD::MainPlaylistOption::replaceExisting,
         SD::TimecodeMapping::maintainAbsolute,
         {"LinkToSourceAudio", "LinkToSourceVideo", "MT_MatchTracks", "ImportReplaceExistingPlaylists",
          "MaintainAbsoluteTimeCodeValues"}},
        {SD::AudioMediaOption::copyFromSource,
         SD::VideoMediaOption::copyFromSource,
         SD::MainPlaylistOption::overlayNewOnExisting,
         SD::TimecodeMapping::maintainRelative,
         {"CopyFromSourceAudio", "CopyFromSourceVideo", "MT_MatchTracks",
          "ImportOverlayNewOnExistingPlaylists", "MaintainRelativeTimeCodeValues"}},
        {SD::AudioMediaOption::consolidateFromSource,
         SD::VideoMediaOption::importAsOfflineSatellite,
         SD::MainPlaylistOption::doNotImport,
         SD::TimecodeMapping::mapStartTimecode,
         {"ConsolidateFromSourceAudio", "LinkToSourceVideo", "MT_MatchTracks", "DoNotImport",
          "MapStartTimeCodeTo"}},
        {SD::AudioMediaOption::forceToTargetSessionFormat,
         SD::VideoMediaOption::linkToSource,
         SD::MainPlaylistOption::replaceExisting,
         SD::TimecodeMapping::maintainAbsolute,
         {"ForceToTargetSessionFormat", "LinkToSourceVideo", "MT_MatchTracks",
          "ImportReplaceExistingPlaylists", "MaintainAbsoluteTimeCodeValues"}},
    };
    for (const auto& c : cases) {
        SD data;
        data.audioMediaOption = c.audio;
        data.videoMediaOption = c.video;
        data.mainPlaylistOption = c.playlist;
        data.timecodeMapping = c.timecode;
        // The expected audio token differs in every row, so printing it identifies the failing
        // case.
        EXPECT_EQ(importTokens(SessionDataImport::request("/a.aaf", data)), c.expected) << c.expected.audio;
    }
}

// The start timecode is set together with maintainAbsolute, a mapping other than mapStartTimecode,
// and must still reach the request. The request copies the fields as they are and leaves their
// combination alone.
TEST(SessionDataImport, CopiesTheFlagsAndTextsWhateverTheMapping) {
    SessionData data;
    // The flags are a mix of true and false, so a request that set them all alike would fail.
    data.importsClipGain = false;
    data.importsVolumeAutomation = true;
    data.importsClipsAndMedia = false;
    data.handleSizeMilliseconds = 250;
    data.timecodeMapping = SessionData::TimecodeMapping::maintainAbsolute;
    // The semicolon before the frames has to arrive unchanged, as the text is passed on without
    // being reformatted.
    data.mappedStartTimecode = "10:00:00;00";
    data.adjustsSessionStartToMatchSource = true;
    // The space in the path must come through without quoting or escaping.
    const Request r = SessionDataImport::request("/x/Reel 1.aaf", data);
    EXPECT_EQ(r.sessionPath, "/x/Reel 1.aaf");
    EXPECT_EQ(r.handleMilliseconds, 250);
    EXPECT_EQ(r.mappedStartTimecode, "10:00:00;00");
    EXPECT_TRUE(r.adjustsSessionStart);
    EXPECT_FALSE(r.importsClipGain);
    EXPECT_TRUE(r.importsVolumeAutomation);
    EXPECT_FALSE(r.importsClipsAndMedia);
}

} // namespace
} // namespace kadro
