// The automation over the stand-in's user-interface socket: the client's three backends against the
// model served on the worker pool, the session's tracks read back over the scripting service.
#include "AutomationFixture.h"

#include "KadroApp/Automation/AXQuery.h"
#include "KadroApp/Automation/KeyboardEvents.h"
#include "KadroApp/Automation/StandInUIClient.h"

#include "StandIns/ProTools/UI/UISocketServer.h"

#include "KadroShared/Core/Platform/UIAutomationSocket.h"
#include "KadroShared/Testing/BlockingUIFrames.h"
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"
#include "KadroShared/Testing/WaitUntil.h"

#include <asio/bind_cancellation_slot.hpp>
#include <asio/cancellation_signal.hpp>
#include <asio/co_spawn.hpp>
#include <asio/io_context.hpp>
#include <asio/thread_pool.hpp>
#include <asio/use_future.hpp>
#include <gmock/gmock.h>

#include <atomic>
#include <cstring>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

using namespace kadro;
using namespace kadro::testing;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Serves the fixture's model over a socket in a scratch folder and drives it through the client.
// Changes are checked in the model, in the log, or through the scripting service, which does not
// pass through this socket.
class StandInUISocket : public AutomationFixture {
protected:
    void SetUp() override {
        AutomationFixture::SetUp();
        // The folder comes from the environment variable that `socketFolder` set when the fixture
        // was built.
        server.start(UIAutomationSocket::folder());
    }

    // Each call builds a client with a connection of its own; a test that wants one connection
    // shared has to pass the same pointer on.
    std::shared_ptr<StandInUIClient> client() {
        return std::make_shared<StandInUIClient>(UIAutomationSocket::path());
    }
    AXProToolsUIAutomator socketAutomator(const std::shared_ptr<StandInUIClient>& over) {
        return AXProToolsUIAutomator(environmentOver(over));
    }
    // Reading the names over the scripting service shows that a menu command changed the session
    // itself, not only the user-interface model.
    std::vector<std::string> ptslTrackNames() {
        std::vector<std::string> names;
        const auto ptsl = clientOf();
        for (const auto& track : run(ptsl->getTrackList()))
            names.push_back(track.name);
        return names;
    }

    // The order of these three matters. The variable needs the folder's path, and on destruction
    // the server goes first, then the variable is restored, and the folder is removed last.
    ScratchFolder folder;
    ScopedEnvironment socketFolder{"KADRO_UI_SOCKET_DIR", (folder.path() / "ui").c_str()};
    // The second argument turns on the test mode, in which the server accepts control requests.
    standin::UISocketServer server{model, true};
};

// A listening socket at `path` that the test serves by hand.
int listenAt(const std::filesystem::path& path) {
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strcpy(address.sun_path, path.c_str());
    EXPECT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // From here on the system completes connections by itself, so a client can dial before the
    // peer's thread reaches accept().
    EXPECT_EQ(::listen(listener, 4), 0);
    return listener;
}

// Runs `work` on a context of its own on this thread to its end.
template <class T> T awaited(asio::awaitable<T> work) {
    // run() returns once the context has no work left, so the result is ready for get(), which
    // also rethrows what the work threw.
    asio::io_context io;
    auto result = asio::co_spawn(io, std::move(work), asio::use_future);
    io.run();
    return result.get();
}

// Waits in real time, with a generous bound, until `condition` holds; whether it came to hold.
bool eventually(const std::function<bool()>& condition) {
    // This polls real time, not a manual clock, because it waits for other threads to make
    // progress.
    return kadro::testing::waitUntil(condition, std::chrono::seconds(30), std::chrono::milliseconds(2));
}

// Presses `link` and reads `trackItem`'s title `rounds` times; whether every answer was the right one.
asio::awaitable<bool> pressAndRead(std::shared_ptr<StandInUIClient> ui, standin::UIModel::Id trackItem,
                                   standin::UIModel::Id link, int rounds) {
    // The coroutine holds the client by value, so the connection stays up while its calls are
    // under way.
    const AXNode linkNode(ui, link);
    const AXNode trackNode(ui, trackItem);
    bool right = true;
    for (int round = 0; round < rounds; ++round) {
        auto pressing = linkNode.press();
        const bool pressed = co_await std::move(pressing);
        auto titling = trackNode.title();
        const auto title = co_await std::move(titling);
        // A wrong answer is remembered but does not end the loop, so each caller presses the link
        // exactly `rounds` times.
        right = right && pressed && title == "Track";
    }
    co_return right;
}

} // namespace

