// The waits of the daemon's import road, measured as the panel meets them: the daemon program under
// scratch roots, the Pro Tools stand-in with an empty 29.97 drop-frame session, and the panel's own
// steps (read, map, classify, build the job) over the panel socket. Measured: an AAF of --clips=N
// clips (8000 unless told) read through the daemon's read-session command beside the same read in
// process; the job of "LogicPro 10.7.4.5614.AAF"; a multi-AAF job of two AAFs (the same scene at 25 fps
// and at 29.97 drop frame, ten minutes apart). The jobs' wall times are printed beside the waits fixed
// by the import's rules, which no faster code removes, and what lies beyond them against its goal: the
// Missing Files waits, and the pauses the jobs' gestures make by rule, counted from the requests the
// stand-in received during the job. The reel job (48 mono tracks of 100 clips, linked WAVs,
// 24 fps) moves a given number of clips to the next track and prints its time beyond the fixed waits per
// clip moved and per track, the daemon's peak memory, and where the time went: for each kind of request
// the stand-in received, how many and the time until the next one (the client's work and pauses after it).
// KADRO_DAEMON names another daemon program to measure.
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"

#include "KadroApp/AAF/AAFMediaPresence.h"

#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "StandIns/ProTools/Host/ReceivedRequest.h"
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/UIModel.h"
#include "StandIns/ProTools/UI/UISocketServer.h"
#include "StandIns/ProTools/Workspace/StandInWorkspace.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"
#include "NorviProToolsKit/Envelope/PTSLCommand.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"
#include "Proto/ptsl.pb.h"

#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/Corpus.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"
#include "Morvane/MorvaneFixtures/PipelineFixtures.h"
#include "Morvane/Validator/NativeAAFValidator.h"

#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace {

using namespace kadro;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using quillon::testing::PanelTestClient;

const ProToolsSessionIdentity reel{"Bench", "/Sessions/Bench/Bench.ptx"};
constexpr std::int64_t hour = 48000LL * 3600;

// The wait the import's rules fix, whatever the code costs: after each import of an AAF whose media may
// be missing, the first Missing Files answer waits up to 10 s for the dialog, and the stand-in shows none.
constexpr double missingFilesWait = 10;

// How many of the AAFs an import makes that wait for: those whose media is neither embedded nor found.
int missingFilesWaits(const std::vector<fs::path>& aafs) {
    return static_cast<int>(std::count_if(aafs.begin(), aafs.end(), [](const fs::path& aaf) {
        return !AAFMediaPresence::isAllFound(AAFMediaPresence::of(aaf));
    }));
}
// What the jobs may take beyond their fixed waits.
constexpr double singleGoal = 1.5, multiGoal = 3, reelGoal = 180;

// The pauses the multi-AAF import's rules fix around its scripting calls, in seconds per call: every cut
// and paste of a clip move (consolidation, staging clean-up) comes after a timeline selection and a track
// selection of 50 ms each and is followed by 200 ms; every placement probe selects a track's clips and
// waits 50 ms before it reads the selection.
double gesturePause(norvi::protools::PTSLCommand command) {
    using C = norvi::protools::PTSLCommand;
    switch (command) {
    case C::cut:
    case C::paste: return 0.05 + 0.05 + 0.2;
    case C::selectAllClipsOnTrack: return 0.05;
    default: return 0;
    }
}

// The rule-fixed pauses of the requests from `first` on.
double gesturePauses(const std::vector<standin::ReceivedRequest>& requests, std::size_t first) {
    using C = norvi::protools::PTSLCommand;
    double seconds = 0;
    for (std::size_t i = first; i < requests.size(); ++i)
        for (const auto command : {C::cut, C::paste, C::selectAllClipsOnTrack})
            if (requests[i].command == norvi::protools::commandWireNumber(command)) seconds += gesturePause(command);
    return seconds;
}

