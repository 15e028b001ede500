/*
 * Writes made-up AAF sessions from scenarios and checks that what is read back matches what was
 * meant. A scenario goes through FixtureWriter, which puts an AAF, its sidecar and its media in a
 * scratch folder; expectReadsAsSidecar then opens the AAF with the native reader and compares it
 * with the sidecar, using expectedClips to put the sidecar's clips in the shape the reader
 * reports. Other tests take the sidecar straight from the scenario, compare the container with two
 * outside readers, or follow the media through placement, extraction and sharing. Renamed and
 * shifted copies go through the same read-back check.
 */
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "KadroShared/Testing/RequiredTool.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/Extraction/AAFEssenceExtractor.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include "Morvane/tests/OlefileOracle.h"
#include <gtest/gtest.h>
#include <sstream>

namespace morvane::fixtures {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

TEST(FixtureFrameRateTest, LabelsAndFrameCounts) {
    struct Case {
        FixtureFrameRate rate;
        std::int64_t frames;
        std::string label;
    };
    // At 25 fps an hour is 25 * 3600 = 90000 frames. Drop-frame skips two labels a minute except
    // in tenth minutes, so ten minutes hold 18000 - 9 * 2 = 17982 frames and an hour 6 * 17982 =
    // 107892.
    const Case cases[] = {
        {FixtureFrameRate::ndf(25), 90000, "01:00:00:00"},
        {FixtureFrameRate::ndf(25), 90000 + 25 * 61 + 3, "01:01:01:03"},
        {FixtureFrameRate::ndf2997(), 108000, "01:00:00:00"},
        {FixtureFrameRate::df2997(), 0, "00:00:00;00"},
        {FixtureFrameRate::df2997(), 1799, "00:00:59;29"},
        {FixtureFrameRate::df2997(), 1800, "00:01:00;02"},  // labels ;00 and ;01 are skipped
        {FixtureFrameRate::df2997(), 17982, "00:10:00;00"}, // tenth minutes keep them
        {FixtureFrameRate::df2997(), 17982 + 1800, "00:11:00;02"},
        {FixtureFrameRate::df2997(), 107892, "01:00:00;00"},
    };
    // The rows are checked in both directions, so timecode() and frames() have to stay exact
    // inverses of each other.
    for (const auto& c : cases) {
        EXPECT_EQ(c.rate.timecode(c.frames), c.label) << c.frames;
        EXPECT_EQ(c.rate.frames(c.label), c.frames) << c.label;
    }
    // A label that names no frame is refused, not moved to a neighbour: drop-frame has no
    // 00:01:00;00, and at 25 fps the frame field ends at 24.
    EXPECT_THROW((void)FixtureFrameRate::df2997().frames("00:01:00;00"), std::invalid_argument);
    EXPECT_THROW((void)FixtureFrameRate::ndf(25).frames("00:00:00:25"), std::invalid_argument);
    EXPECT_EQ(FixtureFrameRate::df2997().label(), "29.97 Drop");
    // 30 frames of 1001/30000 s last 1.001 s, which is 48048 samples at 48000 and not the 48000 of
    // a true 30 fps.
    EXPECT_EQ(FixtureFrameRate::df2997().samples(30, 48000), 48048);
}

TEST(FixtureScenarioTest, RefusesTimelinesItCannotWrite) {
    const auto withClips = [](std::vector<ScenarioClip> clips) {
        FixtureScenario s;
        s.name = "Bad";
        s.tracks = {{"A1", std::move(clips)}};
        return s;
    };
    const ScenarioClip a{"a.wav", "", 0, 1000};
    // Three ways to be refused, set against a clip that covers 0 to 1000: a second clip from 500
    // with no crossfade to explain the overlap, a crossfade of 100 into a clip that starts only at
    // 2000, and two fades of 600 that need 1200 samples out of 1000.
    auto overlapping = a, crossfadeWithoutOverlap = a, longFades = a;
    overlapping.start = 500;
    crossfadeWithoutOverlap.start = 2000;
    crossfadeWithoutOverlap.crossfade = 100;
    longFades.fadeIn = longFades.fadeOut = 600;
    for (const auto& clips :
         {std::vector{a, overlapping}, std::vector{a, crossfadeWithoutOverlap}, std::vector{longFades}})
        EXPECT_THROW(withClips(clips).validate(), std::invalid_argument);
    // The accepted counterpart: starting at 900 overlaps the first clip by 100, exactly the
    // crossfade it declares.
    auto crossfade = a;
    crossfade.start = 900;
    crossfade.crossfade = 100;
    EXPECT_NO_THROW(withClips({a, crossfade}).validate());
}

// The sidecar's clips as the reader gives them: a chain joined by crossfades is one clip whose
// member ranges are listed; a clip keeps its whole length, its fades inside it.
struct ExpectedClip {
    std::string name;
    std::int64_t start = 0;
    std::int64_t sourceIn = 0;
    std::int64_t end = 0;
    std::int64_t fadeIn = 0;
    std::int64_t fadeOut = 0;
    std::vector<std::pair<std::int64_t, std::int64_t>> members; // (source in, length) when merged
};

// Folds a sidecar track into what the reader should report. A clip that starts before its
// predecessor ends is added to the last entry, so a chain of any length becomes one entry that
// keeps the name, start, source offset and fade in of its first clip.
std::vector<ExpectedClip> expectedClips(const SidecarTrack& track) {
    std::vector<ExpectedClip> out;
    for (std::size_t i = 0; i < track.clips.size(); ++i) {
        const auto& clip = track.clips[i];
        // The comparison is strict: a clip that starts exactly where the previous one ends is a
        // cut, and stays a clip of its own.
        const bool joined = !out.empty() && i > 0 && track.clips[i - 1].end > clip.start;
        if (!joined) {
            out.push_back({clip.name, clip.start, clip.sourceOffset, clip.end, clip.fadeIn, 0, {}});
        } else {
            // The first clip's own range is listed only once something joins it, and must be taken
            // before end moves below; afterwards the difference would span the chain and not that
            // one clip.
            if (out.back().members.empty())
                out.back().members.emplace_back(out.back().sourceIn, out.back().end - out.back().start);
            out.back().members.emplace_back(clip.sourceOffset, clip.end - clip.start);
            out.back().end = clip.end;
        }
        const bool crossfadeFollows = i + 1 < track.clips.size() && track.clips[i + 1].start < clip.end;
        // Set anew for each clip, so a chain finishes with the fade out of its last one. A fade
        // out that is half of a crossfade counts as 0, just as the fade in of a joined clip is not
        // carried over.
        out.back().fadeOut = crossfadeFollows ? 0 : clip.fadeOut;
    }
    return out;
}

// Reads a written fixture back and compares session facts, tracks, clips and markers with its
// sidecar. The ASSERT lines leave only this function, so a caller looping over fixtures goes on to
// the next one.
void expectReadsAsSidecar(const WrittenFixture& fixture) {
    SCOPED_TRACE(fixture.aaf.filename().string());
    // The sidecar is read from disk and first matched with the one in memory, which tests its own
    // round trip before it serves as the expected value.
    const auto sidecar = FixtureSidecar::read(fixture.sidecarFile);
    EXPECT_EQ(sidecar, fixture.sidecar);
    const auto engine = NativeAAFValidator::makeEngine(fixture.aaf);
    const auto facts = engine.sessionFacts();
    EXPECT_EQ(facts.sampleRate, sidecar.sampleRate);
    EXPECT_EQ(facts.timecodeStart, sidecar.startTimecode);
    EXPECT_EQ(facts.timecodeDropFrame, sidecar.rate.dropFrame);
    // The rate is a quotient such as 30000/1001, so it is compared within a tolerance and not for
    // equality.
    EXPECT_NEAR(facts.timecodeRate,
                double(sidecar.rate.editRateNumerator()) / sidecar.rate.editRateDenominator(), 1e-9);

    const auto tracks = NativeAAFValidator::tracks(engine);
    // A differing count has to stop the check here, because the loop below indexes both lists with
    // the same number.
    ASSERT_EQ(tracks.size(), sidecar.tracks.size());
    for (std::size_t t = 0; t < tracks.size(); ++t) {
        const auto& expectedTrack = sidecar.tracks[t];
        EXPECT_EQ(tracks[t].name, expectedTrack.name);
        // The reader leaves the channel unset where the sidecar spells out "mono".
        EXPECT_EQ(tracks[t].channel.value_or("mono"), expectedTrack.channel) << expectedTrack.name;
        const auto expected = expectedClips(expectedTrack);
        ASSERT_EQ(tracks[t].clips.size(), expected.size()) << expectedTrack.name;
        for (std::size_t c = 0; c < expected.size(); ++c) {
            const auto& got = tracks[t].clips[c];
            const auto& want = expected[c];
            SCOPED_TRACE(expectedTrack.name + " clip " + std::to_string(c));
            EXPECT_EQ(got.startPosition, want.start);
            EXPECT_EQ(got.sourceIn, want.sourceIn);
            EXPECT_EQ(got.startPosition + got.duration, want.end);
            EXPECT_EQ(got.fadeIn, want.fadeIn);
            EXPECT_EQ(got.fadeOut, want.fadeOut);
            // For a merged clip the list of member ranges is compared in place of the name. If the
            // reader gives no ranges, the empty fallback cannot equal the expected list, so the
            // check still fails.
            if (want.members.empty())
                EXPECT_EQ(got.name, want.name);
            else
                EXPECT_EQ(got.mergedClipRanges.value_or(decltype(want.members){}), want.members);
        }
    }

    // Markers are taken from the finished session document, which is built by opening the AAF a
    // second time.
    const auto doc = Json::parse(NativeAAFValidator().sessionJSON(fixture.aaf));
    const auto& markers = doc["aaf_metadata"]["tier_2"]["markers"];
    // A session without markers may hold null here, which counts as none.
    ASSERT_EQ(markers.is_null() ? 0 : markers.size(), sidecar.markers.size());
    for (std::size_t m = 0; m < sidecar.markers.size(); ++m) {
        EXPECT_EQ(markers[m]["timecode"], sidecar.markers[m].timecode);
        EXPECT_EQ(markers[m].value("comment", ""), sidecar.markers[m].comment);
    }
}

// The scenarios are written into one folder, so this also needs them to agree on any media file
// they share.
TEST(PipelineFixturesTest, EveryFixtureReadsBackAsItsSidecar) {
    kadro::testing::ScratchFolder scratch;
    for (const auto& scenario : PipelineFixtures::all())
        expectReadsAsSidecar(FixtureWriter::write(scenario, scratch.path()));
}

// Pins sidecar values by hand. The read-back test compares the reader with the sidecar, so a
// scenario misread on the way to its sidecar would have to be caught here.
TEST(PipelineFixturesTest, SidecarsStateWhatTheScenariosMean) {
    kadro::testing::ScratchFolder scratch;
    const auto pairs = FixtureSidecar::of(PipelineFixtures::stereoPairs(), scratch.path());
    EXPECT_GT(pairs.track("Dialog_R").clips.back().start, pairs.track("Dialog_L").clips.back().end);
    EXPECT_TRUE(pairs.track("Amb_L").clips.empty() && pairs.track("Amb_R").clips.empty());
    EXPECT_EQ(pairs.track("FX").channel, "mono");
    EXPECT_EQ(pairs.track("Dialog_R").channel, "right");

    const auto crossfades = FixtureSidecar::of(PipelineFixtures::crossfades(), scratch.path());
    const auto& dialog = crossfades.track("Dialog");
    // The crossfade runs from 120000 to 144000, and its 24000 samples appear again as the fade out
    // of the first clip and the fade in of the second.
    EXPECT_EQ(dialog.fades, (std::vector<SidecarFade>{{"cross fade", 120000, 144000}}));
    EXPECT_EQ(dialog.clips[0].fadeOut, 24000);
    EXPECT_EQ(dialog.clips[1].fadeIn, 24000);
    EXPECT_EQ(crossfades.track("FX").fades.front(), (SidecarFade{"fade in", 0, 12000}));

    const auto df =
        FixtureSidecar::of(PipelineFixtures::commentMarkers(FixtureFrameRate::df2997()), scratch.path());
    EXPECT_EQ(df.startTimecode, "01:00:00;00");
    EXPECT_EQ(df.rateLabel, "29.97 Drop");
    std::vector<std::string> labels;
    for (const auto& marker : df.markers)
        labels.push_back(marker.timecode);
    // 01:00:59;29 and 01:01:00;02 are neighbouring frames, 1799 and 1800 after the start, while
    // 01:10:00;00 exists because tenth minutes keep their first labels.
    EXPECT_EQ(labels, (std::vector<std::string>{"01:00:00;00", "01:00:10;00", "01:00:59;29", "01:01:00;02",
                                                "01:10:00;00"}));
    // Positions count samples from the session start, not from midnight: the label is past one
    // o'clock, yet 1800 * 1001/30000 * 48000 = 2882880.
    EXPECT_EQ(df.markers[3].position, 2882880); // 1800 frames of 1001/30000 s
}

// `gsf list` output as (path, type and size) below the root.
std::map<std::string, std::pair<std::string, std::uint64_t>> gsfListing(const fs::path& file) {
    const auto [output, status] = morvane::testing::runProgram({"/usr/bin/gsf", "list", file.string()});
    EXPECT_EQ(status, 0) << output;
    std::map<std::string, std::pair<std::string, std::uint64_t>> listing;
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line); // the file's name
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string type, path;
        std::uint64_t size = 0;
        // Skipping the blanks after the size lets getline take the rest of the line as the path,
        // with any spaces inside it kept.
        fields >> type >> size >> std::ws;
        std::getline(fields, path);
        // Storages get size 0, as they do in the map built from our own reader, so only stream
        // sizes are compared.
        if (path != "*root*") listing[path] = {type == "d" ? "storage" : "stream", type == "d" ? 0 : size};
    }
    return listing;
}