TEST_F(StandInUISocket, SocketLivesInAPrivateFolder) {
    struct stat info {};
    ASSERT_EQ(::stat(UIAutomationSocket::folder().c_str(), &info), 0);
    // The mask drops the file type bits. What remains has to be 0700: the owner may do everything,
    // group and others nothing.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(server.path(), folder.path() / "ui" / "ui.sock");
}

TEST_F(StandInUISocket, PrepareTicksOnlyTheUntickedLinksThenNothing) {
    launchProTools();
    // The timeline link starts unticked and the track link ticked.
    model->setSelectionLinks(false, true);
    const auto ui = client();
    auto automation = socketAutomator(ui);
    // Pressing a link's item toggles it, so the automator has to read the tick first; pressing a
    // ticked one would turn it off. The second run finds both ticked and presses nothing.
    EXPECT_THAT(run(automation.prepareProTools()),
                ElementsAre(ProToolsSelectionLink::timelineAndEditSelection));
    EXPECT_THAT(run(automation.prepareProTools()), IsEmpty());
    EXPECT_EQ(model->selectionLinks(), std::pair(true, true));
}

TEST_F(StandInUISocket, DeleteByEitherPathRemovesTheSelectedTracks) {
    for (const auto item : {standin::UIModel::DeleteItem::plain, standin::UIModel::DeleteItem::ellipsis}) {
        openSession([](standin::StandInSession& s) {
            for (const char* name : {"Dia 1", "Dia 2", "Music"}) {
                standin::StandInTrack track;
                track.name = name;
                // The two "Dia" tracks are selected and "Music" is not, so "Music" alone has to
                // survive.
                track.selected = std::string(name) != "Music";
                s.addTrack(track);
            }
        });
        // The fixture's server was built over the earlier model. It is stopped, and another one
        // serves the fresh model in the same folder.
        freshModel();
        server.stop();
        // Lives for one round only, so the socket is free again when the next round starts.
        standin::UISocketServer served(model, true);
        served.start(UIAutomationSocket::folder());
        launchProTools();
        model->setDeleteItem(item);
        auto automation = socketAutomator(client());
        run(automation.deleteSelectedTracks());
        EXPECT_THAT(ptslTrackNames(), ElementsAre("Music"));
    }
    // The log gathers both rounds, so it shows that each took its own menu item, in the order of
    // the loop.
    EXPECT_THAT(lines("ProToolsMenus"),
                ElementsAre("ProToolsMenus: pressed 'Track \u203A Delete' (accepted=true)",
                            "ProToolsMenus: pressed 'Track \u203A Delete\u2026' (accepted=true)"));
}

TEST_F(StandInUISocket, KeysReachOnlyTheApplicationInFront) {
    launchProTools();
    // Started after Pro Tools and put in front of it, so this application has the keyboard.
    model->runApplication("com.example.Other", true);
    const auto ui = client();
    KeyboardEvents keyboard(ui, clock);
    run(keyboard.press(keyCode(KeyboardKey::tab), EventFlags::none));
    run(keyboard.type("Hi"));
    // The set reduces the events to the applications they reached; a single entry means that none
    // went to Pro Tools.
    std::set<std::string> reached;
    for (const auto& d : model->delivered())
        reached.insert(d.application);
    EXPECT_THAT(reached, ElementsAre("com.example.Other"));
    // The count shows that no event was lost on the way or delivered twice.
    EXPECT_EQ(model->delivered().size(), 2u + 6u);
}

