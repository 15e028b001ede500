// Real files: every corpus AAF yields its session through the engine, and the session facts and
// track layout agree with the reference dumps beside them, or differ for an explained reason.
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "KadroShared/Core/Utils/TimecodeText.h"
#include "KadroShared/Testing/Corpus.h"
#include "Morvane/Checks/AAFCheckBuilder.h"
#include "Morvane/Checks/AAFCheckRun.h"
#include "Morvane/Session/AAFSessionEngine.h"
#include "Morvane/Validator/NativeAAFValidator.h"
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <utility>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// What a reference dump says about the timeline.
struct Reference {
    std::optional<double> tcEditRate;
    std::optional<std::int64_t> tcFPS;
    std::optional<std::int64_t> startEU;
    std::optional<std::string> startLabel; // as the editor shows it, ";" before drop-frame frames
    std::vector<double> audioTrackRates;
    std::vector<std::size_t> audioClipCounts;
    std::size_t videoTracks = 0;
    // Clips written in samples, per audio track. Clips joined by a cross-fade are one entry here, as the
    // reader merges them: from the first one's start to the last one's end, the outer fades kept.
    struct Clip {
        std::int64_t start = 0, length = 0, sourceOffset = 0, fadeIn = 0, fadeOut = 0;
        std::string sourceFile; // of the first member
        std::size_t members = 1;
    };
    std::vector<std::vector<Clip>> sampleClips;
    std::int64_t startSamples = 0;
    double positionRate = 0; // the rate that turns the composition's end into samples
};

double ratio(const std::smatch& m, std::size_t at) { return std::stod(m[at]) / std::stod(m[at + 1]); }

Reference readReference(const fs::path& path) {
    std::ifstream in(path);
    Reference ref;
    const std::regex tcRate(R"(TC EditRrate\s*:\s*(\d+)/(\d+))"), tcFPS(R"(TC FPS\s*:\s*(\d+))"),
        start(R"(Composition Start \(EU\)\s*:\s*(-?\d+))"), audio(R"(AudioTrack\[\d+\] ::\s+EditRate: (\d+)/(\d+))"),
        video(R"(VideoTrack\[\d+\] ::)"), clip(R"(── Clip \(\d+\):)"),
        samples(R"(Clip \(\d+\):\s+Start: (-?\d+)\s+Len: (-?\d+)\s+End: -?\d+\s+SourceOffset: (-?\d+))"),
        sourceFile(R"x(SourceFile \[ch 1\]: "(.*)")x"), startSamples(R"(Composition Start \(samples\)\s*:\s*(-?\d+))"),
        endEU(R"(Composition End \(EU\)\s*:\s*(\d+) \(EditRate: (\d+)/(\d+)\))"),
        endSamples(R"(Composition End \(samples\)\s*:\s*(\d+))"), crossFade(R"(── X-FADE:)"),
        fadeIn(R"(FadeIn: \S+ \((\d+)\))"), fadeOut(R"(FadeOut: \S+ \((\d+)\))"),
        startLabel(R"(Composition Start\s+:\s*(\d+:\d+:\d+[:;]\d+))");
    double endUnits = 0, endRate = 0;
    bool joinsPrevious = false;
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_search(line, m, tcRate)) ref.tcEditRate = ratio(m, 1);
        else if (std::regex_search(line, m, tcFPS)) ref.tcFPS = std::stoll(m[1]);
        else if (std::regex_search(line, m, start)) ref.startEU = std::stoll(m[1]);
        else if (std::regex_search(line, m, startSamples)) ref.startSamples = std::stoll(m[1]);
        else if (std::regex_search(line, m, startLabel)) ref.startLabel = m[1];
        else if (std::regex_search(line, m, endEU)) endUnits = std::stod(m[1]), endRate = ratio(m, 2);
        else if (std::regex_search(line, m, endSamples) && endUnits > 0) ref.positionRate = std::stod(m[1]) * endRate / endUnits;
        else if (std::regex_search(line, m, audio)) {
            ref.audioTrackRates.push_back(ratio(m, 1));
            ref.audioClipCounts.push_back(0);
            ref.sampleClips.emplace_back();
        } else if (std::regex_search(line, video)) {
            ++ref.videoTracks;
        } else if (std::regex_search(line, crossFade)) {
            joinsPrevious = true;
        } else if (std::regex_search(line, clip) && !ref.audioClipCounts.empty()) {
            auto& clips = ref.sampleClips.back();
            const bool joined = std::exchange(joinsPrevious, false) && !clips.empty();
            if (!joined) ++ref.audioClipCounts.back();
            if (!std::regex_search(line, m, samples)) continue;
            const std::int64_t start = std::stoll(m[1]), length = std::stoll(m[2]), offset = std::stoll(m[3]);
            std::smatch fade;
            const std::int64_t in = std::regex_search(line, fade, fadeIn) ? std::stoll(fade[1]) : 0;
            const std::int64_t out = std::regex_search(line, fade, fadeOut) ? std::stoll(fade[1]) : 0;
            if (joined) {
                clips.back().length = start + length - clips.back().start;
                clips.back().fadeOut = out;
                ++clips.back().members;
            } else {
                clips.push_back({start, length, offset, in, out, {}});
            }
        } else if (std::regex_search(line, m, sourceFile) && !ref.sampleClips.empty() && !ref.sampleClips.back().empty()) {
            if (ref.sampleClips.back().back().sourceFile.empty()) ref.sampleClips.back().back().sourceFile = m[1];
        }
    }
    return ref;
}

