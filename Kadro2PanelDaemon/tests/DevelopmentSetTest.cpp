// The development set: post-like AAFs written by the fixture writer from recordings of the audio model's
// training families (never its held-out ones), read and classified by the daemon program as the panel
// does it, and the plan the job would carry out scored against every clip's known category. Small AAFs
// with tracks and clips named as nobody would ("A1", "Clip 0001") or as editors name them ("DIA 1",
// "SFX 2", "MX_L", the recordings' own names, one clip in ten on a track of another class), at 23.976,
// 24, 25 and 29.97, mono and stereo, and one reel of 48 tracks. The recordings come from Debian packages
// extracted under $KADRO_DEVSET_DIR (else /work/devset-data) by `apt-get download` and `dpkg-deb -x`
// into its x/ folder, labelled by the training script's source table; absent (as in CI), it skips.
// This is the same-family set: it cannot show how moves fare on recordings the model never heard.
#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"
#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/RecordingSamples.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <unordered_map>

namespace kadro::testing {
namespace {

using morvane::fixtures::FixtureFrameRate;
using morvane::fixtures::FixtureScenario;
using morvane::fixtures::ScenarioClip;

constexpr int devsetRate = 48000;
constexpr std::size_t devsetFilesPerClass = 60;

fs::path devsetFolder() {
    const char* env = std::getenv("KADRO_DEVSET_DIR");
    return env && *env ? fs::path(env) : fs::path("/work/devset-data");
}

struct DevRecording {
    std::string stem;
    ClipCategory truth = ClipCategory::unknown;
    std::vector<float> samples;
};

using DevRecordings = std::map<ClipCategory, std::vector<DevRecording>>;

struct DevSourceRule {
    std::string package, split, cls, pattern;
};

std::vector<DevSourceRule> devSourceRules() {
    std::ifstream in(fs::path(build::sourceDir) / "scripts/audio-model/sources.tsv");
    std::vector<DevSourceRule> rules;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> columns;
        std::stringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');)
            columns.push_back(column);
        if (columns.size() == 7) rules.push_back({columns[0], columns[3], columns[5], columns[6]});
    }
    return rules;
}

// The files of the extracted packages that the source table labels, of training families only: the
// first matching row of a package decides, as in training; a package of a test family gives nothing.
std::map<ClipCategory, std::vector<std::pair<fs::path, std::string>>> devLabelledFiles(const fs::path& data) {
    const std::map<std::string, ClipCategory> classes{{"speech", ClipCategory::speech},
                                                      {"music", ClipCategory::music},
                                                      {"effects", ClipCategory::sfx},
                                                      {"ambience", ClipCategory::sfx}};
    const auto rules = devSourceRules();
    std::map<ClipCategory, std::vector<std::pair<fs::path, std::string>>> out;
    std::set<std::string> packages;
    for (const auto& r : rules)
        packages.insert(r.package);
    for (const auto& package : packages) {
        const fs::path root = data / "x" / package;
        if (!fs::is_directory(root)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            const auto suffix = file.extension().string();
            if (suffix != ".wav" && suffix != ".ogg" && suffix != ".flac") continue;
            const auto relative = fs::relative(file, root).string();
            const auto rule = std::find_if(rules.begin(), rules.end(), [&](const DevSourceRule& r) {
                return r.package == package && fnmatch(r.pattern.c_str(), relative.c_str(), 0) == 0;
            });
            if (rule == rules.end() || rule->split != "train" || !classes.contains(rule->cls)) continue;
            out[classes.at(rule->cls)].emplace_back(file, file.stem().string());
        }
    }
    return out;
}

// Up to `devsetFilesPerClass` recordings of each class, chosen alike on every run, each at least
// 0.4 s long: speech and effects up to 6 s, music up to 60 s.
DevRecordings devRecordings(const fs::path& data) {
    DevRecordings out;
    std::mt19937 random(20261229);
    for (auto& [truth, files] : devLabelledFiles(data)) {
        std::shuffle(files.begin(), files.end(), random);
        const double longest = truth == ClipCategory::music ? 60.0 : 6.0;
        for (const auto& [file, stem] : files) {
            if (out[truth].size() == devsetFilesPerClass) break;
            auto samples = firstChannelAt(file, devsetRate, longest);
            if (samples.size() < std::size_t(0.4 * devsetRate)) continue;
            out[truth].push_back({stem, truth, std::move(samples)});
        }
    }
    return out;
}

enum class DevNaming { uninformative, editor };

struct DevTrackPlan {
    std::string name;
    ClipCategory truth;
    int clips;
    std::string partner; // the right side of a stereo pair, holding the same clips; empty: mono
};

struct DevAAF {
    std::string label; // "uninformative", "editor", "reel"
    FixtureScenario scenario;
    std::map<std::string, ClipCategory> truthOfClip;  // by clip name
    std::map<std::string, ClipCategory> truthOfTrack; // the class the track was laid out for
    std::map<std::string, std::vector<float>> sourceAudio;
};

// Lays out tracks of recordings: each clip a whole speech or effects recording or a music cue of 8 to
// 20 s, with a gap of 0.5 to 2 s; with editor naming every tenth clip is of another class (a music cue
// on a dialogue track is 20 s long).
class DevLayout {
public:
    DevLayout(const DevRecordings& recordings, std::uint32_t seed) : recordings_(recordings), random_(seed) {}

