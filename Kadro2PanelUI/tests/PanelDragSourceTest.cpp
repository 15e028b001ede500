/*
 * Sends mouse events to a drag source and checks when a drag starts, what its MIME data offers and
 * which image it shows. The fixture hosts a panel, puts the source on a child widget and swaps the
 * step that runs the drag for a recorder, so no drag loop takes over the test. Log lines run from
 * the source through the host's callbacks into one list for the whole file. The MIME data is also
 * asked directly, without a panel.
 */
#include "Kadro2PanelUI/Shell/PanelDragSource.h"
#include "Kadro2PanelUI/Shell/PanelClipMimeData.h"
#include "Kadro2PanelUI/Shell/PanelHostingWidget.h"
#include "Kadro2PanelUI/tests/EchoPluginLoaded.h"

#include "KadroShared/Testing/ScratchFolder.h"

#include <QDrag>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace quillon;

namespace {

// At file scope because the log callback captures nothing.
std::vector<std::string> logLines;

struct DragPanel {
    static constexpr std::string_view panelType = "KadroTests.DragPanel";
    using Graph = PanelNoGraph;
    static PanelIdentity identity() {
        return PanelIdentity(PanelNames::make({"Drag Panel", "Drag"}).value(), {FourCharID("Nrvi"), "Norvi"},
                             {FourCharID("Drp1"), FourCharID("Drn1")}, "com.norvi.dragpanel");
    }
    static PanelAppearance appearance() { return PanelSize(300, 200).minimum(100, 50).tabIcon("tab.png"); }
    static QWidget* makeRootView() { return new QWidget; }
};

// Sent by hand because QTest::mouseMove takes whole points and could not express 12.9. A move has
// no button of its own, so the held left button goes into the buttons argument.
void moveTo(QWidget* widget, QPointF point) {
    QMouseEvent move(QEvent::MouseMove, point, widget->mapToGlobal(point), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

class PanelDragSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Runs after the members are built, so lines logged while the host was constructed are
        // dropped too.
        logLines.clear();
        // The file must exist on disk, since a drag of a clip without its file is refused.
        kadro::testing::ScratchFolder::write(file, "RIFF");
        host.show();
        content = new QWidget(host.rootView());
        content->resize(120, 40);
        content->show();
        source = kadro::panelDrag(content, clip);
        // Keeps what the drag carries while the QDrag is still alive, and never executes it.
        source->setSessionStarter([this](QDrag& drag) {
            ++drags;
            formats = drag.mimeData()->formats();
            data = drag.mimeData()->data(kadro::PanelClipMimeData::quillonType);
        });
    }

    // The order of these members matters: the file path needs the folder, the clip needs the path,
    // and the host is destroyed before all three.
    kadro::testing::ScratchFolder folder;
    std::filesystem::path file = folder / "Dialog.wav";
    PanelDragClip clip =
        PanelAudioClip(PanelURL::file(file.string()), "Dialog", 48000, 1, PanelStemFormat::mono);
    kadro::PanelHostingWidget<DragPanel> host{PanelCallbacks(
        {{"instanceID", std::int64_t{2}},
         {"log", PanelHostFunction([](const std::string& line) { logLines.push_back(line); })}})};
    // Belongs to the host's root view, which deletes it.
    QWidget* content = nullptr;
    kadro::PanelDragSource* source = nullptr;
    int drags = 0;
    QStringList formats;
    QByteArray data;
};

} // namespace

TEST_F(PanelDragSourceTest, ADragStartsAtThreePointsOncePerPress) {
    // The empty data checked below depends on no payload function being found.
    if (kadro::testing::echoPluginLoaded()) GTEST_SKIP() << "needs a process that has not loaded the echo plug-in";
    EXPECT_EQ(source->geometry(), content->rect());
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
    // 12.9 - 10 = 2.9 points, just under the threshold; the release then ends this press without a
    // drag.
    moveTo(source, {12.9, 10});
    QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(12, 10));
    EXPECT_EQ(drags, 0);
    moveTo(source, {30, 30}); // no press pending
    EXPECT_EQ(drags, 0);

    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(10, 10));
    // Exactly 3.0 points is enough. The longer move after it belongs to the same press and starts
    // no second drag.
    moveTo(source, {13.0, 10});
    moveTo(source, {20, 20});
    EXPECT_EQ(drags, 1);
    // One type only; no payload function was found, so the type carries no data.
    EXPECT_EQ(formats, QStringList{"com.avid.custom-aax.dawproject"});
    EXPECT_TRUE(data.isEmpty());
    EXPECT_TRUE(logLines.empty());
}

TEST_F(PanelDragSourceTest, AClipWhoseFileWentIsRefusedWithALogLine) {
    // Removed after the source was made, so the refusal shows that the file is looked for when the
    // drag begins.
    std::filesystem::remove(file);
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(5, 5));
    // Ten points is well past the threshold, so distance is not what holds the drag back.
    moveTo(source, {5, 15});
    EXPECT_EQ(drags, 0);
    ASSERT_FALSE(logLines.empty());
    EXPECT_EQ(logLines.back(), "drag refused for Dialog: there is no file at the clip path");
}

TEST_F(PanelDragSourceTest, TheDragImageIsTheGivenOneOrTheContentDrawnOnce) {
    const auto drawn = source->dragImage();
    // A pixmap's size counts device pixels: 120 x 40 at a ratio of 2 gives 240 x 80.
    EXPECT_EQ(drawn.size(), content->size() * drawn.devicePixelRatio());
    // Equal cache keys mean the same pixmap, so the content was not drawn a second time.
    EXPECT_EQ(source->dragImage().cacheKey(), drawn.cacheKey());
    QPixmap given(16, 16);
    auto* withImage = kadro::panelDrag(content, clip, given);
    EXPECT_EQ(withImage->dragImage().cacheKey(), given.cacheKey());
    // With no image but a width of 60 the content is drawn at that width, 120 device pixels at a
    // ratio of 2.
    auto* narrow = kadro::panelDrag(content, clip, std::nullopt, 60);
    EXPECT_EQ(narrow->dragImage().width(), static_cast<int>(60 * narrow->dragImage().devicePixelRatio()));
}

TEST(PanelClipMimeData, ProvidesThePayloadOnlyForTheHostsType) {
    const PanelDragClip clip = PanelAudioClip(PanelURL::file("/a.wav"), "A", 48000, 1, PanelStemFormat::mono);
    int asked = 0;
    kadro::PanelClipMimeData withPayload(clip, [&](const PanelDragClip&) {
        ++asked;
        return std::optional<std::string>("<payload/>");
    });
    // The payload function is not run for a foreign type, only once the host's own type is read.
    EXPECT_EQ(withPayload.data("text/plain"), QByteArray());
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(withPayload.data(kadro::PanelClipMimeData::quillonType), QByteArray("<payload/>"));
    EXPECT_EQ(asked, 1);
    kadro::PanelClipMimeData refused(clip, [](const PanelDragClip&) { return std::optional<std::string>(); });
    // A refused payload leaves the type on offer with empty data, so a drop target still
    // recognises the drag.
    EXPECT_TRUE(refused.hasFormat(kadro::PanelClipMimeData::quillonType));
    EXPECT_TRUE(refused.data(kadro::PanelClipMimeData::quillonType).isEmpty());
}
