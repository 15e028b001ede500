#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Coding/JsonText.h"
#include "KadroShared/Core/Managers/RecentAAFStore.h"
#include "KadroShared/Core/Managers/SessionDataStore.h"
#include "KadroShared/Core/Managers/SettingsFiles.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Core/Managers/SettingsPresetActions.h"

#include <gtest/gtest.h>

#include <asio/io_context.hpp>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace kadro {
namespace {

namespace fs = std::filesystem;

class Store : public ::testing::Test {
protected:
    void SetUp() override {
        MainExecutor::install(main.get_executor()); // the stores are bound to the main thread
        std::string pattern = (fs::path(::testing::TempDir()) / "kadro-store-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        settle();
        fs::remove_all(dir);
    }

    void put(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    // The stores write on a worker and publish each outcome on the main executor: run it until done.
    void settle() {
        while (SettingsWriter::shared().pending() > 0)
            std::this_thread::yield();
        main.restart();
        main.poll();
    }
    Json read(const std::string& name) {
        settle();
        return parseJsonText(*SettingsFiles::read(dir / name));
    }
    std::size_t fileCount() {
        settle();
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }
    // A folder that cannot be made: its parent is a regular file.
    fs::path unwritable() const {
        put("blocker", "x");
        return dir / "blocker" / "settings";
    }

    asio::io_context main;
    fs::path dir;
};

TEST_F(Store, RecentAAFKeyedForm) {
    auto r = decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z"})"));
    EXPECT_EQ(r.trackCount, 0);
    EXPECT_EQ(r.lastOpenedAt, *Date::fromIso8601("2025-03-07T13:05:09Z"));
    EXPECT_EQ(decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf","lastOpenedAt":"2025-03-07T13:05:09Z",
                                              "trackCount":null})"))
                  .trackCount,
              0);
    EXPECT_THROW(decode<RecentAAF>(Json::parse(R"({"lastOpenedAt":"2025-03-07T13:05:09Z"})")), DecodingError);
    EXPECT_THROW(decode<RecentAAF>(Json::parse(R"({"path":"/a.aaf"})")), DecodingError);
    auto later = r;
    later.lastOpenedAt.microsSinceReference += 1'000'000;
    EXPECT_NE(later, r);
    EXPECT_EQ(later.id(), r.id());
}

TEST_F(Store, SessionDataStoreKeepsItsFile) {
    {
        SessionDataStore store(dir);
        EXPECT_EQ(store.sessionData(), SessionData{});
        int told = 0;
        store.observe([&] { ++told; });
        store.update(SessionData{});
        EXPECT_EQ(fileCount(), 0u); // equal options: nothing written
        SessionData changed;
        changed.handleSizeMilliseconds = 250;
        store.update(changed);
        EXPECT_EQ(told, 1);
        EXPECT_EQ(read(SessionDataStore::fileName)["handleSizeMilliseconds"], 250);
    }
    settle();
    EXPECT_EQ(SessionDataStore(dir).sessionData().handleSizeMilliseconds, 250);
    put(SessionDataStore::fileName, R"({"timecodeMapping":"mapStart"})");
    EXPECT_EQ(SessionDataStore(dir).sessionData(), SessionData{});

    SessionDataStore failing(unwritable());
    SessionData changed;
    changed.importsClipGain = false;
    failing.update(changed); // logged, not thrown
    EXPECT_EQ(failing.sessionData(), changed);
}

TEST_F(Store, RecentAAFStoreRecordsAndPrunes) {
    put(RecentAAFStore::fileName, R"([
        {"path":"/gone.aaf","lastOpenedAt":"2025-03-01T10:00:00Z","trackCount":3},
        {"path":"/kept.aaf","lastOpenedAt":"2025-03-02T10:00:00Z"},
        {"path":"","lastOpenedAt":"2025-03-02T10:00:00Z"}])");
    Date now = *Date::fromIso8601("2025-03-09T08:00:00.250Z");
    RecentAAFStore store(
        dir, [&] { return now; }, [](const std::string& p) { return p != "/gone.aaf"; });
    ASSERT_EQ(store.recents().size(), 1u);
    EXPECT_EQ(store.recents()[0].path, "/kept.aaf");

    store.record("/work/reel1.aaf", 12);
    store.record("/kept.aaf", 4);
    ASSERT_EQ(store.recents().size(), 2u);
    EXPECT_EQ(store.recents()[0].path, "/kept.aaf");
    EXPECT_EQ(store.recents()[0].trackCount, 4);
    EXPECT_EQ(store.recents()[1].path, "/work/reel1.aaf");
    Json file = read(RecentAAFStore::fileName);
    EXPECT_EQ(file[0],
              Json::parse(R"({"lastOpenedAt":"2025-03-09T08:00:00Z","path":"/kept.aaf","trackCount":4})"));

    for (int i = 0; i < 12; ++i)
        store.record("/r" + std::to_string(i) + ".aaf", i);
    EXPECT_EQ(store.recents().size(), RecentAAFStore::limit);
    EXPECT_EQ(store.recents()[0].path, "/r11.aaf");
    EXPECT_EQ(read(RecentAAFStore::fileName).size(), RecentAAFStore::limit);

    store.record("", 1); // nothing to note
    EXPECT_EQ(store.recents()[0].path, "/r11.aaf");

    put(RecentAAFStore::fileName, R"([{"path":"/a.aaf"}])");
    EXPECT_TRUE(RecentAAFStore::load(dir).empty());
}