    DevAAF aaf(const std::string& label, const std::string& name, FixtureFrameRate rate, DevNaming naming,
               const std::vector<DevTrackPlan>& plans) {
        DevAAF out;
        out.label = label;
        out.scenario.name = name;
        out.scenario.rate = rate;
        out.scenario.startFrames = rate.fps * 3600;
        int clipNumber = 0;
        for (const auto& plan : plans) {
            morvane::fixtures::ScenarioTrack track{plan.name, {}};
            std::int64_t at = devsetRate;
            for (int i = 0; i < plan.clips; ++i) {
                const bool misfiled =
                    naming == DevNaming::editor && plan.partner.empty() && (++placed_ % 10 == 0);
                const ClipCategory truth = misfiled ? other(plan.truth) : plan.truth;
                const auto& recording = next(truth);
                const auto length = clipLength(recording, misfiled && plan.truth == ClipCategory::speech);
                const std::string source =
                    "dev-" + std::string(enumText(truth)) + "-" + recording.stem + ".wav";
                char numbered[24];
                std::snprintf(numbered, sizeof numbered, "Clip %04d", ++clipNumber);
                const std::string clipName = naming == DevNaming::uninformative ? numbered : recording.stem;
                track.clips.push_back(ScenarioClip{source, clipName, at, length});
                out.truthOfClip[clipName] = truth;
                out.sourceAudio[source] = recording.samples;
                at += length +
                      std::uniform_int_distribution<std::int64_t>(devsetRate / 2, 2 * devsetRate)(random_);
            }
            out.truthOfTrack[plan.name] = plan.truth;
            out.scenario.tracks.push_back(track);
            if (plan.partner.empty()) continue;
            out.truthOfTrack[plan.partner] = plan.truth;
            out.scenario.tracks.push_back({plan.partner, track.clips});
        }
        return out;
    }

private:
    ClipCategory other(ClipCategory c) {
        const std::vector<ClipCategory> all{ClipCategory::speech, ClipCategory::sfx, ClipCategory::music};
        std::vector<ClipCategory> others;
        for (auto o : all)
            if (o != c) others.push_back(o);
        return others[std::size_t(otherTurn_++ % 2)];
    }

    const DevRecording& next(ClipCategory truth) {
        const auto& of = recordings_.at(truth);
        return of[std::size_t(turn_[truth]++) % of.size()];
    }

