// The waits of the daemon's import road, measured as the panel meets them: the daemon program under
// scratch roots, the Pro Tools stand-in with an empty 29.97 drop-frame session and its user-interface
// tree as the real window has it (gesture windows and Edit window), and the panel's own steps (read,
// map, classify, build the job) over the panel socket. Measured: an AAF of --clips=N clips (8000 unless
// told) read through the daemon's read-session command beside the same read in process; the job of
// "LogicPro 10.7.4.5614.AAF"; a multi-AAF job of two AAFs (the same scene at 25 fps and at 29.97 drop
// frame, ten minutes apart); the reel (48 mono tracks of 100 clips, linked WAVs, 24 fps) with a given
// number of clips moved to the next track, and the reel's analysis on its own, a daemon per run (the
// daemon's read and its classification, as the panel waits for them). Every job runs with a user's
// template on: its three tracks imported at the top and the categories routed onto them. For each job:
// its whole wait, the gestures it made (scripting calls and user-interface requests), the pauses its
// gestures make by rule, counted from the requests the stand-in received, and the work beyond those
// pauses; where the time went, per step of the job and per kind of request; with --runs=N each job runs
// N times (once unless told), counted as medians and spreads. KADRO_DAEMON names another daemon program to measure.
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFAssembly.h"
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFManifestBuilder.h"
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"

#include "KadroApp/AAF/AAFMediaPresence.h"

#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Host/ReceivedRequest.h"
#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/UI/StandInProgramWindows.h"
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

#include "bench/Kadro2PanelUI/TrustedPanel.h"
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
#include <utility>
#include <unistd.h>