// A text field of a request's JSON body; empty when it has none.
std::string bodyText(const standin::ReceivedRequest& request, const char* key) {
    if (request.body.empty()) return {};
    const auto body = parseJsonText(request.body);
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// The pauses the single-AAF import's rules fix, in seconds, counted from the requests from `first` on:
// the movement step's 500 ms after its target tracks, whenever it goes on (its clip-list read follows);
// every stereo merge's five of 100 ms, after its selection of the time range, of the two monos, the
// cut, the selection of the stereo track and the paste (its temporary track's creation marks it); and
// 100 ms after a track this job made under a merged pair's name steps aside as "… (Stereo)". The
// LogicPro job moves no clips: no move's pauses are counted.
double singleAAFPauses(const std::vector<standin::ReceivedRequest>& requests, std::size_t first) {
    using C = norvi::protools::PTSLCommand;
    const auto is = [](const standin::ReceivedRequest& r, C command) {
        return r.command == norvi::protools::commandWireNumber(command);
    };
    double seconds = 0;
    for (std::size_t i = first; i < requests.size(); ++i) {
        const auto& r = requests[i];
        if (is(r, C::getClipList)) seconds += 0.5;
        if (is(r, C::createNewTracks) && bodyText(r, "track_name").ends_with("_stereo_merge"))
            seconds += 5 * 0.1;
        if (is(r, C::renameTargetTrack) && bodyText(r, "new_name").ends_with(" (Stereo)")) seconds += 0.1;
    }
    return seconds;
}

// The job's wall time, its fixed waits (`imports` Missing Files waits and `pauses`, all runs together)
// and the time beyond them against `goal`, as counters per run.
void reportJob(benchmark::State& state, double seconds, int imports, double pauses, double goal) {
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double wall = seconds / runs;
    const double fixed = imports * missingFilesWait + pauses / runs;
    state.counters["wall_s"] = wall;
    state.counters["gesture_pauses_s"] = pauses / runs;
    state.counters["fixed_waits_s"] = fixed;
    state.counters["beyond_s"] = wall - fixed;
    state.counters["beyond_goal"] = (wall - fixed) / goal;
}

// Everything the panel talks to: the stand-in served in this process, the daemon a child of it.
class Road {
public:
    Road() {
        standIn_.start();
        openEmptySession();
        model_ = std::make_shared<standin::UIModel>(workspace_, standIn_.host(), [] { return standin::UIModel::Duration{}; });
        model_->launchProTools();
        ui_ = std::make_unique<standin::UISocketServer>(model_, true, [this](const auto& served) {
            const std::lock_guard lock(uiMutex_);
            ++uiRequests_;
            uiTime_ += served.took;
        });
        ui_->start(daemon_.useStandIn(standIn_.port(), analytics_.host()));
        if (const char* other = std::getenv("KADRO_DAEMON")) daemon_.program = other;
        client_ = daemon_.start(600s);
        if (!client_) throw std::runtime_error("the daemon never answered");
        client_->handshake();
        if (!ask<PanelTrust>(KadroCommand::trust, false).trusted) throw std::runtime_error("not trusted");
    }

    ~Road() {
        if (!client_) return;
        client_->shutdown(0);
        client_->closedWithoutMoreFrames();
    }

    template <class R, class T> R ask(KadroCommand command, const T& value) {
        const auto id = nextID_++;
        client_->command(command, id, value);
        return client_->answer(id).value<R>();
    }

    void openEmptySession() {
        standIn_.host().withSessions([](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = reel.name;
            session.path = reel.path;
            session.timecodeRate = standin::StandInTimecodeRate(30, true, true);
            store.open(std::move(session));
        });
    }

    // What the panel's analysis makes of one AAF: its payload, its project and the classified project.
    struct Analysed {
        morvane::AAFSessionPayload payload;
        Project original;
        Project classified;
    };
    Analysed analyse(const fs::path& aaf, const ImportSettings& settings) {
        Analysed out;
        out.payload = ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), true});
        out.original = AAFSessionMapper::project(out.payload);
        const auto result = ask<ClassificationResult>(KadroCommand::classify,
                                                      PanelClassification{out.original, settings, Uuid::random()});
        if (result.failure) throw std::runtime_error("classification failed: " + *result.failure);
        out.classified = result.project;
        return out;
    }

    // Runs the job and gives its wall time in seconds; throws when a step failed.
    double timedRun(const ImportJob& job) {
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = ask<ImportOutcome>(KadroCommand::runJob, job);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        for (const auto& step : outcome.progress.steps)
            if (step.state == JobProgress::StepState::failed)
                throw std::runtime_error("step " + step.id + " failed: " + step.message.value_or(""));
        return took.count();
    }

    const fs::path& folder() const { return daemon_.folder.path(); }
    const standin::StandInHost& host() { return standIn_.host(); }
    // The UI socket's requests so far and the time the stand-in took to answer them.
    std::pair<std::int64_t, double> uiRequests() {
        const std::lock_guard lock(uiMutex_);
        return {uiRequests_, std::chrono::duration<double>(uiTime_).count()};
    }
    // The daemon's peak resident memory in MB: the largest VmHWM of this process's children; 0 unknown.
    static double daemonPeakMegabytes() {
        long largest = 0;
        for (const auto& entry : fs::directory_iterator("/proc")) {
            std::ifstream status(entry.path() / "status");
            std::string line;
            long parent = 0, peak = 0;
            while (std::getline(status, line)) {
                if (line.rfind("PPid:", 0) == 0) parent = std::stol(line.substr(5));
                if (line.rfind("VmHWM:", 0) == 0) peak = std::stol(line.substr(6));
            }
            if (parent == ::getpid()) largest = std::max(largest, peak);
        }
        return static_cast<double>(largest) / 1024;
    }

