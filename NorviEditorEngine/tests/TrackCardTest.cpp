/*
 * Tests the card that draws one clip on a lane: clicks, moves, trims, its lift and slide back, and
 * what it paints. The fixture fills the engine with clips, each test builds the view with
 * makeView, and mouse gestures then go from the card to the engine. While a drag is under way the
 * card shows a preview and tells the waveform renderer through an override; the engine changes on
 * release and may snap or limit the result. settleAll lets the view catch up with the engine, and
 * step advances the springs. At the scale used here 100 points are one second.
 */
#include "MultiTrackViewFixtures.h"

#include "NorviEditorEngine/Views/Components/MaterializeFade.h"
#include "NorviEditorEngine/Views/Ink/EditorInk.h"
#include "NorviEditorEngine/Views/Motion/EditorSpring.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"
#include "NorviEditorEngine/Views/Track/TrimHandleView.h"
#include "NorviEditorEngine/Views/Waveform/Metal/ClipRenderOverrideStore.h"
#include "NorviEditorEngine/Views/Waveform/WaveformCanvasView.h"

#include <QGraphicsDropShadowEffect>

#include <algorithm>
#include <functional>

namespace norvi::editor::viewtests {
namespace {

// Building the view is left to the tests, so that they can change options first; makeView is what
// puts them to use.
class ClipCard : public MultiTrackViewTest {
protected:
    // Two lanes; the first holds a clip at 2 s of 1 s, 0.5 s into a 3 s file.
    void SetUp() override {
        // The base has to run first, since it provides the engine the tracks are added to.
        MultiTrackViewTest::SetUp();
        // Three seconds at 8000 samples a second make a file of 24,000 samples. The first clip
        // uses 0.5 s to 1.5 s of it, which leaves room to trim outwards at both ends.
        const auto file = wav("tone.wav", enginetests::spans(8000, {{3.0, 0.5f}}));
        run(shared->addTracks(
            {{"a", {"cat", 0x336699}, {{kadro::Uuid::random(), file, 2, 0.5, 1.0, std::nullopt}}},
             {"b", {"cat", 0x336699}, {{kadro::Uuid::random(), file, 6, 0, 1.0, std::nullopt}}}}));
        clip = shared->tracks()[0].clips[0].id;
    }
    // Asks for the card by clip id at each call, so a test does not hold on to a widget from
    // before a rebuild.
    TrackCardView& card() const { return MultiTrackViewTest::card(clip); }
    void select() {
        shared->clickClip(clip, false, false);
        settleAll();
    }
    // The engine hands its tracks to the player when an edit goes through, so the number of these
    // calls tells how many edits were committed.
    int setTracksCalls() const {
        return int(std::count(player->calls.begin(), player->calls.end(), "setTracks"));
    }

