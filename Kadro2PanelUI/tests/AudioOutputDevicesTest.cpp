// The output-device list against a real PulseAudio server (the CI starts a private one). Each test loads
// null sinks of its own with pactl, so tests running side by side do not disturb each other.
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"
#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputRouting.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Testing/WaitUntil.h"
#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"
#include "NorviEditorEngine/EditorTesting/AudioTools.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <unistd.h>

using kadro::AudioOutputDevice;
using kadro::AudioOutputDeviceList;

namespace {

const std::string deviceListPactl = "/usr/bin/pactl";

// Runs the panel's event loop until `done` holds; false after 10 s.
template <class Done> bool deviceListRunUntil(Done done) {
    // Between two checks a local event loop runs for about 5 ms. Lists are published on this
    // thread, so a plain sleep would hold back the very change being waited for.
    return kadro::testing::waitUntil(done, std::chrono::seconds(10), [] {
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    });
}

bool deviceListHas(const AudioOutputDeviceList& list, const std::string& uid) {
    const auto& devices = list.devices();
    // A device without a uid never matches, since an empty optional is unequal to every string.
    return std::any_of(devices.begin(), devices.end(),
                       [&](const AudioOutputDevice& d) { return d.uid == uid; });
}

// The fixture remembers every module it loads and unloads the rest in TearDown, so a failed
// assertion leaves no sink behind on the shared server.
class AudioOutputDevicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(deviceListPactl)) GTEST_SKIP() << "pactl not installed";
        asio::io_context unused;
        // An installed pactl does not mean that a server is running, so the connection is tried as
        // well. The context only lends its executor and is never run.
        if (!norvi::editor::PulseOutputBackend(unused.get_executor()).isConnected())
            GTEST_SKIP() << "no PulseAudio server answers (.ci/run starts one; see there how)";
    }
    void TearDown() override {
        for (const auto& module : modules)
            norvi::editor::testing::runTool({deviceListPactl, "unload-module", module});
    }
    // A null sink of this test's own; its name.
    std::string loadSink() {
        // The counter separates sinks within a process and the process id separates processes:
        // process 4120 gets kadro_devices_4120_1, then kadro_devices_4120_2.
        static int count = 0;
        const std::string name =
            "kadro_devices_" + std::to_string(::getpid()) + "_" + std::to_string(++count);
        auto loaded = norvi::editor::testing::runTool(
            {deviceListPactl, "load-module", "module-null-sink", "sink_name=" + name,
             "sink_properties=device.description=" + name + "-speakers"});
        // An EXPECT, because the fatal ASSERT form cannot be used in a function that returns a
        // value.
        EXPECT_EQ(loaded.status, 0) << "pactl load-module failed";
        while (!loaded.output.empty() && std::isspace(static_cast<unsigned char>(loaded.output.back())))
            loaded.output.pop_back();
        // The trimmed output is the module's index, which is what unload-module takes later.
        modules.push_back(loaded.output);
        return name;
    }
    // Takes away the sink loaded last and forgets it, so TearDown does not unload it a second
    // time. At least one sink must be loaded, as back() on an empty vector is undefined.
    void unloadSink() {
        norvi::editor::testing::runTool({deviceListPactl, "unload-module", modules.back()});
        modules.pop_back();
    }

    std::vector<std::string> modules;
};

} // namespace

TEST_F(AudioOutputDevicesTest, SinksAreListedByNameAndTheListFollowsLoadsAndUnloads) {
    const auto sink = loadSink();
    AudioOutputDeviceList list;
    EXPECT_TRUE(list.devices().empty()) << "the first read is published later, on the main thread";
    int changes = 0;
    // The observer is in place before the event loop first runs, so the first publication is
    // counted too.
    list.observe([&] { ++changes; });
    ASSERT_TRUE(deviceListRunUntil([&] { return deviceListHas(list, sink); }));
    const auto& devices = list.devices();
    // The wait above has just seen this uid, so the search finds an entry and found can be
    // dereferenced.
    const auto found =
        std::find_if(devices.begin(), devices.end(), [&](const auto& d) { return d.uid == sink; });
    EXPECT_EQ(found->name, sink + "-speakers");
    EXPECT_TRUE(std::all_of(devices.begin(), devices.end(), [](const auto& d) { return d.uid.has_value(); }));

    const auto second = loadSink();
    EXPECT_TRUE(deviceListRunUntil([&] { return deviceListHas(list, second); }))
        << "a loaded sink is republished";
    unloadSink();
    EXPECT_TRUE(deviceListRunUntil([&] { return !deviceListHas(list, second); })) << "an unloaded sink goes";
    EXPECT_TRUE(deviceListHas(list, sink));
    // The first read, the load and the unload make three. Other sinks on the server may add more,
    // hence no exact count.
    EXPECT_GE(changes, 3);
    // Other tests' sinks may come and go meanwhile: only this test's own is compared.
    const auto read = AudioOutputDeviceList::readOutputDevices();
    EXPECT_NE(std::find(read.begin(), read.end(), AudioOutputDevice{sink, sink + "-speakers"}), read.end());
}