TEST_F(StandInUISocket, ConcurrentCallersNeverGetEachOthersReplies) {
    // This node reads the model directly and serves as the reference for the comparison at the
    // end.
    const AXNode inProcess = launchProTools();
    const auto ui = client();
    const Id trackItem = menuItem({"Track"});
    const Id link = menuItem({"Options", "Link Track and Edit Selection"});
    // Both threads count into this, so it has to be atomic.
    std::atomic<int> crossed{0};
    // The thread needs a context of its own, since the main thread drives the fixture's at the
    // same time.
    std::thread poller([&] {
        asio::io_context own;
        const AXNode item(ui, trackItem);
        for (int i = 0; i < 300; ++i) {
            auto reading = asio::co_spawn(own, item.title(), asio::use_future);
            // A context that has run out of work stays stopped, and run() would return at once
            // without a restart. The first pass does not need it but is not harmed.
            own.restart();
            own.run();
            // The two threads ask for different things, a title here and a press or a role there,
            // so a reply that went to the wrong caller shows as a wrong value.
            if (reading.get() != "Track") ++crossed;
        }
    });
    for (int i = 0; i < 300; ++i) {
        if (!run(AXNode(ui, link).press())) ++crossed;
        if (run(AXNode(ui, link).role()) != "AXMenuItem") ++crossed;
    }
    poller.join();
    EXPECT_EQ(crossed.load(), 0);
    // After all the traffic the connection still gives the same menu titles as the model read
    // directly.
    EXPECT_EQ(run(AXQuery::menuBarTitles(AXNode(ui, inProcess.id()))),
              run(AXQuery::menuBarTitles(inProcess)));
}

