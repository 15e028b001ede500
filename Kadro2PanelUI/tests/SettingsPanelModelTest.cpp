// The settings model over a real settings store, template library and route store, with its template
// actions bound as the composition root binds them: taking the open session as the template asks a
// scripted daemon on a real socket.
#include "Kadro2PanelUI/Views/Settings/SettingsPanelModel.h"
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"
#include "Kadro2PanelUI/Core/Errors/PanelError.h"
#include "Kadro2PanelUI/Views/Settings/PanelTemplateLibrary.h"
#include "Kadro2PanelUI/tests/DaemonClientTestSupport.h"
#include "Kadro2PanelUI/tests/SettingsTestBindings.h"

#include "NorviQuillonKit/QuillonDaemon/QuillonDaemonError.h"

#include "KadroApp/Pipeline/Template/TemplateMaterializer.h"
#include "KadroApp/ProTools/ProToolsSessionError.h"

#include "KadroShared/Core/Async/MainBound.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "KadroShared/Core/Managers/PanelTemplateRouteStore.h"
#include "KadroShared/Core/Managers/SettingsManager.h"
#include "KadroShared/Core/Managers/SettingsPresetFile.h"
#include "KadroShared/Core/Managers/SettingsWriter.h"
#include "KadroShared/Models/Panel/PanelPath.h"
#include "KadroShared/Models/Panel/PanelTemplateReply.h"

#include <gtest/gtest.h>

#include <thread>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;
using C = ClipCategory;
using Model = SettingsPanelModel;

// One track with a colour and one folder without, so the same list serves both the colour lookup
// and the picker, which has to pass folders on too.
const std::vector<TemplateTrack> sessionTracks = {
    {"Dialog", 0xFF102030u, TemplateTrack::Kind::audio, std::nullopt},
    {"FX", std::nullopt, TemplateTrack::Kind::folder, std::nullopt},
};

// Answers `reply` once `release` is resumed.
asio::awaitable<quillon::Bytes> settingsReplyOnRelease(OneShot<bool> release, PanelTemplateReply reply) {
    // Both parameters are taken by value, so the suspended coroutine keeps its own after the
    // script's lambda has returned. The test resumes its own OneShot and wakes this one, as the
    // copies share one result.
    auto waiting = release.wait();
    co_await std::move(waiting);
    co_return replyOf(reply);
}

asio::awaitable<quillon::Bytes> settingsRefusal(std::string refusal) {
    throw quillon::QuillonDaemonError::refused("template", refusal);
    // Never reached, but it makes this function a coroutine. Without it the throw would happen at
    // the call, not when the reply is awaited.
    co_return quillon::Bytes{};
}

// Loads the template `at`, then notes it in `done`; the model and `done` outlive the load.
asio::awaitable<void> settingsLoadNoted(Model& model, std::string at, std::optional<bool>& done) {
    // An exception from the load skips the note below. A loop that waits for done would then not
    // end, so this suits loads that report their failure through the model.
    auto loading = model.loadTemplate(std::move(at));
    co_await std::move(loading);
    done = true;
}

// Awaits `work`, then notes it in `done`, which outlives it.
asio::awaitable<void> settingsWorkNoted(asio::awaitable<void> work, std::optional<bool>& done) {
    // The work arrives ready made, so this wrapper holds no model itself. That lets a test drop
    // its own pointer and see what the load alone keeps alive.
    co_await std::move(work);
    done = true;
}

// Real stores over scratch folders, with the daemon as the scripted part. A test first fills the
// stores, calls serve() if it needs answers, and then makeModel(), which reads the stores at that
// moment.
class SettingsPanelModelTest : public ::testing::Test {
protected:
    // The client is closed first, so no reply arrives during the rest. The settings are saved on a
    // worker, and its writes have to end before the members, the scratch folders among them, are
    // destroyed. The last turn of the loop runs what was posted to the main thread while the
    // fixture still exists.
    void TearDown() override {
        runOnMain(client->close());
        while (SettingsWriter::shared().pending() > 0)
            std::this_thread::yield();
        QCoreApplication::processEvents();
    }

