/*
 * Checks the gain and automation read from sample AAF files against text dumps stored beside them.
 * readAutomationDump turns a dump into tracks, clips and points; compareWithDump then finds the
 * matching track and clip in the validator's report and compares values within small tolerances.
 * The dump decides what is looked for, so extra lanes in the report do not fail a test. Two
 * further tests pin the clip gains of one file and the JSON round trip of the fade files.
 */
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using Points = std::vector<std::pair<double, double>>; // normalised time, value

// What a reference dump says about the gain and automation of the audio tracks.
struct Dump {
    // Start and length count samples at the dump's own rate, and the start still includes the
    // composition start. A missing gain and an empty volume list mean the dump says nothing of
    // that kind about the clip.
    struct Clip {
        std::int64_t start = 0;
        std::int64_t length = 0;
        std::optional<double> gainDB;
        Points volume;
    };
    // The number is the one printed in the dump and counts from 1, while the report's track index
    // counts from 0.
    struct Track {
        int number = 0;
        std::optional<double> pan;
        Points panPoints;
        std::vector<Clip> clips;
    };
    // Stays 0 when the dump has no such line, which compareWithDump refuses before it scales any
    // position.
    std::int64_t sampleRate = 0;
    std::int64_t compositionStart = 0;
    std::vector<Track> audio;
};

// The label is spliced into the pattern as a regular expression, so callers must escape brackets
// and parentheses. A colon and blanks may stand before the number: "Gain: -3.5" with the label
// "Gain" gives -3.5. A label with no number after it gives nullopt.
std::optional<double> numberAfter(const std::string& line, const std::string& label) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(label + R"(\s*:?\s*([-+]?[0-9.]+))"))) return std::nullopt;
    return std::stod(m[1]);
}

// A line-by-line reader with two pieces of state: whether the current track is an audio track, and
// which point list the next point lines belong to. Lines it does not recognise are passed over.
Dump readAutomationDump(const fs::path& path) {
    Dump dump;
    std::ifstream in(path);
    std::string line;
    // Points into a vector element inside dump, so it is cleared whenever a track or clip is
    // added. That keeps it clear of reallocated storage and stops later points from landing in the
    // previous owner's list.
    Points* points = nullptr;
    bool inAudio = false;
    while (std::getline(in, line)) {
        if (auto v = numberAfter(line, R"(Composition Start \(samples\))"))
            dump.compositionStart = static_cast<std::int64_t>(*v);
        if (auto v = numberAfter(line, "Dominant Sample Rate"))
            dump.sampleRate = static_cast<std::int64_t>(*v);
        // Ends the audio section, so that clips of a video track are not added to the audio track
        // before it.
        if (line.find("VideoTrack[") != std::string::npos) inAudio = false, points = nullptr;
        if (line.find("AudioTrack[") != std::string::npos) {
            inAudio = true, points = nullptr;
            dump.audio.push_back(
                {static_cast<int>(*numberAfter(line, R"(AudioTrack\[)")), numberAfter(line, "Pan"), {}, {}});
        }
        // The two header values above are read before this test because they may stand outside an
        // audio track. Past it, dump.audio has at least one element, which back() needs.
        if (!inAudio) continue;
        auto& track = dump.audio.back();
        // Both texts are required, so other lines that mention a clip do not start a new one.
        // Start and Len must stand on this same line; the gain may be missing.
        if (line.find("Clip (") != std::string::npos && line.find("Start:") != std::string::npos) {
            track.clips.push_back({static_cast<std::int64_t>(*numberAfter(line, "Start")),
                                   static_cast<std::int64_t>(*numberAfter(line, "Len")),
                                   numberAfter(line, "Gain"),
                                   {}});
            points = nullptr;
        }
        // Volume points belong to the clip read last and pan points to the track, so a volume
        // heading has to follow its clip line.
        if (line.find("Clip Volume Automation") != std::string::npos) points = &track.clips.back().volume;
        if (line.find("Track Pan Automation") != std::string::npos) points = &track.panPoints;
        // Time and value are taken from one line, which keeps the pairs in the dump's order.
        if (points && line.find("_time:") != std::string::npos)
            points->emplace_back(*numberAfter(line, "_time"), *numberAfter(line, "_value"));
    }
    return dump;
}