private:
    testing::DaemonProgram daemon_; // first made, last gone: its folder holds the others' files
    standin::ProToolsStandIn standIn_;
    std::shared_ptr<standin::StandInWorkspace> workspace_ = std::make_shared<standin::StandInWorkspace>();
    std::shared_ptr<standin::UIModel> model_;
    norvi::analytics::testing::FakeAnalyticsService analytics_;
    std::mutex uiMutex_;
    std::int64_t uiRequests_ = 0;
    std::chrono::nanoseconds uiTime_{};
    std::unique_ptr<standin::UISocketServer> ui_;
    std::unique_ptr<PanelTestClient> client_;
    std::uint64_t nextID_ = 1;
};

ImportJob builtJob(ImportJobBuilder::Request request) {
    request.isAnalysisFinished = true;
    request.openSession = norvi::protools::SessionInfo{reel.name, reel.path, 48000, 24};
    auto job = ImportJobBuilder::job(request);
    if (!std::holds_alternative<ImportJob>(job)) throw std::runtime_error("no job was made");
    return std::get<ImportJob>(job);
}

// A session of eight tracks of clips that each play their own missing source.
fs::path madeUpSession(std::int64_t clips, const fs::path& folder) {
    morvane::fixtures::FixtureScenario scenario;
    scenario.name = "clips" + std::to_string(clips);
    scenario.media = morvane::fixtures::MediaPlacement::absent;
    for (std::int64_t t = 0; t < 8; ++t) {
        morvane::fixtures::ScenarioTrack track{"Track " + std::to_string(t + 1), {}};
        for (std::int64_t c = t; c < clips; c += 8)
            track.clips.push_back({"take" + std::to_string(c) + ".wav", "",
                                   static_cast<std::int64_t>(track.clips.size()) * 9600, 4800, 0, 0, 0, 0});
        scenario.tracks.push_back(std::move(track));
    }
    return morvane::fixtures::FixtureWriter::write(scenario, folder / scenario.name).aaf;
}

