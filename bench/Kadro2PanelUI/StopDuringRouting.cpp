// A stop during the routing onto template copies, as a person meets it in a window: the daemon program
// and the stand-in program over their real sockets (the stand-in logging to a file, no dump), the
// 48-track reel (100 clips a track, linked WAVs, 24 fps) imported with a template and every track routed
// onto copies of "Sync Dialogue". Each run starts both programs afresh, runs the job, asks it to stop
// once --routed=N pastes (22 unless told) have landed and a further --offset-ms times the run's number
// has passed (0, 200, ... ms: the stop meets each phase of a move), and times the stop to the job's
// answer. Printed per run: that time and where it went: for each kind of call the stand-in served after
// the stop, how many, the stand-in's own time serving them and the time until the next call (the
// client's work and pauses), and the daemon's log lines after the stop. --dump=1 has the stand-in write
// its session dump after every call, as scripts/run does with KADRO_RUN_DUMP. KADRO_DAEMON names another
// daemon program to measure.
#include "Kadro2PanelUI/Core/AAF/AAFSessionMapper.h"
#include "Kadro2PanelUI/Core/Pipeline/ImportJobBuilder.h"

#include "NorviQuillonKit/QuillonTesting/DaemonProgram.h"

#include "StandIns/ProTools/Fixtures/TemplateFixtures.h"
#include "StandIns/ProTools/Session/SessionFile.h"
#include "StandIns/ProTools/StandInTesting/StandInProgramProcess.h"

#include "NorviAnalyticsKit/AnalyticsTesting/FakeAnalyticsService.h"
#include "NorviQuillonKit/QuillonTesting/PanelTestClient.h"

#include "KadroShared/Core/Protocols/KadroCommand.h"
#include "KadroShared/Models/Classification/ClassificationResult.h"
#include "KadroShared/Models/Jobs/ImportOutcome.h"
#include "KadroShared/Models/Panel/PanelClassification.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTrust.h"
#include "KadroShared/Testing/BuildPaths.h"
#include "KadroShared/Testing/ScratchFolder.h"

#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/MorvaneFixtures/FixtureWriter.h"
#include "Morvane/MorvaneFixtures/LargeSessions.h"

#include "bench/Kadro2PanelUI/TrustedPanel.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

using namespace kadro;
using namespace std::chrono_literals;
namespace fs = std::filesystem;
using WallClock = std::chrono::system_clock;

std::int64_t routedBeforeStop = 22;
std::int64_t offsetStepMs = 200;
bool dumpAfterEachCall = false;

const char* const templateTrack = "Sync Dialogue";

const char* programOr(const char* variable, const char* fallback) {
    const char* given = std::getenv(variable);
    return given && *given ? given : fallback;
}

// "2026-12-29T21:50:00.123" (UTC) at the start of a log line; none when the line has no such stamp.
std::optional<WallClock::time_point> stampOf(const std::string& line) {
    std::tm utc{};
    int millis = 0;
    if (line.size() < 23 ||
        std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d.%3d", &utc.tm_year, &utc.tm_mon, &utc.tm_mday,
                    &utc.tm_hour, &utc.tm_min, &utc.tm_sec, &millis) != 7)
        return std::nullopt;
    utc.tm_year -= 1900;
    utc.tm_mon -= 1;
    return WallClock::from_time_t(::timegm(&utc)) + std::chrono::milliseconds(millis);
}

// One call the stand-in program logged: "{stamp} ptsl Paste connection=… peer=… {outcome} 1.234 ms",
// or "{stamp} ui {op} connection=… {outcome} 1.234 ms".
struct ServedCall {
    WallClock::time_point at;
    std::string kind;
    double tookMs = 0;
};

std::vector<ServedCall> servedCalls(const std::string& log) {
    std::vector<ServedCall> calls;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        const auto at = stampOf(line);
        std::istringstream words(line);
        std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
        if (!at || w.size() < 5 || (w[1] != "ptsl" && w[1] != "ui") || w.back() != "ms") continue;
        calls.push_back({*at, w[1] + " " + w[2], std::atof(w[w.size() - 2].c_str())});
    }
    return calls;
}