namespace {

using namespace kadro;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

const ProToolsSessionIdentity reel{"Bench", "/Sessions/Bench/Bench.ptx"};
constexpr std::int64_t hour = 48000LL * 3600;

// The whole wait the LogicPro job may take, its pauses and Missing Files wait included.
constexpr double singleGoal = 6;

// How many of the AAFs an import may wait on Pro Tools' Missing Files dialog for: those whose media is
// neither embedded nor found.
int missingFilesWaits(const std::vector<fs::path>& aafs) {
    return static_cast<int>(std::count_if(aafs.begin(), aafs.end(), [](const fs::path& aaf) {
        return !AAFMediaPresence::isAllFound(AAFMediaPresence::of(aaf));
    }));
}

using Requests = std::vector<standin::ReceivedRequest>;

// Where a job's steps ran, by progress row, in the stand-in's clock.
struct RowSpan {
    std::string row;
    std::chrono::steady_clock::time_point from, to;
};

// A text field of a request's JSON body; empty when it has none.
std::string bodyText(const standin::ReceivedRequest& request, const char* key) {
    if (request.body.empty()) return {};
    const auto body = parseJsonText(request.body);
    const auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool is(const standin::ReceivedRequest& r, norvi::protools::PTSLCommand command) {
    return r.command == norvi::protools::commandWireNumber(command);
}

// The pauses the jobs' rules put around their gestures, in seconds, counted from the requests the
// stand-in received, each by the row of the step that sent it:
// - moving clips (row "applyingMovements"): 500 ms after the target tracks, whenever the step goes on
//   (its clip-list read follows); a spotted clip's old stretch cleared after a timeline and a track
//   selection of 60 ms each and 120 ms after the cut; a run cut after two selections of 100 ms and
//   150 ms after the cut, pasted after two of 100 ms and 50 ms after the paste;
// - the stereo merges and the template routing (row "combiningStereo"): each merge's five of 100 ms
//   (its temporary track's creation marks it, its cut and paste are among them) and 100 ms after a
//   track made under a merged pair's name steps aside as "… (Stereo)"; each routed track's cut after
//   two selections of 50 ms and 200 ms after it, its paste after two of 50 ms and 500 ms after it;
// - the multi-AAF placement, consolidation and staging clean-up (`multi`): every cut and paste after two
//   selections of 50 ms and 200 ms after it, every placement probe 50 ms before it reads the selection.
double rulePauses(const Requests& requests, std::size_t first, const std::vector<RowSpan>& rows, bool multi) {
    using C = norvi::protools::PTSLCommand;
    const auto rowOf = [&rows](const standin::ReceivedRequest& r) {
        for (const auto& span : rows)
            if (r.receivedAt >= span.from && r.receivedAt <= span.to) return span.row;
        return std::string();
    };
    double seconds = 0;
    int merges = 0;
    bool spotted = false;
    for (std::size_t i = first; i < requests.size(); ++i) {
        const auto& r = requests[i];
        const auto row = rowOf(r);
        const bool cut = is(r, C::cut), paste = is(r, C::paste);
        if (multi && (cut || paste) && row != "combiningStereo") {
            seconds += 0.3;
        } else if (multi && is(r, C::selectAllClipsOnTrack)) {
            seconds += 0.05;
        } else if (row == "applyingMovements") {
            if (is(r, C::getClipList)) seconds += 0.5;
            if (r.command == ptsl::CId_SpotClipsByID) {
                seconds += 0.24;
                spotted = true;
            }
            if (cut) seconds += std::exchange(spotted, false) ? 0 : 0.35;
            if (paste) seconds += 0.25;
        } else if (row == "combiningStereo") {
            if (is(r, C::createNewTracks) && bodyText(r, "track_name").ends_with("_stereo_merge")) {
                seconds += 5 * 0.1;
                ++merges;
            }
            if (is(r, C::renameTargetTrack) && bodyText(r, "new_name").ends_with(" (Stereo)")) seconds += 0.1;
            if (cut) seconds += 0.3;
            if (paste) seconds += 0.6;
        }
    }
    return seconds - merges * (0.3 + 0.6);
}

// What a run of a job cost: its whole wait, its gestures and where its time went.
struct JobRun {
    double seconds = 0;
    double pauses = 0;
    std::int64_t calls = 0, uiRequests = 0;
    std::map<std::string, double> rowSeconds;
    std::map<std::string, std::int64_t> rowUIRequests; // user-interface requests by step row
};

// The median of `values` and their spread (largest less smallest); zeros for none.
std::pair<double, double> medianAndSpread(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    if (values.empty()) return std::pair{0.0, 0.0};
    const auto n = values.size();
    const double mid = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return std::pair{mid, values.back() - values.front()};
}

// The runs' medians and spreads, as counters; the whole wait against `goal` seconds when there is one.
void reportRuns(benchmark::State& state, const std::string& job, const std::vector<JobRun>& runs, double goal) {
    const auto median = [&runs](auto of) {
        std::vector<double> values;
        for (const auto& r : runs)
            values.push_back(of(r));
        return medianAndSpread(std::move(values));
    };
    const auto [wall, wallSpread] = median([](const JobRun& r) { return r.seconds; });
    const auto [pauses, pauseSpread] = median([](const JobRun& r) { return r.pauses; });
    const auto [beyond, beyondSpread] = median([](const JobRun& r) { return r.seconds - r.pauses; });
    state.counters["whole_s"] = wall;
    state.counters["whole_spread_s"] = wallSpread;
    state.counters["pauses_s"] = pauses;
    state.counters["beyond_s"] = beyond;
    state.counters["beyond_spread_s"] = beyondSpread;
    if (goal > 0) state.counters["whole_goal"] = wall / goal;
    state.counters["calls"] = median([](const JobRun& r) { return static_cast<double>(r.calls); }).first;
    state.counters["ui_requests"] =
        median([](const JobRun& r) { return static_cast<double>(r.uiRequests); }).first;
    (void)pauseSpread;
    std::cerr << job << ": whole " << wall << " s (spread " << wallSpread << "), pauses " << pauses
              << " s, beyond " << beyond << " s (spread " << beyondSpread << ") over " << runs.size()
              << " run(s)\n";
    if (!runs.empty()) {
        std::cerr << "  by step row (last run):";
        for (const auto& [row, seconds] : runs.back().rowSeconds)
            std::cerr << " " << row << " " << seconds << " s;";
        std::cerr << "\n  UI requests by step row (last run):";
        for (const auto& [row, count] : runs.back().rowUIRequests)
            std::cerr << " " << row << " " << count << ";";
        std::cerr << "\n";
    }
}

// A user's template: a dialogue, a music and an effects track at the top of the session, the
// categories routed onto them (speech, music, everything else but video onto the effects track).
constexpr const char* userTemplatePath = "/Templates/Post.ptx";

standin::StandInSession userTemplate() {
    using standin::TemplateTrackNode;
    return standin::TemplateFixtures::session(
        "Post", {TemplateTrackNode::audio("DX"), TemplateTrackNode::audio("MX"), TemplateTrackNode::audio("FX")});
}

ImportSettings templateSettings() {
    ImportSettings settings;
    auto& categories = settings.categorySettings;
    // Every category but video has its row, the reel's unclassified takes ("unknown") among them.
    for (const auto category : allCases<ClipCategory>())
        if (category != ClipCategory::video)
            categories.categoryRows[category].templateTrack = category == ClipCategory::speech  ? "DX"
                                                              : category == ClipCategory::music ? "MX"
                                                                                                : "FX";
    for (auto& [bucket, row] : categories.bucketRows)
        row.templateTrack.reset();
    return settings;
}

void useTemplate(ImportJobBuilder::Request& request) {
    request.templatePath = userTemplatePath;
    request.importsTemplateTracks = true;
    for (const auto& track : userTemplate().tracks)
        request.templateTrackNames.push_back(track.name);
}

// Everything the panel talks to: the stand-in served in this process, the daemon a child of it.
class Road {
public:
    Road() {
        standIn_.start();
        standIn_.host().withSessions([](standin::SessionStore& store) { store.files[userTemplatePath] = userTemplate(); });
        openEmptySession();
        // The tree as the program serves it to the real window: its gesture windows and Edit window.
        const auto started = std::chrono::steady_clock::now();
        model_ = std::make_shared<standin::UIModel>(workspace_, standIn_.host(),
                                                    [started] { return std::chrono::steady_clock::now() - started; });
        const auto proTools = model_->launchProTools();
        windows_.emplace(model_, standIn_.host(), proTools.processIdentifier);
        ui_ = std::make_unique<standin::UISocketServer>(model_, true, [this](const auto& served) {
            const std::lock_guard lock(uiMutex_);
            ++uiRequests_;
            uiTime_ += served.took;
            uiAnswered_.push_back(std::chrono::steady_clock::now());
        });
        ui_->start(daemon_.useStandIn(standIn_.port(), analytics_.host()));
        if (const char* other = std::getenv("KADRO_DAEMON")) daemon_.program = other;
        panel_.emplace(daemon_);
    }

    ~Road() {
        panel_.reset();
    }

    template <class R, class T> R ask(KadroCommand command, const T& value) {
        return panel_->ask<R>(command, value);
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
        double readSeconds = 0, classifySeconds = 0; // the daemon's read and classification, as waited for
    };
    Analysed analyse(const fs::path& aaf, const ImportSettings& settings) {
        Analysed out;
        const auto since = [](std::chrono::steady_clock::time_point from) {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
        };
        auto started = std::chrono::steady_clock::now();
        out.payload = ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), true});
        out.readSeconds = since(started);
        out.original = AAFSessionMapper::project(out.payload);
        started = std::chrono::steady_clock::now();
        const auto result = ask<ClassificationResult>(KadroCommand::classify,
                                                      PanelClassification{out.original, settings, Uuid::random()});
        out.classifySeconds = since(started);
        if (result.failure) throw std::runtime_error("classification failed: " + *result.failure);
        out.classified = result.project;
        return out;
    }

    // Runs the job: its whole wait, its gestures and pauses, where its time went; throws when a step failed.
    JobRun timedRun(const ImportJob& job, bool multi = false) {
        const auto before = standIn_.host().requests().size();
        const auto uiBefore = uiRequests().first;
        const auto started = std::chrono::steady_clock::now();
        const auto startedDate = Date::now();
        const auto outcome = ask<ImportOutcome>(KadroCommand::runJob, job);
        const auto ended = std::chrono::steady_clock::now();
        for (const auto& step : outcome.progress.steps)
            if (step.state == JobProgress::StepState::failed)
                throw std::runtime_error("step " + step.id + " failed: " + step.message.value_or(""));
        JobRun run;
        run.seconds = std::chrono::duration<double>(ended - started).count();
        const auto steady = [&](const Date& at) {
            return started + std::chrono::microseconds(at.microsSinceReference - startedDate.microsSinceReference);
        };
        std::vector<RowSpan> rows;
        for (const auto& step : outcome.progress.steps) {
            if (!step.startedAt || !step.endedAt) continue;
            rows.push_back({step.id, steady(*step.startedAt), steady(*step.endedAt)});
            run.rowSeconds[step.id] += (step.endedAt->microsSinceReference - step.startedAt->microsSinceReference) / 1e6;
        }
        const auto requests = standIn_.host().requests();
        run.pauses = rulePauses(requests, before, rows, multi);
        run.calls = static_cast<std::int64_t>(requests.size() - before);
        run.uiRequests = uiRequests().first - uiBefore;
        {
            const std::lock_guard lock(uiMutex_);
            for (auto i = static_cast<std::size_t>(uiBefore); i < uiAnswered_.size(); ++i)
                for (const auto& span : rows)
                    if (uiAnswered_[i] >= span.from && uiAnswered_[i] <= span.to)
                        ++run.rowUIRequests[span.row];
        }
        lastRequests_ = {requests.begin() + static_cast<std::ptrdiff_t>(before), requests.end()};
        lastEnd_ = ended;
        return run;
    }
    // The requests of the last job run and when it ended.
    const Requests& lastRequests() const { return lastRequests_; }
    std::chrono::steady_clock::time_point lastEnd() const { return lastEnd_; }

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
    std::optional<standin::StandInProgramWindows> windows_;
    norvi::analytics::testing::FakeAnalyticsService analytics_;
    std::mutex uiMutex_;
    std::int64_t uiRequests_ = 0;
    std::chrono::nanoseconds uiTime_{};
    std::vector<std::chrono::steady_clock::time_point> uiAnswered_; // when each request was answered
    std::unique_ptr<standin::UISocketServer> ui_;
    std::optional<bench::TrustedPanel> panel_;
    Requests lastRequests_;
    std::chrono::steady_clock::time_point lastEnd_{};
};

