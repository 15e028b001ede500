// The root view's visualiser route over the real composition root: the screen shows the project's
// lanes, the track actions' rename request raises its sheet and a double-clicked clip opens the
// inspector, whose new-track hand-off reaches the same track actions; a run waiting for an account
// covers the sheet's workspace with the sign-in card.
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/Shell/PanelRootComposition.h"
#include "Kadro2PanelUI/Views/Root/PanelContentModel.h"
#include "Kadro2PanelUI/Views/Root/PanelContentView.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/ClipPanelHost.h"
#include "Kadro2PanelUI/Views/Visualizer/ClipPanel/PanelActionButton.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackActionSheets.h"
#include "Kadro2PanelUI/Views/Visualizer/VisualizerView.h"
#include "Kadro2PanelUI/tests/AppContainerFixture.h"
#include "Kadro2PanelUI/tests/ProjectEditFixtures.h"

#include "NorviEditorEngine/EditorTesting/PlaybackFixtures.h"

#include <gtest/gtest.h>

namespace kadro {
namespace {

using namespace kadro::testing;

asio::awaitable<bool> trusted(bool) {
    co_return true;
}

class PanelRootVisualizerTest : public AppContainerFixture {
protected:
    void SetUp() override {
        AppContainerFixture::SetUp();
        client = KadroPanelClient::make(trusted);
        composition = PanelRootComposition::compose(client);
        container = std::static_pointer_cast<AppContainer>(composition.container);
        root = static_cast<PanelContentView*>(composition.rootView);
        root->resize(342, 765);
        root->show();
    }
    void TearDown() override {
        delete root;
        composition = {};
        AppContainerFixture::TearDown();
    }

    // Two one-clip tracks playing a short WAV, loaded as the analysis leaves its project.
    void loadProject() {
        const auto file = folder / "tone.wav";
        norvi::editor::playbacktests::writeWav(file, 48000, 1, std::vector<float>(48000, 0.25f));
        ProjectSketch sketch("Reel 1");
        sketch.project.durationSamples = 48000 * 10;
        for (const char* name : {"DX 1", "DX 2"}) {
            const auto clip = sketch.clip(sketch.track(name, ClipCategory::speech), 0, 48000);
            sketch.project.clips[clip].fileURL = "file://" + file.string();
        }
        container->projectManager->load(sketch.project, sketch.project, std::nullopt);
    }
    // The visualiser screen in the workflow sheet once the route is shown.
    VisualizerView* showVisualizer() {
        root->model().services().navigator->go(AppRoute::visualizer());
        VisualizerView* screen = nullptr;
        runUntil([&] {
            screen = root->workflowScreen() ? root->workflowScreen()->findChild<VisualizerView*>() : nullptr;
            return screen != nullptr;
        });
        return screen;
    }
    bool lanesShown(std::size_t count) {
        return runUntil([&] { return container->timelineEngine->tracks().size() == count && !container->timeline->isRebuilding(); });
    }

    Kadro2PanelGraph::Composition composition;
    PanelContentView* root = nullptr;
};

TEST_F(PanelRootVisualizerTest, TheRouteShowsTheScreenOverTheContainersTimeline) {
    loadProject();
    VisualizerView* screen = showVisualizer();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(root->workflowSheet()->isVisible());
    ASSERT_TRUE(lanesShown(2));
    EXPECT_EQ(&screen->model().parts().adapter, container->timeline.get());
    EXPECT_EQ(screen->model().parts().engine, container->timelineEngine);
    // "DX 1" under the name the session will give it, in the settings' naming style (Title Casing).
    EXPECT_EQ(container->timelineEngine->tracks()[0].name, "Dx 1");
    EXPECT_NE(screen->sheetsHost(), nullptr);
    EXPECT_NE(screen->clipPanelHost(), nullptr);
}

TEST_F(PanelRootVisualizerTest, AnAccountRequestCoversTheSheetsWorkspaceWithTheSignInCard) {
    loadProject();
    ASSERT_NE(showVisualizer(), nullptr);
    PanelAccess& access = *root->model().services().access;
    const auto signInInSheet = [&] {
        for (const auto* widget : root->workflowSheet()->findChildren<QWidget*>())
            if (dynamic_cast<const PanelSignInView*>(widget) && widget->isVisible()) return true;
        return false;
    };
    EXPECT_FALSE(signInInSheet());
    access.ask([] {});
    ASSERT_TRUE(runUntil([&] { return signInInSheet(); })) << "no sign-in card in the workflow sheet";
    EXPECT_FALSE(root->workflowScreen()->isEnabled());
    // The panel's own overlay stays away while the sheet is open.
    EXPECT_FALSE(root->model().start().showsSignIn());
    access.dismissAccountRequest();
    EXPECT_TRUE(runUntil([&] { return !signInInSheet(); }));
    EXPECT_TRUE(root->workflowScreen()->isEnabled());
}

TEST_F(PanelRootVisualizerTest, RenameRaisesTheSheetAndADoubleClickedClipOpensTheInspector) {
    loadProject();
    VisualizerView* screen = showVisualizer();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(lanesShown(2));

    // The header menu's rename: a request on the container's track actions.
    auto* sheets = dynamic_cast<TrackActionSheets*>(screen->sheetsHost());
    ASSERT_NE(sheets, nullptr);
    container->trackActions->rename({container->projectManager->project()->tracks[0].id});
    EXPECT_TRUE(runUntil([&] { return sheets->renameSheet() != nullptr; }));
    container->trackActions->dismissSingleRename();
    EXPECT_TRUE(runUntil([&] { return sheets->renameSheet() == nullptr; }));

    auto* inspector = dynamic_cast<ClipPanelHost*>(screen->clipPanelHost());
    ASSERT_NE(inspector, nullptr);
    const auto clip = container->timelineEngine->tracks()[1].clips.at(0);
    container->timelineInteraction->doubleClick(clip);
    ASSERT_TRUE(runUntil([&] { return inspector->isShowingPanel() && inspector->panel(); }));
    EXPECT_TRUE(inspector->content());

    // Its move sheet's new track is the track actions' new-track request, moving that clip.
    inspector->openMoveSheet();
    ASSERT_TRUE(runUntil([&] { return inspector->moveSheet() && inspector->moveSheet()->createNewButton(); }));
    inspector->moveSheet()->createNewButton()->click();
    ASSERT_TRUE(runUntil([&] { return container->trackActions->newTrack().has_value(); }));
    EXPECT_EQ(container->trackActions->newTrack()->clipIDs, std::vector<EntityID<Clip>>{EntityID<Clip>{clip.id}});
    EXPECT_TRUE(runUntil([&] { return sheets->createSheet() != nullptr; }));
}

} // namespace
} // namespace kadro
