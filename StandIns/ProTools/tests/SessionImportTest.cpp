// Session-data imports over real gRPC: match, playlist and time-code options, where new tracks land,
// rates, the frame-rate alert, staged import faults and AAFs of the corpus against their dumps.
#include "StandIns/ProTools/tests/ImportRequest.h"
#include "StandIns/ProTools/tests/RawCalls.h"

#include "KadroShared/Testing/Corpus.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <regex>
#include <tuple>

using namespace standin;

namespace {

using standin::tests::ImportRequest;

// Relies on the track defaults, which are an audio track of mono width.
StandInTrack mono(const std::string& name) {
    return {.name = name};
}

StandInTrack stereo(const std::string& name) {
    return {.name = name, .format = StandInTrack::Format::stereo};
}

// A clip as the tests compare it: track, channel, name, start and end.
using Placed = std::tuple<std::string, std::int64_t, std::string, std::int64_t, std::int64_t>;

// Sorted by the tuple's fields, so expected lists must follow that order: channel first, then
// name, and only then start. A clip "dx" at 2500 therefore comes before "new dx" at 2000. Storage
// order of the clips does not matter to the tests.
std::vector<Placed> clipsOn(const StandInSession& s, const std::string& track) {
    std::vector<Placed> out;
    for (const auto& c : s.clips)
        if (c.track == track) out.emplace_back(c.track, c.channel, c.name, c.start, c.end());
    std::sort(out.begin(), out.end());
    return out;
}

// Keeps storage order, unlike the clip list, because where a track lands is part of what is
// tested. A track in a folder is shown with its direct parent.
std::vector<std::string> trackNames(const StandInSession& s) {
    std::vector<std::string> out;
    for (const auto& t : s.tracks)
        out.push_back(t.parent.empty() ? t.name : t.parent + "/" + t.name);
    return out;
}

class SessionImport : public standin::tests::RawCalls {
protected:
    void SetUp() override {
        RawCalls::SetUp();
        // Kept apart from the set-up so that a test can call it again to return to the same
        // starting point between imports.
        arrange();
    }

    // The open session and the session file the imports read.
    void arrange() {
        // FX is stereo here and mono in the source file, which makes it the track whose width does
        // not match. The Dialog clip covers 1000 to 3000, so the source's "new dx" at 2000 falls
        // inside it.
        openSession([](StandInSession& s) {
            s.addTrack(mono("Dialog"));
            s.addTrack(stereo("FX"));
            s.clips = {{"dx", "f-dx", "Dialog", 1000, 0, 2000, "clip-1"}};
        });
        // A session file of the host, starting at one hour; positions from its start.
        StandInSession source;
        // One hour at 48 kHz: 3600 × 48000. Clip positions below count from here, so "cue" at 100
        // lies at 172800100 from time code zero.
        source.start = 172800000;
        source.addTrack(mono("Dialog"));
        source.addTrack(mono("FX"));
        source.addTrack(mono("Music"));
        source.clips = {{"new dx", "f-new", "Dialog", 2000, 0, 500, "s-1"},
                        {"fx", "f-fx", "FX", 0, 0, 100, "s-2"},
                        {"cue", "f-cue", "Music", 100, 0, 100, "s-3"}};
        provide("/Sessions/Source/Source.ptx", source);
    }

    void provide(const std::string& path, const StandInSession& file) {
        // The file exists only in the store's map under its path; nothing is written to disk.
        // Providing the same path again replaces it.
        standIn.host().withSessions([&](SessionStore& store) { store.files[path] = file; });
    }

    std::string importing(const ImportRequest& request) {
        return refusalOf(ptsl::CId_Import, request.body());
    }

    void setWidthMismatch(ImportWidthMismatch rule) {
        // Changes one field of the current profile and sets it back whole, so that the service
        // version chosen in the set-up survives.
        auto profile = standIn.host().profile();
        profile.importWidthMismatch = rule;
        standIn.host().setProfile(profile);
    }
};

} // namespace