    kadro::Uuid clip;
};

TEST_F(ClipCard, FivePointsIsAClickSixStartsAGesture) {
    makeView();
    // The clip starts at 2 s and the button comes up 45 points into it, hence 2.45. The press at
    // 40 would have given 2.4.
    drag(card(), {40, 40}, {45, 40});
    EXPECT_EQ(shared->selectedClipID(), clip) << "5 points: a click selects";
    EXPECT_DOUBLE_EQ(player->seeks.back(), 2.45) << "and seeks to the release";
    // A move by 106 points asks for a start of 3.06 s, which the engine snaps to 3.
    drag(card(), {40, 40}, {40 + 106, 40});
    settleAll();
    EXPECT_DOUBLE_EQ(clipOf(clip).startTime, 3) << "6 points and more: a move, snapped by the engine";
}

TEST_F(ClipCard, TheModeTable) {
    using M = ClipBodyDrag::Mode;
    // tx and ty are the travel from the press; horizontal and lane say whether moves in time and
    // between lanes are allowed. The larger travel picks the direction, and if that direction is
    // not allowed the drag selects instead.
    struct Case {
        double tx, ty;
        PointerKeys keys;
        bool horizontal, lane;
        M expected;
    };
    const PointerKeys control{false, false, true, false};
    // Equal travel counts as vertical: (7, 7) selects when lane moves are off and moves when they
    // are on. Control selects even where both moves are allowed.
    const std::vector<Case> cases{
        {10, 2, {}, true, true, M::move},        {10, 2, {}, false, true, M::select},
        {2, 10, {}, true, true, M::move},        {2, 10, {}, true, false, M::select},
        {7, 7, {}, true, false, M::select},      {7, 7, {}, false, true, M::move},
        {10, 0, control, true, true, M::select}, {-10, 2, {}, false, false, M::select},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrackCard::decideMode(c.tx, c.ty, c.keys, c.horizontal, c.lane), c.expected)
            << c.tx << "," << c.ty << " h=" << c.horizontal << " l=" << c.lane;
}

TEST_F(ClipCard, AMovedCardLiftsAndFollowsThePointer) {
    options.allowsClipHorizontalMove = false;
    makeView();
    TrackCardView& view = card();
    const QRect rest = placed(view);
    PointerDrag pointer(view, {40, 40});
    // Travel of (3, 4) is exactly 5 points, still a click. The card follows vertically all the
    // same, so it does not jump when the drag begins.
    pointer.moveBy({3, 4});
    EXPECT_EQ(view.card().liftY(), 4) << "a pending move follows vertically from the press";
    // Offsets count from the press and do not add up, so the card is now 30 points down, not 34.
    pointer.moveBy({20, 30});
    EXPECT_TRUE(view.card().isLifted(false));
    EXPECT_EQ(lanes().liftLevel(clip), 0) << "the lift starts on the spring";
    // Centres are compared because the lifted card grows around its middle, which moves its
    // corners.
    EXPECT_EQ(placed(view).center(), rest.center() + QPoint(0, 30)) << "no x offset without time moves";
    step(EditorSpring::reorder().settlingTime());
    EXPECT_NEAR(lanes().liftLevel(clip), 1, 1e-3);
    const auto* shadow = dynamic_cast<QGraphicsDropShadowEffect*>(view.graphicsEffect());
    ASSERT_NE(shadow, nullptr);
    EXPECT_NEAR(shadow->offset().y(), 6, 0.01);
    EXPECT_GT(view.width(), rest.width()) << "grown by 2 %";
    // The renderer is told the same offset as the card, with no x part while moves in time are
    // off; otherwise the waveform would part from its card.
    const auto* live = std::get_if<ClipRenderOverrideStore::Live>(&layout().clipOverrides()->phase());
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->value.offsetX, 0);
    EXPECT_EQ(live->value.offsetY, 30);
    // The drop ends in the same lane, so nothing is committed and the card has to go home. The
    // view's clock has not moved yet, so it is still drawn 30 points down.
    pointer.releaseBy({20, 30});
    settleAll();
    EXPECT_FALSE(view.card().isLifted(false));
    EXPECT_TRUE(lanes().isSliding(clip)) << "let go, it springs back from where it was drawn";
    EXPECT_EQ(placed(view).center(), rest.center() + QPoint(0, 30));
    step(0.1);
    EXPECT_GT(placed(view).center().y(), rest.center().y());
    EXPECT_LT(placed(view).center().y(), rest.center().y() + 30);
    step(EditorSpring::reorder().settlingTime());
    EXPECT_FALSE(lanes().isSliding(clip));
    // After landing, the shadow effect is removed and the rectangle is exactly the old one, with
    // no growth left over from the spring.
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    EXPECT_EQ(placed(view), rest);