// The read-session command, as the panel sends it, of a session of range(0) clips. Both reads are
// timed in a process that has read the file once already, as a daemon serving a day's sessions has.
void BM_ReadSessionThroughDaemon(benchmark::State& state) {
    Road road;
    const auto aaf = madeUpSession(state.range(0), road.folder());
    road.ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), false});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            road.ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), false}));
}

// The same file's session record read in this process.
void BM_ReadSessionInProcess(benchmark::State& state) {
    testing::ScratchFolder folder;
    const auto aaf = madeUpSession(state.range(0), folder.path());
    benchmark::DoNotOptimize(morvane::NativeAAFValidator().session(aaf));
    for (auto _ : state) benchmark::DoNotOptimize(morvane::NativeAAFValidator().session(aaf));
}

// The single-AAF job of the corpus file, each into a fresh empty session; the analysis is not timed.
void BM_LogicProJob(benchmark::State& state) {
    const auto source = testing::corpusDir() / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF";
    if (!fs::exists(source)) return state.SkipWithError("corpus not found (../shared/corpus)");
    Road road;
    const ImportSettings settings;
    int run = 0, waits = 0;
    double seconds = 0, pauses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A private copy each time: the job writes its renamed copy beside the file it reads.
        const auto aaf = road.folder() / ("run" + std::to_string(++run)) / source.filename();
        fs::create_directories(aaf.parent_path());
        fs::copy_file(source, aaf);
        road.openEmptySession();
        const auto analysed = road.analyse(aaf, settings);
        ImportJobBuilder::Request request;
        request.aafPaths = {aaf.string()};
        request.original = analysed.original;
        request.edited = analysed.classified;
        request.importSettings = settings;
        const auto job = builtJob(request);
        waits = missingFilesWaits({aaf});
        const auto before = road.host().requests().size();
        state.ResumeTiming();
        seconds += road.timedRun(job);
        pauses += singleAAFPauses(road.host().requests(), before);
    }
    reportJob(state, seconds, waits, pauses, singleGoal);
}

// Two AAFs on one timeline, at 01:00:00:00 and ten minutes later, consolidated.
void BM_MultiAAFJob(benchmark::State& state) {
    Road road;
    const ImportSettings settings;
    const morvane::fixtures::FixtureScenario scenarios[] = {
        morvane::fixtures::PipelineFixtures::dialogFXOld(),
        morvane::fixtures::PipelineFixtures::dialogFXOld(morvane::fixtures::FixtureFrameRate::df2997())};
    int run = 0, waits = 0;
    double seconds = 0, pauses = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto folder = road.folder() / ("multi" + std::to_string(++run));
        road.openEmptySession();
        MultiAAFArrangePlan plan;
        plan.targetFrameRate = 30000.0 / 1001;
        std::vector<MultiAAFAssembly::Analyzed> analysed;
        for (std::size_t i = 0; i < std::size(scenarios); ++i) {
            auto scenario = scenarios[i];
            scenario.name += "_" + std::to_string(i);
            const auto aaf = morvane::fixtures::FixtureWriter::write(scenario, folder).aaf;
            auto read = road.analyse(aaf, settings);
            MultiAAFArrangeEntry entry;
            entry.id = Uuid::random();
            entry.path = aaf.string();
            entry.name = aaf.filename().string();
            entry.metadata = *MultiAAFAssembly::metadata(read.payload, static_cast<std::int64_t>(fs::file_size(aaf)));
            entry.startSample = hour + static_cast<std::int64_t>(i) * 600 * 48000;
            plan.entries.push_back(entry);
            analysed.push_back({entry, read.original, read.classified, MultiAAFManifestBuilder::rawTrackNames(read.payload)});
        }
        const auto assembled = MultiAAFAssembly::assemble(analysed, plan, CategorySettings{});
        if (!assembled) return state.SkipWithError("the two AAFs were not assembled");
        ImportJobBuilder::Request request;
        request.kind = ImportJob::Kind::multiAAF;
        for (const auto& entry : plan.entries) request.aafPaths.push_back(entry.path);
        request.original = assembled->original;
        request.edited = assembled->project;
        request.importSettings = settings;
        request.multiAAFManifest = assembled->manifest;
        const auto job = builtJob(request);
        waits = missingFilesWaits({request.aafPaths.begin(), request.aafPaths.end()});
        const auto before = road.host().requests().size();
        state.ResumeTiming();
        seconds += road.timedRun(job);
        pauses += gesturePauses(road.host().requests(), before);
    }
    reportJob(state, seconds, waits, pauses, multiGoal);
}