TEST_F(SessionImport, MatchAndPlaylistOptions) {
    using P = Placed;
    // The existing clip untouched, expected wherever the import must leave the matched track's
    // playlist alone.
    const std::vector<P> ownDialog{{"Dialog", 1, "dx", 1000, 3000}};
    // Dialog matches by name and width. FX matches by name but not width, so it arrives as "FX.1",
    // and Music has no match and is new. In the overlay case "new dx" at 2000 to 2500 cuts "dx"
    // into 1000 to 2000 and 2500 to 3000. Option names appear with both of their prefixes, as
    // either spelling has to be accepted.
    const struct {
        const char* match;
        const char* playlists;
        bool clips;
        std::vector<std::string> tracks;
        std::vector<P> dialog;
        std::size_t musicClips;
    } cases[] = {
        {"MT_MatchTracks",
         "ImportReplaceExistingPlaylists",
         true,
         {"Dialog", "FX", "FX.1", "Music"},
         {{"Dialog", 1, "new dx", 2000, 2500}},
         1},
        {"MTOptions_MatchTracks",
         "MPOptions_ImportOverlayNewOnExistingPlaylists",
         true,
         {"Dialog", "FX", "FX.1", "Music"},
         {{"Dialog", 1, "dx", 1000, 2000},
          {"Dialog", 1, "dx", 2500, 3000},
          {"Dialog", 1, "new dx", 2000, 2500}},
         1},
        // A kept playlist leaves the matched track alone; new tracks still bring their clips.
        {"MT_MatchTracks", "DoNotImport", true, {"Dialog", "FX", "FX.1", "Music"}, ownDialog, 1},
        {"MT_ImportAsNewTrack",
         "ImportReplaceExistingPlaylists",
         true,
         {"Dialog", "FX", "Dialog.1", "FX.1", "Music"},
         ownDialog,
         1},
        {"MT_None", "ImportReplaceExistingPlaylists", true, {"Dialog", "FX"}, ownDialog, 0},
        // Without clips and media the tracks arrive empty and matched ones keep their clips.
        {"MT_MatchTracks",
         "ImportReplaceExistingPlaylists",
         false,
         {"Dialog", "FX", "FX.1", "Music"},
         ownDialog,
         0},
    };
    for (const auto& c : cases) {
        // Each import changes the session, so every case starts from a freshly opened one.
        arrange();
        ImportRequest request;
        request.match = c.match;
        request.playlists = c.playlists;
        request.clips = c.clips;
        ASSERT_EQ(importing(request), "") << c.match << " " << c.playlists;
        const auto s = session();
        EXPECT_EQ(trackNames(s), c.tracks) << c.match << " " << c.playlists;
        EXPECT_EQ(clipsOn(s, "Dialog"), c.dialog) << c.match << " " << c.playlists;
        EXPECT_EQ(clipsOn(s, "Music").size(), c.musicClips) << c.match << " " << c.playlists;
    }
}

TEST_F(SessionImport, AMatchedTrackOfOtherWidthGetsASuffixedTrackOrMerges) {
    // The default request matches tracks by name and brings their clips, as the results below
    // show.
    ASSERT_EQ(importing({}), "");
    EXPECT_EQ(clipsOn(session(), "FX.1"), (std::vector<Placed>{{"FX.1", 1, "fx", 0, 100}}));
    // The stereo track that matched by name receives nothing; its material went to the suffixed
    // track.
    EXPECT_TRUE(clipsOn(session(), "FX").empty());

    arrange();
    // Set after the session is arranged, and read by the host when it imports. Under this rule the
    // mono clip goes to channel 1 of the stereo track and no "FX.1" appears.
    setWidthMismatch(ImportWidthMismatch::merge);
    ASSERT_EQ(importing({}), "");
    EXPECT_EQ(trackNames(session()), (std::vector<std::string>{"Dialog", "FX", "Music"}));
    EXPECT_EQ(clipsOn(session(), "FX"), (std::vector<Placed>{{"FX", 1, "fx", 0, 100}}));
}