// Clip by clip, for dumps that write positions in samples at the session's rate.
template <typename Note>
void compareClips(const std::vector<AAFClipParser::Track>& tracks, const Reference& ref, Note&& note) {
    std::size_t audioIndex = 0;
    for (const auto& track : tracks) {
        if (track.isVideo) continue;
        const auto& theirs = ref.sampleClips[audioIndex++];
        if (theirs.size() != track.clips.size()) continue; // written as timecode
        for (std::size_t c = 0; c < theirs.size(); ++c) {
            const auto& ours = track.clips[c];
            const auto where = track.name + " clip " + std::to_string(c) + " ";
            if (std::abs(ours.startPosition + ref.startSamples - theirs[c].start) > 1)
                note(where + "start", ours.startPosition + ref.startSamples, theirs[c].start);
            if (std::abs(ours.duration - theirs[c].length) > 1) note(where + "length", ours.duration, theirs[c].length);
            if (std::abs(ours.sourceIn - theirs[c].sourceOffset) > 1)
                note(where + "source offset", ours.sourceIn, theirs[c].sourceOffset);
            if (std::abs(ours.fadeIn - theirs[c].fadeIn) > 1) note(where + "fade-in", ours.fadeIn, theirs[c].fadeIn);
            if (std::abs(ours.fadeOut - theirs[c].fadeOut) > 1) note(where + "fade-out", ours.fadeOut, theirs[c].fadeOut);
            if (theirs[c].members == 1 && !theirs[c].sourceFile.empty() && ours.name != theirs[c].sourceFile)
                note(where + "name", ours.name, theirs[c].sourceFile);
        }
    }
}

// The differences between the engine's session and the dump, one text per fact.
std::vector<std::string> differences(const AAFSessionEngine& engine, const Reference& ref, bool compareClipCounts) {
    std::vector<std::string> out;
    const auto facts = engine.sessionFacts();
    const auto tracks = engine.parseTracks(facts, engine.mobMaps());
    auto note = [&](const std::string& fact, const auto& ours, const auto& theirs) {
        std::ostringstream text;
        text << fact << ": ours " << ours << ", reference " << theirs;
        out.push_back(text.str());
    };
    if (ref.tcEditRate && std::abs(facts.tcSlotEditRate - *ref.tcEditRate) > 1e-6)
        note("timecode slot edit rate", facts.tcSlotEditRate, *ref.tcEditRate);
    if (ref.startEU && facts.timecodeStartFrames != *ref.startEU) note("start frames", facts.timecodeStartFrames, *ref.startEU);
    if (ref.startLabel && facts.timecodeStart != *ref.startLabel) note("start timecode", facts.timecodeStart, *ref.startLabel);
    // The session rate is the last audio slot's edit rate when that is a sample rate.
    std::int64_t expectedRate = 48000;
    for (const double rate : ref.audioTrackRates)
        if (rate > 1000) expectedRate = static_cast<std::int64_t>(rate);
    if (facts.sampleRate != expectedRate) note("sample rate", facts.sampleRate, expectedRate);

    std::vector<std::size_t> clipCounts;
    std::size_t videoTracks = 0;
    for (const auto& track : tracks) {
        if (track.isVideo) ++videoTracks;
        else clipCounts.push_back(track.clips.size());
    }
    if (videoTracks != ref.videoTracks) note("video tracks", videoTracks, ref.videoTracks);
    if (clipCounts.size() != ref.audioClipCounts.size()) note("audio tracks", clipCounts.size(), ref.audioClipCounts.size());
    else if (compareClipCounts && clipCounts != ref.audioClipCounts) {
        std::ostringstream ours, theirs;
        for (const auto c : clipCounts) ours << c << ' ';
        for (const auto c : ref.audioClipCounts) theirs << c << ' ';
        note("audio clips per track", ours.str(), theirs.str());
    }
    if (compareClipCounts && clipCounts == ref.audioClipCounts && std::llround(ref.positionRate) == facts.sampleRate)
        compareClips(tracks, ref, note);
    return out;
}