ImportJob builtJob(ImportJobBuilder::Request request) {
    request.isAnalysisFinished = true;
    request.openSession = norvi::protools::SessionInfo{reel.name, reel.path, 48000, 24};
    auto job = ImportJobBuilder::job(request);
    if (!std::holds_alternative<ImportJob>(job)) throw std::runtime_error("no job was made");
    return std::get<ImportJob>(job);
}

// The single-AAF import of `aaf` as analysed, onto the user's template.
ImportJobBuilder::Request singleAAFRequest(const fs::path& aaf, const Road::Analysed& analysed,
                                           const ImportSettings& settings) {
    ImportJobBuilder::Request request;
    request.aafPaths = {aaf.string()};
    request.original = analysed.original;
    request.edited = analysed.classified;
    request.importSettings = settings;
    useTemplate(request);
    return request;
}

// A session of eight tracks of clips that each play their own missing source.
fs::path madeUpSession(std::int64_t clips, const fs::path& folder) {
    const auto scenario = morvane::fixtures::LargeSessions::clips(clips);
    return morvane::fixtures::FixtureWriter::write(scenario, folder / scenario.name).aaf;
}

// The read-session command, as the panel sends it, of a session of range(0) clips. Both reads are
// timed in a process that has read the file twice already, as a daemon serving a day's sessions has:
// the second read still touches about 10 MB of heap the first left untouched.
constexpr int warmReads = 2;
void BM_ReadSessionThroughDaemon(benchmark::State& state) {
    Road road;
    const auto aaf = madeUpSession(state.range(0), road.folder());
    for (int i = 0; i < warmReads; ++i)
        road.ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), false});
    for (auto _ : state)
        benchmark::DoNotOptimize(
            road.ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), false}));
}