TEST(PipelineFixturesTest, FixturesOpenInOtherContainerReaders) {
    KADRO_REQUIRE_TOOLS("/usr/bin/python3", "/usr/lib/python3/dist-packages/olefile", "/usr/bin/gsf");
    kadro::testing::ScratchFolder scratch;
    std::vector<fs::path> files;
    for (const auto& scenario : PipelineFixtures::all())
        files.push_back(FixtureWriter::write(scenario, scratch.path()).aaf);
    // Adds two cases to the standard fixtures: a container that carries its media inside, and a
    // renamed copy of it, so a container changed after writing is tested as well.
    const auto embedded = FixtureWriter::write(
        PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), MediaPlacement::embedded),
        scratch / "embedded");
    files.push_back(embedded.aaf);
    files.push_back(FixtureWriter::renamedCopy(embedded, scratch / "copies", "Renamed", {{1, "SFX"}}).aaf);
    const auto views = morvane::testing::olefileViews(files);
    // Views are matched to files by position, so the counts must agree before views[i] is used.
    ASSERT_EQ(views.size(), files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        const auto ours = morvane::testing::viewFromReader(*CFBFile::open(files[i]));
        EXPECT_EQ(morvane::testing::viewFromOracle(views[i]), ours);
        // The gsf listing gives only path, type and size, so the richer view compared with olefile
        // is cut down to those.
        std::map<std::string, std::pair<std::string, std::uint64_t>> fromOurs;
        for (const auto& [path, item] : ours)
            fromOurs[path] = {item.type, item.type == "stream" ? item.size : 0};
        EXPECT_EQ(gsfListing(files[i]), fromOurs);
    }
}