    // This is a process-wide setting, so it is switched back at the end for the tests that follow.
    // The card does not grow now, so its corner can be compared directly.
    ReduceMotion::set(true);
    PointerDrag calm(view, {40, 40});
    calm.moveBy({0, 30});
    EXPECT_FALSE(view.card().isLifted(ReduceMotion::isOn())) << "reduce motion: no growth, no shadow";
    EXPECT_EQ(lanes().liftLevel(clip), 0);
    EXPECT_EQ(placed(view).topLeft(), rest.topLeft() + QPoint(0, 30)) << "but it still follows";
    calm.releaseBy({0, 30});
    settleAll();
    EXPECT_FALSE(lanes().isSliding(clip)) << "and jumps back";
    EXPECT_EQ(placed(view), rest);
    ReduceMotion::set(false);
}

TEST_F(ClipCard, ClicksByModifier) {
    makeView();
    const auto click = [&](Qt::KeyboardModifiers keys) {
        QTest::mouseClick(&card(), Qt::LeftButton, keys, QPoint(50, 40));
        settleAll();
    };
    // A range is selected first so that the clicks can show the difference: option leaves it and
    // control clears it.
    shared->selectRange(0, 1);
    const auto seeks = player->seeks.size();
    click(Qt::AltModifier);
    EXPECT_EQ(player->seeks.size(), seeks + 1) << "option moves the playhead";
    EXPECT_FALSE(shared->selectedClipID()) << "and leaves the selection";
    EXPECT_TRUE(shared->selection()) << "an option-click keeps the range";
    click(Qt::MetaModifier);
    EXPECT_EQ(shared->selectedClipID(), clip) << "control selects the clip alone";
    EXPECT_EQ(player->seeks.size(), seeks + 1) << "without seeking";
    EXPECT_FALSE(shared->selection()) << "and clears the range";
    // The toggle leaves the lane out of the selected set, and the shift-click after it brings the
    // lane back in. Neither click seeks.
    click(Qt::ControlModifier);
    EXPECT_FALSE(shared->selectedClipID()) << "command toggles the lane instead";
    EXPECT_TRUE(shared->selectedTrackIDs().empty());
    click(Qt::ShiftModifier);
    EXPECT_TRUE(shared->selectedTrackIDs().contains(shared->tracks()[0].id));
    EXPECT_EQ(player->seeks.size(), seeks + 1);
    click({});
    EXPECT_EQ(shared->selectedClipID(), clip);
    EXPECT_EQ(player->seeks.size(), seeks + 2);
}

TEST_F(ClipCard, LooksByBackend) {
    makeView();
    EXPECT_NE(card().waveformView(), nullptr) << "the shape backend draws its own waveform";
    // Offsets are in samples: 0.5 s x 8000 = 4000, and the clip's one second gives a count of
    // 8000.
    EXPECT_EQ(card().waveformView()->sampleOffset(), 4000) << "0.5 s into the file";
    EXPECT_EQ(card().waveformView()->sampleCount(), 8000);
    const bool dark = EditorInk::isDark(card());
    EXPECT_DOUBLE_EQ(card().borderWidth(), 1.2);
    EXPECT_EQ(card().borderColor(), EditorInk::hairline(dark));
    select();
    EXPECT_DOUBLE_EQ(card().borderWidth(), 2.2);
    EXPECT_EQ(card().borderColor(), colorFromHex(EditorInk::legible(0x336699, dark, 3.0)));
    EXPECT_NE(card().leadingHandle(), nullptr) << "handles only while selected";

    // The old view goes before the backend changes, because the choice is taken up when a view is
    // made.
    view.reset();
    options.waveformBackend = WaveformRenderingBackend::metal;
    makeView();
    EXPECT_EQ(card().waveformView(), nullptr) << "the overlay paints fill and waveform";
    EXPECT_TRUE(card().card().isMetalDrawn());
    EXPECT_EQ(card().card().opacity(), 1);
}

// A card fades in on its first show by painting itself at the fade's level, without an effect.
TEST_F(ClipCard, ACardFadesInByPaintingItself) {
    QWidget row;
    std::vector<double> levels;
    // The callback receives each level of the fade, and the row has to paint itself at that level.
    // The record shows that the levels start at 0, end at 1 and do not go back.
    MaterializeFade::apply(row, true, [&](double level) { levels.push_back(level); });
    row.show();
    EXPECT_TRUE(MaterializeFade::isFading(row));
    EXPECT_EQ(row.graphicsEffect(), nullptr);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels.front(), 0) << "starts transparent";
    // The fade runs on real time through the event loop, not on the clock that step moves, so the
    // test waits for it, up to 3 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !MaterializeFade::isFading(row); }, 3000));
    EXPECT_EQ(levels.back(), 1);
    EXPECT_TRUE(std::is_sorted(levels.begin(), levels.end()));

    makeView();
    EXPECT_EQ(card().graphicsEffect(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&] { return card().fadeLevel() == 1; }, 3000));
    EXPECT_FALSE(MaterializeFade::isFading(card()));
}

