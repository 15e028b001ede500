/*
 * Tests the dialog kit in layers, from the order a card gives its buttons, through a dialog shown
 * over a real window, to the size and colours of the button plates. Layout cases read a
 * KadroDialogCard directly and need no window. Behaviour cases go through DialogFixture, which
 * opens the dialog by setting a PresentationFlag and then sends real key or mouse events. The flag
 * is the shared state: setting it shows the overlay, and each way out must clear it before the
 * chosen button's action runs.
 */
#include "Kadro2PanelUI/Components/Buttons/KadroCTAStyle.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogCardView.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogModifier.h"
#include "Kadro2PanelUI/Components/Dialog/KadroDialogOverlay.h"
#include "Kadro2PanelUI/Components/Buttons/PlateButton.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

namespace kadro {
namespace {

using Role = KadroDialogButton::Role;

// What the card makes of a button list: the column top to bottom, with "*" after the default and "!"
// after buttons answering Escape, and whether the hidden Escape button is needed.
std::string layoutOf(const std::vector<KadroDialogButton>& buttons) {
    // The card needs a flag to be built, but the layout is read without ever presenting it.
    PresentationFlag flag;
    KadroDialogCard card("Title", std::nullopt, buttons, flag);
    std::string out;
    for (const auto& entry : card.column()) {
        if (!out.empty()) out += ", ";
        out += entry.button->label.toStdString() + (entry.isDefault ? "*" : "") + (entry.answersEscape ? "!" : "");
    }
    return out + (card.needsHiddenEscape() ? " | hidden escape" : "");
}

// The default button moves to the top, cancel buttons go to the bottom, and the others keep their
// order. Of several marked defaults the first wins, so A, B, C with B and C marked gives "B*, A,
// C". With none marked, the first button that is not a cancel becomes the default: No, Never, Yes
// gives "Yes*". A lone Cancel gets no default. A cancel button that is itself the default does not
// answer Escape, so the hidden button is needed, as it is when there is no cancel at all.
TEST(KadroDialogCard, ButtonListsGiveTheColumnDefaultAndEscape) {
    struct Case {
        std::vector<KadroDialogButton> buttons;
        std::string expected;
    };
    const std::vector<Case> cases{
        {{{"Cancel", Role::cancel, false}, {"Discard", Role::destructive, false}, {"Save", Role::standard, true}},
         "Save*, Discard, Cancel!"},
        {{{"Keep going", Role::cancel, true}, {"Stop", Role::destructive, false}}, "Keep going*, Stop | hidden escape"},
        {{{"Cancel", Role::cancel, false}}, "Cancel!"},
        {{{"Stop", Role::destructive, false}, {"Cancel", Role::cancel, false}}, "Stop*, Cancel!"},
        {{}, " | hidden escape"},
        {{{"A", Role::standard, false}, {"B", Role::standard, true}, {"C", Role::standard, true}}, "B*, A, C | hidden escape"},
        {{{"No", Role::cancel, false}, {"Never", Role::cancel, false}, {"Yes", Role::standard, false}},
         "Yes*, No!, Never!"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(layoutOf(cases[i].buttons), cases[i].expected) << "case " << i;
}

// A page in a window, a dialog over it and a record of what ran with the flag as it stood.
struct DialogFixture {
    PresentationFlag flag; // outlives the window and the dialog over it
    std::vector<std::string> ran;
    QWidget window;
    // Owned by the window, which deletes it. It plays the part of page content that had the focus
    // before the dialog opened.
    QLineEdit* pageField = new QLineEdit(&window);

    KadroDialogButton button(const char* label, Role role, bool isDefault) {
        // The action notes whether the flag was still set when it ran. An expected list of bare
        // labels therefore also proves that the flag was cleared first. It captures this, so the
        // fixture must stay where it was created.
        return {label, role, isDefault, [this, label] {
                    ran.push_back(std::string(label) + (flag.isPresented() ? " (flag still set)" : ""));
                }};
    }

    // The order counts: the window is shown and activated, and the page field focused, before the
    // flag is set, so the dialog opens over a page that holds the keyboard. Events are processed
    // before the overlay is fetched.
    KadroDialogOverlay* present(std::vector<KadroDialogButton> buttons) {
        window.resize(400, 300);
        auto* modifier = kadroDialog(window, "Stop the analysis?", flag, "It has read 40 %.", std::move(buttons));
        window.show();
        QApplication::setActiveWindow(&window);
        pageField->setFocus();
        flag.set(true);
        QApplication::processEvents();
        return modifier->overlay();
    }
};

TEST(KadroDialogModifier, EveryWayOutClearsTheFlagBeforeTheAction) {
    struct Case {
        const char* way;
        std::vector<std::string> expected;
    };
    for (const Case& c : std::initializer_list<Case>{{"click Discard", {"Discard"}},
                                                     {"Return", {"Save"}},
                                                     {"Escape", {"Cancel"}}}) {
        DialogFixture f;
        auto* overlay = f.present({f.button("Cancel", Role::cancel, false), f.button("Discard", Role::destructive, false),
                                   f.button("Save", Role::standard, true)});
        ASSERT_NE(overlay, nullptr);
        // Becomes null if the overlay is deleted on closing, so the check at the end of the loop
        // never follows a dangling pointer.
        QPointer<KadroDialogOverlay> guard(overlay);
        const std::string way = c.way;
        // Return is sent to whatever holds the focus once the dialog is up, while Escape is sent
        // to the page field beneath it. The card has to answer in both cases.
        if (way == "Return") QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        if (way == "Escape") QTest::keyClick(f.pageField, Qt::Key_Escape);
        if (way == "click Discard") {
            // Index 1 is Discard in the list as given (Cancel, Discard, Save) and also in the
            // card's column (Save, Discard, Cancel).
            auto* discard = overlay->cardView().buttons()[1];
            QTest::mouseClick(discard, Qt::LeftButton, {}, discard->rect().center());
        }
        // Checked before events are processed, so the action must run during the click or key
        // press itself. The overlay may take until the next pass to disappear, by deletion or by
        // hiding.
        EXPECT_EQ(f.ran, c.expected) << c.way;
        EXPECT_FALSE(f.flag.isPresented());
        QApplication::processEvents();
        EXPECT_TRUE(!guard || !guard->isVisible()) << c.way;
    }
}

TEST(KadroDialogModifier, EscapeWithoutAVisibleCancelRunsTheFirstCancelOrNothing) {
    DialogFixture keepGoing;
    // "Keep going" is cancel and default at once, so no visible button answers Escape; the hidden
    // one must run its action.
    keepGoing.present({keepGoing.button("Keep going", Role::cancel, true), keepGoing.button("Stop", Role::destructive, false)});
    QTest::keyClick(keepGoing.pageField, Qt::Key_Escape);
    EXPECT_EQ(keepGoing.ran, std::vector<std::string>{"Keep going"});

    DialogFixture empty;
    // Without buttons, Escape still closes the dialog through the hidden button, and there is no
    // action to run.
    empty.present({});
    QTest::keyClick(empty.pageField, Qt::Key_Return);
    EXPECT_TRUE(empty.flag.isPresented()) << "Return without a default does nothing";
    QTest::keyClick(empty.pageField, Qt::Key_Escape);
    EXPECT_FALSE(empty.flag.isPresented());
    EXPECT_TRUE(empty.ran.empty());
}

TEST(KadroDialogModifier, KeysOfTheWindowAreTheCardsWhileItIsUp) {
    DialogFixture f;
    f.present({f.button("Cancel", Role::cancel, false), f.button("Save", Role::standard, true)});
    QTest::keyClicks(f.pageField, "abc");
    EXPECT_EQ(f.pageField->text(), "") << "the page below takes no keys";

    QWidget otherWindow;
    auto* otherField = new QLineEdit(&otherWindow);
    otherWindow.show();
    QTest::keyClicks(otherField, "abc");
    // Escape typed in another window must not close this dialog, which the flag confirms at the
    // end.
    QTest::keyClick(otherField, Qt::Key_Escape);
    EXPECT_EQ(otherField->text(), "abc") << "other windows are untouched";
    EXPECT_TRUE(f.flag.isPresented());
}

TEST(KadroDialogCardView, MessageLineOnlyWhenPresentAndNotEmpty) {
    PresentationFlag flag;
    // A missing message and an empty one both leave just the title label; "Details" adds a second.
    // The card's width stays 260 in all three cases.
    for (auto message : {std::optional<QString>(), std::optional<QString>(""), std::optional<QString>("Details")}) {
        KadroDialogCard card("Title", message, {}, flag);
        KadroDialogCardView view(card);
        EXPECT_EQ(view.findChildren<QLabel*>().size(), message && !message->isEmpty() ? 2 : 1);
        EXPECT_EQ(view.width(), 260);
    }
}

TEST(KadroCTAStyle, LooksByKindSizeAndState) {
    struct Case {
        KadroCTAStyle style;
        bool enabled, pressed;
        PanelInk fill;
        int padding, height;
        double opacity;
    };
    // Rows give style, enabled, pressed, then the expected look. A disabled primary button loses
    // the accent fill for the faint label tint and drops to opacity 0.5, and a pressed one keeps
    // its fill at 0.8. Padding and height depend on the style, not on the state.
    const std::vector<Case> cases{
        {{true, false}, true, false, PanelInk::accent(), 16, 28, 1},
        {{true, false}, true, true, PanelInk::accent(), 16, 28, 0.8},
        {{true, false}, false, false, PanelInk::label(0.08), 16, 28, 0.5},
        {{false, true}, true, false, PanelInk::label(0.08), 12, 22, 1},
        {{false, true}, false, false, PanelInk::label(0.08), 12, 22, 0.5},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const PlateLook look = cases[i].style.look(cases[i].enabled, cases[i].pressed);
        EXPECT_EQ(look.fill, cases[i].fill) << "case " << i;
        // The text colour follows isPrimary alone, so a disabled primary button keeps white text.
        EXPECT_EQ(look.text, cases[i].style.isPrimary ? PanelInk::white() : PanelInk::label()) << "case " << i;
        EXPECT_EQ(look.horizontalPadding, cases[i].padding) << "case " << i;
        EXPECT_EQ(look.minimumHeight, cases[i].height) << "case " << i;
        EXPECT_EQ(look.opacity, cases[i].opacity) << "case " << i;
    }
}

} // namespace
} // namespace kadro
