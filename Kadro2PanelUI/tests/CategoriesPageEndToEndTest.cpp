// The categories page over the real daemon (installed from a laid-out bundle) and the scripting
// stand-in: "Use current session as template" makes the saved open session the template, whose tracks
// the template menu then lists; an unsaved session shows the daemon's refusal in the "Template" dialog.
#include "Kadro2PanelUI/Views/SessionData/MatchTemplate/TemplateTrackMenu.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoriesPage.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTable.h"
#include "Kadro2PanelUI/Views/Settings/Categories/CategoryTemplateTrackButton.h"
#include "Kadro2PanelUI/tests/LaidOutDaemon.h"
#include "Kadro2PanelUI/tests/SettingsWindowFixture.h"

#include "StandIns/ProTools/ProToolsStandIn.h"
#include "StandIns/ProTools/Session/StandInPalette.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;
using namespace std::chrono_literals;

// Each test calls openSession and then connectClient, which builds the client and bindings, shows
// the page and clicks the use-current button. The session must be open by then, because that click
// already reads it. The test then reads the outcome from the model and the page.
class CategoriesPageEndToEnd : public LaidOutDaemonTest {
protected:
    void SetUp() override { standIn.start(); }
    void TearDown() override {
        page.reset();
        model.reset();
        SettingsWindowFixture::settle();
        standIn.stop();
    }

    // The three tracks are the data the menu is checked against: same names, same order, colour
    // index 4 on the first. An empty path makes the session count as unsaved.
    void openSession(std::string name, std::string path) {
        standIn.host().withSessions([&](standin::SessionStore& store) {
            standin::StandInSession session;
            session.name = std::move(name);
            session.path = std::move(path);
            standin::StandInTrack dialogue;
            dialogue.name = "Dialogue";
            dialogue.colorIndex = 4;
            session.addTrack(dialogue);
            standin::StandInTrack folder;
            folder.name = "FX Stems";
            folder.kind = standin::StandInTrack::Kind::basicFolder;
            session.addTrack(folder);
            standin::StandInTrack door;
            door.name = "Door";
            // The parent is given by name, so this text has to match the folder added just before.
            door.parent = "FX Stems";
            session.addTrack(door);
            store.open(std::move(session));
        });
    }

    // Needs bindings to be filled already, since the template and preset actions are taken from it
    // here. The helper returns void because ASSERT macros return from the enclosing function.
    void showPage() {
        SettingsPanelModel::Configuration c;
        c.settings = settings->importSettings();
        // An empty device list keeps the test independent of the audio hardware of the machine.
        c.deviceList = makeMainBound<AudioOutputDeviceList>([] { return std::vector<AudioOutputDevice>{}; }, false);
        c.templateActions = bindings.templateActions();
        c.presetStore = bindings.presetActions();
        model = makeMainBound<SettingsPanelModel>(std::move(c));
        page = std::make_unique<CategoriesPage>(model);
        page->resize(660, 700);
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }

    // "Use current session as template", to the end of the read.
    void useCurrentSession() {
        QTest::mouseClick(page->useCurrentButton(), Qt::LeftButton);
        // Waits for the read to begin first. Without this the next wait could find "not opening"
        // before the read had started and pass at once.
        ASSERT_TRUE(eventually([&] { return model->isOpeningTemplate(); }));
        // The limit is 120000 ms, two minutes, because this first read also includes the start of
        // the daemon.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !model->isOpeningTemplate(); }, 120000)) << daemonLog();
        QCoreApplication::processEvents();
    }

    ScopedEnvironment port{"KADRO_PTSL_PORT", nullptr};
    standin::ProToolsStandIn standIn;
    // Members are initialised in the order they are declared, so this path has to stand above the
    // library, the settings and the routes, which are built from it.
    std::filesystem::path support = folder / "stores";
    std::shared_ptr<KadroPanelClient> client;
    std::shared_ptr<PanelTemplateLibrary> library = std::make_shared<PanelTemplateLibrary>(support / "Panel");
    std::shared_ptr<SettingsManager> settings = makeMainBound<SettingsManager>(support);
    std::shared_ptr<PanelTemplateRouteStore> routes = std::make_shared<PanelTemplateRouteStore>(support / "Panel");
    SettingsTestBindings bindings;
    std::shared_ptr<SettingsPanelModel> model;
    std::unique_ptr<CategoriesPage> page;

    void connectClient() {
        ScopedEnvironment pointed{"KADRO_PTSL_PORT", std::to_string(standIn.port()).c_str()};
        client = KadroPanelClient::make(laidOutConfiguration());
        // Must come before showPage, which copies its actions into the model's configuration.
        bindings = {client, library, settings, routes, folder.path()};
        showPage();
        useCurrentSession(); // the daemon starts with the port in its environment
    }
};

TEST_F(CategoriesPageEndToEnd, TheSavedSessionBecomesTheTemplateAndItsTracksFillTheMenu) {
    openSession("Reel 1", "/Sessions/Reel 1/Reel 1.ptx");
    connectClient();
    // The message dereferences the optional error. It is evaluated when the assertion fails, which
    // is when there is an error to print.
    ASSERT_FALSE(model->templateError()) << *model->templateError() << daemonLog();
    EXPECT_EQ(model->templatePath(), "/Sessions/Reel 1/Reel 1.ptx");
    ASSERT_TRUE(eventually([&] { return page->templateName()->isVisible(); }));
    EXPECT_EQ(page->templateName()->toolTip(), "Reel 1");
    EXPECT_FALSE(page->factoryButton()->isVisible());

    auto* button = page->table()->templateButton(CategoryTableRow::ofCategory(ClipCategory::speech));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return button->isPresented(); }));
    const auto& entries = button->menu()->model().entries(QString());
    // One entry for each track of openSession. Door is listed here after its folder, although it
    // has the folder as its parent.
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].title, "Dialogue");
    EXPECT_EQ(entries[0].dot, standin::StandInPalette::argb(4));
    EXPECT_EQ(entries[1].title, "FX Stems");
    EXPECT_EQ(entries[1].tag, QString("Folder"));
    EXPECT_EQ(entries[2].title, "Door");
}

TEST_F(CategoriesPageEndToEnd, AnUnsavedSessionShowsTheDaemonsMessageInTheTemplateDialog) {
    openSession("Untitled", "");
    connectClient();
    ASSERT_TRUE(eventually([&] { return page->isShowingTemplateError(); })) << daemonLog();
    const QString shown = page->shownTemplateError();
    // The text is the page's fixed lead followed by the daemon's own message. The two checks leave
    // open whatever else stands in it.
    EXPECT_TRUE(shown.startsWith("Failed to load template: ")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Save the current Pro Tools session, then use it as your template.")) << shown.toStdString();
    ASSERT_TRUE(answer(*page, "OK"));
    // OK has to clear the error in the model too, not just close the dialog.
    EXPECT_TRUE(eventually([&] { return !model->templateError(); }));
}

} // namespace
} // namespace kadro
