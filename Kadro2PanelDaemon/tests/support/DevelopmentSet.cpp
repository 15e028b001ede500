/*
 * Turns labelled recordings into scenario AAFs, has the daemon classify them and compares the plan
 * with what was laid out. Recordings are picked with a fixed seed, then a single Layout places
 * them as clips and notes the true class of each clip and track by name. Those names are the link
 * back: after the daemon has read a written AAF, score looks the truth up by the names in the
 * project that was sent, and finds where a clip went by its ID. Stems therefore have to be unique
 * over the classes, and the project scored has to be the one sent for classification. Layout's
 * counters and random generator run on from one AAF to the next, so the order in which AAFs and
 * tracks are laid out is part of the outcome.
 */
#include "Kadro2PanelDaemon/tests/support/DevelopmentSet.h"

#include "Kadro2PanelDaemon/tests/support/RoadProject.h"

#include "KadroApp/Classification/ContextResolver.h"
#include "KadroApp/KadroAppFixtures/KelvrinFixtures.h"
#include "KadroApp/KadroAppFixtures/RecordingSamples.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"

#include "Morvane/Models/AAFSessionPayload.h"

#include <gtest/gtest.h>

#include <fnmatch.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <unordered_map>

namespace kadro::testing::devset {

namespace {

using morvane::fixtures::FixtureFrameRate;
using morvane::fixtures::ScenarioClip;

// Keeps the rows that split into exactly seven tab-separated columns, in file order, which later
// decides between overlapping patterns. A row whose last column is empty splits into six and is
// skipped, since getline yields no field after a trailing tab. A table that can't be opened gives
// no rules.
std::vector<SourceRule> sourceRules() {
    std::ifstream in(fs::path(build::sourceDir) / "scripts/audio-model/sources.tsv");
    std::vector<SourceRule> rules;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> columns;
        std::stringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');)
            columns.push_back(column);
        if (columns.size() == 7)
            rules.push_back({columns[0], columns[2], columns[3], columns[5], columns[6]});
    }
    return rules;
}

// The recordings the training script decodes, by suffix in lower case.
const std::set<std::string> audioSuffixes{".flac", ".mp3", ".ogg", ".opus", ".wav"};

// The files of the extracted packages that the source table labels, of the packages `take` accepts.
std::map<ClipCategory, std::vector<std::pair<fs::path, std::string>>> labelledFiles(const fs::path& data,
                                                                                    const RuleFilter& take) {
    // Effects and ambience share one class here. A row with a class name not listed makes its
    // files drop out below.
    const std::map<std::string, ClipCategory> classes{{"speech", ClipCategory::speech},
                                                      {"music", ClipCategory::music},
                                                      {"effects", ClipCategory::sfx},
                                                      {"ambience", ClipCategory::sfx}};
    const auto rules = sourceRules();
    std::map<ClipCategory, std::vector<std::pair<fs::path, std::string>>> out;
    // A package usually has to be walked once however many rows it has; the set also fixes the
    // order of the packages.
    std::set<std::string> packages;
    for (const auto& r : rules)
        packages.insert(r.package);
    for (const auto& package : packages) {
        const fs::path root = data / "x" / package;
        // Always found, because the package names were taken from these same rules.
        const auto first = std::find_if(rules.begin(), rules.end(),
                                        [&](const SourceRule& r) { return r.package == package; });
        // The filter is asked only about packages that are extracted, and judges a whole package
        // by its first row.
        if (!fs::is_directory(root) || !take(*first)) continue;
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file()) files.push_back(entry.path());
        // Directory iteration has no specified order. Without the sort, the seeded shuffle in
        // recordings would start from a different list and could choose other files.
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            auto suffix = file.extension().string();
            // Taking the character as unsigned char matters: std::tolower is undefined for
            // negative values other than EOF, which a plain char can hold for non-ASCII bytes.
            std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            if (!audioSuffixes.contains(suffix)) continue;
            const auto relative = fs::relative(file, root).string();
            // Patterns are matched against the path relative to the package's folder. With flags 0
            // a `*` also matches slashes, so "*.wav" would take "a/b.wav" too.
            const auto rule = std::find_if(rules.begin(), rules.end(), [&](const SourceRule& r) {
                return r.package == package && fnmatch(r.pattern.c_str(), relative.c_str(), 0) == 0;
            });
            // The first matching row is final: if its class is not one of the four, the file is
            // left out even when a later row would match it.
            if (rule == rules.end() || !classes.contains(rule->cls)) continue;
            out[classes.at(rule->cls)].emplace_back(file, file.stem().string());
        }
    }
    return out;
}