    std::int64_t clipLength(const DevRecording& r, bool longCue) {
        const auto whole = std::int64_t(r.samples.size());
        if (r.truth != ClipCategory::music) return whole;
        const auto seconds = longCue ? 20 : std::uniform_int_distribution<int>(8, 20)(random_);
        return std::min(whole, std::int64_t(seconds) * devsetRate);
    }

    const DevRecordings& recordings_;
    std::mt19937 random_;
    std::map<ClipCategory, int> turn_;
    int placed_ = 0;
    int otherTurn_ = 0;
};

std::vector<DevTrackPlan> devSmallTracks(DevNaming naming, int variant) {
    const auto s = ClipCategory::speech, x = ClipCategory::sfx, m = ClipCategory::music;
    if (naming == DevNaming::uninformative)
        return {{"A1", s, 8 + variant, ""},
                {"A2", s, 7, ""},
                {"A3", x, 8, ""},
                {"A4", x, 7 - variant, ""},
                {"A5", m, 3, "A6"}};
    return {{"DIA 1", s, 8 + variant, ""},
            {"DIA 2", s, 7, ""},
            {"SFX 1", x, 8, ""},
            {"SFX 2", x, 7 - variant, ""},
            {"MX_L", m, 3, "MX_R"}};
}

// 48 tracks: 16 dialogue and 16 effects tracks, 4 stereo pairs of backgrounds and 4 of music.
std::vector<DevTrackPlan> devReelTracks() {
    std::vector<DevTrackPlan> out;
    for (int i = 1; i <= 16; ++i)
        out.push_back({"DIA " + std::to_string(i), ClipCategory::speech, 24, ""});
    for (int i = 1; i <= 16; ++i)
        out.push_back({"SFX " + std::to_string(i), ClipCategory::sfx, 24, ""});
    for (int i = 1; i <= 4; ++i)
        out.push_back(
            {"BG " + std::to_string(i) + "_L", ClipCategory::sfx, 12, "BG " + std::to_string(i) + "_R"});
    for (int i = 1; i <= 4; ++i)
        out.push_back(
            {"MX " + std::to_string(i) + "_L", ClipCategory::music, 4, "MX " + std::to_string(i) + "_R"});
    return out;
}

std::vector<DevAAF> devAAFs(const DevRecordings& recordings) {
    const std::vector<FixtureFrameRate> rates{
        {24, false, true}, FixtureFrameRate::ndf(24), FixtureFrameRate::ndf(25), FixtureFrameRate::ndf2997()};
    DevLayout layout(recordings, 108);
    std::vector<DevAAF> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(layout.aaf("uninformative", "Reel" + std::to_string(i + 1) + "_Generic", rates[i % 4],
                                 DevNaming::uninformative, devSmallTracks(DevNaming::uninformative, i)));
    for (int i = 0; i < 3; ++i)
        out.push_back(layout.aaf("editor", "Reel" + std::to_string(i + 1) + "_Cut", rates[(i + 1) % 4],
                                 DevNaming::editor, devSmallTracks(DevNaming::editor, i)));
    out.push_back(layout.aaf("reel", "Feature_R1", rates[3], DevNaming::editor, devReelTracks()));
    return out;
}

// The AAF, its media beside it as the recordings, looped over the handle the scenario gives them.
fs::path writtenDevAAF(const DevAAF& aaf, const fs::path& folder) {
    const auto written = morvane::fixtures::FixtureWriter::write(aaf.scenario, folder);
    for (const auto& [source, samples] : aaf.sourceAudio)
        writeWav(
            folder / source, devsetRate, 1, aaf.scenario.sourceLength(source),
            [&samples](std::int64_t f, int) { return samples[std::size_t(f) % samples.size()]; },
            SampleFormat::pcm16);
    return written.aaf;
}

struct DevScore {
    std::map<ClipCategory, std::array<int, 3>> byClass; // right, wrong, unknown
    int clips = 0, right = 0, movesRight = 0, movesWrong = 0;
    int misfiled = 0, caught = 0; // clips of another class than their track's, and those in their folder
    std::vector<std::string> flipped, missed;