TEST_F(StandInUISocket, CallsInFlightOnATwoThreadPoolThatAlsoServesTheStandInAllEnd) {
    // Callers, the client's connection and the stand-in share two threads: a call that held its
    // thread until its reply came would leave none to answer it. No time-out ever fires.
    launchProTools();
    const Id trackItem = menuItem({"Track"});
    const Id link = menuItem({"Options", "Link Track and Edit Selection"});
    // Kept to compare with the state after the presses.
    const auto links = model->selectionLinks();
    asio::thread_pool pool(2);
    // Frees the socket path for the server that runs on the pool.
    server.stop();
    standin::UISocketServer served(model, true, {}, pool.get_executor());
    served.start(UIAutomationSocket::folder());
    // This clock is never advanced, so no time-out can end a call that is stuck and hide the
    // fault.
    const auto parked = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    const auto ui = std::make_shared<StandInUIClient>(UIAutomationSocket::path(), parked, pool.get_executor());
    std::vector<std::future<bool>> callers;
    // Six callers on two threads: more calls are in flight than there are threads to hold them.
    for (int i = 0; i < 6; ++i)
        callers.push_back(asio::co_spawn(pool, pressAndRead(ui, trackItem, link, 10), asio::use_future));
    for (auto& caller : callers) {
        // The limit is in real time, which turns a deadlock into a failed check instead of a test
        // that never ends.
        ASSERT_EQ(caller.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "a caller is stuck";
        EXPECT_TRUE(caller.get());
    }
    // Six callers with 10 rounds each make 60 presses of one toggle, which brings it back to where
    // it began.
    EXPECT_EQ(model->selectionLinks(), links) << "an even number of presses";
    // The time-out is the only sleep the client asked for; a pause between attempts would show
    // here as another length.
    EXPECT_THAT(parked->sleeps(), ::testing::Each(StandInUIClient::defaultTimeout));
}

TEST_F(StandInUISocket, AStoppedStandInReadsAsNotRunning) {
    launchProTools();
    const auto ui = client();
    auto automation = socketAutomator(ui);
    // A valid id first shows that the application is found while the server runs.
    EXPECT_TRUE(run(automation.gatedApplication("closeVideoWindow")).id() > 0);
    server.stop();
    // The lost connection is reported as Pro Tools not running, not as an error of the socket.
    EXPECT_EQ(uiFailure(automation.gatedApplication("closeVideoWindow")),
              ProToolsUIAutomationError::proToolsNotRunning());
    // Without an answer the trust still reads as given, while the keyboard layout reads as absent.
    EXPECT_TRUE(run(ui->isProcessTrusted(false)));
    EXPECT_EQ(run(ui->currentKeyboardLayout()), std::nullopt);
    // A key press that cannot be sent does not throw; it only leaves the log line checked next,
    // where 48 is the code of Tab.
    run(automation.environment().pressKey(KeyboardKey::tab));
    EXPECT_THAT(lines("KeyboardEvents"),
                ElementsAre("KeyboardEvents: could not create the events for key code 48"));

    server.start(UIAutomationSocket::folder()); // the next call dials again
    // The same client and automator work again, so nothing has to be rebuilt after the server
    // returns.
    EXPECT_TRUE(run(automation.gatedApplication("closeVideoWindow")).id() > 0);
}

TEST_F(StandInUISocket, ControlRequestsOnlyInTestMode) {
    const auto ui = client();
    // The trust is turned off while control requests are allowed; the second half of the test
    // relies on it.
    EXPECT_TRUE(run(ui->call({{"op", "control.setTrusted"}, {"trusted", false}})));
    EXPECT_FALSE(run(ui->isProcessTrusted(false)));
    server.stop();
    // The same model is served without the test mode, so the trust is still off when the refused
    // request tries to turn it on.
    standin::UISocketServer production(model, false);
    production.start(UIAutomationSocket::folder());
    EXPECT_FALSE(run(ui->call({{"op", "control.setTrusted"}, {"trusted", true}})));
    EXPECT_FALSE(run(ui->isProcessTrusted(false)));
    // An unknown request reads as absent in the same way as a refused one.
    EXPECT_FALSE(run(ui->call({{"op", "noSuchRequest"}})));
}

TEST(StandInUIClientReplies, AWrongOrMalformedReplyReadsAbsentAndTheNextCallDialsAgain) {
    ScratchFolder folder;
    const auto path = folder.path() / "ui.sock";
    // The socket listens before the peer's thread starts, so the first dial cannot come too early.
    const int listener = listenAt(path);
    // Each connection answers one request: with another id, with bytes that are not JSON, then rightly.
    std::thread peer([&] {
        const std::vector<std::function<std::string(const nlohmann::json&)>> answers = {
            [](const nlohmann::json& r) {
                // The id is one too high, so the content is well formed but belongs to no request
                // of this client.
                return nlohmann::json{{"id", r["id"].get<int>() + 1}, {"trusted", false}}.dump();
            },
            [](const nlohmann::json&) { return std::string("{not json"); },
            [](const nlohmann::json& r) {
                return nlohmann::json{{"id", r["id"]}, {"trusted", false}}.dump();
            },
        };
        // One connection for each answer: the peer accepts again only after the client has hung
        // up, so the client has to drop a connection whose reply it could not use.
        for (const auto& answer : answers) {
            const int fd = ::accept(listener, nullptr, nullptr);
            const auto request = BlockingUIFrames::read(fd);
            BlockingUIFrames::write(fd, answer(nlohmann::json::parse(request.value_or("null"))));
            char rest;
            ::recv(fd, &rest, 1, 0); // until the client hangs up
            ::close(fd);
        }
    });
    {
        // The client lives in a block of its own because the peer's last recv() waits for it to
        // hang up. Joining the thread while the client was still alive would never end.
        StandInUIClient client(path);
        EXPECT_FALSE(awaited(client.call({{"op", "isProcessTrusted"}}))) << "another request's id";
        EXPECT_FALSE(awaited(client.call({{"op", "isProcessTrusted"}}))) << "not JSON";
        // False can only come from a reply that was read, as the trust reads true when nobody
        // answers.
        EXPECT_FALSE(awaited(client.isProcessTrusted(false))) << "the third connection answers";
    }
    peer.join();
    ::close(listener);
}

TEST(StandInUIClientReplies, APeerThatNeverAnswersEndsTheCallAtItsTimeOutAndTheNextCallDialsAgain) {
    ScratchFolder folder;
    const auto path = folder.path() / "ui.sock";
    const int listener = listenAt(path);
    // Only the peer's thread touches this until it is joined, so it needs no lock.
    std::vector<int> accepted;
    std::atomic<int> connections{0};
    std::thread peer([&] { // reads nothing and answers nothing, until the listener is shut
        // The count goes up after the descriptor is stored. Once the listener is shut down,
        // accept() returns -1 and the loop ends.
        for (int fd; (fd = ::accept(listener, nullptr, nullptr)) >= 0; ++connections)
            accepted.push_back(fd);
    });
    {
        StandInUIClient client(path);
        // The client has no manual clock here, so the 50 ms pass in real time.
        EXPECT_FALSE(awaited(client.call({{"op", "isProcessTrusted"}}, std::chrono::milliseconds(50))));
        EXPECT_FALSE(awaited(client.call({{"op", "isProcessTrusted"}}, std::chrono::milliseconds(50))));
        // The second call can time out before the thread has accepted its connection, so the
        // listener stays open until both are counted. The result is not needed, because the count
        // is checked after the join.
        eventually([&] { return connections == 2; });
    }
    ::shutdown(listener, SHUT_RDWR);
    peer.join();
    EXPECT_EQ(connections, 2) << "the first connection was given up at its time-out";
    // The descriptors stay open until now: had the peer hung up, the calls would have ended by
    // that and not by their time-out.
    for (const int fd : accepted)
        ::close(fd);
    ::close(listener);
}

TEST(StandInUIClientReplies, CallsToAPeerThatStopsAnsweringEndInTurnAtTheirTimeOutsOnTheClock) {
    ScratchFolder folder;
    const auto path = folder.path() / "ui.sock";
    const int listener = listenAt(path);
    std::vector<int> accepted;
    std::atomic<int> requests{0};
    std::thread peer([&] { // takes each connection's first request and never answers
        for (int fd; (fd = ::accept(listener, nullptr, nullptr)) >= 0;) {
            accepted.push_back(fd);
            unsigned char header[4];
            // Waits for all four bytes of the header, so a request counts once its header has
            // arrived. The rest of it is left unread.
            if (::recv(fd, header, 4, MSG_WAITALL) == 4) ++requests;
        }
    });
    // Declared before the client, so the pool outlives everything that runs on it.
    asio::thread_pool pool(2);
    const auto clock = std::make_shared<ManualClock>(ManualClock::Sleeps::waitForAdvance);
    {
        StandInUIClient client(path, clock, pool.get_executor());
        const nlohmann::json request = {{"op", "isProcessTrusted"}};
        auto first = asio::co_spawn(pool, client.call(request), asio::use_future);
        // Both conditions are needed: the request has arrived and its time-out is parked.
        // Advancing the clock before the sleep began would not end it.
        ASSERT_TRUE(eventually([&] { return requests == 1 && clock->parkedSleeps() == 1; }));
        auto second = asio::co_spawn(pool, client.call(request), asio::use_future);
        // A wait of zero only reads the state: the second call is still pending while the first
        // holds the connection.
        EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "one at a time";

        clock->advance(StandInUIClient::defaultTimeout);
        ASSERT_EQ(first.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_FALSE(first.get());
        // The second call sends only after the first has ended, and its own time-out starts then.
        // The time that passed while it stood in line does not count, so it needs a second
        // advance.
        ASSERT_TRUE(eventually([&] { return requests == 2 && clock->parkedSleeps() == 1; }))
            << "the second call dials anew";
        EXPECT_EQ(second.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

        clock->advance(StandInUIClient::defaultTimeout);
        ASSERT_EQ(second.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_FALSE(second.get());

        // A call cancelled while it waits for its reply ends as an abort, never as an absent
        // application, and hangs up too.
        asio::cancellation_signal cancel;
        // The slot ties the signal to this one call; the client itself is not cancelled.
        auto third = asio::co_spawn(pool, client.call(request),
                                    asio::bind_cancellation_slot(cancel.slot(), asio::use_future));
        ASSERT_TRUE(eventually([&] { return requests == 3 && clock->parkedSleeps() == 1; }));
        cancel.emit(asio::cancellation_type::terminal);
        ASSERT_EQ(third.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        try {
            // get() rethrows the error of the cancelled call. An ordinary return would mean the
            // abort was taken for an absent answer.
            third.get();
            ADD_FAILURE() << "a cancelled call read as an answer";
        } catch (const std::system_error& e) {
            EXPECT_EQ(e.code(), asio::error::operation_aborted);
        }
        auto fourth = asio::co_spawn(pool, client.call(request), asio::use_future);
        // One parked sleep also shows that the cancelled call took its time-out with it; had that
        // been left behind, there would be two.
        ASSERT_TRUE(eventually([&] { return requests == 4 && clock->parkedSleeps() == 1; }));
        clock->advance(StandInUIClient::defaultTimeout);
        ASSERT_EQ(fourth.wait_for(std::chrono::seconds(30)), std::future_status::ready);
        EXPECT_FALSE(fourth.get());
    }
    ::shutdown(listener, SHUT_RDWR);
    // After the join `accepted` belongs to this thread alone and can be read and closed.
    peer.join();
    // Two calls timed out, one was cancelled and one more timed out, and none of them reused the
    // connection of the call before.
    EXPECT_EQ(accepted.size(), 4u) << "each call after a lost one dials anew";
    for (const int fd : accepted)
        ::close(fd);
    ::close(listener);
}