// The daemon and the stand-in, each its own program, started afresh with an empty 24 fps session.
class WindowRoad {
public:
    WindowRoad() {
        fs::create_directories(folder_ / "sessions");
        daemon_.makePrivateFolder(folder_ / "ui");
        std::vector<std::string> arguments{"--port",
                                           "0",
                                           "--new-session",
                                           "Reel 1",
                                           "--in",
                                           (folder_ / "sessions").string(),
                                           "--time-code-rate",
                                           "24",
                                           "--ui-socket-dir",
                                           (folder_ / "ui").string(),
                                           "--log",
                                           standInLog().string()};
        if (dumpAfterEachCall)
            arguments.insert(arguments.end(), {"--dump", (folder_ / "session.json").string()});
        standIn_.emplace(folder_.path(), std::move(arguments));
        const auto port = standIn_->port();
        if (!port) throw std::runtime_error("the stand-in did not start: " + standIn_->errors());
        daemon_.useStandIn(*port, analytics_.host());
        daemon_.program = programOr("KADRO_DAEMON", testing::build::daemonProgram);
        panel_.emplace(daemon_);
    }

    ~WindowRoad() {
        panel_.reset();
    }

    template <class R, class T> R ask(KadroCommand command, const T& value) {
        return panel_->ask<R>(command, value);
    }

    // The reel's job as the panel builds it, every audio track routed onto the template's track.
    ImportJob routingJob() {
        const auto reel = morvane::fixtures::LargeSessions::reel();
        const auto aaf = morvane::fixtures::FixtureWriter::write(reel, folder_ / reel.name).aaf;
        const auto templatePath = folder_ / "Routing_template.ptx";
        standin::SessionFile::write(
            templatePath,
            standin::TemplateFixtures::session("Routing_template",
                                               {standin::TemplateTrackNode::folder(
                                                   "DX", {standin::TemplateTrackNode::audio(templateTrack)})},
                                               standin::StandInTimecodeRate(24)));
        const ImportSettings settings;
        const auto payload =
            ask<morvane::AAFSessionPayload>(KadroCommand::readSession, PanelPath{aaf.string(), true});
        ImportJobBuilder::Request request;
        request.aafPaths = {aaf.string()};
        request.original = AAFSessionMapper::project(payload);
        const auto classified = ask<ClassificationResult>(
            KadroCommand::classify, PanelClassification{*request.original, settings, Uuid::random()});
        if (classified.failure) throw std::runtime_error("classification failed: " + *classified.failure);
        request.edited = classified.project;
        request.isAnalysisFinished = true;
        request.importSettings = settings;
        const auto sessionPath = folder_ / "sessions" / "Reel 1" / "Reel 1.ptx";
        request.openSession = norvi::protools::SessionInfo{"Reel 1", sessionPath.string(), 48000, 24};
        request.templatePath = templatePath.string();
        request.importsTemplateTracks = true;
        request.templateTrackNames = {"DX", templateTrack};
        for (const auto& track : request.edited->tracks)
            if (track.mediaType == MediaType::audio) request.trackRoutings[track.id] = templateTrack;
        auto job = ImportJobBuilder::job(request);
        if (!std::holds_alternative<ImportJob>(job)) throw std::runtime_error("no job was made");
        return std::get<ImportJob>(job);
    }

    struct Stopped {
        double stopToEndMs = 0;
        WallClock::time_point stoppedAt;
        WallClock::time_point endedAt;
        std::string stopWarning;
    };

    // Runs `job`, stops it `offset` after the `pastes`th paste the stand-in served, and waits for its end.
    Stopped runAndStop(const ImportJob& job, std::int64_t pastes, std::chrono::milliseconds offset) {
        const auto runID = panel_->send(KadroCommand::runJob, job);
        const auto limit = std::chrono::steady_clock::now() + 600s;
        while (pastesServed() < pastes) {
            if (std::chrono::steady_clock::now() > limit)
                throw std::runtime_error("the routing never got there");
            std::this_thread::sleep_for(5ms);
        }
        std::this_thread::sleep_for(offset);
        Stopped out;
        out.stoppedAt = WallClock::now();
        const auto started = std::chrono::steady_clock::now();
        panel_->send(KadroCommand::stopJob, job.id);
        const auto outcome = panel_->client().answer(runID).value<ImportOutcome>();
        out.stopToEndMs =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        out.endedAt = WallClock::now();
        for (const auto& warning : outcome.warnings())
            if (warning.starts_with("Stopped by the user")) out.stopWarning = warning;
        return out;
    }

    std::string standInText() const { return testing::ScratchFolder::contents(standInLog()); }

    // The daemon's log lines stamped from `from` on.
    std::vector<std::string> daemonLinesFrom(WallClock::time_point from) const {
        std::vector<std::string> out;
        for (const auto& entry : fs::recursive_directory_iterator(folder_ / "support")) {
            if (entry.path().filename() != "kadro.log") continue;
            std::istringstream lines(testing::ScratchFolder::contents(entry.path()));
            for (std::string line; std::getline(lines, line);)
                if (const auto at = stampOf(line); at && *at >= from) out.push_back(line);
        }
        return out;
    }

private:
    fs::path standInLog() const { return folder_ / "standin.log"; }

