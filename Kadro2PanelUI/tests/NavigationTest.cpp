/*
 * Checks how a change of screen runs from the route to the moving widgets. AppNavigator holds the
 * route and derives a direction from the old and the new one, PageTransition turns direction,
 * phase and the reduce-motion setting into an offset and an opacity, and PageTransitionStack
 * animates real pages. The first tests go through tables of cases for the navigator, routes and
 * transitions. The stack tests share a helper that changes the route first, shows the new page
 * next and then sets the animation's time by hand, so no waiting is needed.
 */
#include "Kadro2PanelUI/Navigation/PageTransitionStack.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using Direction = AppNavigator::Direction;
using Phase = PageTransition::Phase;

const AppRoute aafRoute = AppRoute::analyzing(AnalysisSource::aaf("/Media/Reel 1.aaf"));
const AppRoute currentSessionRoute =
    AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::currentSession()));

// The setting is shared beyond one stack, so the destructor turns it off for the tests that
// follow. It sets false rather than the earlier value, so an inner scope would also end an outer
// one.
struct ReduceMotionScope {
    explicit ReduceMotionScope(bool on) { norvi::editor::ReduceMotion::set(on); }
    ~ReduceMotionScope() { norvi::editor::ReduceMotion::set(false); }
};

TEST(AppNavigator, DirectionFollowsTheScreenOrder) {
    struct Case {
        AppRoute from, to;
        Direction expected;
    };
    // Moves between an AAF analysis and the visualizer are forward both ways, and so is a move to
    // the same screen. Going to the start screen, or from the session data to arranging, is back.
    const std::vector<Case> cases{
        {AppRoute::processing(), AppRoute::start(), Direction::back},
        {AppRoute::start(), aafRoute, Direction::forward},
        {aafRoute, AppRoute::visualizer(), Direction::forward},
        {AppRoute::visualizer(), aafRoute, Direction::forward},
        {AppRoute::sessionData(), AppRoute::arrangingMultiAAF({"/a.aaf"}), Direction::back},
        {AppRoute::splitter(), AppRoute::sessionData(), Direction::back},
        {AppRoute::start(), AppRoute::start(), Direction::forward},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        AppNavigator navigator;
        navigator.go(cases[i].from);
        int notices = 0;
        // Registered after the first go, so the count covers only the move under test. An observer
        // that reads route() still gets the old screen, so it has to wait for go to finish before
        // it uses the new one.
        navigator.observe([&] {
            ++notices;
            EXPECT_EQ(navigator.route(), cases[i].from) << "observers hear before the change";
        });
        navigator.go(cases[i].to);
        EXPECT_EQ(navigator.direction(), cases[i].expected) << "case " << i;
        EXPECT_EQ(navigator.route(), cases[i].to) << "case " << i;
        EXPECT_EQ(notices, 1) << "case " << i << ": the same route notifies too";
    }
}

