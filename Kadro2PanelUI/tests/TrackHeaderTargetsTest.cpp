/*
 * Checks which tracks a press on a track header acts on, given the pressed row and the selected
 * rows. The helpers build rows with fresh random ids, and each test reads the outcome straight
 * from a constructed TrackHeaderTargets. That outcome keeps two lists apart: targets holds member
 * tracks, while renameTracks holds the ids of the lanes themselves.
 */
#include "Kadro2PanelUI/Core/Services/Project/TrackHeaderTargets.h"

#include <gtest/gtest.h>

using kadro::EntityID;
using kadro::Track;
using kadro::TrackHeaderTargets;

namespace {

EntityID<Track> headerTrackID() {
    return EntityID<Track>{kadro::Uuid::random()};
}

// A mono row lists its own id as its only member, so for it the target and the rename track are
// the same id.
TrackHeaderTargets::Row headerMonoRow(bool isVideo = false) {
    const auto id = headerTrackID();
    return {id, {id}, isVideo};
}

// The lane id is distinct from both member ids, so a test can tell whether a result was taken from
// the lane or from its members.
TrackHeaderTargets::Row headerStereoRow() {
    const auto lane = headerTrackID();
    return {lane, {headerTrackID(), headerTrackID()}, false};
}

} // namespace

TEST(TrackHeaderTargetsTest, PressedLaneOutsideTheSelectionActsAlone) {
    const auto a = headerMonoRow(), b = headerMonoRow(), c = headerMonoRow(), pressed = headerStereoRow();
    const TrackHeaderTargets targets(pressed, {a, b, c});
    EXPECT_EQ(targets.rowCount, 1u);
    EXPECT_EQ(targets.targets, pressed.members);
    EXPECT_EQ(targets.renameTracks, std::vector{pressed.trackID});
    EXPECT_FALSE(targets.isVideo);
}

TEST(TrackHeaderTargetsTest, PressedLaneInsideTheSelectionActsOnAllInSelectionOrder) {
    const auto a = headerMonoRow(), stereo = headerStereoRow(), c = headerMonoRow();
    const TrackHeaderTargets targets(c, {stereo, c, a});
    EXPECT_EQ(targets.rowCount, 3u);
    // Three rows give four targets, because the stereo row is replaced in place by its two
    // members.
    EXPECT_EQ(targets.targets, (std::vector{stereo.members[0], stereo.members[1], c.trackID, a.trackID}));
    // A stereo lane renames its own track, not each member.
    EXPECT_EQ(targets.renameTracks, (std::vector{stereo.trackID, c.trackID, a.trackID}));
}

TEST(TrackHeaderTargetsTest, ASelectionOfOneIsThePressedLaneAlone) {
    const auto pressed = headerMonoRow();
    EXPECT_EQ(TrackHeaderTargets(pressed, {pressed}), TrackHeaderTargets(pressed, {}));
    EXPECT_EQ(TrackHeaderTargets(pressed, {pressed}).rowCount, 1u);
}

TEST(TrackHeaderTargetsTest, VideoLanesAreTargetedButNotRenamedTogether) {
    const auto audio = headerMonoRow(), video = headerMonoRow(true);
    const TrackHeaderTargets mixed(audio, {audio, video});
    EXPECT_EQ(mixed.rowCount, 2u);
    EXPECT_EQ(mixed.targets, (std::vector{audio.trackID, video.trackID}));
    EXPECT_EQ(mixed.renameTracks, std::vector{audio.trackID});

    // Pressed on the video lane of that selection: the rename still names only the pressed lane.
    const TrackHeaderTargets pressedVideo(video, {audio, video});
    EXPECT_EQ(pressedVideo.renameTracks, std::vector{video.trackID});
    EXPECT_TRUE(pressedVideo.isVideo);

    const TrackHeaderTargets alone(video, {});
    EXPECT_EQ(alone.renameTracks, std::vector{video.trackID});
    EXPECT_TRUE(alone.isVideo);
}

TEST(TrackHeaderTargetsTest, APressedRowMatchesASelectedRowOnlyWhenEqualInEveryField) {
    const auto a = headerMonoRow(), b = headerMonoRow();
    // The copy keeps the track id of a, so only the extra member can stop it from matching.
    auto samePressedOtherMembers = a;
    samePressedOtherMembers.members.push_back(headerTrackID());
    EXPECT_EQ(TrackHeaderTargets(samePressedOtherMembers, {a, b}).rowCount, 1u);
    auto samePressedVideo = a;
    samePressedVideo.isVideo = true;
    EXPECT_EQ(TrackHeaderTargets(samePressedVideo, {a, b}).rowCount, 1u);
}