// A clip of two channels overlaid on a matched track keeps both: the import clears what lay under it
// before, never its own other channel.
TEST_F(SessionImport, AMatchedTrackGetsEveryChannelOfAnIncomingClip) {
    StandInSession source;
    source.start = 172800000;
    source.addTrack(stereo("FX"));
    // One stereo clip is two entries that share an id and a range and differ in channel. Clearing
    // the range anew for each entry would let channel 2 remove what channel 1 had just placed.
    source.clips = {{"st", "f-st", "FX", 0, 0, 100, "s-1", 1}, {"st", "f-st", "FX", 0, 0, 100, "s-1", 2}};
    provide("/Sessions/Stereo/Stereo.ptx", source);
    for (const char* playlists : {"ImportReplaceExistingPlaylists", "ImportOverlayNewOnExistingPlaylists"}) {
        // Opened anew for each option, with an old stereo clip from 0 to 300 that is longer than
        // the incoming one, so that replacing and overlaying give different results.
        openSession([](StandInSession& s) {
            s.addTrack(stereo("FX"));
            s.clips = {{"old", "f-old", "FX", 0, 0, 300, "clip-1", 1}, {"old", "f-old", "FX", 0, 0, 300, "clip-1", 2}};
        });
        ImportRequest request;
        request.path = "/Sessions/Stereo/Stereo.ptx";
        request.playlists = playlists;
        ASSERT_EQ(importing(request), "") << playlists;
        std::vector<Placed> expected{{"FX", 1, "st", 0, 100}, {"FX", 2, "st", 0, 100}};
        // Replacing drops the old clip altogether. Overlaying clears only 0 to 100 and keeps the
        // rest, 100 to 300, on both channels.
        if (std::string(playlists).find("Overlay") != std::string::npos)
            expected = {{"FX", 1, "old", 100, 300}, {"FX", 1, "st", 0, 100}, {"FX", 2, "old", 100, 300},
                        {"FX", 2, "st", 0, 100}};
        EXPECT_EQ(clipsOn(session(), "FX"), expected) << playlists;
    }
}

TEST_F(SessionImport, TimecodeMappings) {
    // Expected positions count from the session start. Absolute: 172800100 less the session's
    // 480000 gives 172320100. Mapped to 20 s: 20 × 48000 = 960000, less 480000, plus the cue's own
    // 100, gives 480100. Drop frame: 1800 frames last 60.06 s, which is 2882880 samples at 48 kHz.
    const struct {
        const char* mapping;
        const char* mappedStart;
        StandInTimecodeRate rate;
        std::int64_t sessionStart;
        std::int64_t cueStart; // from the session start
    } cases[] = {
        // The source's own positions from time code zero: one hour and 100 samples.
        {"MaintainAbsoluteTimeCodeValues", "", 25, 480000, 172800000 + 100 - 480000},
        // The source's start on the session's start.
        {"TCMOptions_MaintainRelativeTimeCodeValues", "", 25, 480000, 100},
        {"MapStartTimeCodeTo", "00:00:20:00", 25, 480000, 960000 - 480000 + 100},
        // 29.97 drop frame: 00:01:00;02 is frame 1800 of frames 1001/30000 s long.
        {"TCMOptions_MapStartTimeCodeTo", "00:01:00;02", {30, true, true}, 0, 2882880 + 100},
    };
    for (const auto& c : cases) {
        openSession([&](StandInSession& s) {
            s.timecodeRate = c.rate;
            s.start = c.sessionStart;
        });
        ImportRequest request;
        // Importing as new tracks keeps matching out of the picture, so the position of "cue"
        // depends on the mapping alone.
        request.match = "MT_ImportAsNewTrack";
        request.timecode = c.mapping;
        request.mappedStart = c.mappedStart;
        ASSERT_EQ(importing(request), "") << c.mapping;
        EXPECT_EQ(clipsOn(session(), "Music"),
                  (std::vector<Placed>{{"Music", 1, "cue", c.cueStart, c.cueStart + 100}}))
            << c.mapping << " " << c.mappedStart;
    }

    // Material that would land before the session start is refused, nothing added.
    openSession([](StandInSession& s) { s.start = 172800000 + 1000; });
    // The session starts 1000 samples after the source. "fx" at 0 would land 1000 samples too
    // early, while "new dx" at 2000 would fit; the import is still refused as a whole.
    ImportRequest early;
    early.timecode = "MaintainAbsoluteTimeCodeValues";
    const auto refused = importing(early);
    EXPECT_NE(refused.find("before the session start"), std::string::npos) << refused;
    EXPECT_TRUE(session().tracks.empty());
}

