#pragma once
// The live session over the stand-in: both scripting clients over real gRPC, the stand-in's
// user-interface automation, every wait on a manual clock. The test thread runs the main executor.
#include "KadroApp/ProTools/LiveProToolsSession.h"

#include "NorviProToolsKit/Client/GRPCPTSLExtensionClient.h"

#include "StandIns/ProTools/StandInTesting/TypedClientFixture.h"

#include "StandIns/ProTools/Automation/StandInUIAutomator.h"

#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Testing/LogCapture.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/use_future.hpp>

#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace kadro::testing {

class LiveSessionFixture : public norvi::protools::testing::TypedClientFixture {
protected:
    using PTSLCommand = norvi::protools::PTSLCommand;

    // A facade over a host of `version`; neither client has registered yet.
    std::shared_ptr<LiveProToolsSession> facadeFor(std::optional<standin::ServiceVersion> version = newest,
                                                   std::optional<std::size_t> maxPageSize = std::nullopt) {
        hostOf(version, maxPageSize);
        auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                              clock);
        auto ui = std::make_shared<standin::StandInUIAutomator>(standIn.host(), clock);
        return LiveProToolsSession::make(makeClient(), raw, ui, policy);
    }

    // A facade whose raw client times its silence limit on a clock of its own that never moves, so a
    // session-data import's reports always come in time; every other wait runs on `clock`.
    std::shared_ptr<LiveProToolsSession> facadeWithPatientImports() {
        auto raw = std::make_shared<norvi::protools::GRPCPTSLExtensionClient>("127.0.0.1", standIn.port(),
                                                                              silenceClock);
        auto ui = std::make_shared<standin::StandInUIAutomator>(standIn.host(), clock);
        return LiveProToolsSession::make(makeClient(), raw, ui, policy);
    }

    // Arranges or reads the stand-in's window model under the host's lock.
    template <class F> decltype(auto) withUI(F f) {
        return standIn.host().withSessions(
            [&](standin::SessionStore& s) -> decltype(auto) { return f(s.ui); });
    }

    std::vector<std::string> sessionTrackNames() {
        std::vector<std::string> names;
        for (const auto& t : session().tracks)
            names.push_back(t.name);
        return names;
    }

    static standin::StandInTrack audio(std::string name, std::string parent = {}) {
        standin::StandInTrack t;
        t.name = std::move(name);
        t.parent = std::move(parent);
        return t;
    }
    static standin::StandInTrack folder(std::string name) {
        standin::StandInTrack t;
        t.name = std::move(name);
        t.kind = standin::StandInTrack::Kind::basicFolder;
        t.format = standin::StandInTrack::Format::none;
        return t;
    }

    // Opens a session of top-level names, "+Folder" for folders and "Folder/Name" for members.
    void openLayout(std::initializer_list<const char*> entries) {
        openSession([&](standin::StandInSession& s) {
            for (std::string e : entries) {
                const auto slash = e.find('/');
                if (slash != std::string::npos)
                    s.addTrack(audio(e.substr(slash + 1), e.substr(0, slash)));
                else if (e.starts_with("+"))
                    s.addTrack(folder(e.substr(1)));
                else
                    s.addTrack(audio(e));
            }
        });
    }
    // Each track's name and parent, in session order.
    std::vector<std::pair<std::string, std::string>> layout() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& t : session().tracks)
            out.emplace_back(t.name, t.parent);
        return out;
    }

    // A clip `name` of file "file-<name>" on `track`, one row per channel.
    static void place(standin::StandInSession& s, const std::string& track, const std::string& name,
                      std::int64_t start, std::int64_t length, std::int64_t channels) {
        for (std::int64_t c = 1; c <= channels; ++c)
            s.clips.push_back({name, "file-" + name, track, start, 0, length, "", c});
    }
    // name@start/channel for each clip on the track, in the session's order.
    std::vector<std::string> clipsOn(const std::string& track) {
        std::vector<std::string> out;
        for (const auto& c : session().clips)
            if (c.track == track)
                out.push_back(c.name + "@" + std::to_string(c.start) + "/" + std::to_string(c.channel));
        return out;
    }

    std::size_t registrations() { return requestsOf(ptsl::CId_RegisterConnection).size(); }

    // Runs `work` as a pipeline step runs it (checking for cancellation itself) until it parks in a sleep
    // of `parking`, cancels it there and runs it to its end. The error it ended with, if any.
    std::exception_ptr cancelledWhenParked(asio::awaitable<void> work, const ManualClock& parking) {
        return cancelledOnce(std::move(work), [&parking] { return parking.parkedSleeps() > 0; });
    }

    // The same, cancelling it once `reached` holds (a request the stand-in holds, say).
    std::exception_ptr cancelledOnce(asio::awaitable<void> work, const std::function<bool()>& reached) {
        auto cancel = std::make_shared<asio::cancellation_signal>();
        auto done = asio::co_spawn(io, cooperative(std::move(work)), asio::bind_cancellation_slot(cancel->slot(), asio::use_future));
        const auto ended = [&done] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
        io.restart();
        for (int i = 0; i < 5000 && !reached() && !ended(); ++i) {
            io.poll();
            if (!reached()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(reached()) << "the work never got there";
        cancel->emit(asio::cancellation_type::terminal);
        for (int i = 0; i < 5000 && !ended(); ++i) {
            io.poll();
            if (!ended()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!ended()) {
            ADD_FAILURE() << "the work did not end once cancelled";
            unfinished_.push_back(cancel); // its slot still points here
            return nullptr;
        }
        try {
            done.get();
        } catch (...) {
            return std::current_exception();
        }
        return nullptr;
    }

    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    std::shared_ptr<ManualClock> silenceClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    LiveProToolsSession::Policy policy = LiveProToolsSession::Policy::standard(clock);
    LogCapture log;

private:
    std::vector<std::shared_ptr<asio::cancellation_signal>> unfinished_;
};

} // namespace kadro::testing
