/*
 * Checks the small value rules of a track's description: which kinds are folders, which texts name
 * a kind or width, when a reported colour counts as one, and when two descriptions are equal.
 */
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using Info = ProToolsTrackInfo;

TEST(TrackInfo, KindsWidthsAndColour) {
    EXPECT_TRUE(Info::isFolder(Info::Kind::basicFolder));
    EXPECT_TRUE(Info::isFolder(Info::Kind::routingFolder));
    EXPECT_FALSE(Info::isFolder(Info::Kind::audio));
    EXPECT_FALSE(Info::isFolder(Info::Kind::other));
    EXPECT_EQ(enumFromText<Info::Kind>("routingFolder"), Info::Kind::routingFolder);
    EXPECT_EQ(enumFromText<Info::Kind>("midi"), std::nullopt);
    EXPECT_EQ(enumFromText<Info::Width>("Stereo"), std::nullopt);
    // A reported 0 means no colour, so it must not turn into a transparent black.
    EXPECT_EQ(Info::colorFromReported(0), std::nullopt);
    EXPECT_EQ(Info::colorFromReported(0xFF112233), 0xFF112233u);
}

TEST(TrackInfo, Equality) {
    Info a{"Dx 1", Info::Kind::audio, Info::Width::mono, "DIALOG", std::nullopt};
    Info b = a;
    EXPECT_EQ(a, b);
    b.color = 0xFF000001;
    EXPECT_NE(a, b);
    // Resetting the copy leaves the trailing space as the sole difference, which still counts.
    b = a;
    b.name = "Dx 1 ";
    EXPECT_NE(a, b);
    // The same é as one code point and as e plus a combining accent: names compare by canonical
    // equivalence, not by bytes.
    Info composed{"Caf\u00e9", Info::Kind::audio, Info::Width::mono, "", std::nullopt};
    Info decomposed{"Cafe\u0301", Info::Kind::audio, Info::Width::mono, "", std::nullopt};
    EXPECT_EQ(composed, decomposed);
}

} // namespace
} // namespace kadro