// The face a card keeps between paints is drawn again whenever its look changes: at every step it
// is the face a new card with the same inputs paints.
TEST_F(ClipCard, AKeptFaceFollowsTheLook) {
    makeView();
    // During the fade a card paints itself partly transparent, and its picture would differ from
    // the settled one for that reason alone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MaterializeFade::isFading(card()); }, 3000));
    const auto face = [](TrackCardView& view) {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        // Empty render flags leave out the window background and the child widgets, such as the
        // trim handles, which a bare new card does not have.
        view.render(&image, QPoint(), QRegion(), QWidget::RenderFlags()); // the card alone
        return image;
    };
    // Palette, font, inputs and size are copied over because each of them affects the picture. A
    // card made this way has no earlier face to reuse, so it serves as the reference.
    const auto fresh = [&](TrackCardView& view) {
        TrackCardView made;
        made.setPalette(view.palette());
        made.setFont(view.font());
        made.setInputs(view.card().in);
        made.resize(view.size());
        return face(made);
    };
    const auto rename = [&] {
        TrackCard::Inputs in = card().card().in;
        in.clip.name = "a name longer than the card is wide";
        card().setInputs(std::move(in));
    };
    const auto darken = [&] {
        QPalette palette = card().palette();
        palette.setColor(QPalette::Window, QColor(30, 30, 32));
        palette.setColor(QPalette::WindowText, Qt::white);
        card().setPalette(palette);
    };
    // The changes build on one another: the narrower card is also selected and renamed, and the
    // dark one is all three.
    const std::vector<std::pair<const char*, std::function<void()>>> changes{
        {"as made", [] {}},
        {"selected", [&] { select(); }},
        {"renamed", rename},
        {"narrower", [&] { card().resize(card().width() / 2, card().height()); }},
        {"dark", darken},
        {"too wide to keep", [&] { card().resize(40000, card().height()); }}, // drawn each time
    };
    for (const auto& [name, change] : changes) {
        change();
        // The first paint may draw the face anew; the second is the one that would reveal an
        // outdated face.
        face(card()); // painted once, then kept
        EXPECT_EQ(face(card()), fresh(card())) << name;
    }
}

// Seconds become samples between 0 and the file's length. The limit has to apply before the
// conversion to an integer, as 1e300 does not fit one. Infinity gives 0 and not the file's end,
// the same as a value that is not a number.
TEST_F(ClipCard, SampleWindowsClampToTheFile) {
    EXPECT_EQ(TrackCard::samples(0.5, 8000, 24000), 4000);
    EXPECT_EQ(TrackCard::samples(-1, 8000, 24000), 0);
    EXPECT_EQ(TrackCard::samples(1e300, 8000, 24000), 24000);
    EXPECT_EQ(TrackCard::samples(std::nan(""), 8000, 24000), 0);
    EXPECT_EQ(TrackCard::samples(std::numeric_limits<double>::infinity(), 8000, 24000), 0);
}

TEST_F(ClipCard, TrimPreviewsStopAtTheSourceAndTheMinimum) {
    makeView();
    select();
    TrackCardView& view = card();
    const auto preview = [&] { return view.card().previewClip(); };
    const auto overridden = [&] {
        const auto* live = std::get_if<ClipRenderOverrideStore::Live>(&layout().clipOverrides()->phase());
        return live ? std::optional(live->value) : std::nullopt;
    };
    PointerDrag head(*view.leadingHandle(), {3, 10});
    // The drag asks for 2 s to the left, but just 0.5 s of source lies before the clip. The start
    // therefore stops at 2 - 0.5 = 1.5 s, which is x 150.
    head.moveBy({-200, 0});
    EXPECT_DOUBLE_EQ(preview().sourceStart, 0) << "stops at the source's start";
    EXPECT_DOUBLE_EQ(preview().startTime, 1.5);
    ASSERT_TRUE(overridden());
    EXPECT_DOUBLE_EQ(overridden()->previewStartTime, 1.5);
    EXPECT_EQ(placed(view).x(), lanes().fromContent(QPointF(150, 0)).x()) << "the left edge follows";
    head.moveBy({300, 0});
    EXPECT_NEAR(preview().duration, 0.05, 1e-12) << "stops 0.05 s before the end";
    EXPECT_NEAR(overridden()->previewDuration, 0.05, 1e-12);
    // Released where it was pressed, the trim changes nothing, so the tail below starts from the
    // original clip.
    head.releaseBy({0, 0});
    settleAll();

    select();
    PointerDrag tail(*card().trailingHandle(), {3, 10});
    // From 0.5 s into a 3 s file there are 2.5 s left, so the end cannot pass 2 + 2.5 = 4.5 s.
    tail.moveBy({500, 0});
    EXPECT_DOUBLE_EQ(card().card().previewClip().endTime(), 4.5) << "stops at the end of the file";
    tail.moveBy({-500, 0});
    EXPECT_NEAR(card().card().previewClip().duration, 0.05, 1e-12);
    EXPECT_DOUBLE_EQ(card().card().previewClip().startTime, 2);
    tail.releaseBy({0, 0});
}