    // The daemon listens on the paths of a default configuration, the same ones the client was
    // made with. Call this before the first request; tests that send none can leave the daemon
    // out.
    void serve(ScriptedPanelRouter::Script script) {
        daemon.emplace(KadroPanelClient::Configuration().paths, std::move(script));
    }
    // Settings, template path, template actions and preset store always come from the fixture and
    // overwrite what the caller put in. The device list is kept if one is given, and the other
    // fields pass through untouched. A test that needs different actions has to build its model by
    // hand.
    std::shared_ptr<Model> makeModel(Model::Configuration c = {}) {
        c.settings = settings->importSettings();
        c.templatePath = library->selection() ? std::optional(library->selection()->path) : std::nullopt;
        c.templateActions = bindings.templateActions();
        c.presetStore = bindings.presetActions();
        // An empty reader as the default, so the test does not depend on the audio devices of the
        // machine it runs on.
        if (!c.deviceList)
            c.deviceList =
                makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false);
        auto model = makeMainBound<Model>(std::move(c));
        model->observe([this] { ++notices; });
        return model;
    }

    // The order of the members matters: they are built from the top down and destroyed in reverse.
    // The folders come before the stores that write into them, and the bindings come after the
    // client and stores they are given.
    DaemonScratchRoots roots;
    ScratchFolder support;
    ScratchFolder downloads;
    std::optional<ScriptedPanelDaemon> daemon;
    std::shared_ptr<KadroPanelClient> client = KadroPanelClient::make();
    std::shared_ptr<PanelTemplateLibrary> library = std::make_shared<PanelTemplateLibrary>(support / "Panel");
    std::shared_ptr<SettingsManager> settings = makeMainBound<SettingsManager>(support.path());
    std::shared_ptr<PanelTemplateRouteStore> routes =
        std::make_shared<PanelTemplateRouteStore>(support / "Panel");
    // The last argument is where copies of the template land, so a download in a test goes to the
    // scratch folder and not to the user's own.
    SettingsTestBindings bindings{client, library, settings, routes, downloads.path()};
    int notices = 0;
};

// The mark and the commit follow different rules. setDraft marks the preset as modified even for
// an equal value, while commitNow calls onCommit just when the draft differs from the committed
// settings. So the first commitNow gives no commit, the renaming gives one, and a repeat adds
// none.
TEST_F(SettingsPanelModelTest, DraftMarkAndCommit) {
    auto model = makeModel();
    std::vector<ImportSettings> commits;
    model->onCommit = [&](const ImportSettings& s) { commits.push_back(s); };
    model->commitNow();
    EXPECT_TRUE(commits.empty());
    EXPECT_FALSE(model->isPresetModified());

    model->setDraft(model->draft()); // the same value still marks
    EXPECT_TRUE(model->isPresetModified());
    EXPECT_GE(notices, 2);
    model->editCategories([](const CategorySettings& s) { return s.renaming(C::music, "Score"); });
    model->commitNow();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_EQ(commits[0].categorySettings.name(C::music), "Score");
    EXPECT_EQ(model->committed(), model->draft());
    model->commitNow();
    EXPECT_EQ(commits.size(), 1u);
}