// The same file's session record read in this process.
void BM_ReadSessionInProcess(benchmark::State& state) {
    testing::ScratchFolder folder;
    const auto aaf = madeUpSession(state.range(0), folder.path());
    for (int i = 0; i < warmReads; ++i) benchmark::DoNotOptimize(morvane::NativeAAFValidator().session(aaf));
    for (auto _ : state) benchmark::DoNotOptimize(morvane::NativeAAFValidator().session(aaf));
}

// Where the job's time went: per kind of request, how many and the time until the next request.
void printRequestTimes(const Requests& requests, std::chrono::steady_clock::time_point end, const std::string& job) {
    std::map<std::string, std::pair<std::int64_t, double>> kinds;
    for (std::size_t i = 0; i < requests.size(); ++i) {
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
    std::cerr << job << ": requests by time until the next one\n";
    for (const auto& [seconds, name] : order)
        std::cerr << "  " << name << ": " << kinds[name].first << " requests, " << seconds << " s\n";
}

// Where the corpus file's export put its media, beside it.
constexpr const char* mediaFolder = "Audio Files";

// The single-AAF job of the corpus file with its media, each run into a fresh empty session; the
// analysis is not timed.
void BM_LogicProJob(benchmark::State& state) {
    const auto source = testing::corpusDir() / "aaf/libaaf/aaf/LogicPro 10.7.4.5614.AAF";
    if (!fs::exists(source)) return state.SkipWithError("corpus not found (../shared/corpus)");
    Road road;
    const auto settings = templateSettings();
    int run = 0;
    std::vector<JobRun> runs;
    for (auto _ : state) {
        state.PauseTiming();
        // A private copy each time: the job writes its renamed copy beside the file it reads. Its media
        // goes with it, in the folder beside it where the file's own export put it.
        const auto aaf = road.folder() / ("run" + std::to_string(++run)) / source.filename();
        fs::create_directories(aaf.parent_path());
        fs::copy_file(source, aaf);
        fs::copy(source.parent_path() / mediaFolder, aaf.parent_path() / mediaFolder);
        fs::permissions(aaf.parent_path() / mediaFolder, fs::perms::owner_all, fs::perm_options::add);
        road.openEmptySession();
        const auto analysed = road.analyse(aaf, settings);
        const auto job = builtJob(singleAAFRequest(aaf, analysed, settings));
        state.ResumeTiming();
        runs.push_back(road.timedRun(job));
        state.PauseTiming();
        printRequestTimes(road.lastRequests(), road.lastEnd(), "LogicPro");
        state.ResumeTiming();
    }
    reportRuns(state, "LogicPro", runs, singleGoal);
    state.counters["missing_files_waits"] = missingFilesWaits({source});
}

// Two AAFs on one timeline, at 01:00:00:00 and ten minutes later, consolidated.
void BM_MultiAAFJob(benchmark::State& state) {
    Road road;
    const auto settings = templateSettings();
    const morvane::fixtures::FixtureScenario scenarios[] = {
        morvane::fixtures::PipelineFixtures::dialogFXOld(),
        morvane::fixtures::PipelineFixtures::dialogFXOld(morvane::fixtures::FixtureFrameRate::df2997())};
    int run = 0, waits = 0;
    std::vector<JobRun> runs;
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
        const auto assembled = MultiAAFAssembly::assemble(analysed, plan, settings.categorySettings);
        if (!assembled) return state.SkipWithError("the two AAFs were not assembled");
        ImportJobBuilder::Request request;
        request.kind = ImportJob::Kind::multiAAF;
        for (const auto& entry : plan.entries) request.aafPaths.push_back(entry.path);
        request.original = assembled->original;
        request.edited = assembled->project;
        request.importSettings = settings;
        request.multiAAFManifest = assembled->manifest;
        useTemplate(request);
        const auto job = builtJob(request);
        waits = missingFilesWaits({request.aafPaths.begin(), request.aafPaths.end()});
        state.ResumeTiming();
        runs.push_back(road.timedRun(job, true));
    }
    reportRuns(state, "multi-AAF", runs, 0);
    state.counters["missing_files_waits"] = waits;
}