TEST_F(Store, SettingsManagerStartsEmptyAndWritesNothing) {
    SettingsManager manager(dir);
    EXPECT_EQ(manager.importSettings(), ImportSettings{});
    EXPECT_EQ(manager.templatePath(), std::nullopt);
    EXPECT_EQ(manager.outputDevices(), std::nullopt);
    EXPECT_TRUE(manager.presets().empty());
    EXPECT_EQ(manager.activePresetName(), std::nullopt);
    manager.update(ImportSettings{});
    EXPECT_EQ(fileCount(), 0u);
}

TEST_F(Store, SavingOffTheMainThreadIsRefused) {
    SettingsManager manager(dir);
    std::thread other([&] { EXPECT_THROW(manager.savePreset("Dialog", ImportSettings{}), std::logic_error); });
    other.join();
    EXPECT_EQ(fileCount(), 0u);
}

TEST_F(Store, SettingsManagerLoadsItsFiles) {
    put(SettingsManager::importSettingsFile, R"({"namingStyle":"uppercase"})");
    put(SettingsManager::audioDeviceFile, R"({"uid":"hw:1","name":"Monitors"})");
    put(SettingsManager::presetsFile, R"({"activePresetName":"TV","presets":[{"name":"TV","settings":{}}]})");
    put(SettingsManager::templateFile, "  " + dir.string() + "\n");
    SettingsManager manager(dir);
    EXPECT_EQ(manager.importSettings().namingStyle, ImportSettings::NamingStyle::uppercase);
    EXPECT_EQ(manager.outputDevices(), (AudioOutputDevice{"hw:1", "Monitors"}));
    ASSERT_EQ(manager.presets().size(), 1u);
    EXPECT_EQ(manager.activePresetName(), "TV");
    EXPECT_EQ(manager.templatePath(), dir.string());

    put(SettingsManager::importSettingsFile, "{not json");
    put(SettingsManager::presetsFile, R"({"activePresetName":"TV"})");
    put(SettingsManager::templateFile, (dir / "missing.ptx").string());
    SettingsManager damaged(dir);
    EXPECT_EQ(damaged.importSettings(), ImportSettings{});
    EXPECT_TRUE(damaged.presets().empty());
    EXPECT_EQ(damaged.activePresetName(), std::nullopt);
    EXPECT_EQ(damaged.templatePath(), std::nullopt);
}

TEST_F(Store, SettingsManagerPresets) {
    SettingsManager manager(dir);
    manager.savePreset("   \n", ImportSettings{});
    EXPECT_EQ(fileCount(), 0u);

    ImportSettings backup;
    backup.createsBackup = true;
    manager.savePreset("  Features  ", ImportSettings{});
    manager.savePreset("TV", ImportSettings{});
    manager.savePreset("Features", backup);
    ASSERT_EQ(manager.presets().size(), 2u);
    EXPECT_EQ(manager.presets()[0].name, "Features");
    EXPECT_TRUE(manager.presets()[0].settings.createsBackup);
    EXPECT_EQ(manager.activePresetName(), "Features");

    std::string long50(50, 'x');
    manager.savePreset(long50, ImportSettings{});
    EXPECT_EQ(manager.presets().back().name, std::string(40, 'x'));
    manager.savePreset(std::string(45, 'e') + "\u0301", ImportSettings{}); // 40 characters, accents included
    EXPECT_EQ(manager.presets().back().name, std::string(39, 'e') + "e");

    manager.deletePreset("Nothing");
    manager.deletePreset(manager.presets().back().name);
    EXPECT_EQ(manager.activePresetName(), std::nullopt);
    Json file = read(SettingsManager::presetsFile);
    EXPECT_FALSE(file.contains("activePresetName"));
    EXPECT_EQ(file["presets"].size(), 3u);

    manager.setActivePresetName("TV");
    settle();
    SettingsManager reloaded(dir);
    ASSERT_EQ(reloaded.presets().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(reloaded.presets()[i].name, manager.presets()[i].name);
        EXPECT_EQ(reloaded.presets()[i].settings.createsBackup, manager.presets()[i].settings.createsBackup);
    }
    EXPECT_EQ(reloaded.activePresetName(), "TV");
}

TEST_F(Store, SettingsManagerDeviceAndFailures) {
    SettingsManager manager(dir);
    manager.setOutputDevices({std::nullopt, "Monitors"});
    settle();
    fs::remove(dir / SettingsManager::audioDeviceFile);
    manager.setOutputDevices({std::nullopt, "Monitors"});
    settle();
    EXPECT_FALSE(fs::exists(dir / SettingsManager::audioDeviceFile));
    manager.setOutputDevices({"hw:2", "Monitors"});
    EXPECT_EQ(read(SettingsManager::audioDeviceFile), Json::parse(R"({"uid":"hw:2","name":"Monitors"})"));

    SettingsManager failing(unwritable());
    ImportSettings changed;
    changed.colorStyle = ImportSettings::ColorStyle::none;
    failing.update(changed);
    failing.savePreset("A", changed);
    EXPECT_EQ(failing.importSettings(), changed);
    EXPECT_EQ(failing.activePresetName(), "A");
}

TEST_F(Store, InertPresetActions) {
    auto actions = SettingsPresetActions::inert();
    actions.save("A", ImportSettings{});
    ImportSettings backup;
    backup.createsBackup = true;
    actions.save("A", backup);
    actions.save("B", ImportSettings{});
    ASSERT_EQ(actions.presets().size(), 2u);
    EXPECT_TRUE(actions.presets()[0].settings.createsBackup);
    EXPECT_EQ(actions.activeName(), "B");
    actions.delete_("B");
    EXPECT_EQ(actions.activeName(), std::nullopt);
    actions.setActive("A");
    EXPECT_EQ(actions.activeName(), "A");
    auto copy = actions; // copies share the holder
    copy.delete_("A");
    EXPECT_TRUE(actions.presets().empty());
}

} // namespace
} // namespace kadro