// Follows one model through saving, loading, importing and deleting, so each step starts from the
// presets and the active name the step before left.
TEST_F(SettingsPanelModelTest, Presets) {
    auto model = makeModel();
    EXPECT_EQ(model->presetButtonTitle(), "Presets");
    ImportSettings backup = model->draft();
    backup.createsBackup = true;
    model->setDraft(backup);
    model->savePreset("  Dialogue \n");
    EXPECT_EQ(model->activePresetName(), "Dialogue");
    EXPECT_FALSE(model->isPresetModified());
    EXPECT_EQ(model->presetButtonTitle(), "Dialogue");
    // Names are trimmed before saving, so this one is empty and no preset is made. The next name
    // has 45 letters and is cut to 40. With "Dialogue" that makes two presets, not three.
    model->savePreset("   ");
    model->savePreset(std::string(45, 'p'));
    ASSERT_EQ(model->presets().size(), 2u);
    EXPECT_EQ(model->presets()[1].name, std::string(40, 'p'));

    // The last saved preset is still the active one. A changed draft does not clear its name but
    // adds a star to the title.
    model->setDraft(ImportSettings{});
    EXPECT_EQ(model->presetButtonTitle(), std::string(40, 'p') + " *");
    std::vector<ImportSettings> commits;
    model->onCommit = [&](const ImportSettings& s) { commits.push_back(s); };
    // Loading replaces the draft and stores the active name at once, but the settings themselves
    // wait for commitNow.
    model->loadPreset("Dialogue");
    EXPECT_TRUE(model->draft().createsBackup);
    EXPECT_FALSE(model->isPresetModified());
    EXPECT_EQ(settings->activePresetName(), "Dialogue");
    EXPECT_TRUE(commits.empty()); // loading alone does not commit
    model->commitNow();
    ASSERT_EQ(commits.size(), 1u);
    EXPECT_TRUE(commits[0].createsBackup);
    model->loadPreset("dialogue"); // names are exact
    EXPECT_EQ(model->activePresetName(), "Dialogue");

    // Valid JSON, but a list and not a settings object. The refused import changes nothing, so the
    // active preset stays.
    EXPECT_FALSE(model->importSettings("[]"));
    EXPECT_EQ(model->activePresetName(), "Dialogue");
    ImportSettings imported;
    imported.namingStyle = ImportSettings::NamingStyle::lowercase;
    // Imported settings belong to no preset, so the active name goes. They are not marked as
    // modified either, which brings the plain title back.
    EXPECT_TRUE(model->importSettings(SettingsPresetFile::encoded(imported)));
    EXPECT_EQ(model->draft().namingStyle, ImportSettings::NamingStyle::lowercase);
    EXPECT_EQ(model->activePresetName(), std::nullopt);
    EXPECT_FALSE(model->isPresetModified());
    EXPECT_EQ(model->presetButtonTitle(), "Presets");

    // Deleting compares the name as given, without the trimming that saving does. The trailing
    // blank finds no preset and both stay.
    model->deletePreset("Dialogue ");
    EXPECT_EQ(model->presets().size(), 2u);
    model->deletePreset("Dialogue");
    EXPECT_EQ(model->presets().size(), 1u);
}

// Three routes for one category keep the sources apart: "File FX" in the stored settings, "Store
// FX" in the route store and "Edited FX" in the draft.
TEST_F(SettingsPanelModelTest, PresetsCarryTheStoredRoutesAndShowTheRouteStores) {
    ImportSettings stored;
    stored.categorySettings = stored.categorySettings.routing(C::sfx, "File FX");
    settings->update(stored);
    PanelTemplateRoutes inForce;
    inForce.categories["sfx"] = "Store FX";
    routes->save(inForce);
    auto model = makeModel();
    ImportSettings edited = model->draft();
    edited.categorySettings = edited.categorySettings.routing(C::sfx, "Edited FX");
    model->setDraft(edited);
    model->savePreset("Routes");
    // The saved preset takes its route from the stored settings, not from the draft it was saved
    // from. The model's own list replaces it with the route store's, so the same preset reads
    // "File FX" in the one and "Store FX" in the other.
    EXPECT_EQ(settings->presets()[0].settings.categorySettings.templateTrack(C::sfx), "File FX");
    EXPECT_EQ(model->presets()[0].settings.categorySettings.templateTrack(C::sfx), "Store FX");
}

