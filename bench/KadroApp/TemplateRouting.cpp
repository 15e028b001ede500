// Routing imported tracks onto copies of their template tracks, against the stand-in served in this
// process over real gRPC: a reel of --tracks=N mono tracks (48 unless told) of 100 clips each, routed
// onto four template tracks. The gestures' pauses (50 ms after each selection, 200 ms after the cut,
// 500 ms after each paste) sleep on a clock that does not wait, so the time measured is what the routing
// costs beyond its fixed waits, printed per track routed beside those waits.
#include "KadroApp/Pipeline/Template/TemplateTrackMatcher.h"
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "NorviProToolsKit/Client/GRPCChannelPTSLTransport.h"
#include "NorviProToolsKit/Client/GRPCPTSLClient.h"
#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"
#include "StandIns/ProTools/Automation/StandInUIAutomator.h"
#include "StandIns/ProTools/ProToolsStandIn.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/RunToEnd.h"
#include "KadroShared/Testing/ScopedMainExecutor.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <asio/io_context.hpp>

#include <chrono>

namespace {

using namespace kadro;

constexpr int clipsPerTrack = 100;
const char* const templateTracks[] = {"DX", "MX", "FX", "BG"};
// The pauses one track's move makes by rule: two selections before the cut and two before the paste.
constexpr double fixedPauseSeconds = 4 * 0.05 + 0.2 + 0.5;

// The stand-in and a live session over it, every wait on a clock that moves at once.
class RoutingRoad {
public:
    RoutingRoad() {
        standIn_.start();
        auto raw =
            std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn_.port(), clock_);
        auto ui = std::make_shared<standin::StandInUIAutomator>(standIn_.host(), clock_);
        auto client = norvi::protools::GRPCPTSLClient::make(
            "127.0.0.1", standIn_.port(),
            std::make_unique<norvi::protools::GRPCChannelPTSLTransport>("127.0.0.1", standIn_.port()),
            "bench", norvi::protools::PTSLHeaderVersion::current());
        live_ = LiveProToolsSession::make(client, raw, ui, LiveProToolsSession::Policy::standard(clock_));
    }

    // The template's four tracks, then the reel's tracks with their clips, one second apart.
    std::vector<TemplateRouting::Route> openReel(int tracks) {
        std::vector<TemplateRouting::Route> routes;
        standIn_.host().withSessions([&](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = "Reel 1";
            session.path = "/Sessions/Reel 1/Reel 1.ptx";
            for (const char* name : templateTracks)
                session.addTrack(audio(name));
            for (int t = 0; t < tracks; ++t) {
                const auto name = "Track " + std::to_string(t + 1);
                session.addTrack(audio(name));
                for (int c = 0; c < clipsPerTrack; ++c) {
                    const auto clip = name + " clip " + std::to_string(c + 1);
                    session.clips.push_back({clip, "/Audio/" + clip + ".wav", name, c * 48000LL, 0, 24000});
                }
                routes.push_back({name, templateTracks[t % std::size(templateTracks)], 1});
            }
            store.open(std::move(session));
        });
        return routes;
    }

    TemplateTrackMatcher::Outcome route(std::vector<TemplateRouting::Route> routes) {
        TemplateTrackMatcher matcher(*live_, clock_);
        return testing::runToEnd(io_, matcher.match(std::move(routes)));
    }

private:
    static standin::StandInTrack audio(std::string name) {
        standin::StandInTrack track;
        track.name = std::move(name);
        return track;
    }

    asio::io_context io_;
    testing::ScopedMainExecutor main_{io_.get_executor()};
    standin::ProToolsStandIn standIn_;
    std::shared_ptr<ManualClock> clock_ = std::make_shared<ManualClock>();
    std::shared_ptr<LiveProToolsSession> live_;
};

void BM_RouteReelOntoTemplateCopies(benchmark::State& state) {
    RoutingRoad road;
    const auto tracks = static_cast<int>(state.range(0));
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto routes = road.openReel(tracks);
        state.ResumeTiming();
        const auto started = std::chrono::steady_clock::now();
        const auto outcome = road.route(std::move(routes));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        if (static_cast<int>(outcome.moved.size()) != tracks)
            return state.SkipWithError("not every track was routed");
    }
    const double runs = static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["beyond_ms_per_track"] = 1000 * seconds / runs / tracks;
    state.counters["fixed_pauses_ms_per_track"] = 1000 * fixedPauseSeconds;
}

} // namespace

int main(int argc, char** argv) {
    const auto tracks = kadro::bench::takeSize(argc, argv, "tracks", 48);
    benchmark::RegisterBenchmark("BM_RouteReelOntoTemplateCopies", BM_RouteReelOntoTemplateCopies)
        ->Arg(tracks)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