enum class Naming { uninformative, editor };

struct TrackPlan {
    std::string name;
    ClipCategory truth;
    int clips;
    std::string partner; // the right side of a stereo pair, holding the same clips; empty: mono
};

// Lays out tracks of recordings: each clip a whole speech or effects recording or a music cue of 8 to
// 20 s, with a gap of 0.5 to 2 s; with editor naming every tenth clip is of another class (a music cue
// on a dialogue track is 20 s long).
class Layout {
public:
    // Keeps a reference, so the recordings must outlive the layout.
    Layout(const Recordings& recordings, std::uint32_t seed) : recordings_(recordings), random_(seed) {}

    AAF aaf(const std::string& label, const std::string& name, FixtureFrameRate rate, Naming naming,
            const std::vector<TrackPlan>& plans) {
        AAF out;
        out.label = label;
        out.scenario.name = name;
        out.scenario.rate = rate;
        // The timeline starts at one hour, counted in frames: with fps 24 that is 24 * 3600 =
        // 86400.
        out.scenario.startFrames = rate.fps * 3600;
        // Counts over all tracks of the AAF, so that a numbered name stands for one clip and its
        // entry in truthOfClip is not overwritten by another track's.
        int clipNumber = 0;
        for (const auto& plan : plans) {
            // Also what keeps next from being called for a class without recordings, where it
            // would throw or take a remainder by zero.
            if (!has(plan.truth)) continue;
            morvane::fixtures::ScenarioTrack track{plan.name, {}};
            // The first clip starts one second into the track, at sample 48000.
            std::int64_t at = devset::rate;
            for (int i = 0; i < plan.clips; ++i) {
                // The order of the conditions matters: placed_ goes up only for clips on mono
                // tracks with editor naming, and it is not reset between tracks or AAFs. With all
                // classes present, "DIA 1" of the first editor AAF takes counts 1 to 8, so the
                // tenth clip is the second on "DIA 2", and the twentieth is the fifth on "SFX 1".
                const bool misfiled =
                    naming == Naming::editor && plan.partner.empty() && (++placed_ % 10 == 0);
                // If no other class has recordings, this is still the track's own class, and score
                // does not count the clip as misfiled.
                const ClipCategory truth = misfiled ? other(plan.truth) : plan.truth;
                const auto& recording = next(truth);
                const auto length = clipLength(recording, misfiled && plan.truth == ClipCategory::speech);
                const std::string source =
                    "dev-" + std::string(enumText(truth)) + "-" + recording.stem + ".wav";
                char numbered[24];
                std::snprintf(numbered, sizeof numbered, "Clip %04d", ++clipNumber);
                const std::string clipName = naming == Naming::uninformative ? numbered : recording.stem;
                track.clips.push_back(ScenarioClip{source, clipName, at, length});
                // Under editor naming a recording used again repeats its name, which is harmless
                // because the same stem has the same class. Two recordings of different classes
                // sharing a stem would overwrite each other's truth.
                out.truthOfClip[clipName] = truth;
                out.sourceAudio[source] = recording.samples;
                // The gap is 24000 to 96000 samples. It is drawn from the same generator as the
                // music lengths, so an added or dropped draw shifts all that follow.
                at += length + std::uniform_int_distribution<std::int64_t>(devset::rate / 2,
                                                                           2 * devset::rate)(random_);
            }
            out.truthOfTrack[plan.name] = plan.truth;
            out.scenario.tracks.push_back(track);
            // The right side gets the very same clips, with the same names, sources and positions,
            // so truthOfClip needs no entries of its own for them.
            if (plan.partner.empty()) continue;
            out.truthOfTrack[plan.partner] = plan.truth;
            out.scenario.tracks.push_back({plan.partner, track.clips});
        }
        return out;
    }

private:
    bool has(ClipCategory c) const { return recordings_.contains(c) && !recordings_.at(c).empty(); }

    // The other classes in turn; with a single other class that one; none: the track's own.
    ClipCategory other(ClipCategory c) {
        // The turn is shared by all classes and goes up only when there is a choice to make. With
        // all three present, a first misfiled clip on a speech track is an effect (turn 0 of
        // effects, music), and a second one on an effects track is music (turn 1 of speech,
        // music).
        std::vector<ClipCategory> others;
        for (auto o : {ClipCategory::speech, ClipCategory::sfx, ClipCategory::music})
            if (o != c && has(o)) others.push_back(o);
        if (others.empty()) return c;
        const auto turn = std::size_t(otherTurn_++ % 2);
        return others[turn % others.size()];
    }

