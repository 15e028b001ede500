#pragma once
// Test-only: the account state over its daemon backend, the daemon scripted per request on a real
// socket, the client's waits on a manual clock and the defaults in a scratch file.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/PanelAccess/DaemonAccountBackend.h"
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/Platform/PanelDefaults.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroShared/Core/Async/ManualClock.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Models/Panel/PanelAccountReply.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <chrono>
#include <gtest/gtest.h>

#include <mutex>

namespace kadro::testing {

// How the scripted daemon answers the next account requests.
struct AccountScript {
    enum class Mode { reply, silent, undecodable, refused };
    Mode mode = Mode::reply;
    PanelAccountReply reply;
};

inline PanelAccountReply accountReply(const std::string& userId, const std::string& email) {
    PanelAccountReply reply;
    reply.account = PanelAccount{userId, email};
    return reply;
}

class PanelAccessFixture : public ::testing::Test {
protected:
    PanelAccessFixture() {
        daemon.emplace(KadroPanelClient::Configuration().paths,
                       [this](const ReceivedRequest& request, auto) { return answer(request); });
    }
    void TearDown() override {
        access.reset();
        if (backend && client) runOnMain(client->close());
    }

    void script(AccountScript next) {
        std::lock_guard lock(mutex);
        current = std::move(next);
    }
    void replyWith(PanelAccountReply reply) { script({AccountScript::Mode::reply, std::move(reply)}); }
    // Answers the requests a silent script holds, once the daemon holds one; false when it never did.
    bool answerHeld(const PanelAccountReply& reply) {
        if (!settle([this] { return heldCount() > 0; })) return false;
        std::lock_guard lock(mutex);
        for (const auto& request : parked)
            request->resume(replyOf(reply));
        parked.clear();
        return true;
    }

    std::shared_ptr<QSettings> openDefaults() {
        return std::make_shared<QSettings>(QString::fromStdString((roots.folder / "defaults.json").string()),
                                           PanelDefaults::jsonFormat());
    }
    // A new account state over the same defaults and a new backend.
    PanelAccess& makeAccess() {
        access.reset();
        backend = std::make_shared<DaemonAccountBackend>([this] {
            KadroPanelClient::Configuration configuration;
            configuration.clock = clientClock;
            client = KadroPanelClient::make(configuration);
            return client;
        });
        access = std::make_unique<PanelAccess>(backend, openDefaults(), accessClock);
        return *access;
    }

    // Runs `work` to its end; a request the daemon holds is timed out by moving the client's clock.
    template <class T> T perform(asio::awaitable<T> work) {
        auto run = std::make_shared<MainRun<T>>();
        spawnInto(std::move(work), run);
        const auto sent = daemon->router->received().size();
        // A real-time bound: the daemon answers from its own thread, late on a loaded machine.
        const bool ended = kadro::testing::waitUntil(
            [&] { return run->done; }, std::chrono::seconds(10),
            [&] {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
                if (held() && daemon->router->received().size() > sent && clientClock->parkedSleeps() > 0)
                    clientClock->advance(KadroPanelClient::timeout(KadroCommand::account));
            });
        if (!ended) throw std::runtime_error("the work did not end");
        if (run->error) std::rethrow_exception(run->error);
        if constexpr (!std::is_void_v<T>) return std::move(*run->value);
    }
    // The failure text of `work`, "" when it succeeds.
    std::string failureOf(asio::awaitable<void> work) {
        try {
            perform(std::move(work));
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    // Turns the event loop until `condition` holds; the real-time bound (a few seconds) only keeps a
    // broken test from hanging.
    template <class F> bool settle(F condition, std::chrono::milliseconds bound = std::chrono::milliseconds(5000)) {
        return kadro::testing::pumpUntil<QCoreApplication>(condition, bound);
    }
    // Turns the event loop for a while: nothing more is expected to happen.
    void idle() { settle([] { return false; }, std::chrono::milliseconds(300)); }
    std::vector<ReceivedRequest> accountRequests() const { return daemon->router->received(0x19); }

    DaemonScratchRoots roots;
    std::shared_ptr<ManualClock> clientClock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    std::shared_ptr<ManualClock> accessClock = std::make_shared<ManualClock>();
    std::shared_ptr<DaemonAccountBackend> backend;
    std::shared_ptr<KadroPanelClient> client;
    std::unique_ptr<PanelAccess> access;
    std::optional<ScriptedPanelDaemon> daemon;

private:
    template <class T> void spawnInto(asio::awaitable<T> work, std::shared_ptr<MainRun<T>> run) {
        asio::co_spawn(MainExecutor::get(), runInto(std::move(work), run), [run](std::exception_ptr error) {
            run->error = error;
            run->done = true;
        });
    }
    std::size_t heldCount() {
        std::lock_guard lock(mutex);
        return parked.size();
    }
    bool held() {
        std::lock_guard lock(mutex);
        return current.mode == AccountScript::Mode::silent;
    }
    asio::awaitable<quillon::Bytes> answer(const ReceivedRequest& request) {
        AccountScript now;
        {
            std::lock_guard lock(mutex);
            now = current;
        }
        if (request.opcode.rawValue != 0x19) throw quillon::QuillonDaemonError::refused("operationFailed", "not scripted");
        switch (now.mode) {
        case AccountScript::Mode::silent: {
            auto never = std::make_shared<OneShot<quillon::Bytes>>();
            auto waiting = never->wait();
            {
                std::lock_guard lock(mutex);
                parked.push_back(never);
            }
            co_return co_await std::move(waiting);
        }
        case AccountScript::Mode::undecodable: co_return replyOf(std::string("not a reply"));
        case AccountScript::Mode::refused: throw quillon::QuillonDaemonError::refused("operationFailed", "no");
        case AccountScript::Mode::reply: break;
        }
        co_return replyOf(now.reply);
    }

    std::mutex mutex;
    AccountScript current;
    std::vector<std::shared_ptr<OneShot<quillon::Bytes>>> parked;
};

} // namespace kadro::testing