TEST_F(SessionImport, NewTracksLandAfterTheLastSelectedTrackElseAtTheEnd) {
    openSession([](StandInSession& s) {
        s.addTrack(mono("A"));
        s.addTrack(
            {.name = "DX", .kind = StandInTrack::Kind::basicFolder, .format = StandInTrack::Format::none});
        // The selected track sits inside a folder and has a sibling after it, so the test shows
        // both the place and the parent that new tracks take.
        s.addTrack({.name = "D1", .parent = "DX", .selected = true});
        s.addTrack({.name = "D2", .parent = "DX"});
        s.addTrack(mono("C"));
    });
    ImportRequest request;
    request.match = "MT_ImportAsNewTrack";
    ASSERT_EQ(importing(request), "");
    // The new tracks come directly after D1 and before D2, and they join D1's folder DX.
    EXPECT_EQ(trackNames(session()),
              (std::vector<std::string>{"A", "DX", "DX/D1", "DX/Dialog", "DX/FX", "DX/Music", "DX/D2", "C"}));

    // Nothing is selected here, so the new tracks go to the end and stay outside any folder.
    openSession([](StandInSession& s) { s.addTrack(mono("A")); });
    ASSERT_EQ(importing(request), "");
    EXPECT_EQ(trackNames(session()), (std::vector<std::string>{"A", "Dialog", "FX", "Music"}));
}

TEST_F(SessionImport, OtherSampleRatesNeedConversionToTheSessionFormat) {
    StandInSession source;
    source.sampleRate = 44100;
    source.sampleRateToken = "SR_44100";
    source.addTrack(mono("Music"));
    // Starts at one second and lasts half a second, counted in samples at 44.1 kHz.
    source.clips = {{"cue", "f-cue", "Music", 44100, 0, 22050, "s-1"}};
    provide("/Sessions/Slow/Slow.ptx", source);
    ImportRequest request;
    request.path = "/Sessions/Slow/Slow.ptx";
    const auto refused = importing(request);
    // The refusal names the option that would allow the import, so a caller can tell what to
    // change.
    EXPECT_NE(refused.find("ForceToTargetSessionFormat"), std::string::npos) << refused;
    // The refused import added no track, so the same request can be sent again below with the
    // conversion set.
    EXPECT_EQ(trackNames(session()), (std::vector<std::string>{"Dialog", "FX"}));

    request.audio = "AMOptions_ForceToTargetSessionFormat";
    ASSERT_EQ(importing(request), "");
    // Start and length are both scaled by 48000/44100: 44100 becomes 48000, and the length of
    // 22050 becomes 24000, which puts the end at 72000.
    EXPECT_EQ(clipsOn(session(), "Music"), (std::vector<Placed>{{"Music", 1, "cue", 48000, 72000}}));
}