// Follows the placement of media from scenario to sidecar, to disk, and to the type and status in
// the session document.
TEST(PipelineFixturesTest, MediaIsPlacedPerLocator) {
    kadro::testing::ScratchFolder scratch;
    using P = MediaPlacement;
    struct Case {
        std::string name;
        P media;
        // Exceptions by file name to the placement in media. In the mixed case three of the four
        // files are named and the fourth stays beside the AAF; the single absent file is enough to
        // turn the session offline.
        std::map<std::string, P> mediaOf;
        std::string type, status; // as the reader reports them
    };
    const Case cases[] = {
        {"beside", P::beside, {}, "AAF Referenced", "online"},
        {"folder", P::mediaFolder, {}, "AAF Referenced", "online"},
        {"embedded", P::embedded, {}, "AAF Embedded", "online"},
        {"absent", P::absent, {}, "AAF Referenced", "offline"},
        {"mixed",
         P::beside,
         {{"door.wav", P::embedded}, {"old_mix.wav", P::absent}, {"dlg_take2.wav", P::mediaFolder}},
         "AAF Embedded + Referenced",
         "offline"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scenario = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), c.media);
        scenario.mediaOf = c.mediaOf;
        const auto folder = scratch / c.name;
        const auto fixture = FixtureWriter::write(scenario, folder);
        ASSERT_EQ(fixture.sidecar.media.size(), 4u);
        for (const auto& media : fixture.sidecar.media) {
            const auto placement = scenario.placement(media.file);
            EXPECT_EQ(media.placement, placementText(placement));
            // Only embedded media has no path. Absent media still has one, beside the AAF, but no
            // file stands there.
            EXPECT_EQ(media.path.has_value(), placement != P::embedded) << media.file;
            if (!media.path) continue;
            const fs::path path = *media.path;
            EXPECT_EQ(path.parent_path(), placement == P::mediaFolder ? folder / "Audio Files" : folder);
            EXPECT_EQ(fs::exists(path), placement != P::absent) << path;
            if (placement != P::absent) {
                // A WAV header of 44 bytes and two bytes for each sample: a length of 48000 would
                // give 96044 bytes.
                EXPECT_EQ(fs::file_size(path), 44u + 2u * static_cast<std::uint64_t>(media.length));
            }
        }
        const auto doc = Json::parse(NativeAAFValidator().sessionJSON(fixture.aaf));
        EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["type"], c.type);
        EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["media_status"], c.status);
    }
    // An exception for a file the scenario does not use is refused, so a misspelt name cannot pass
    // as a setting without effect.
    auto typo = PipelineFixtures::dialogFXOld();
    typo.mediaOf["dor.wav"] = P::absent;
    EXPECT_THROW(FixtureWriter::write(typo, scratch / "typo"), std::invalid_argument);
}