    // Each class has its own counter, which wraps round: with 60 speech recordings the 61st speech
    // clip takes the first one again. As the counters run on between AAFs, later ones use
    // recordings not yet heard before any repeats.
    const Recording& next(ClipCategory truth) {
        const auto& of = recordings_.at(truth);
        return of[std::size_t(turn_[truth]++) % of.size()];
    }

    // Only music is cut, and never beyond what was recorded: a 60 s cue drawn at 12 s becomes
    // 576000 samples, while a 5 s one stays whole. `longCue` has no effect on other classes, and
    // skips the random draw for music.
    std::int64_t clipLength(const Recording& r, bool longCue) {
        const auto whole = std::int64_t(r.samples.size());
        if (r.truth != ClipCategory::music) return whole;
        const auto seconds = longCue ? 20 : std::uniform_int_distribution<int>(8, 20)(random_);
        return std::min(whole, std::int64_t(seconds) * devset::rate);
    }

    const Recordings& recordings_;
    std::mt19937 random_;
    std::map<ClipCategory, int> turn_;
    int placed_ = 0;
    int otherTurn_ = 0;
};

// The variant shifts clips from the second effects track to the first dialogue track, so the mono
// clips stay at 30 in total: 8+7+8+7 for variant 0, 10+7+8+5 for variant 2. With speech and
// effects both present, each editor AAF thus gets three clips picked for misfiling.
std::vector<TrackPlan> smallTracks(Naming naming, int variant) {
    const auto s = ClipCategory::speech, x = ClipCategory::sfx, m = ClipCategory::music;
    if (naming == Naming::uninformative)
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
std::vector<TrackPlan> reelTracks() {
    // The 32 mono tracks hold 768 clips, and only these can be misfiled; the paired tracks stay of
    // one class.
    std::vector<TrackPlan> out;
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

// By name; a clip read back under a numbered name ("Clip 0031-01": the other side of a pair) by its own.
ClipCategory truthOf(const std::map<std::string, ClipCategory>& of, const std::string& name) {
    // The full name is tried first, so a stem that itself has a dash is found as it is:
    // "door-slam" directly, "door-slam-01" after its last dash is cut. A name unknown both ways
    // throws rather than being scored against a guess.
    auto at = of.find(name);
    if (const auto dash = name.rfind('-'); at == of.end() && dash != std::string::npos)
        at = of.find(name.substr(0, dash));
    if (at == of.end()) throw std::runtime_error("no known category for \"" + name + "\"");
    return at->second;
}

// A clip as scored: its name, its class, how long, and what decided it.
std::string clipText(const AAF& aaf, const PlacedClip& p, const Project& sent,
                     const ClassificationResult& result) {
    // The name and length come from the project as sent. A clip without a verdict is still listed,
    // only without the part that says what decided it.
    const auto& clip = sent.clips.at(p.clipID);
    std::ostringstream out;
    out << "\"" << clip.name << "\" " << enumText(truthOf(aaf.truthOfClip, clip.name)) << " "
        << double(clip.durationSamples) / devset::rate << " s";
    if (auto v = result.verdicts.find(p.clipID); v != result.verdicts.end()) {
        out << ": " << enumText(v->second.category) << " by " << v->second.decidedBy;
        if (v->second.mlConfidence) out << " at " << *v->second.mlConfidence;
        for (const auto& line : v->second.trail)
            out << " | " << line;
    }
    return out.str();
}

// A clip as placed and scored: a misfiled one left in its track's folder, or one moved wrongly.
std::string placedText(const AAF& aaf, const Track& source, const PlacedClip& p, const Project& sent,
                       const ClassificationResult& result) {
    return aaf.scenario.name + " " + source.name + " " + clipText(aaf, p, sent, result);
}

} // namespace

// The limit is per class and counts only recordings that were kept, so files that are too short or
// share a stem are replaced by later ones in the shuffled list.
Recordings recordings(const fs::path& data, const RuleFilter& take, std::size_t perClass) {
    Recordings out;
    std::set<std::string> stems; // a clip is named, scored and written by its recording's stem
    std::mt19937 random(20261229);
    for (auto& [truth, files] : labelledFiles(data, take)) {
        std::shuffle(files.begin(), files.end(), random);
        const double longest = truth == ClipCategory::music ? 60.0 : 6.0;
        for (const auto& [file, stem] : files) {
            // Looking the class up here creates its entry even if no file turns out usable, so a
            // class can be present with an empty list; Layout checks for both.
            if (out[truth].size() == perClass) break;
            if (stems.contains(stem)) continue;
            auto samples = firstChannelAt(file, rate, longest);
            // At 48000 Hz this is 19200 samples. The stem is recorded only after this check, so a
            // short file does not block a longer one of the same stem. It also keeps empty
            // recordings out, which written could not loop.
            if (samples.size() < std::size_t(0.4 * rate)) continue;
            stems.insert(stem);
            out[truth].push_back({stem, truth, std::move(samples)});
        }
    }
    return out;
}

// The three sets share one Layout, so adding or reordering an AAF changes the recordings and gaps
// of those after it. The uninformative ones use the first three rates, the editor ones the second
// to fourth, and the reel the last. The audio is copied into each AAF, so the result does not
// depend on `recordings` afterwards.
std::vector<AAF> aafs(const Recordings& recordings) {
    const std::vector<FixtureFrameRate> rates{
        {24, false, true}, FixtureFrameRate::ndf(24), FixtureFrameRate::ndf(25), FixtureFrameRate::ndf2997()};
    Layout layout(recordings, 108);
    std::vector<AAF> out;
    for (int i = 0; i < 3; ++i)
        out.push_back(layout.aaf("uninformative", "Reel" + std::to_string(i + 1) + "_Generic", rates[i % 4],
                                 Naming::uninformative, smallTracks(Naming::uninformative, i)));
    for (int i = 0; i < 3; ++i)
        out.push_back(layout.aaf("editor", "Reel" + std::to_string(i + 1) + "_Cut", rates[(i + 1) % 4],
                                 Naming::editor, smallTracks(Naming::editor, i)));
    out.push_back(layout.aaf("reel", "Feature_R1", rates[3], Naming::editor, reelTracks()));
    return out;
}

fs::path written(const AAF& aaf, const fs::path& folder) {
    const auto aafFile = morvane::fixtures::FixtureWriter::write(aaf.scenario, folder);
    // The length written is the scenario's for that source, which may exceed the recording; the
    // remainder starts it over. For a recording of 19200 samples, frame 19200 is sample 0 again.
    for (const auto& [source, samples] : aaf.sourceAudio)
        writeWav(
            folder / source, rate, 1, aaf.scenario.sourceLength(source),
            [&samples](std::int64_t f, int) { return samples[std::size_t(f) % samples.size()]; },
            SampleFormat::pcm16);
    return aafFile.aaf;
}

// A class not yet in byClass starts from zeros, so adding to an empty Score gives the other one's
// counts.
void Score::add(const Score& o) {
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
    movedWrongly.insert(movedWrongly.end(), o.movedWrongly.begin(), o.movedWrongly.end());
}

// The mean of each class's share of right clips, with unknown ones in the denominator, so a small
// class weighs as much as a large one. With 90 of 100 speech and 1 of 4 music clips right, share()
// is 0.875 but this is (0.9 + 0.25) / 2 = 0.575.
double Score::balanced() const {
    double sum = 0;
    for (const auto& [c, n] : byClass)
        sum += double(n[0]) / std::max(1, n[0] + n[1] + n[2]);
    return byClass.empty() ? 0 : sum / double(byClass.size());
}

std::string Score::text(const std::string& label) const {
    std::ostringstream out;
    out << label << ": " << right << "/" << clips << " clips in the right folder (" << share()
        << ", balanced " << balanced() << "); moves " << movesRight << " right, " << movesWrong << " wrong ("
        << (clips ? 100.0 * movesWrong / clips : 0.0) << " wrong per 100 clips); misfiled " << caught
        << " of " << misfiled << " caught; tracks flipped " << flipped.size() << "\n";
    for (const auto& [c, n] : byClass)
        out << "  " << enumText(c) << ": " << n[0] << " right, " << n[1] << " wrong, " << n[2]
            << " unknown\n";
    for (const auto& t : flipped)
        out << "  flipped: " << t << "\n";
    for (const auto& m : missed)
        out << "  missed: " << m << "\n";
    for (const auto& m : movedWrongly)
        out << "  moved wrongly: " << m << "\n";
    return out.str();
}

Score score(const AAF& aaf, const Project& sent, const ClassificationResult& result) {
    // Points into `result`, which must stay alive and unchanged meanwhile. A clip placed on
    // several tracks counts for the last of them.
    std::unordered_map<EntityID<Clip>, const Track*> landedOn;
    for (const auto& t : result.project.tracks)
        for (const auto& p : t.clips)
            landedOn[p.clipID] = &t;
    Score out;
    for (const auto& source : sent.tracks) {
        const Track* same = nullptr;
        std::map<ClipCategory, int> folders;
        for (const auto& t : result.project.tracks)
            if (t.id == source.id) same = &t;
        for (const auto& p : source.clips)
            if (auto at = landedOn.find(p.clipID); at != landedOn.end()) ++folders[at->second->category];
        // A source track none of whose clips landed anywhere is left out of the score altogether,
        // and cannot count as flipped.
        if (folders.empty()) continue;
        // A track still there under its own ID has that track's category. Otherwise the category
        // most of its clips landed in stands for it: three in speech and two in effects make it
        // speech. On a tie the category that comes first in the enum's order wins.
        const auto trackClass =
            same ? same->category : std::max_element(folders.begin(), folders.end(), [](auto& a, auto& b) {
                                        return a.second < b.second;
                                    })->first;
        const auto laidOutFor = truthOf(aaf.truthOfTrack, source.name);
        if (trackClass != laidOutFor) {
            std::string flip =
                aaf.scenario.name + " " + source.name + " as " + std::string(enumText(trackClass));
            for (const auto& p : ContextResolver::startOrdered(source.clips))
                flip += "\n    " + clipText(aaf, p, sent, result);
            out.flipped.push_back(flip);
        }
        for (const auto& p : source.clips) {
            auto at = landedOn.find(p.clipID);
            // A clip missing from the resulting tracks is in no count, not even among the unknown.
            if (at == landedOn.end()) continue;
            const auto folder = at->second->category;
            const auto truth = truthOf(aaf.truthOfClip, sent.clips.at(p.clipID).name);
            auto& counts = out.byClass[truth];
            const bool resolved = folder == ClipCategory::speech || folder == ClipCategory::music ||
                                  folder == ClipCategory::sfx;
            // Index 0 is right, 1 wrong and 2 unknown, where unknown covers every category but the
            // three. An effect in the speech folder goes to 1.
            ++counts[folder == truth ? 0 : resolved ? 1 : 2];
            ++out.clips;
            out.right += folder == truth;
            // Misfiling is judged by the class the track was laid out for, moving by the class it
            // was given. Take a music clip on a dialogue track that landed as speech: in music it
            // is caught and a right move, left in speech it is missed without a move, and in
            // effects it is both missed and a wrong move.
            if (truth != laidOutFor) {
                ++out.misfiled;
                out.caught += folder == truth;
                if (folder != truth) out.missed.push_back(placedText(aaf, source, p, sent, result));
            }
            // On a flipped track, clips that went along with it therefore count as wrong in
            // byClass but not as moves.
            if (folder == trackClass) continue;
            ++(folder == truth ? out.movesRight : out.movesWrong);
            if (folder != truth) out.movedWrongly.push_back(placedText(aaf, source, p, sent, result));
        }
    }
    return out;
}

std::map<std::string, Score> classified(DaemonProgram& daemon, const std::vector<AAF>& aafs) {
    std::map<std::string, Score> scores;
    auto client = daemon.start(1800s);
    if (!client) {
        ADD_FAILURE() << "the daemon did not start: " << daemon.systemLogEnd();
        return scores;
    }
    // The handshake and the trust request come before any reading. A refusal is recorded as a test
    // failure, but the run goes on.
    client->handshake();
    client->command(KadroCommand::trust, 1, false);
    EXPECT_TRUE(client->answer(1).value<PanelTrust>().trusted);
    // Each AAF uses two requests, 10 and 11 for the first, 12 and 13 for the second. The number is
    // raised only when the answer is fetched, so that command and answer carry the same one.
    std::uint64_t id = 10;
    for (const auto& aaf : aafs) {
        SCOPED_TRACE(aaf.scenario.name);
        // Each AAF has a folder of its own, because the same recording can be a source in several
        // of them, under the same file name but with a different length.
        const auto file = written(aaf, daemon.folder / aaf.scenario.name);
        client->command(KadroCommand::readSession, id, PanelPath{file.string(), true});
        const auto project = roadProject(client->answer(id++).value<morvane::AAFSessionPayload>());
        client->command(KadroCommand::classify, id,
                        PanelClassification{project, ImportSettings{}, Uuid::random()});
        const auto result = client->answer(id++).value<ClassificationResult>();
        // Only this AAF goes unscored; the client stays in use for the next ones.
        if (result.failure) {
            ADD_FAILURE() << *result.failure;
            continue;
        }
        EXPECT_EQ(result.clipsWithoutModelResult, 0);
        // AAFs with the same label add up into one score, so "editor" covers all three of its
        // AAFs.
        scores[aaf.label].add(score(aaf, project, result));
    }
    EXPECT_EQ(daemon.shutDown(*client), 0) << daemon.systemLogEnd();
    return scores;
}

} // namespace kadro::testing::devset