// The reel: every clip on a slot of its own across the tracks, so that a clip moved to the next track
// lands in free space. Clip names repeat across tracks, as pictures' cuts name their takes, so no clip
// has a clip id of its own.
constexpr std::int64_t reelTracks = morvane::fixtures::LargeSessions::reelTracks;

fs::path reelSession(const fs::path& folder) {
    const auto scenario = morvane::fixtures::LargeSessions::reel();
    return morvane::fixtures::FixtureWriter::write(scenario, folder / scenario.name).aaf;
}

// The edited project: every clip on its original track, then `moves` clips spread over the reel moved to
// the next track. Gives the number of clips that changed track.
std::int64_t moveClips(const Project& original, Project& edited, std::int64_t moves) {
    std::unordered_map<EntityID<Clip>, EntityID<Track>> home;
    for (const auto& t : original.tracks)
        for (const auto& p : t.clips) home[p.clipID] = t.id;
    std::vector<PlacedClip> all;
    for (auto& t : edited.tracks) {
        all.insert(all.end(), t.clips.begin(), t.clips.end());
        t.clips.clear();
    }
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.startSample < b.startSample; });
    const auto index = [&](const EntityID<Track>& id) {
        return std::find_if(edited.tracks.begin(), edited.tracks.end(), [&](const auto& t) { return t.id == id; }) -
               edited.tracks.begin();
    };
    const auto count = static_cast<std::int64_t>(all.size());
    std::int64_t moved = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        auto at = index(home.at(all[i].clipID));
        const bool moving = moves > 0 && moved < moves && i * moves / count != (i + 1) * moves / count;
        if (moving) {
            at = (at + 1) % static_cast<std::ptrdiff_t>(edited.tracks.size());
            ++moved;
        }
        edited.tracks[at].clips.push_back(all[i]);
    }
    return moved;
}

// The pauses the movement step's rules fix: 500 ms after making target tracks; every cut of a move
// after a timeline and a track selection of 100 ms each and followed by 150 ms, every paste likewise and
// followed by 50 ms.
double movePauses(const std::vector<standin::ReceivedRequest>& requests, std::size_t first) {
    using C = norvi::protools::PTSLCommand;
    double seconds = 0;
    for (std::size_t i = first; i < requests.size(); ++i) {
        if (requests[i].command == norvi::protools::commandWireNumber(C::cut)) seconds += 0.35;
        if (requests[i].command == norvi::protools::commandWireNumber(C::paste)) seconds += 0.25;
    }
    return seconds > 0 ? seconds + 0.5 : 0;
}

// Where the job's time went: per kind of request, how many and the time until the next request.
void printRequestTimes(const std::vector<standin::ReceivedRequest>& requests, std::size_t first,
                       std::chrono::steady_clock::time_point end, std::int64_t moves) {
    std::map<std::string, std::pair<std::int64_t, double>> kinds;
    for (std::size_t i = first; i < requests.size(); ++i) {
        const auto next = i + 1 < requests.size() ? requests[i + 1].receivedAt : end;
        const auto name = ptsl::CommandId_IsValid(requests[i].command)
                              ? ptsl::CommandId_Name(static_cast<ptsl::CommandId>(requests[i].command))
                              : std::to_string(requests[i].command);
        auto& [n, seconds] = kinds[name];
        ++n;
        seconds += std::chrono::duration<double>(next - requests[i].receivedAt).count();
    }
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, k] : kinds) order.emplace_back(k.second, name);
    std::sort(order.rbegin(), order.rend());
    std::cerr << "reel, " << moves << " moves: requests by time until the next one\n";
    for (const auto& [seconds, name] : order)
        std::cerr << "  " << name << ": " << kinds[name].first << " requests, " << seconds << " s\n";
}