TEST_F(SettingsPanelModelTest, CategoryHelpers) {
    // 1,000,500 microseconds are 1000.5 milliseconds, and the id takes the whole ones: 1000.
    auto at = std::chrono::system_clock::time_point(std::chrono::microseconds(1'000'500));
    EXPECT_EQ(Model::newBucketID(at, {}), "custom-1000");
    // A taken number is counted up until it is free: 1000 and 1001 are in use, so 1002 is chosen.
    EXPECT_EQ(Model::newBucketID(at, {"custom-1000", "custom-1001"}), "custom-1002");
    // Times before the epoch are rounded down, not towards zero: -1.5 milliseconds gives -2. The
    // second dash is the minus sign.
    EXPECT_EQ(Model::newBucketID(std::chrono::system_clock::time_point(-1500us), {}), "custom--2");

    auto tag = [](std::string name) { return Subcategory{"id", std::move(name)}; };
    EXPECT_TRUE(Model::recognitionChips({}).empty());
    // Up to 14 characters a name stays whole. The second has 15 and is cut to its first 13 with an
    // ellipsis, which makes 14 again.
    EXPECT_EQ(Model::recognitionChips({tag("Fourteen chars"), tag("Fifteen chars!!")}),
              (std::vector<std::string>{"Fourteen chars", "Fifteen chars\u2026"}));
    // Two names are shown and the rest is a count: four tags give two chips and "+2", three give
    // "+1".
    EXPECT_EQ(
        Model::recognitionChips({tag("Footsteps"), tag("Cloth movement noise"), tag("Doors"), tag("Keys")}),
        (std::vector<std::string>{"Footsteps", "Cloth movemen\u2026", "+2"}));
    EXPECT_EQ(Model::recognitionChips({tag("a"), tag("b"), tag("c")}).back(), "+1");
    EXPECT_EQ(Model::recognitionHelp({}), "Choose what lands here");
    EXPECT_EQ(Model::recognitionHelp({tag("a"), tag("b")}), "a \u00B7 b");

    auto model = makeModel();
    model->toggleExpanded(C::sfx);
    EXPECT_EQ(model->expandedCategories(), std::set<C>{C::sfx});
    model->toggleExpanded(C::sfx);
    EXPECT_TRUE(model->expandedCategories().empty());
    // Both buckets are made at the same time stamp. The first takes custom-1000, so the second
    // moves on to custom-1001 and is placed in front of it. Creating a bucket does not expand its
    // category.
    model->createBucket(C::music, at);
    model->createBucket(C::music, at);
    EXPECT_TRUE(model->draft().categorySettings.customBuckets.contains("custom-1001"));
    EXPECT_EQ(model->draft().categorySettings.orderedBucketIDs(C::music).front(), "custom-1001");
    EXPECT_TRUE(model->expandedCategories().empty());
    EXPECT_TRUE(model->isPresetModified());
}

TEST_F(SettingsPanelModelTest, DescribeRows) {
    using F = TemplateMaterializer::Failure;
    using K = F::Case;
    // The parameter is auto and taken by value, so each error keeps its own type inside the
    // exception pointer. A parameter of a common base class would cut it down, and describe could
    // not tell the cases apart.
    auto text = [](auto error) { return Model::describe(std::make_exception_ptr(error)); };
    EXPECT_EQ(text(F(K::templateNotFound, "/t.ptxt")), "the file /t.ptxt was not found");
    // The detail stands alone for a failed staging and a failed creation. In the other failures it
    // is a path, a name or a reason set into a sentence, so what is passed has to fit there.
    EXPECT_EQ(text(F(K::stagingFailed, "disk full")), "disk full");
    EXPECT_EQ(text(F(K::couldNotCloseSession, "busy")),
              "Pro Tools could not close the current session (busy)");
    EXPECT_EQ(text(F(K::createFailed, "no space")), "no space");
    EXPECT_EQ(text(F(K::sessionNeverOpened, "Mix")),
              "Pro Tools did not open the template session \"Mix\" in time");
    EXPECT_EQ(text(F(K::emptyTemplate, "Mix")),
              "Template \"Mix\" reported no tracks \u2014 refusing to cache an empty template");
    EXPECT_EQ(text(F(K::sessionNotRestored, "/s.ptx")), "your session /s.ptx could not be reopened");
    EXPECT_EQ(text(ProToolsSessionError::noSession()), "No session is open in Pro Tools");
    EXPECT_EQ(text(PanelError("Refused.")), "Refused.");
    EXPECT_EQ(text(std::runtime_error("plain")), "plain");
    // Something thrown that is no std::exception has no text to show, so a fixed phrase takes its
    // place.
    EXPECT_EQ(Model::describe(std::make_exception_ptr(7)), "an unknown error");
}