TEST_F(ClipCard, ATrimCommitsOnceOnReleaseWhereTheEngineSnaps) {
    makeView();
    select();
    const int before = setTracksCalls();
    QTest::mouseClick(card().trailingHandle(), Qt::LeftButton, {}, QPoint(3, 10));
    EXPECT_EQ(setTracksCalls(), before) << "a press without travel commits nothing";
    PointerDrag tail(*card().trailingHandle(), {3, 10});
    tail.moveBy({20, 0});
    tail.moveBy({37, 0});
    // 37 points past the old end of 3 s is 3.37 s. The preview shows the raw edge; snapping waits
    // for the commit.
    EXPECT_NEAR(card().card().previewClip().endTime(), 3.37, 1e-9) << "the preview follows freely";
    EXPECT_EQ(setTracksCalls(), before);
    tail.releaseBy({37, 0});
    EXPECT_EQ(setTracksCalls(), before + 1);
    EXPECT_DOUBLE_EQ(clipOf(clip).endTime(), 3) << "the engine snaps the committed edge";
    // Right after the release, before the view has caught up, the override is no longer live but
    // waiting for the commit.
    EXPECT_TRUE(
        std::holds_alternative<ClipRenderOverrideStore::PendingCommit>(layout().clipOverrides()->phase()));
    settleAll();
    // Snapping goes off here, or an edge at 3.01 s would be pulled back to 3. Handles have no
    // click distance like the card's body, so even one point counts.
    shared->toggleSnap();
    PointerDrag one(*card().trailingHandle(), {3, 10});
    one.moveBy({1, 0});
    one.releaseBy({1, 0});
    EXPECT_NEAR(clipOf(clip).endTime(), 3.01, 1e-9) << "a 1-point move commits a trim of that size";
}

TEST_F(ClipCard, AHeadTrimBackIntoThePreviousClipStopsAtItsEnd) {
    const auto file = wav("long.wav", enginetests::spans(8000, {{6.0, 0.5f}}));
    run(shared->addTracks({{"c",
                            {"cat", 0x336699},
                            {{kadro::Uuid::random(), file, 0, 0, 1.0, std::nullopt},
                             {kadro::Uuid::random(), file, 2, 2, 1.0, std::nullopt}}}}));
    // With snapping off, the end result of 1 s comes from the neighbour's end and not from a snap
    // to a whole second.
    shared->toggleSnap();
    // SetUp added two lanes, so the new one has index 2. Its second clip starts 2 s into the file,
    // which leaves enough source for a 1.8 s trim to the left.
    const kadro::Uuid second = shared->tracks()[2].clips[1].id;
    makeView();
    shared->clickClip(second, false, false);
    settleAll();
    PointerDrag head(*MultiTrackViewTest::card(second).leadingHandle(), {3, 10});
    head.moveBy({-180, 0});
    EXPECT_DOUBLE_EQ(MultiTrackViewTest::card(second).card().previewClip().startTime, 0.2)
        << "the preview overlaps the previous clip";
    head.releaseBy({-180, 0});
    EXPECT_DOUBLE_EQ(clipOf(second).startTime, 1) << "the commit stops at its end";
}

// A name of underscores alone still shows: the name line is not cut at its baseline.
TEST_F(ClipCard, UnderscoresOfTheNameShow) {
    makeView();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !MaterializeFade::isFading(card()); }, 3000));
    const auto strip = [&](const std::string& name) {
        TrackCard::Inputs in = card().card().in;
        in.clip.name = name;
        card().setInputs(std::move(in));
        QImage image(card().size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        card().render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        // The last row of the strip is left out because it holds the rule. The two pictures differ
        // in the name alone, so any difference has to come from the underscores.
        return image.copy(0, 0, image.width(), int(TrackCard::stripHeight) - 1);
    };
    EXPECT_NE(strip("________"), strip("")) << "the underscores are drawn above the strip's rule";
}

} // namespace
} // namespace norvi::editor::viewtests