// The reel's job into a fresh empty session, `range(0)` clips moved; the analysis is not timed. Fixed
// waits: a Missing Files wait when its media may be missing and the gestures' settles (moves' selections,
// cuts and pastes).
void BM_ReelJob(benchmark::State& state) {
    Road road;
    const ImportSettings settings;
    const auto aaf = reelSession(road.folder());
    const auto analysed = road.analyse(aaf, settings);
    double seconds = 0, pauses = 0;
    std::int64_t moved = 0, uiRequests = 0;
    for (auto _ : state) {
        state.PauseTiming();
        road.openEmptySession();
        ImportJobBuilder::Request request;
        request.aafPaths = {aaf.string()};
        request.original = analysed.original;
        request.edited = analysed.classified;
        moved = moveClips(analysed.original, *request.edited, state.range(0));
        request.importSettings = settings;
        const auto job = builtJob(request);
        const auto before = road.host().requests().size();
        const auto uiBefore = road.uiRequests().first;
        state.ResumeTiming();
        seconds += road.timedRun(job);
        state.PauseTiming();
        const auto requests = road.host().requests();
        pauses += movePauses(requests, before);
        uiRequests += road.uiRequests().first - uiBefore;
        printRequestTimes(requests, before, std::chrono::steady_clock::now(), moved);
        state.ResumeTiming();
    }
    reportJob(state, seconds, missingFilesWaits({aaf}), pauses, reelGoal);
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    const double beyond = state.counters["beyond_s"];
    state.counters["moves"] = static_cast<double>(moved);
    state.counters["ui_requests"] = static_cast<double>(uiRequests) / runs;
    state.counters["beyond_per_track_ms"] = beyond * 1000 / reelTracks;
    state.counters["beyond_per_move_ms"] = moved > 0 ? beyond * 1000 / static_cast<double>(moved) : 0;
    state.counters["daemon_peak_MB"] = Road::daemonPeakMegabytes();
}

} // namespace

BENCHMARK(BM_LogicProJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_MultiAAFJob)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BM_ReelJob)->Arg(0)->Arg(100)->Arg(774)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    // The read session's clips: --clips=N, 8000 unless told.
    const auto clips = kadro::bench::takeSize(argc, argv, "clips", 8000);
    benchmark::RegisterBenchmark("BM_ReadSessionInProcess", BM_ReadSessionInProcess)
        ->Arg(clips)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_ReadSessionThroughDaemon", BM_ReadSessionThroughDaemon)
        ->Arg(clips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    const auto size = std::to_string(clips);
    return kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::ofCounter("BM_LogicProJob", "beyond_goal",
                          "the 1.5 s goal beyond its fixed waits (a 10 s Missing Files wait per AAF whose media "
                          "may be missing, the movement step's and the stereo merges' pauses)"),
         Ratio::ofCounter("BM_MultiAAFJob", "beyond_goal",
                          "the 3 s goal beyond its fixed waits (the Missing Files waits of AAFs whose media may "
                          "be missing, the moves' and placement probes' pauses)"),
         Ratio::ofCounter("BM_ReelJob/774", "beyond_goal",
                          "the 3 min goal beyond its fixed waits (a Missing Files wait when its media may be "
                          "missing, the moves' pauses)"),
         Ratio::described(size + "-clip session through the daemon", "BM_ReadSessionThroughDaemon/" + size,
                          "BM_ReadSessionInProcess/" + size, "read in process")});
}