// Order counts as well as content: point k of the lane is compared with point k of the dump. A
// value that has no number, such as raw bytes, is a mismatch and not a zero.
bool samePoints(const AAFAutomationLane& lane, const Points& expected) {
    if (lane.points.size() != expected.size()) return false;
    for (std::size_t k = 0; k < expected.size(); ++k) {
        const auto value = lane.points[k].value.doubleValue();
        if (!value || std::fabs(lane.points[k].normalizedTime - expected[k].first) > 1e-6 ||
            std::fabs(*value - expected[k].second) > 1e-6)
            return false;
    }
    return true;
}

// Recognises a constant gain stored as a lane: each point, converted to decibels, must be within
// the tolerance. The width of 0.051 admits a figure rounded to one decimal, which can be off by
// 0.05. A value without a number is taken as 0, which has no decibels and so fails.
bool flatAt(const AAFAutomationLane& lane, double decibels) {
    if (lane.points.empty()) return false;
    for (const auto& point : lane.points) {
        const auto db = AAFClipGain::decibels(point.value.doubleValue().value_or(0));
        if (!db || std::fabs(*db - decibels) > 0.051) return false;
    }
    return true;
}

// Dump track 1 is report index 0. Picture tracks are skipped because they can carry the same index
// as a sound track. The pointer refers into the report and lasts no longer than it.
const AAFTrackAutomation* soundTrack(const AAFAutomationReport& report, int number) {
    for (const auto& track : report.tracks)
        if (!track.isVideo && track.trackIndex == number - 1) return &track;
    return nullptr;
}

// The clip at the dump's place: positions are compared in seconds, to within one sample.
const AAFClipAutomation* clipAt(const AAFTrackAutomation& track, const Dump::Clip& wanted, const Dump& dump,
                                std::int64_t rate) {
    // Cross-multiplying compares two times at different rates without dividing. With 48000 against
    // 44100, positions 48000 and 44100 differ by 0; 48001 gives 44100, which is within 48000, and
    // 48002 gives 88200, which is not.
    const auto same = [&](std::int64_t ours, std::int64_t theirs) {
        return std::llabs(ours * dump.sampleRate - theirs * rate) <= std::max(rate, dump.sampleRate);
    };
    // The report counts from the start of the composition, so the dump's offset is taken off
    // first. Length must agree too, which tells apart clips that share a start.
    for (const auto& clip : track.clips)
        if (same(clip.timelineStartSamples, wanted.start - dump.compositionStart) &&
            same(clip.durationSamples, wanted.length))
            return &clip;
    return nullptr;
}