// Files whose clip counts differ from the dump for a known reason of the clip parser. Every other
// fact of these files is still compared.
const std::map<std::string, std::string>& explainedClipCounts() {
    static const std::map<std::string, std::string> reasons = [] {
        std::map<std::string, std::string> r;
        // The writer renders fades (and, in these files, the joins between pieces) as short clips of
        // their own media; the reference folds them into fades of the neighbouring clip.
        for (const auto* name : {"PT_Fades_A", "PT_Fades_B", "PT_lang_de", "PT_lang_en", "PT_lang_es", "PT_lang_fr",
                                 "PT_lang_ja", "PT_lang_ko", "PT_lang_zh_CN", "PT_lang_zh_TW",
                                 "PT_Multichannel_5.1_multi_source", "PT_Multichannel_7.1_multi_source",
                                 "PT_Multichannel_stereo_multi_source"})
            r[std::string(name) + ".aaf"] = "fades rendered as clips";
        // Consecutive clips of one source mob that meet are stitched into one clip.
        r["MC_Audio_Levels.aaf"] = r["MC_Audio_Pan.aaf"] = "meeting clips stitched";
        return r;
    }();
    return reasons;
}

// Single facts that differ for a known reason: file name to the text of the fact.
const std::multimap<std::string, std::string>& explainedFacts() {
    static const std::multimap<std::string, std::string> facts{
        // The source offset of a speed-changed clip is its StartTime; the reference scales it by the warp.
        {"MC_Audio_Warp.aaf", "source offset"},
        // The clip plays a subclip, named after its master clip with ".Sub.01"; the reference shows
        // the file mob's name.
        {"MC_Metadata.aaf", "A3 clip 0 name"},
    };
    return facts;
}

bool isExplained(const std::string& file, const std::string& difference) {
    const auto [first, last] = explainedFacts().equal_range(file);
    for (auto it = first; it != last; ++it)
        if (difference.find(it->second) != std::string::npos) return true;
    return false;
}

} // namespace

TEST(EngineCorpusTest, everyAAFYieldsItsSessionMatchingTheReference) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto root = corpus / "aaf" / "libaaf";
    std::size_t compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root / "aaf")) {
        auto ext = entry.path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!entry.is_regular_file() || ext != ".aaf") continue;
        const auto name = entry.path().filename().string();
        const AAFSessionEngine engine(AAFFile::open(entry.path()), entry.path());
        ASSERT_TRUE(engine.timeline()) << name;
        (void)engine.operationDefinitionNames();
        const auto dump = root / "expected" / (name + ".expected");
        if (!fs::exists(dump)) continue;
        ++compared;
        const bool clipCountsExplained = explainedClipCounts().contains(name);
        const auto reference = readReference(dump);
        for (const auto& d : differences(engine, reference, !clipCountsExplained))
            if (!isExplained(name, d)) ADD_FAILURE() << name << ": " << d;
        if (clipCountsExplained) {
            EXPECT_FALSE(differences(engine, reference, true).empty()) << name << " now agrees; drop its explanation";
        }
    }
    EXPECT_GE(compared, 60u);
}

// The timecode files list their start, end and clips as the editor's timecode: every label of the
// session document reads the same, drop-frame files with ";" before the frames.
TEST(EngineCorpusTest, timecodeLabelsReadAsTheDumps) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto root = corpus / "aaf" / "libaaf";
    const std::regex start(R"(Composition Start\s+:\s*(\S+)$)"), end(R"(Composition End\s+:\s*(\S+)$)"),
        clip(R"(Clip \(\d+\):\s+Start: (\S+)\s+Len: (\S+))");
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(root / "aaf")) {
        const auto name = entry.path().filename().string();
        if (!name.starts_with("MC_TC_")) continue;
        ++files;
        std::ifstream in(root / "expected" / (name + ".expected"));
        std::string line, startLabel, endLabel;
        std::vector<std::pair<std::string, std::string>> clips;
        std::smatch m;
        while (std::getline(in, line)) {
            if (std::regex_search(line, m, start)) startLabel = m[1];
            else if (std::regex_search(line, m, end)) endLabel = m[1];
            else if (std::regex_search(line, m, clip)) clips.emplace_back(m[1], m[2]);
        }
        const auto doc = nlohmann::json::parse(NativeAAFValidator().sessionJSON(entry.path()));
        EXPECT_EQ(doc["session_info"]["timecode_start"], startLabel) << name;
        EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["aaf_start"], startLabel) << name;
        EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["aaf_end"], endLabel) << name;
        std::vector<std::pair<std::string, std::string>> ours;
        for (const auto& track : doc["tracks"])
            for (const auto& c : track["clips"]) ours.emplace_back(c["timeline_start_timecode"], c["duration_timecode"]);
        EXPECT_EQ(ours, clips) << name;
        ASSERT_FALSE(clips.empty()) << name;
        // The first clip's label is also where the tiers place it, and the landed parser reads it back.
        EXPECT_EQ(doc["aaf_metadata"]["tier_1"]["aaf_first_clip"], clips.front().first) << name;
        EXPECT_TRUE(kadro::TimecodeText::read(startLabel)) << name;
    }
    EXPECT_EQ(files, 17u);
}