TEST_F(SettingsPanelModelTest, TemplateFromTheOpenSession) {
    // Holds the daemon's reply back, so the test can look at the model in the middle of a load.
    OneShot<bool> release;
    serve([&release](const ReceivedRequest&, auto) {
        return settingsReplyOnRelease(release, PanelTemplateReply{"/Sessions/Mix/Mix.ptx", sessionTracks});
    });
    auto model = makeModel();
    EXPECT_TRUE(model->isDefaultTemplate());
    std::optional<bool> firstDone;
    // The lambda is not a coroutine itself: it calls a free function whose frame keeps the
    // parameters. Nothing depends on the lambda's captures once it has returned.
    auto first = [&] { return settingsLoadNoted(*model, "ignored", firstDone); };
    spawn(MainExecutor::get(), first(), "first load");
    // Turns the loop until the daemon has the request. From then on the load is waiting for the
    // held reply, and the checks on isOpeningTemplate do not depend on timing.
    while (daemon->router->received(0x15).empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_TRUE(model->isOpeningTemplate());
    // A load during another one is dropped, not queued. The single request counted further down
    // confirms that it did not reach the daemon.
    runOnMain(model->loadTemplate("second")); // returns at once
    EXPECT_TRUE(model->isOpeningTemplate());
    release.resume(true);
    while (!firstDone)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);

    EXPECT_FALSE(model->isOpeningTemplate());
    EXPECT_EQ(model->templatePath(), "/Sessions/Mix/Mix.ptx");
    EXPECT_EQ(model->templateError(), std::nullopt);
    const auto requests = daemon->router->received(0x15);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].value<PanelPath>(), (PanelPath{"", false})); // the argument never reaches it
    // The library names the template after the session's file, without folder and extension.
    EXPECT_EQ(library->selection()->name, "Mix");
    EXPECT_FALSE(model->isDefaultTemplate());
    // Track names are matched exactly, letter case included. A known track without a colour gives
    // the same empty answer as an unknown name.
    EXPECT_EQ(model->trackColor("Dialog"), 0xFF102030u);
    EXPECT_EQ(model->trackColor("dialog"), std::nullopt);
    EXPECT_EQ(model->trackColor("FX"), std::nullopt);

    // The picker opens with the tracks of the session just loaded, the folder included. The owner
    // noted for the opening is cleared again by the time the route is known.
    EXPECT_EQ(runOnMain(model->routeTrackPicker(Model::TrackOwner::ofBucket("fx-foley", C::sfx))),
              Model::TrackPickerRoute::showPicker);
    EXPECT_EQ(model->pickerTracks(), sessionTracks);
    EXPECT_EQ(model->openingTrackOwner(), std::nullopt);
}

// Two failures on different ways in: the daemon refuses a load, and reading the tracks for the
// picker throws. Both end as a text in templateError and neither escapes to the caller.
TEST_F(SettingsPanelModelTest, FailedLoadsTellTheUser) {
    const std::string refusal = "Save the current Pro Tools session, then use it as your template.";
    serve([&refusal](const ReceivedRequest&, auto) { return settingsRefusal(refusal); });
    auto model = makeModel();
    runOnMain(model->loadTemplate(""));
    // The daemon's own words are passed on after a fixed beginning. The client notes the error as
    // well, and the template in use stays the default.
    EXPECT_EQ(model->templateError(), "Failed to load template: " + refusal);
    EXPECT_FALSE(model->isOpeningTemplate());
    EXPECT_TRUE(client->error());
    EXPECT_TRUE(model->isDefaultTemplate());

    // A copy of the bound actions with one of them replaced, so the other actions stay as bound.
    auto failing = bindings.templateActions();
    failing.readTracks = []() -> asio::awaitable<std::vector<TemplateTrack>> {
        throw ProToolsSessionError::noSession();
        co_return std::vector<TemplateTrack>{};
    };
    // Built by hand, because makeModel would put the bound actions back in place of the failing
    // ones. The values go by position, so the order of the configuration's fields counts here; the
    // third is what isFromAAF returns.
    auto other = makeMainBound<Model>(Model::Configuration{
        ImportSettings{},
        std::nullopt,
        true,
        makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false),
        std::nullopt,
        failing,
        SettingsPresetActions::inert(),
        {}});
    EXPECT_TRUE(other->isFromAAF());
    runOnMain(other->loadPickerTracks());
    EXPECT_TRUE(other->pickerFailed());
    // A failed read leaves an empty list and sets pickerFailed, which tells it apart from a
    // session that has no tracks. Asking for the picker then opens none and puts the reason into
    // templateError.
    EXPECT_EQ(other->pickerTracks(), std::vector<TemplateTrack>{});
    EXPECT_EQ(runOnMain(other->routeTrackPicker(Model::TrackOwner::ofCategory(C::sfx))),
              Model::TrackPickerRoute::none);
    EXPECT_EQ(other->templateError(),
              "Could not read the current Pro Tools session: No session is open in Pro Tools");
    EXPECT_EQ(other->openingTrackOwner(), std::nullopt);
}