// A failed ASSERT leaves this function but not the calling test, so the files that follow are
// still compared. It must keep returning void for those macros to compile.
void compareWithDump(const fs::path& aaf, const fs::path& expected) {
    SCOPED_TRACE(aaf.filename().string());
    const auto report = NativeAAFValidator().automation(aaf);
    const auto dump = readAutomationDump(expected);
    ASSERT_GT(dump.sampleRate, 0);
    // Counts the tracks and clips that had something to compare. Without the check at the end, a
    // dump whose wording was not recognised would pass with nothing tested.
    int checked = 0;
    for (const auto& track : dump.audio) {
        SCOPED_TRACE("audio track " + std::to_string(track.number));
        const auto* ours = soundTrack(report, track.number);
        const auto anyLane = [&](const std::vector<AAFAutomationLane>& lanes, auto&& test) {
            return std::any_of(lanes.begin(), lanes.end(), test);
        };
        // The track is looked for in the report but demanded just when the dump has pan data for
        // it, since a track without automation may be left out of the report.
        if (track.pan || !track.panPoints.empty()) {
            ASSERT_NE(ours, nullptr);
            const auto isPan = [](const AAFAutomationLane& l) {
                return l.parameter.kind() == AAFParameterKind::pan;
            };
            const auto wanted = track.panPoints;
            EXPECT_TRUE(anyLane(ours->lanes, [&](const auto& l) {
                if (!isPan(l)) return false;
                // A dump with pan points needs a lane with the same points; otherwise the single
                // pan figure on the track line must equal the lane's values.
                if (!wanted.empty()) return samePoints(l, wanted);
                return std::all_of(l.points.begin(), l.points.end(), [&](const auto& p) {
                    return std::fabs(p.value.doubleValue().value_or(-1) - *track.pan) < 1e-6;
                });
            }));
            ++checked;
        }
        for (const auto& clip : track.clips) {
            // Clips with neither gain nor volume points are not searched for, as the report need
            // not list them.
            if (!clip.gainDB && clip.volume.empty()) continue;
            SCOPED_TRACE("clip at " + std::to_string(clip.start));
            ASSERT_NE(ours, nullptr);
            const auto* found = clipAt(*ours, clip, dump, report.sampleRate);
            ASSERT_NE(found, nullptr);
            // The same gain may be stored as a clip gain or as a flat lane, and either one
            // satisfies the dump.
            if (clip.gainDB) {
                const auto db = found->clipGain ? found->clipGain->decibels() : std::nullopt;
                EXPECT_TRUE((db && std::fabs(*db - *clip.gainDB) < 0.051) ||
                            anyLane(found->lanes, [&](const auto& l) { return flatAt(l, *clip.gainDB); }));
            }
            if (!clip.volume.empty()) {
                EXPECT_TRUE(anyLane(found->lanes, [&](const auto& l) { return samePoints(l, clip.volume); }));
            }
            ++checked;
        }
    }
    EXPECT_GT(checked, 0);
}

TEST(AutomationCorpusTest, LevelsAndPanAgreeWithReferenceDumps) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto dir = corpus / "aaf" / "libaaf";
    // Each expected file has the full AAF name with ".expected" added, not a replaced extension.
    for (const char* name : {"MC_Audio_Levels.aaf", "PR_Audio_Levels-noBTM.aaf",
                             "PT_Audio_Levels-noEMCC-noExpTracksAsMultiChannel.aaf", "DR_Audio_Levels.aaf",
                             "MC_Audio_Pan.aaf", "PR_Audio_Pan-noBTM.aaf"})
        compareWithDump(dir / "aaf" / name, dir / "expected" / (std::string(name) + ".expected"));
}

// Rounding to one decimal makes exact comparison of doubles possible: 1.96 becomes 19.6, then 20,
// then 2.0. The order of the expected list is tracks first, then clips within each track, and
// clips without a gain add nothing.
TEST(AutomationCorpusTest, ClipGainInDecibels) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto report =
        NativeAAFValidator().automation(corpus / "aaf" / "libaaf" / "aaf" / "MC_Audio_Levels.aaf");
    std::vector<double> gains;
    for (const auto& track : report.tracks)
        for (const auto& clip : track.clips)
            if (clip.clipGain) gains.push_back(std::round(*clip.clipGain->decibels() * 10) / 10);
    EXPECT_EQ(gains, (std::vector<double>{3.0, 2.0, 1.5, 6.0}));
}

TEST(AutomationCorpusTest, FadesFilesReadAndEncode) {
    KADRO_REQUIRE_CORPUS(corpus);
    for (const char* name : {"MC_Fades.aaf", "PR_Fades.aaf", "PT_Fades.aaf", "PT_Fades_A.aaf",
                             "PT_Fades_B.aaf", "PT_Fades_no_handles.aaf"}) {
        const auto file = corpus / "aaf" / "libaaf" / "aaf" / name;
        const auto text = NativeAAFValidator().automationJSON(file);
        // These files have no dump to compare with here, so the check is that the JSON text
        // decodes to the same report that a separate direct reading gives.
        EXPECT_EQ(kadro::decode<AAFAutomationReport>(nlohmann::json::parse(text)),
                  NativeAAFValidator().automation(file))
            << name;
    }
}

} // namespace
} // namespace morvane