    std::int64_t pastesServed() const {
        const auto calls = servedCalls(standInText());
        return std::count_if(calls.begin(), calls.end(),
                             [](const ServedCall& c) { return c.kind == "ptsl Paste"; });
    }

    testing::DaemonProgram daemon_;
    const testing::ScratchFolder& folder_ = daemon_.folder;
    norvi::analytics::testing::FakeAnalyticsService analytics_;
    std::optional<standin::testing::StandInProgramProcess> standIn_;
    std::optional<bench::TrustedPanel> panel_;
};

// Per kind of call served from `from` to `to`: how many, the stand-in's own time, the time to the next.
void printWhereTheTimeWent(const std::vector<ServedCall>& calls, WallClock::time_point from,
                           WallClock::time_point to) {
    struct Kind {
        int count = 0;
        double servingMs = 0, untilNextMs = 0;
    };
    std::map<std::string, Kind> kinds;
    double beforeFirst = -1;
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].at < from || calls[i].at > to) continue;
        if (beforeFirst < 0)
            beforeFirst = std::chrono::duration<double, std::milli>(calls[i].at - from).count();
        const auto next = i + 1 < calls.size() && calls[i + 1].at <= to ? calls[i + 1].at : to;
        auto& kind = kinds[calls[i].kind];
        ++kind.count;
        kind.servingMs += calls[i].tookMs;
        kind.untilNextMs += std::chrono::duration<double, std::milli>(next - calls[i].at).count();
    }
    std::vector<std::pair<double, std::string>> order;
    for (const auto& [name, kind] : kinds)
        order.emplace_back(kind.untilNextMs, name);
    std::sort(order.rbegin(), order.rend());
    std::cerr << "  after the stop, " << std::max(beforeFirst, 0.0)
              << " ms to the first call; by time until the next call:\n";
    for (const auto& [ms, name] : order)
        std::cerr << "    " << name << ": " << kinds[name].count << " call(s), served in "
                  << kinds[name].servingMs << " ms, " << ms << " ms until the next\n";
}

void BM_StopDuringRouting(benchmark::State& state) {
    std::vector<double> figures;
    for (auto _ : state) {
        state.PauseTiming();
        const auto run = static_cast<std::int64_t>(figures.size());
        std::optional<WindowRoad> road;
        road.emplace();
        const auto job = road->routingJob();
        state.ResumeTiming();
        const auto stopped =
            road->runAndStop(job, routedBeforeStop, std::chrono::milliseconds(run * offsetStepMs));
        state.PauseTiming();
        figures.push_back(stopped.stopToEndMs);
        std::cerr << "run " << run + 1 << ", stopped " << run * offsetStepMs << " ms after paste "
                  << routedBeforeStop << ": " << stopped.stopToEndMs << " ms to the job's end\n  "
                  << stopped.stopWarning.substr(0, 160) << "\n";
        printWhereTheTimeWent(servedCalls(road->standInText()), stopped.stoppedAt, stopped.endedAt);
        for (const auto& line : road->daemonLinesFrom(stopped.stoppedAt - 1ms))
            std::cerr << "    | " << line.substr(0, 220) << "\n";
        road.reset();
        state.ResumeTiming();
    }
    if (figures.empty()) return;
    double sum = 0;
    for (const auto f : figures)
        sum += f;
    state.counters["stop_to_end_ms"] = sum / static_cast<double>(figures.size());
    state.counters["stop_to_end_max_ms"] = *std::max_element(figures.begin(), figures.end());
    state.counters["goal_ratio"] = *std::max_element(figures.begin(), figures.end()) / 2000;
}

} // namespace

int main(int argc, char** argv) {
    routedBeforeStop = kadro::bench::takeSize(argc, argv, "routed", 22);
    offsetStepMs = kadro::bench::takeSize(argc, argv, "offset-ms", 200);
    dumpAfterEachCall = kadro::bench::takeSize(argc, argv, "dump", 0) != 0;
    benchmark::RegisterBenchmark("BM_StopDuringRouting", BM_StopDuringRouting)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(5);
    return kadro::bench::runWithRatios(
        argc, argv,
        {kadro::bench::Ratio::ofCounter(
            "BM_StopDuringRouting", "goal_ratio",
            "the 2 s goal from the stop to the job's end, the slowest of the runs")});
}
