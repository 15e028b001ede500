// How well clip names alone, and clip names on a track named after their folder, say what the clips
// are: the labelled development set (names-dev/names.tsv beside the corpus folder) runs through the
// whole classification pipeline with the daemon's knowledge base and no audio model. Prints, per
// label, the share of right, unknown and wrong verdicts for both layouts, then times both runs
// (names per second). Skips when the set is absent.
#include "KadroApp/Classification/NorviRenameKitRecognizer.h"
#include "KadroApp/ClassificationRun/ClassificationPipeline.h"
#include "KadroApp/KadroAppFixtures/TestLoop.h"
#include "KadroShared/Core/Utils/LogChannel.h"
#include "KadroShared/Testing/Corpus.h"
#include "NorviRenameKit/Internal/KnowledgeBase.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace {

using namespace kadro;

struct LabelledName {
    std::string folder;
    std::string fileName;
    std::string label; // speech, music or effects
};

std::filesystem::path developmentSet() {
    const auto corpus = testing::corpusDir();
    if (corpus.empty()) return {};
    auto file = corpus.parent_path() / "names-dev" / "names.tsv";
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec) ? file : std::filesystem::path();
}

// Rows of package, folder, file name, label and sublabel after one header line.
std::vector<LabelledName> readSet(const std::filesystem::path& file) {
    std::vector<LabelledName> out;
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
        if (fields.size() < 4) continue;
        out.push_back({fields[0] + "/" + fields[1], fields[2], fields[3]});
    }
    return out;
}

const std::vector<LabelledName>& labelledNames() {
    static const auto names = [] {
        auto file = developmentSet();
        return file.empty() ? std::vector<LabelledName>{} : readSet(file);
    }();
    return names;
}

ClipCategory expected(const std::string& label) {
    if (label == "speech") return ClipCategory::speech;
    if (label == "music") return ClipCategory::music;
    return ClipCategory::sfx;
}

Track newTrack(const std::string& name) {
    Track track;
    track.id = EntityID<Track>{Uuid::random()};
    track.name = track.proToolsName = name;
    return track;
}

// Two-second clips a second apart, so neither runs nor families join clips that do not share a name.
void place(Project& project, Track& track, const std::string& name, std::vector<EntityID<Clip>>& order) {
    Clip clip;
    clip.id = EntityID<Clip>{Uuid::random()};
    clip.name = name;
    clip.durationSamples = 2 * project.sampleRate;
    clip.channelCount = 1;
    const std::int64_t start = static_cast<std::int64_t>(track.clips.size()) * 3 * project.sampleRate;
    track.clips.push_back({clip.id, start});
    order.push_back(clip.id);
    project.clips[clip.id] = std::move(clip);
}

struct Layout {
    Project project;
    std::vector<EntityID<Clip>> clipOrder; // by row of the set
};

// Every clip on a track of its own named "Audio N", or the clips of a folder on a track named after it.
Layout layout(const std::vector<LabelledName>& names, bool folderTracks) {
    Layout out;
    out.project.name = folderTracks ? "Folders" : "Clips";
    std::map<std::string, std::size_t> trackOfFolder;
    for (const auto& n : names) {
        std::size_t at = out.project.tracks.size();
        if (folderTracks) {
            auto [it, isNew] = trackOfFolder.try_emplace(n.folder, at);
            if (isNew) out.project.tracks.push_back(newTrack(n.folder.substr(n.folder.find('/') + 1)));
            at = it->second;
        } else {
            out.project.tracks.push_back(newTrack("Audio " + std::to_string(at + 1)));
        }
        place(out.project, out.project.tracks[at], n.fileName, out.clipOrder);
    }
    return out;
}

std::shared_ptr<ClassificationPipeline> pipeline() {
    struct NoModel : AudioClassifying {
        asio::awaitable<MLClassification> classify(AudioClassificationRequest) override {
            throw std::runtime_error("no audio model");
        }
        asio::awaitable<Results> classify(std::vector<AudioClassificationRequest>, Progress) override {
            co_return Results{};
        }
    };
    const auto resources = norvi::rename::KnowledgeBase::locateResource()->parent_path();
    auto names = std::make_shared<NorviRenameKitRecognizer>(resources / "audio_post_kb.json");
    return std::make_shared<ClassificationPipeline>(std::make_shared<NoModel>(), names);
}

ClassificationResult classified(const Layout& l) {
    static const auto instance = pipeline();
    testing::TestLoop loop;
    return loop.await(instance->classify(l.project, ImportSettings{}, {}));
}

void printFigures(const char* title, const std::vector<LabelledName>& names, const Layout& l) {
    const auto result = classified(l);
    struct Tally {
        int right = 0, unknown = 0, wrong = 0;
    };
    std::map<std::string, Tally> byLabel;
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto verdict = result.verdicts.find(l.clipOrder[i]);
        const auto category = verdict == result.verdicts.end() ? ClipCategory::unknown : verdict->second.category;
        auto& t = byLabel[names[i].label];
        if (category == expected(names[i].label)) ++t.right;
        else if (category == ClipCategory::unknown || category == ClipCategory::others) ++t.unknown;
        else ++t.wrong;
    }
    std::printf("%s\n  %-8s %6s %8s %8s %8s\n", title, "label", "names", "right", "unknown", "wrong");
    for (const auto& [label, t] : byLabel) {
        const double n = t.right + t.unknown + t.wrong;
        std::printf("  %-8s %6.0f %7.1f%% %7.1f%% %7.1f%%\n", label.c_str(), n, 100 * t.right / n,
                    100 * t.unknown / n, 100 * t.wrong / n);
    }
}

void classifying(benchmark::State& state, bool folderTracks) {
    const auto& names = labelledNames();
    if (names.empty()) {
        state.SkipWithError("development set not found (names-dev/names.tsv beside the corpus folder)");
        return;
    }
    const auto l = layout(names, folderTracks);
    for (auto _ : state) benchmark::DoNotOptimize(classified(l));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(names.size()));
}

void ClipNameAlone(benchmark::State& state) { classifying(state, false); }
void FolderAsTrackName(benchmark::State& state) { classifying(state, true); }
BENCHMARK(ClipNameAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(FolderAsTrackName)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    LogChannel::setSystemLogLevel(LogChannel::Level::error);
    const auto& names = labelledNames();
    if (names.empty()) std::printf("Development set not found (names-dev/names.tsv beside the corpus folder)\n");
    else {
        printFigures("Clip name alone", names, layout(names, false));
        printFigures("Folder as the track name", names, layout(names, true));
    }
    return kadro::bench::runWithRatios(argc, argv,
                                       {kadro::bench::Ratio::ofTimes("FolderAsTrackName", "ClipNameAlone")});
}