// Every corpus AAF: the End TC the report shows is the Start TC plus the composition's length the panel
// shows as its Duration, counted in frames on the AAF's own timecode, and both starts are one label.
TEST(EngineCorpusTest, theEndIsTheStartPlusTheLength) {
    KADRO_REQUIRE_CORPUS(corpus);
    std::size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(corpus / "aaf" / "libaaf" / "aaf")) {
        auto ext = entry.path().extension().string();
        for (auto& c : ext)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!entry.is_regular_file() || ext != ".aaf") continue;
        const auto name = entry.path().filename().string();
        const auto doc = nlohmann::json::parse(NativeAAFValidator().sessionJSON(entry.path()));
        const auto& tier1 = doc["aaf_metadata"]["tier_1"];
        const auto& length = doc["aaf_metadata"]["tier_3"]["composition_length"];
        if (!tier1["aaf_end"].is_string() || !length.is_string()) continue;
        ++files;
        const std::string start = tier1["aaf_start"], end = tier1["aaf_end"];
        EXPECT_EQ(doc["session_info"]["timecode_start"], start) << name;
        const std::int64_t fps = tier1["timecode_rate"]["fps"];
        const auto startFrames = kadro::Timecode::frames(start, fps);
        const auto lengthFrames = kadro::Timecode::frames(length.get<std::string>(), fps);
        const auto endFrames = kadro::Timecode::frames(end, fps);
        ASSERT_TRUE(startFrames && lengthFrames && endFrames)
            << name << " " << start << " " << length << " " << end;
        EXPECT_EQ(*endFrames, *startFrames + *lengthFrames)
            << name << ": " << start << " + " << length << " = " << end;
    }
    EXPECT_GE(files, 60u);
}

// A clip of the session may join several of the AAF's own clips (cross-faded or stitched), which
// Pro Tools places one by one: the summary and the check count both, and a name says "stitched" once.
TEST(EngineCorpusTest, countsTellSessionClipsFromTheAAFClipsTheyJoin) {
    KADRO_REQUIRE_CORPUS(corpus);
    const auto folder = corpus / "aaf" / "libaaf" / "aaf";
    struct Case {
        const char* file;
        std::int64_t clips, pieces;
    };
    for (const auto& c : {Case{"PR_Fades.aaf", 8, 14}, Case{"LogicPro 10.7.4.5614.AAF", 20, 30},
                          Case{"MC_Audio_Levels.aaf", 5, 6}, Case{"PT_Fades.aaf", 22, 22}}) {
        const auto path = folder / c.file;
        const auto doc = nlohmann::json::parse(NativeAAFValidator().sessionJSON(path));
        EXPECT_EQ(doc["summary"]["total_clips"], c.clips) << c.file;
        EXPECT_EQ(doc["summary"]["total_clip_pieces"], c.pieces) << c.file;
        for (const auto& track : doc["tracks"])
            for (const auto& clip : track["clips"]) {
                const auto name = clip["original_clip_name"].get<std::string>();
                EXPECT_EQ(name.find("(+ stitched)"), name.rfind("(+ stitched)")) << c.file << ": " << name;
            }
        const auto check = AAFCheckRun::check(path);
        const auto audio = std::find_if(check.fileInfo.begin(), check.fileInfo.end(),
                                        [](const CheckEntry& e) { return e.key == "audio_tracks"; });
        ASSERT_NE(audio, check.fileInfo.end()) << c.file;
        EXPECT_TRUE(audio->value.ends_with(" (" + AAFCheckBuilder::clipsText(c.clips, c.pieces) + ")"))
            << c.file << ": " << audio->value;
    }
    EXPECT_EQ(AAFCheckBuilder::clipsText(8, 14), "8 clips, joined from 14 AAF clips");
}