// Two lists are compared after a new sink appears: one destroyed beforehand, and one alive but
// told not to listen. Neither may read again.
TEST_F(AudioOutputDevicesTest, NoticesReachOnlyALiveListeningList) {
    // Atomic because the readers run off the main thread while the test looks at the counts.
    std::atomic<int> releasedReads = 0, quietReads = 0;
    auto released = std::make_unique<AudioOutputDeviceList>([&] {
        ++releasedReads;
        return AudioOutputDeviceList::readOutputDevices();
    });
    AudioOutputDeviceList quiet(
        [&] {
            ++quietReads;
            return AudioOutputDeviceList::readOutputDevices();
        },
        false);
    ASSERT_TRUE(deviceListRunUntil([&] { return !released->devices().empty() && !quiet.devices().empty(); }));
    released.reset();
    // Taken after the release, so reads made while the list was alive do not matter.
    const int readsAtRelease = releasedReads.load();

    const auto sink = loadSink();
    // A fresh list has to show the new sink before the counts are compared. Waiting for it also
    // keeps the event loop running, so a stray read has time to happen.
    AudioOutputDeviceList witness;
    ASSERT_TRUE(deviceListRunUntil([&] { return deviceListHas(witness, sink); }));
    EXPECT_EQ(releasedReads.load(), readsAtRelease) << "a released list reads no more";
    // The one read is the first, which takes place even without listening.
    EXPECT_EQ(quietReads.load(), 1);
    EXPECT_FALSE(deviceListHas(quiet, sink));
}

TEST(AudioOutputDeviceListTest, TheReaderRunsOffTheMainThreadAndItsListIsPublishedOnIt) {
    const std::vector<AudioOutputDevice> given = {{"a", "Speakers"}, {"b", "Headphones"}};
    // Both flags start with the wrong answer, true here and false for publishing, so each passes
    // only if its callback really ran on the expected thread.
    std::atomic<bool> readOnMain = true;
    AudioOutputDeviceList list(
        [&] {
            readOnMain = kadro::MainExecutor::isCurrent();
            return given;
        },
        false);
    bool publishedOnMain = false;
    list.observe([&] { publishedOnMain = kadro::MainExecutor::isCurrent(); });
    ASSERT_TRUE(deviceListRunUntil([&] { return !list.devices().empty(); }));
    EXPECT_EQ(list.devices(), given);
    EXPECT_FALSE(readOnMain.load());
    EXPECT_TRUE(publishedOnMain);
}

// A reader that throws still leads to one publication, of an empty list, so observers are not left
// waiting.
TEST(AudioOutputDeviceListTest, AFailingReadListsNoDevice) {
    std::atomic<bool> read = false;
    AudioOutputDeviceList list(
        [&]() -> std::vector<AudioOutputDevice> {
            // Set before the throw, to show that the reader was really called.
            read = true;
            throw std::runtime_error("the server went away");
        },
        false);
    int changes = 0;
    list.observe([&] { ++changes; });
    // The list is empty before and after the read, so only the observer can tell that the read is
    // over.
    ASSERT_TRUE(deviceListRunUntil([&] { return changes == 1; }));
    EXPECT_TRUE(read.load());
    EXPECT_TRUE(list.devices().empty());
}

// The uid is looked for in the whole list before any name is compared, and among equal names the
// first listed wins.
TEST(AudioOutputRoutingTest, ASavedChoiceFindsItsListedDevice) {
    // Two devices are called "Monitors": the saved uid "sink.c" must give index 2, while the name
    // alone gives index 1.
    const std::vector<AudioOutputDevice> devices = {
        {"sink.a", "Speakers"}, {"sink.b", "Monitors"}, {"sink.c", "Monitors"}, {"sink.d", "USB"}};
    struct Case {
        std::optional<AudioOutputDevice> choice;
        std::optional<AudioOutputDevice> expected;
        const char* what;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, "no choice"},
        {AudioOutputDevice{"sink.c", "Monitors"}, devices[2],
         "by UID, past an earlier device of the same name"},
        {AudioOutputDevice{"sink.d", "Renamed"}, devices[3], "the UID wins over a changed name"},
        {AudioOutputDevice{"sink.gone", "Speakers"}, devices[0],
         "a UID no longer listed falls back to the name"},
        {AudioOutputDevice{std::nullopt, "Monitors"}, devices[1], "no UID: the first of that name"},
        {AudioOutputDevice{"sink.gone", "Gone"}, std::nullopt, "neither UID nor name"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kadro::AudioOutputRouting::device(c.choice, devices), c.expected) << c.what;
    // With nothing listed even a choice that matched before finds no device.
    EXPECT_EQ(kadro::AudioOutputRouting::device(AudioOutputDevice{"sink.a", "Speakers"}, {}), std::nullopt);
}