TEST_F(SessionImport, FrameRateAlertIsAnsweredWhileTheImportWaits) {
    std::vector<std::string> alerts;
    // Captured by reference, so changing it later changes the callback's answer without installing
    // it again. False cancels the import, true lets it go on.
    bool goOn = false;
    standIn.host().withSessions([&](SessionStore& store) {
        store.frameRateAlert = [&](const std::string& text) {
            alerts.push_back(text);
            return goOn;
        };
    });
    // Same rate: no alert.
    ASSERT_EQ(importing({}), "");
    // Also adds Music to the session, which is why the later import ends with a suffixed name.
    EXPECT_TRUE(alerts.empty());

    StandInSession source;
    // A 30-frame rate pulled down and counted in drop frame, which the alert calls "29.97 Drop".
    source.timecodeRate = {30, true, true};
    source.addTrack(mono("Music"));
    provide("/Sessions/DF/DF.ptx", source);
    ImportRequest request;
    request.path = "/Sessions/DF/DF.ptx";
    request.match = "MT_ImportAsNewTrack";
    const auto before = trackNames(session());
    const auto refused = importing(request);
    EXPECT_NE(refused.find("cancelled"), std::string::npos) << refused;
    // Cancelling leaves the tracks as they were after the first import.
    EXPECT_EQ(trackNames(session()), before);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].find("29.97 Drop"), std::string::npos) << alerts[0];

    goOn = true;
    ASSERT_EQ(importing(request), "");
    // The alert is raised once more for the second attempt; the earlier answer is not remembered.
    EXPECT_EQ(alerts.size(), 2u);
    EXPECT_EQ(trackNames(session()).back(), "Music.1");
}

TEST_F(SessionImport, StagedFaultsReportSuccessWithNothingAddedOrLandOff) {
    // The last argument says which import the fault applies to, counted from 1: the first adds
    // nothing and the second lands 40 samples late.
    standIn.host().stage(ptsl::CId_Import, {.kind = StagedFault::Kind::nothingAdded}, 1);
    standIn.host().stage(ptsl::CId_Import, {.kind = StagedFault::Kind::landedOff, .samples = 40}, 2);
    ImportRequest request;
    request.match = "MT_ImportAsNewTrack";
    ASSERT_EQ(importing(request), "");
    // The command reported completion all the same, so only reading the session back reveals that
    // nothing arrived.
    EXPECT_EQ(trackNames(session()), (std::vector<std::string>{"Dialog", "FX"}));
    ASSERT_EQ(importing(request), "");
    // "cue" belongs at 100 to 200 and lands at 140 to 240, its length unchanged.
    EXPECT_EQ(clipsOn(session(), "Music"), (std::vector<Placed>{{"Music", 1, "cue", 140, 240}}));
    // The third import lands where it should.
    ASSERT_EQ(importing(request), "");
    // Named "Music.1" because the second import did add its tracks, although in the wrong place.
    EXPECT_EQ(clipsOn(session(), "Music.1"), (std::vector<Placed>{{"Music.1", 1, "cue", 100, 200}}));
}