// The reel: every clip on a slot of its own across the tracks, so that a clip moved to the next track
// lands in free space. Clip names repeat across tracks, as pictures' cuts name their takes.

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

// The whole waits the reel's job may take with none, 100 and 774 clips moved.
double reelGoal(std::int64_t moves) {
    return moves >= 774 ? 300 : moves >= 100 ? 90 : 60;
}

// The reel's job into a fresh empty session, `range(0)` clips moved; the analysis is not timed.
void BM_ReelJob(benchmark::State& state) {
    Road road;
    const auto settings = templateSettings();
    const auto aaf = reelSession(road.folder());
    const auto analysed = road.analyse(aaf, settings);
    std::int64_t moved = 0;
    std::vector<JobRun> runs;
    for (auto _ : state) {
        state.PauseTiming();
        road.openEmptySession();
        auto request = singleAAFRequest(aaf, analysed, settings);
        moved = moveClips(analysed.original, *request.edited, state.range(0));
        const auto job = builtJob(request);
        state.ResumeTiming();
        runs.push_back(road.timedRun(job));
        state.PauseTiming();
        printRequestTimes(road.lastRequests(), road.lastEnd(), "reel, " + std::to_string(moved) + " moves");
        state.ResumeTiming();
    }
    reportRuns(state, "reel, " + std::to_string(state.range(0)) + " moves", runs, reelGoal(state.range(0)));
    state.counters["moves"] = static_cast<double>(moved);
    state.counters["analysis_read_s"] = analysed.readSeconds;
    state.counters["analysis_classify_s"] = analysed.classifySeconds;
    std::cerr << "reel analysis: read " << analysed.readSeconds << " s, classification " << analysed.classifySeconds
              << " s\n";
    state.counters["missing_files_waits"] = missingFilesWaits({aaf});
    state.counters["daemon_peak_MB"] = Road::daemonPeakMegabytes();
}