TEST_F(SettingsPanelModelTest, ModelReleasedDuringALoad) {
    OneShot<bool> release;
    serve([&release](const ReceivedRequest&, auto) {
        return settingsReplyOnRelease(release, PanelTemplateReply{"/Sessions/Late.ptx", std::nullopt});
    });
    // This is the test's one strong pointer to the model. Once it is reset, whatever keeps the
    // model alive is the load.
    auto model = makeModel();
    std::weak_ptr<Model> watched = model;
    std::optional<bool> done;
    // loadTemplate is called here, while the model still exists, and the awaitable is moved into
    // the lambda. It can be moved out once, so the lambda must be called just once.
    auto loading = [&done, work = model->loadTemplate("x")]() mutable {
        return settingsWorkNoted(std::move(work), done);
    };
    spawn(MainExecutor::get(), loading(), "load");
    while (daemon->router->received(0x15).empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    model.reset();
    EXPECT_FALSE(watched.expired()); // the load holds it
    release.resume(true);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // done is set inside the wrapper, before the coroutines around it have ended. One more turn of
    // the loop lets the last hold on the model go before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(watched.expired());
    // The load finished its work though nobody else held the model: the selection is stored. The
    // reply's missing track list becomes an empty one.
    EXPECT_EQ(library->selection()->path, "/Sessions/Late.ptx");
    EXPECT_TRUE(library->selection()->tracks.empty()); // a reply without tracks
}

TEST_F(SettingsPanelModelTest, RestoringTheSuppliedTemplate) {
    ASSERT_TRUE(library->factory()) << "the shipped template resources are missing";
    // The library and the settings both start away from the supplied template, so the restore has
    // a path and a route to replace.
    library->useCurrent("/Sessions/Mine.ptx", sessionTracks);
    ImportSettings mine;
    mine.categorySettings = CategorySettings{}.routing(C::sfx, "Mine FX");
    settings->update(mine);
    auto model = makeModel();
    int commits = 0;
    model->onCommit = [&](const ImportSettings&) { ++commits; };
    // Restoring commits by itself, exactly once, without a call of commitNow. Path, routes and
    // draft agree afterwards, so nothing is left to commit.
    model->restoreDefaultTemplate();
    EXPECT_EQ(commits, 1);
    EXPECT_EQ(model->templatePath(), library->factory()->path);
    EXPECT_TRUE(library->isDefault());
    // The library keys its tracks by the category's text. The result of enumFromText is used
    // unchecked, so each key has to be the text of a category.
    for (const auto& [category, track] : library->categoryTracks())
        EXPECT_EQ(model->committed().categorySettings.templateTrack(*enumFromText<C>(category)), track);
    EXPECT_EQ(model->committed(), model->draft());

    auto without = bindings.templateActions();
    // Both actions can be null. Restoring then does nothing and reports nothing, while downloading
    // reports that there is no file.
    without.restoreDefault = nullptr;
    without.downloadTemplate = nullptr;
    auto bare = makeMainBound<Model>(Model::Configuration{
        mine,
        std::nullopt,
        false,
        makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false),
        std::nullopt,
        without,
        SettingsPresetActions::inert(),
        {}});
    bool committed = false;
    bare->onCommit = [&](const ImportSettings&) { committed = true; };
    // Leaves an edit waiting, as these defaults lack the route in mine. A restore that committed
    // without its action would show up in the flag.
    bare->setDraft(ImportSettings{});
    bare->restoreDefaultTemplate();
    EXPECT_FALSE(committed);
    EXPECT_EQ(bare->templateError(), std::nullopt);
    bare->downloadDefaultTemplate();
    // The reason is built from the same error code and not written out, as the system's wording
    // differs between platforms.
    EXPECT_EQ(bare->templateError(),
              "Couldn\u2019t copy the template to Downloads: " +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());

    auto failing = bindings.templateActions();
    failing.restoreDefault = []() -> std::optional<std::string> { throw PanelError("locked"); };
    // The fifth value is the template path. The restore throws before anything is replaced, so the
    // path stays and the reason follows a fixed beginning.
    auto refused = makeMainBound<Model>(Model::Configuration{
        mine,
        std::nullopt,
        false,
        makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false),
        "/keep.ptx",
        failing,
        SettingsPresetActions::inert(),
        {}});
    refused->restoreDefaultTemplate();
    EXPECT_EQ(refused->templateError(), "Could not restore the default template: locked");
    EXPECT_EQ(refused->templatePath(), "/keep.ptx");
}