TEST(PipelineFixturesTest, EmbeddedMediaExtractsAsTheFilesItWasGiven) {
    kadro::testing::ScratchFolder scratch;
    const auto scenario = PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25), MediaPlacement::embedded);
    const auto fixture = FixtureWriter::write(scenario, scratch / "aaf");
    const auto engine = NativeAAFValidator::makeEngine(fixture.aaf);
    const AAFEssenceExtractor extractor(engine.aaf().sharedCFB(), fixture.aaf, scratch / "out",
                                        FFmpegRunner());
    // Whole file contents are compared as sets, so neither the order nor the names of the
    // extracted files matter. Equal contents would collapse into one entry, which is why the count
    // of 4 is checked too.
    std::set<std::string> extracted, given;
    for (const auto& [mob, file] : extractor.extractEmbedded(engine.aaf()))
        extracted.insert(kadro::testing::ScratchFolder::contents(file));
    for (const auto& source : scenario.sources()) {
        const auto wav = FixtureWriter::sourceWAV(scenario, source);
        given.emplace(wav.begin(), wav.end());
    }
    EXPECT_EQ(extracted.size(), 4u);
    EXPECT_EQ(extracted, given);
}

// Two fixtures may name the same media file in one folder if its contents agree. Changing only the
// frame rate passes; doubling the length of a clip under the same file name is refused, and the
// new scenario name keeps the AAF's own name out of the conflict.
TEST(PipelineFixturesTest, FixturesInOneFolderShareOnlyMediaTheyAgreeOn) {
    kadro::testing::ScratchFolder scratch;
    FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::ndf(25)), scratch.path());
    EXPECT_NO_THROW(
        FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::df2997()), scratch.path()));
    auto longerDoor = PipelineFixtures::dialogFXOld();
    longerDoor.name = "LongerDoor";
    longerDoor.tracks[1].clips[0].length *= 2;
    EXPECT_THROW(FixtureWriter::write(longerDoor, scratch.path()), std::runtime_error);
}