TEST(AppRoute, EqualityComparesCaseAndPayload) {
    struct Case {
        AppRoute a, b;
        bool equal;
    };
    const auto sessionFile = [](const char* path) {
        return AppRoute::analyzing(AnalysisSource::proToolsSession(ZedizoveSource::sessionFile(path)));
    };
    // The order of the paths counts, and a route with an empty list still differs from one of
    // another kind.
    const std::vector<Case> cases{
        {AppRoute::arrangingMultiAAF({"/a", "/b"}), AppRoute::arrangingMultiAAF({"/b", "/a"}), false},
        {AppRoute::arrangingMultiAAF({"/a", "/b"}), AppRoute::arrangingMultiAAF({"/a", "/b"}), true},
        {sessionFile("/s.ptx"), sessionFile("/s.ptx"), true},
        {sessionFile("/s.ptx"), sessionFile("/t.ptx"), false},
        {sessionFile("/s.ptx"), currentSessionRoute, false},
        {AppRoute::visualizer(), AppRoute::visualizer(), true},
        {AppRoute::visualizer(), AppRoute::sessionData(), false},
        {AppRoute::arrangingMultiAAF({}), AppRoute::start(), false},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(cases[i].a == cases[i].b, cases[i].equal) << "case " << i;
}

TEST(AppRoute, SettingsAreFromAAF) {
    struct Case {
        AppRoute route;
        std::optional<bool> argument;
        bool expected;
    };
    // The argument decides only for the session data, processing and visualizer routes; for
    // session data, leaving it out means true. An analysis knows its own source, so a Pro Tools
    // session gives false even when true is passed, and an AAF gives true even when false is
    // passed.
    const std::vector<Case> cases{
        {AppRoute::sessionData(), std::nullopt, true},
        {AppRoute::sessionData(), false, false},
        {AppRoute::processing(), false, false},
        {AppRoute::visualizer(), true, true},
        {currentSessionRoute, true, false},
        {currentSessionRoute, std::nullopt, false},
        {aafRoute, false, true},
        {AppRoute::analyzing(AnalysisSource::multiAAF({})), false, true},
        {AppRoute::start(), false, true},
        {AppRoute::arrangingMultiAAF({"/a"}), false, true},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(cases[i].route.settingsAreFromAAF(cases[i].argument), cases[i].expected) << "case " << i;
}

TEST(PageTransition, OffsetsAndOpacityByPhaseDirectionAndReduceMotion) {
    // This navigator is left untouched, as a fresh one already points forward. The other needs two
    // moves, because only going from processing to start turns it back.
    AppNavigator forward;
    AppNavigator back;
    back.go(AppRoute::processing());
    back.go(AppRoute::start());
    struct Case {
        const AppNavigator* navigator;
        Phase phase;
        bool reduceMotion;
        double offset, opacity;
    };
    // An arriving page starts a full width away on the side it comes from, and a leaving page ends
    // on the opposite side. Reduce motion sets the offset to 0 but leaves the opacity alone, so
    // the change remains visible as a fade.
    const std::vector<Case> cases{
        {&forward, Phase::arriving, false, 300, 0}, {&forward, Phase::leaving, false, -300, 0},
        {&back, Phase::arriving, false, -300, 0},   {&back, Phase::leaving, false, 300, 0},
        {&forward, Phase::shown, false, 0, 1},      {&back, Phase::arriving, true, 0, 0},
        {&forward, Phase::leaving, true, 0, 0},     {&back, Phase::shown, true, 0, 1},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PageTransition transition{cases[i].navigator, cases[i].phase, cases[i].reduceMotion};
        EXPECT_EQ(transition.offset(300), cases[i].offset) << "case " << i;
        EXPECT_EQ(transition.opacity(), cases[i].opacity) << "case " << i;
    }
}

// The stack's pages at the start and the end of a change of screen.
struct Slide {
    int arrivingStartX, leavingEndX;
};

Slide slide(AppRoute from, AppRoute to, bool reduceMotion,
            PageTransitionStack::Entry oldEntry = PageTransitionStack::Entry::slides,
            PageTransitionStack::Entry newEntry = PageTransitionStack::Entry::slides) {
    // Set before the stack is made and kept until the function returns, so the whole change runs
    // under one setting.
    ReduceMotionScope reduce(reduceMotion);
    AppNavigator navigator;
    navigator.go(from);
    PageTransitionStack stack(navigator);
    stack.resize(400, 300);
    stack.showPage(new QLabel("old"), oldEntry);
    EXPECT_EQ(stack.animation().state(), QAbstractAnimation::Stopped) << "the first page shows at once";
    EXPECT_EQ(stack.page()->geometry(), QRect(0, 0, 400, 300));
    // A QPointer turns null when its widget is deleted, which lets the check below see that the
    // old page is gone.
    QPointer<QWidget> old = stack.page();

    // The route changes before the new page is shown, since the slide takes its side from the
    // navigator's direction.
    navigator.go(to);
    stack.showPage(new QLabel("new"), newEntry);
    EXPECT_FALSE(old) << "the old page goes at once; a picture of it leaves";
    // Fetched now because the stack gives up the picture once the animation ends.
    QPointer<QWidget> leaving = stack.leavingPage();
    // At time 0 the new page stands at its starting place, a full stack width of 400 to one side
    // when it slides.
    stack.animation().setCurrentTime(0);
    Slide result{stack.page()->x(), 0};
    EXPECT_NE(leaving, nullptr);
    stack.animation().setCurrentTime(stack.animation().duration());
    EXPECT_EQ(stack.page()->geometry(), QRect(0, 0, 400, 300));
    EXPECT_EQ(stack.leavingPage(), nullptr) << "the picture goes once the change ends";
    // The stack no longer reports the picture here, but the widget can still exist and give its
    // last position. If it were already deleted, the result would be 0, which the sliding cases
    // would report as a failure.
    result.leavingEndX = leaving ? leaving->x() : 0;
    return result;
}

TEST(PageTransitionStack, SlidesBothWaysAndOnlyFadesUnderReduceMotion) {
    const Slide forward = slide(AppRoute::start(), aafRoute, false);
    EXPECT_EQ(forward.arrivingStartX, 400) << "the new page comes in from the right";
    EXPECT_EQ(forward.leavingEndX, -400);
    const Slide back = slide(AppRoute::processing(), AppRoute::start(), false);
    EXPECT_EQ(back.arrivingStartX, -400) << "back: the start screen comes in from the left";
    EXPECT_EQ(back.leavingEndX, 400);
    const Slide reduced = slide(AppRoute::start(), aafRoute, true);
    EXPECT_EQ(reduced.arrivingStartX, 0);
    EXPECT_EQ(reduced.leavingEndX, 0);
}

TEST(PageTransitionStack, APlainPageAppearsAtOnceAndLeavesWithAFade) {
    using Entry = PageTransitionStack::Entry;
    // The entry kind belongs to the page, not to the change: the plain new page stands at 0 from
    // the start, while the old one slides to 400 because the direction is back.
    const Slide arriving = slide(AppRoute::processing(), AppRoute::start(), false, Entry::slides, Entry::plain);
    EXPECT_EQ(arriving.arrivingStartX, 0);
    EXPECT_EQ(arriving.leavingEndX, 400) << "the page it replaces still slides away";
    const Slide leaving = slide(AppRoute::start(), aafRoute, false, Entry::plain, Entry::slides);
    EXPECT_EQ(leaving.arrivingStartX, 400);
    // The kind given when the page was shown also decides how it leaves, so a plain page stays at
    // 0 even though its successor slides in from 400.
    EXPECT_EQ(leaving.leavingEndX, 0) << "it leaves in place, fading";

    AppNavigator navigator;
    PageTransitionStack stack(navigator);
    stack.showPage(new QLabel("old"), Entry::slides);
    // Unlike a plain page, one shown at once starts no animation and leaves no picture of the page
    // before it.
    stack.showPage(new QLabel("new"), Entry::atOnce);
    EXPECT_EQ(stack.animation().state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(stack.leavingPage(), nullptr);
}

} // namespace
} // namespace kadro