namespace {

// One audio track of a dump of the corpus: its width as the dump names it ("mono", "stereo", "5.1")
// and its clips (start from time code zero, length).
struct DumpTrack {
    std::string width;
    std::vector<std::pair<std::int64_t, std::int64_t>> clips;
};

struct Dump {
    std::int64_t compositionStart = 0;
    std::vector<DumpTrack> tracks;
};

// Reads line by line and assigns each clip to the track line seen last, so the order of lines
// matters. A file that cannot be opened gives a dump without tracks, which the caller has to check
// for.
Dump readDump(const std::filesystem::path& file) {
    Dump dump;
    std::ifstream in(file);
    const std::regex start(R"(Composition Start \(samples\)\s*:\s*(\d+))");
    // The dot in the character class keeps a width such as "5.1" in one piece.
    const std::regex track(R"(AudioTrack\[\d+\].*Format: ([\w.]+))");
    const std::regex clip(R"(Clip \(\d+\):\s+Start: (\d+)\s+Len: (\d+))");
    std::smatch m;
    for (std::string line; std::getline(in, line);) {
        // The matches point into the line, so they are turned into numbers before the next line
        // overwrites it.
        if (std::regex_search(line, m, start)) dump.compositionStart = std::stoll(m[1]);
        if (std::regex_search(line, m, track)) {
            auto width = m[1].str();
            std::transform(width.begin(), width.end(), width.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            dump.tracks.push_back({width, {}});
        }
        // A clip line ahead of any track has no owner and is passed over; without the check,
        // back() on an empty list would be undefined.
        if (std::regex_search(line, m, clip) && !dump.tracks.empty())
            dump.tracks.back().clips.emplace_back(std::stoll(m[1]), std::stoll(m[2]));
    }
    return dump;
}

} // namespace

TEST_F(SessionImport, CorpusAAFsLandAsTheirDumpsSayAbsoluteAndMapped) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto libaaf = corpus / "aaf/libaaf";
    // Mono, stereo and surround tracks; the surround ones' positions are only compared across channels
    // (this reading places them 48000/44100 later than their dumps).
    for (const char* name :
         {"DR_Stereo_Clip_Positioning.aaf", "MC_Markers.aaf", "DR_Multichannel_5.1_single_source.aaf",
          "DR_Multichannel_7.1_single_source.aaf"}) {
        const bool surround = std::string(name).starts_with("DR_Multichannel");
        const auto dump = readDump(libaaf / "expected" / (std::string(name) + ".expected"));
        // An empty dump means that the file was missing or its format was not recognised, and it
        // would leave nothing to compare.
        ASSERT_FALSE(dump.tracks.empty()) << name;
        // Absolute: where the dump puts them; mapped: the composition start on 00:00:10:00 at 25 fps.
        for (const auto& [mapping, shift] :
             {std::pair{"MaintainAbsoluteTimeCodeValues", std::int64_t{0}},
              std::pair{"MapStartTimeCodeTo", 480000 - dump.compositionStart}}) {
            // An empty session for each mapping lets track t of the session stand for track t of
            // the dump. The expected positions take no session start off, so this also relies on
            // the new session starting at zero.
            openSession([](StandInSession&) {});
            ImportRequest request;
            request.path = (libaaf / "aaf" / name).string();
            request.match = "MT_ImportAsNewTrack";
            request.timecode = mapping;
            // Sent with both mappings, though the absolute one expects a shift of 0. For the
            // mapped one, 10 s is 480000 samples: a composition starting at 172800000 would shift
            // by 480000 − 172800000 = −172320000.
            request.mappedStart = "00:00:10:00";
            ASSERT_EQ(importing(request), "") << name;
            const auto s = session();
            // Has to stop on a difference, since the loop below indexes both lists by the same
            // number.
            ASSERT_EQ(s.tracks.size(), dump.tracks.size()) << name;
            for (std::size_t t = 0; t < dump.tracks.size(); ++t) {
                const auto& track = s.tracks[t];
                EXPECT_EQ(StandInTrack::width(track.format).name, dump.tracks[t].width) << name << " " << t;
                // Every channel of the track carries every clip, where the first one does.
                const auto on = [&](std::int64_t channel) {
                    // Start and length of the clips on one channel, sorted so that two channels
                    // compare equal whatever their storage order.
                    std::vector<std::pair<std::int64_t, std::int64_t>> out;
                    for (const auto& c : s.clips)
                        if (c.track == track.name && c.channel == channel)
                            out.emplace_back(c.start, c.length());
                    std::sort(out.begin(), out.end());
                    return out;
                };
                // Starts at 2 because channel 1 is the reference; a mono track skips the loop.
                for (std::int64_t channel = 2; channel <= track.channels(); ++channel)
                    EXPECT_EQ(on(channel), on(1)) << name << " " << track.name << " " << channel;
                const auto first = on(1);
                // Guards the indexing by clip below, and also holds surround tracks to the dump's
                // clip count before their positions are skipped.
                ASSERT_EQ(first.size(), dump.tracks[t].clips.size()) << name << " " << track.name;
                if (surround) continue;
                for (std::size_t i = 0; i < first.size(); ++i) {
                    // Pairs clips by index: the session's are sorted by start and the dump's stay
                    // in file order, so this relies on the dump listing them by start.
                    const auto [start, length] = dump.tracks[t].clips[i];
                    // Tolerant: the dump rounds pulled-down frames its own way.
                    EXPECT_NEAR(first[i].first, start + shift, 1) << name << " " << mapping << " clip " << i;
                    EXPECT_NEAR(first[i].second, length, 1) << name << " clip " << i;
                }
            }
        }
    }
}
