// The account screens' widgets, offscreen: Tab taken only for the panel's active window, the welcome's
// Return and swallowed clicks, the gate keeping clicks and keys from the workspace, the code field's
// pastes.
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Support/EntranceRise.h"
#include "Kadro2PanelUI/Components/Support/FadeVisibility.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAccountGateLeave.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelFitRow.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelSignInView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelTabMonitor.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeView.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWelcomeOverlay.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelWorkspaceAccountGate.h"
#include "Kadro2PanelUI/tests/PanelAccessTestSupport.h"
#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <functional>

namespace kadro {
namespace {

using namespace kadro::testing;

// The ASSERT here returns only from this helper, not from the calling test. The failure is still
// recorded, which is what HasFatalFailure() in withEachMotion reads afterwards.
void activate(QWidget& window) {
    window.show();
    window.activateWindow();
    // activateWindow() is only a request to the window system. This call sets Qt's own active
    // window directly, and the Tab monitor's behaviour depends on which window is active.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

TEST(PanelTabMonitorTest, TakesPlainAndShiftTabOnlyForItsActiveWindow) {
    QWidget panel, other;
    auto* field = new QLineEdit(&panel);
    // A second focusable field gives an untaken Tab somewhere to go. Without it `field` would keep
    // the focus either way and the hasFocus() check below would prove nothing.
    auto* next = new QLineEdit(&panel);
    next->move(0, 40);
    auto* otherField = new QLineEdit(&other);
    std::vector<bool> calls;
    new PanelTabMonitor(panel, [&calls](bool backward) { calls.push_back(backward); });
    activate(panel);
    field->setFocus();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The expected callback argument: false for forward, true for backward, nullopt when the
        // monitor must leave the key alone.
        std::optional<bool> call;
    };
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the backward case uses that
    // key. Tab with Control, Alt or Meta belongs to others, and a letter key is never the
    // monitor's.
    const Case cases[] = {
        {Qt::Key_Tab, Qt::NoModifier, false},
        {Qt::Key_Backtab, Qt::ShiftModifier, true},
        {Qt::Key_Tab, Qt::ControlModifier, std::nullopt},
        {Qt::Key_Tab, Qt::AltModifier, std::nullopt},
        {Qt::Key_Tab, Qt::MetaModifier, std::nullopt},
        {Qt::Key_A, Qt::NoModifier, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.modifiers));
        calls.clear();
        // A Tab the monitor leaves alone may have moved the focus to `next`, so each case gives it
        // back first.
        field->setFocus();
        QTest::keyClick(field, c.key, c.modifiers);
        if (c.call) {
            // Comparing with a one-element list checks the direction and also that one key press
            // makes exactly one call.
            ASSERT_EQ(calls, std::vector<bool>{*c.call});
            EXPECT_TRUE(field->hasFocus()); // the field never saw the Tab
        } else {
            EXPECT_TRUE(calls.empty());
        }
    }
    // The monitor still exists while its panel is in the background. A Tab typed in the other
    // window must not reach the callback.
    activate(other);
    calls.clear();
    QTest::keyClick(otherField, Qt::Key_Tab);
    EXPECT_TRUE(calls.empty());
}

TEST(PanelWelcomeOverlayTest, ReturnPressesStartAndClicksStopOnTheCover) {
    QWidget panel;
    panel.resize(600, 400);
    auto* under = new QPushButton("under", &panel);
    // The button fills x 0 to 120 and y 0 to 30, so the clicks at (10, 10) below land on its area,
    // with the overlay covering it.
    under->setGeometry(0, 0, 120, 30);
    int starts = 0, unders = 0;
    QObject::connect(under, &QPushButton::clicked, [&unders] { ++unders; });
    auto* overlay = new PanelWelcomeOverlay(panel, [&starts] { ++starts; });
    activate(panel);
    QTest::mouseClick(&panel, Qt::LeftButton, {}, QPoint(10, 10));
    QTest::mouseClick(overlay, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(unders, 0);
    // A click on the cover is swallowed and does not count as Start. Only Return raises `starts`,
    // on the key press below.
    EXPECT_EQ(starts, 0);
    QTest::keyClick(overlay, Qt::Key_Return);
    EXPECT_EQ(starts, 1);
    // The overlay must match the panel's whole rectangle, otherwise an uncovered strip would let
    // clicks through to the widgets beneath.
    EXPECT_EQ(overlay->geometry(), panel.rect());
}

class PanelAccessWidgetsTest : public PanelAccessFixture {
protected:
    // A sign-in view at 420 x 900 (not shown) for `body`, with Reduce Motion off, then on; off after.
    void withEachMotion(const std::function<void(PanelSignInView& view, bool reduced)>& body) {
        // Both passes share one account state, but each gets its own view, because a view plays
        // its entrance only once.
        auto& access = makeAccess();
        for (const bool reduced : {false, true}) {
            SCOPED_TRACE(reduced);
            // Set before the view is built, so construction and the first show both see the same
            // setting.
            norvi::editor::ReduceMotion::set(reduced);
            PanelSignInView view(access, "Back", [] {});
            view.resize(420, 900);
            body(view, reduced);
            // An ASSERT inside `body` leaves only `body`. The loop is left with break rather than
            // return so that the reset below still runs.
            if (HasFatalFailure()) break;
        }
        // The setting is static and would otherwise leak into the tests that run after this one.
        norvi::editor::ReduceMotion::set(false);
    }
};

TEST_F(PanelAccessWidgetsTest, TheGateKeepsClicksAndKeysFromTheWorkspaceAndAsksBeforeLeaving) {
    auto& access = makeAccess();
    {
        QWidget window;
        window.resize(800, 800);
        auto* layout = new QVBoxLayout(&window);
        auto* workspace = new QWidget(&window);
        auto* button = new QPushButton("run", workspace);
        auto* edit = new QLineEdit(workspace);
        edit->move(0, 40);
        layout->addWidget(workspace);
        int clicks = 0, backs = 0;
        QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        // Declared last in the block, so it is destroyed before the window, the workspace and the
        // counter its callback refers to.
        PanelWorkspaceAccountGate gate(*workspace, access, [&backs] { ++backs; });
        activate(window);
        EXPECT_FALSE(gate.cover());
        // Nobody is asking for an account yet, so a posted leave has nothing to confirm and must
        // not raise the dialog.
        PanelAccountGateLeave::post();
        EXPECT_FALSE(gate.model().isConfirmingLeave().isPresented());

        access.ask([] {});
        ASSERT_TRUE(settle([&] { return gate.cover() != nullptr; }));
        // Qt disables a parent's children with it, so this one flag blocks both the button and the
        // line edit, for the mouse as well as the keyboard.
        EXPECT_FALSE(workspace->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClicks(edit, "typed");
        EXPECT_EQ(clicks, 0);
        EXPECT_EQ(edit->text(), "");
        ASSERT_TRUE(gate.signInView());
        // The sign-in view must stay usable while the workspace is blocked, otherwise there would
        // be no way to sign in.
        EXPECT_TRUE(gate.signInView()->isEnabled());

        PanelAccountGateLeave::post();
        ASSERT_TRUE(settle([&] { return gate.dialog() && gate.dialog()->overlay(); }));
        // The dialog's buttons are addressed by position. Index 1 is the one that leaves, so
        // changing the button order changes what this line does.
        gate.model().dialogButtons()[1].action();
        EXPECT_EQ(backs, 1);
        // Leaving withdraws the cover and enables the workspace again, though no account was ever
        // given.
        ASSERT_TRUE(settle([&] { return !gate.cover(); }));
        EXPECT_TRUE(workspace->isEnabled());
    }
}

TEST_F(PanelAccessWidgetsTest, ThePrimaryButtonFollowsTheFormAndTheNameRowStacksWhenNarrow) {
    auto& access = makeAccess();
    // One width on each side of the 300 used in the check below: 420 keeps the names side by side,
    // 240 stacks them.
    for (const int width : {420, 240}) {
        SCOPED_TRACE(width);
        PanelSignInView view(access, "Back", [] {});
        view.resize(width, 900);
        activate(view);
        idle();
        EXPECT_EQ(view.nameRow()->isRow(), width > 300) << view.nameRow()->width() << " " << view.nameRow()->rowWidth();
        EXPECT_EQ(view.titleLabel()->text(), "Sign up to continue");
        // The view opens on signing up; this switches to signing in, where the empty form keeps
        // the primary button off.
        view.model().switchScreen();
        idle();
        EXPECT_FALSE(view.primaryButton()->isEnabled());
        QTest::keyClicks(view.field(PanelSignInModel::Field::email), "ada@example.com");
        // Three characters are enough here: the sign-in form does not hold the button back for a
        // short password.
        QTest::keyClicks(view.field(PanelSignInModel::Field::password), "abc");
        idle();
        EXPECT_TRUE(view.primaryButton()->isEnabled());
        EXPECT_EQ(view.primaryButton()->text(), "Sign In");
    }
}

// The first show brings the rows in one after another, 0.04 s apart, each fading in as it rises 8 pt on
// its spring; a second show plays nothing. Under Reduce Motion the rows only fade.
TEST_F(PanelAccessWidgetsTest, TheFirstShowBringsTheRowsInOneAfterAnother) {
    withEachMotion([&](PanelSignInView& view, bool reduced) {
        const auto& rows = view.entrance();
        ASSERT_EQ(rows.size(), 5u); // title and subtitle together, fields, primary button, switch row
        for (const auto& row : rows)
            EXPECT_EQ(row->animation().state(), QAbstractAnimation::Stopped) << "nothing before the first show";
        activate(view);
        // This local hides the fixture's settle() inside the lambda. It is the spring's settling
        // time in seconds, not a wait.
        const double settle = PanelSignInView::entranceSpring.settlingTime();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            QVariantAnimation& in = rows[i]->animation();
            ASSERT_EQ(in.state(), QAbstractAnimation::Running) << i;
            // Rows 0 and 1 both start at once, since index 0 is clamped to 0. With a stagger of
            // 0.04 s, row 4 waits 3 * 0.04 = 0.12 s.
            const double delay = PanelSignInView::entranceStagger * std::max<int>(0, int(i) - 1);
            // The wait is part of the animation's own duration, so a later row runs longer. The
            // tolerance of 1 ms covers rounding to whole milliseconds.
            EXPECT_NEAR(in.duration(), (delay + settle) * 1000, 1) << i;
            // The test moves the animation by hand through setCurrentTime, so nothing here depends
            // on real time passing.
            in.setCurrentTime(0);
            EXPECT_EQ(rows[i]->level(), 0) << i;
            EXPECT_EQ(rows[i]->offset(), reduced ? 0 : PanelSignInView::entranceRise) << i;
            in.setCurrentTime(int(delay * 1000)); // still waiting its turn
            EXPECT_EQ(rows[i]->level(), 0) << i;
            in.setCurrentTime(int((delay + 0.1) * 1000));
            EXPECT_GT(rows[i]->level(), 0.2) << i;
            EXPECT_LT(rows[i]->level(), 1) << i;
            // Reaching the full duration also stops a Qt animation, which the Stopped checks after
            // the second show rely on.
            in.setCurrentTime(in.duration());
            EXPECT_EQ(rows[i]->level(), 1) << i;
            EXPECT_EQ(rows[i]->offset(), 0) << i;
        }
        // The graphics effect is needed only while fading; it has to be gone once the row is fully
        // in.
        EXPECT_EQ(view.titleLabel()->graphicsEffect(), nullptr) << "drawn plainly once in";
        EXPECT_EQ(view.primaryButton()->graphicsEffect(), nullptr);
        view.hide();
        view.show();
        for (const auto& row : rows)
            EXPECT_EQ(row->animation().state(), QAbstractAnimation::Stopped) << "the entrance plays once";
    });
}

// After the first show, the rows a change of step brings fade in on the switch spring; rows it takes
// away go at once, and the first show's own step comes without a fade.
TEST_F(PanelAccessWidgetsTest, RowsThatAChangeOfStepBringsFadeInOnTheSwitchSpring) {
    auto& access = makeAccess();
    PanelSignInView view(access, "Back", [] {});
    view.resize(420, 900);
    activate(view);
    idle();
    QWidget* names = view.nameRow();
    // switchFade() gives null for a row that no change of step has brought in yet.
    EXPECT_EQ(view.switchFade(names), nullptr) << "the first step shows without a fade";
    view.model().switchScreen();
    idle();
    EXPECT_TRUE(names->isHidden()) << "signing in: the name row goes at once";
    EXPECT_EQ(view.switchFade(names), nullptr);
    // Back to signing up. The name row returns, and this time it was brought by a step, so it gets
    // a fade.
    view.model().switchScreen();
    idle();
    ASSERT_FALSE(names->isHidden());
    EntranceRise* fade = view.switchFade(names);
    ASSERT_NE(fade, nullptr);
    QVariantAnimation& in = fade->animation();
    ASSERT_EQ(in.state(), QAbstractAnimation::Running);
    EXPECT_NEAR(in.duration(), PanelSignInView::switchSpring.settlingTime() * 1000, 1);
    in.setCurrentTime(0);
    EXPECT_EQ(fade->level(), 0);
    EXPECT_EQ(fade->offset(), 0) << "it fades in place";
    // A quarter of the way in is clearly between the ends, so the level has to lie strictly
    // between 0 and 1 whatever the spring's exact shape.
    in.setCurrentTime(in.duration() / 4);
    EXPECT_GT(fade->level(), 0);
    EXPECT_LT(fade->level(), 1);
    in.setCurrentTime(in.duration());
    EXPECT_EQ(fade->level(), 1);
    EXPECT_EQ(names->graphicsEffect(), nullptr);
}

// The message line fades in on the default animation (0.35 s ease-in-out) on the panel's clock, also
// under Reduce Motion; cleared by a change of step it fades out keeping its text, cleared by an edit it
// goes at once.
TEST_F(PanelAccessWidgetsTest, TheMessageLineFadesInAndOutWithTheStep) {
    withEachMotion([&](PanelSignInView& view, bool) {
        activate(view);
        FadeVisibility& fade = view.messageFade();
        QVariantAnimation& animation = fade.animation();
        EXPECT_TRUE(view.message()->isHidden());
        // The view takes up a model change in a turn of the event loop, so the events are
        // processed before the animation is looked at.
        const auto failWith = [&](const std::string& text) {
            view.model().setError(text);
            QCoreApplication::processEvents();
        };
        failWith("Login failed. Please try again.");
        ASSERT_EQ(animation.state(), QAbstractAnimation::Running);
        EXPECT_EQ(animation.duration(), 350);
        EXPECT_EQ(animation.easingCurve().type(), QEasingCurve::InOutCubic);
        animation.setCurrentTime(0);
        EXPECT_EQ(fade.level(), 0);
        EXPECT_TRUE(view.message()->isVisible());
        animation.setCurrentTime(animation.duration());
        EXPECT_EQ(fade.level(), 1);
        EXPECT_EQ(view.message()->text(), "Login failed. Please try again.");

        view.model().switchScreen();
        QCoreApplication::processEvents();
        ASSERT_EQ(animation.state(), QAbstractAnimation::Running) << "it leaves with the step";
        animation.setCurrentTime(animation.duration() / 2);
        // Ease-in-out is symmetric about its middle, so halfway through the 350 ms the level is
        // 0.5 in either direction.
        EXPECT_NEAR(fade.level(), 0.5, 0.01);
        EXPECT_EQ(view.message()->text(), "Login failed. Please try again.") << "the text stays while it fades";
        animation.setCurrentTime(animation.duration());
        EXPECT_TRUE(view.message()->isHidden());

        // The line is brought fully in again, so that the edit below clears a visible message and
        // not one still fading.
        failWith("Enter a valid email address.");
        animation.setCurrentTime(animation.duration());
        view.model().setEmail("ada@example.com");
        QCoreApplication::processEvents();
        EXPECT_TRUE(view.message()->isHidden()) << "an edit clears it at once";
        EXPECT_EQ(animation.state(), QAbstractAnimation::Stopped);
    });
}

TEST_F(PanelAccessWidgetsTest, APastedCodeFillsTheCellsAndVerifiesOnce) {
    auto& access = makeAccess();
    // The script answers each account request with the same account, so a second verification
    // would succeed too. Only the count at the end can reveal it.
    replyWith(accountReply("u-1", "ada@example.com"));
    PanelVerifyCodeView view(access, "ada@example.com", [] {});
    activate(view);
    ASSERT_TRUE(settle([&] { return view.codeField()->hasFocus(); }));
    // Eight digits with a dash and a space: the separators are dropped and the digits are cut to
    // six, so "12-34 5678" becomes "123456".
    view.codeField()->insert("12-34 5678"); // a paste: one edit of the field
    // QLineEdit::insert() emits textChanged but not textEdited, which Qt keeps for edits by the
    // user. The signal is sent by hand to make the insert count as one.
    Q_EMIT view.codeField()->textEdited(view.codeField()->text());
    EXPECT_TRUE(view.model().isVerifying());
    QTest::keyClick(view.codeField(), Qt::Key_Return); // while the sixth digit's verification runs
    ASSERT_TRUE(settle([&] { return !view.model().isVerifying(); }));
    // Gives a wrongly sent second request time to reach the daemon before the requests are
    // counted.
    idle();
    EXPECT_EQ(view.codeField()->text(), "123456");
    std::size_t verifications = 0;
    for (const auto& r : accountRequests())
        if (r.value<PanelAccountRequest>().action == PanelAccountRequest::Action::verifySignUpCode) ++verifications;
    EXPECT_EQ(verifications, 1u);
    EXPECT_EQ(access.account()->userId, "u-1");
}

} // namespace
} // namespace kadro
