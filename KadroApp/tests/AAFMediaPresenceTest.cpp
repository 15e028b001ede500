// What the file check tells the import of an AAF's media, on written fixtures: embedded, linked and
// found at the links' paths (beside the file or in its media folder), or possibly missing (one link to
// nothing, media found only by name, or a file that is no AAF).
#include "KadroApp/AAF/AAFMediaPresence.h"

#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kadro {
namespace {

using morvane::fixtures::MediaPlacement;
using Presence = AAFMediaPresence::Kind;

TEST(AAFMediaPresence, OnlyEmbeddedOrEveryLinkFoundCountsAsFound) {
    const struct {
        std::string title;
        MediaPlacement media;
        bool oneSourceAbsent;
        Presence kind;
    } cases[] = {
        {"embedded", MediaPlacement::embedded, false, Presence::embedded},
        {"beside the file", MediaPlacement::beside, false, Presence::linkedFound},
        {"in its media folder", MediaPlacement::mediaFolder, false, Presence::linkedFound},
        {"every link to nothing", MediaPlacement::absent, false, Presence::mayBeMissing},
        {"one of the links to nothing", MediaPlacement::beside, true, Presence::mayBeMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const testing::ScratchFolder folder;
        auto scenario = morvane::fixtures::PipelineFixtures::dialogFXOld();
        scenario.media = c.media;
        const auto sources = scenario.sources();
        ASSERT_GE(sources.size(), 2u);
        if (c.oneSourceAbsent) scenario.mediaOf[sources.back()] = MediaPlacement::absent;
        const auto fixture = morvane::fixtures::FixtureWriter::write(scenario, folder.path());
        EXPECT_EQ(AAFMediaPresence::of(fixture.aaf), c.kind);
        EXPECT_EQ(AAFMediaPresence::isAllFound(c.kind), c.kind != Presence::mayBeMissing);
    }
}

// The folder moved after the AAF was written: its links name the old place, and the media beside it is
// found only by name, which Pro Tools does not do, so its Missing Files dialog may come.
TEST(AAFMediaPresence, MediaFoundOnlyByNameBesideTheFileMayBeAskedFor) {
    const testing::ScratchFolder folder;
    auto scenario = morvane::fixtures::PipelineFixtures::dialogFXOld();
    scenario.media = MediaPlacement::beside;
    const auto written = morvane::fixtures::FixtureWriter::write(scenario, folder.path() / "before");
    ASSERT_EQ(AAFMediaPresence::of(written.aaf), Presence::linkedFound);
    std::filesystem::rename(folder.path() / "before", folder.path() / "after");
    EXPECT_EQ(AAFMediaPresence::of(folder.path() / "after" / written.aaf.filename()), Presence::mayBeMissing);
}

TEST(AAFMediaPresence, AFileThatIsNoAAFMayMissItsMedia) {
    const testing::ScratchFolder folder;
    const auto text = folder.path() / "notes.aaf";
    std::ofstream(text) << "not a compound file";
    EXPECT_EQ(AAFMediaPresence::of(text), Presence::mayBeMissing);
    EXPECT_EQ(AAFMediaPresence::of(folder.path() / "gone.aaf"), Presence::mayBeMissing);
}

} // namespace
} // namespace kadro