TEST(PipelineFixturesTest, RenamedAndShiftedCopies) {
    kadro::testing::ScratchFolder scratch;
    const auto original =
        FixtureWriter::write(PipelineFixtures::dialogFXOld(FixtureFrameRate::df2997()), scratch / "original");
    // Taken before any copy is made and compared at the end, to show that copying leaves the
    // original AAF untouched.
    const auto originalBytes = kadro::testing::ScratchFolder::contents(original.aaf);

    // New names are given by track index; index 1 is not listed, so that track stays "FX". An
    // index with no track, such as 7 below, throws.
    const auto renamed =
        FixtureWriter::renamedCopy(original, scratch / "renamed", "Renamed", {{0, "DX"}, {2, "Old_1"}});
    EXPECT_EQ(renamed.sidecar.tracks[0].name, "DX");
    EXPECT_EQ(renamed.sidecar.tracks[1].name, "FX");
    EXPECT_EQ(renamed.sidecar.tracks[2].name, "Old_1");
    expectReadsAsSidecar(renamed);

    // The shift is counted in frames: 1800 after 01:00:00;00 is 01:01:00;02, since two labels are
    // skipped at the minute.
    const auto shifted = FixtureWriter::shiftedCopy(original, scratch / "shifted", "Shifted", 1800);
    EXPECT_EQ(shifted.sidecar.startTimecode, "01:01:00;02");
    expectReadsAsSidecar(shifted);
    // The copies' locators still find the original's media.
    const auto doc = Json::parse(NativeAAFValidator().sessionJSON(shifted.aaf));
    EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["media_status"], "online");
    EXPECT_EQ(kadro::testing::ScratchFolder::contents(original.aaf), originalBytes);
    EXPECT_THROW(FixtureWriter::renamedCopy(original, scratch / "bad", "Bad", {{7, "X"}}), std::out_of_range);
}

} // namespace
} // namespace morvane::fixtures