    void add(const DevScore& o) {
        for (const auto& [c, counts] : o.byClass)
            for (std::size_t i = 0; i < 3; ++i)
                byClass[c][i] += counts[i];
        clips += o.clips;
        right += o.right;
        movesRight += o.movesRight;
        movesWrong += o.movesWrong;
        misfiled += o.misfiled;
        caught += o.caught;
        flipped.insert(flipped.end(), o.flipped.begin(), o.flipped.end());
        missed.insert(missed.end(), o.missed.begin(), o.missed.end());
    }
    double share() const { return clips ? double(right) / clips : 0; }
    double balanced() const {
        double sum = 0;
        for (const auto& [c, n] : byClass)
            sum += double(n[0]) / std::max(1, n[0] + n[1] + n[2]);
        return byClass.empty() ? 0 : sum / double(byClass.size());
    }
    std::string text(const std::string& label) const {
        std::ostringstream out;
        out << label << ": " << right << "/" << clips << " clips in the right folder (" << share()
            << ", balanced " << balanced() << "); moves " << movesRight << " right, " << movesWrong
            << " wrong (" << (clips ? 100.0 * movesWrong / clips : 0.0) << " wrong per 100 clips); misfiled "
            << caught << " of " << misfiled << " caught; tracks flipped " << flipped.size() << "\n";
        for (const auto& [c, n] : byClass)
            out << "  " << enumText(c) << ": " << n[0] << " right, " << n[1] << " wrong, " << n[2]
                << " unknown\n";
        for (const auto& t : flipped)
            out << "  flipped: " << t << "\n";
        for (const auto& m : missed)
            out << "  missed: " << m << "\n";
        return out.str();
    }
};

// By name; a clip read back under a numbered name ("Clip 0031-01": the other side of a pair) by its own.
ClipCategory devTruth(const std::map<std::string, ClipCategory>& of, const std::string& name) {
    auto at = of.find(name);
    if (const auto dash = name.rfind('-'); at == of.end() && dash != std::string::npos)
        at = of.find(name.substr(0, dash));
    if (at == of.end()) throw std::runtime_error("no known category for \"" + name + "\"");
    return at->second;
}

// A misfiled clip left in its track's folder: where it was, how long, and what decided it.
std::string missedText(const DevAAF& aaf, const Track& source, const PlacedClip& p, const Project& sent,
                       const ClassificationResult& result) {
    const auto& clip = sent.clips.at(p.clipID);
    std::ostringstream out;
    out << aaf.scenario.name << " " << source.name << " \"" << clip.name << "\" "
        << enumText(devTruth(aaf.truthOfClip, clip.name)) << " " << double(clip.durationSamples) / devsetRate
        << " s";
    if (auto v = result.verdicts.find(p.clipID); v != result.verdicts.end()) {
        out << ": " << v->second.decidedBy;
        for (const auto& line : v->second.trail)
            out << " | " << line;
    }
    return out.str();
}

// Each clip's folder is the category of the track it lands on. A clip moved when its folder is not its
// source track's; a track flipped when it did not land in the class it was laid out for.
DevScore devScore(const DevAAF& aaf, const Project& sent, const ClassificationResult& result) {
    std::unordered_map<EntityID<Clip>, const Track*> landedOn;
    for (const auto& t : result.project.tracks)
        for (const auto& p : t.clips)
            landedOn[p.clipID] = &t;
    DevScore score;
    for (const auto& source : sent.tracks) {
        const Track* same = nullptr;
        std::map<ClipCategory, int> folders;
        for (const auto& t : result.project.tracks)
            if (t.id == source.id) same = &t;
        for (const auto& p : source.clips)
            if (auto at = landedOn.find(p.clipID); at != landedOn.end()) ++folders[at->second->category];
        if (folders.empty()) continue;
        const auto trackClass =
            same ? same->category : std::max_element(folders.begin(), folders.end(), [](auto& a, auto& b) {
                                        return a.second < b.second;
                                    })->first;
        const auto laidOutFor = devTruth(aaf.truthOfTrack, source.name);
        if (trackClass != laidOutFor)
            score.flipped.push_back(aaf.scenario.name + " " + source.name + " as " +
                                    std::string(enumText(trackClass)));
        for (const auto& p : source.clips) {
            auto at = landedOn.find(p.clipID);
            if (at == landedOn.end()) continue;
            const auto folder = at->second->category;
            const auto truth = devTruth(aaf.truthOfClip, sent.clips.at(p.clipID).name);
            auto& counts = score.byClass[truth];
            const bool resolved = folder == ClipCategory::speech || folder == ClipCategory::music ||
                                  folder == ClipCategory::sfx;
            ++counts[folder == truth ? 0 : resolved ? 1 : 2];
            ++score.clips;
            score.right += folder == truth;
            if (truth != laidOutFor) {
                ++score.misfiled;
                score.caught += folder == truth;
                if (folder != truth) score.missed.push_back(missedText(aaf, source, p, sent, result));
            }
            if (folder != trackClass) ++(folder == truth ? score.movesRight : score.movesWrong);
        }
    }
    return score;
}

TEST(DevelopmentSet, ClipsLandInTheirFolderAndMovesHelp) {
    const auto data = devsetFolder();
    if (!fs::is_directory(data / "x"))
        GTEST_SKIP() << "development-set recordings absent (" << (data / "x")
                     << "): extract training packages there with apt-get download and dpkg-deb -x, or set "
                        "KADRO_DEVSET_DIR";
    const auto recordings = devRecordings(data);
    for (auto c : {ClipCategory::speech, ClipCategory::music, ClipCategory::sfx})
        if (!recordings.contains(c) || recordings.at(c).size() < 3)
            GTEST_SKIP() << "development-set recordings of " << enumText(c) << " too few under " << data;

    DaemonProgram daemon;
    auto client = daemon.start(1800s);
    ASSERT_NE(client, nullptr);
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    ASSERT_TRUE(client->answer(1).value<PanelTrust>().trusted);

    std::map<std::string, DevScore> scores;
    std::uint64_t id = 10;
    for (const auto& aaf : devAAFs(recordings)) {
        SCOPED_TRACE(aaf.scenario.name);
        const auto file = writtenDevAAF(aaf, daemon.folder / aaf.scenario.name);
        client->command(KadroCommand::readSession, id, PanelPath{file.string(), true});
        const auto project = roadProject(client->answer(id++).value<morvane::AAFSessionPayload>());
        client->command(KadroCommand::classify, id,
                        PanelClassification{project, ImportSettings{}, Uuid::random()});
        const auto result = client->answer(id++).value<ClassificationResult>();
        ASSERT_FALSE(result.failure.has_value()) << *result.failure;
        EXPECT_EQ(result.clipsWithoutModelResult, 0);
        scores[aaf.label].add(devScore(aaf, project, result));
    }
    for (const auto& label : {"uninformative", "editor", "reel"})
        std::cout << scores[label].text(label);
    // On families it was trained on the model's hearing of speech and effects is right far more often than
    // on others, so what these sets show of clips caught off their tracks is printed, not held to: only
    // that moves are right and blind tracks are not made worse.
    for (const auto& label : {"uninformative", "editor", "reel"}) {
        const auto& s = scores[label];
        EXPECT_GE(s.movesRight, 9 * s.movesWrong) << label; // at least 9 moves in 10 right
        EXPECT_TRUE(s.flipped.empty()) << label;
    }
    const auto& blind = scores["uninformative"];
    EXPECT_GE(blind.share(), 0.95);
    EXPECT_LE(100 * blind.movesWrong, blind.clips); // wrong moves on blind tracks: 1 in 100 clips at most
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
}

} // namespace
} // namespace kadro::testing