// The reel's analysis as the panel waits for it: the daemon's read (its extraction included) and its
// classification, each run with a daemon of its own, since a daemon keeps every verdict it found.
void BM_ReelAnalysis(benchmark::State& state) {
    std::vector<double> reads, classifications, wholes;
    for (auto _ : state) {
        state.PauseTiming();
        auto road = std::make_unique<Road>();
        const auto aaf = reelSession(road->folder());
        const auto settings = templateSettings();
        state.ResumeTiming();
        const auto analysed = road->analyse(aaf, settings);
        state.PauseTiming();
        reads.push_back(analysed.readSeconds);
        classifications.push_back(analysed.classifySeconds);
        wholes.push_back(analysed.readSeconds + analysed.classifySeconds);
        road.reset();
        state.ResumeTiming();
    }
    const auto [read, readSpread] = medianAndSpread(reads);
    const auto [classify, classifySpread] = medianAndSpread(classifications);
    const auto [whole, wholeSpread] = medianAndSpread(wholes);
    state.counters["read_s"] = read;
    state.counters["read_spread_s"] = readSpread;
    state.counters["classify_s"] = classify;
    state.counters["classify_spread_s"] = classifySpread;
    state.counters["analysis_s"] = whole;
    state.counters["analysis_spread_s"] = wholeSpread;
    state.counters["analysis_goal"] = whole / 10;
    std::cerr << "reel analysis over " << wholes.size() << " run(s): read " << read << " s (spread " << readSpread
              << "), classification " << classify << " s (spread " << classifySpread << "), whole " << whole
              << " s (spread " << wholeSpread << ")\n";
}

} // namespace

int main(int argc, char** argv) {
    using kadro::bench::Ratio;
    // The read session's clips: --clips=N, 8000 unless told.
    const auto clips = kadro::bench::takeSize(argc, argv, "clips", 8000);
    // The runs of each job: --runs=N, one unless told; medians and spreads over them.
    const auto runs = static_cast<benchmark::IterationCount>(kadro::bench::takeSize(argc, argv, "runs", 1));
    benchmark::RegisterBenchmark("BM_LogicProJob", BM_LogicProJob)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    benchmark::RegisterBenchmark("BM_MultiAAFJob", BM_MultiAAFJob)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    benchmark::RegisterBenchmark("BM_ReelJob", BM_ReelJob)
        ->Arg(0)->Arg(100)->Arg(774)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    benchmark::RegisterBenchmark("BM_ReelAnalysis", BM_ReelAnalysis)
        ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(runs);
    benchmark::RegisterBenchmark("BM_ReadSessionInProcess", BM_ReadSessionInProcess)
        ->Arg(clips)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_ReadSessionThroughDaemon", BM_ReadSessionThroughDaemon)
        ->Arg(clips)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
    const auto size = std::to_string(clips);
    return kadro::bench::runWithRatios(
        argc, argv,
        {Ratio::ofCounter("BM_LogicProJob", "whole_goal",
                          "the 6 s goal of its whole wait (its Missing Files wait and every pause included)"),
         Ratio::ofCounter("BM_ReelJob/0", "whole_goal", "the 60 s goal of its whole wait"),
         Ratio::ofCounter("BM_ReelJob/100", "whole_goal", "the 90 s goal of its whole wait"),
         Ratio::ofCounter("BM_ReelJob/774", "whole_goal", "the 5 min goal of its whole wait"),
         Ratio::ofCounter("BM_ReelAnalysis", "analysis_goal", "the 10 s goal of the reel's analysis"),
         Ratio::described(size + "-clip session through the daemon", "BM_ReadSessionThroughDaemon/" + size,
                          "BM_ReadSessionInProcess/" + size, "read in process")});
}