TEST_F(SettingsPanelModelTest, DownloadingTheSuppliedTemplate) {
    ASSERT_TRUE(library->factory()) << "the shipped template resources are missing";
    auto model = makeModel();
    model->downloadDefaultTemplate();
    EXPECT_EQ(model->templateDownloadMessage(), "Saved Kadro_template.ptx to Downloads.");
    // A second download does not overwrite the first: a number goes in before the extension,
    // starting at 2.
    model->downloadDefaultTemplate();
    EXPECT_EQ(model->templateDownloadMessage(), "Saved Kadro_template 2.ptx to Downloads.");
    // The numbered copy is compared with the library's own file by content, so a truncated or
    // empty copy would fail.
    EXPECT_EQ(ScratchFolder::contents(downloads / "Kadro_template 2.ptx"),
              ScratchFolder::contents(library->factory()->path));
    EXPECT_EQ(model->factoryTemplateName(), "Kadro_template");
}

// The reader returns a fixed list, so which device is found and how often it is routed do not
// depend on the machine.
TEST_F(SettingsPanelModelTest, OutputDeviceOverAFixedReader) {
    std::vector<AudioOutputDevice> listed = {{"hw:1", "Speakers"}, {"hw:2", "Monitors"}};
    Model::Configuration c;
    c.deviceList = makeMainBound<AudioOutputDeviceList>([listed] { return listed; }, false);
    // The saved device has a name but no id, so it can be matched by its name alone.
    c.outputDevice = AudioOutputDevice{std::nullopt, "Monitors"};
    std::vector<AudioOutputDevice> routed;
    // Plays the owner's part: it notes the device and saves it. That gives two places to check,
    // what was routed and what was stored.
    c.routeOutput = [&](const AudioOutputDevice& d) {
        routed.push_back(d);
        settings->setOutputDevices(d);
    };
    auto model = makeModel(std::move(c));
    EXPECT_EQ(model->shownOutputDevice(), std::nullopt); // nothing listed yet
    // The list is read outside this call and published through the event loop. Until then no
    // device is shown, even though one is saved.
    while (model->deviceList().devices().empty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(model->shownOutputDevice(), listed[1]); // found by name
    // An id that is not listed is ignored and routes nothing.
    model->selectOutputDevice("hw:9");
    EXPECT_TRUE(routed.empty());
    // The first pick is routed although Monitors is shown already, as the saved device had just a
    // name until now. The second pick is the same device with the same id and changes nothing,
    // which leaves one entry.
    model->selectOutputDevice("hw:2");
    model->selectOutputDevice("hw:2");
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(settings->outputDevices(), listed[1]);
    EXPECT_EQ(model->outputDevice(), listed[1]);
}

} // namespace
} // namespace kadro
