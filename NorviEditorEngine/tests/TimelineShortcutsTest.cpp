/*
 * Checks the timeline's shortcut table and the path a key press takes through it: a QKeyEvent
 * becomes a KeyShortcut, and the bindings' reverse map turns that into an action. Bindings are
 * values, so overriding and disabling return changed copies and leave the receiver as it was. The
 * declaration order of the actions matters throughout: it sets the order of the documented list
 * and decides which action gets a combination that two of them share.
 */
#include "NorviEditorEngine/Models/Timeline/TimelineKeyBindings.h"

#include <QInputDevice>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace norvi::editor;
using S = TimelineShortcut;
using M = KeyShortcut::Modifier;

namespace {

TEST(TimelineShortcuts, ActionsAndCategoriesByName) {
    // The first and last entries are pinned as well as the count, because a changed order would
    // also change who wins a shared key.
    EXPECT_EQ(TimelineShortcuts::allCases().size(), 24u);
    EXPECT_EQ(TimelineShortcuts::allCases().front(), S::playPause);
    EXPECT_EQ(TimelineShortcuts::allCases().back(), S::toggleSnap);
    for (const auto action : TimelineShortcuts::allCases())
        EXPECT_EQ(TimelineShortcuts::fromRawValue(TimelineShortcuts::rawValue(action)), action);
    // Names are matched with their case, so a stored name has to be spelled exactly as rawValue
    // gives it.
    EXPECT_EQ(TimelineShortcuts::fromRawValue("PlayPause"), std::nullopt);
    EXPECT_EQ(TimelineShortcuts::title(S::deleteClip), "Delete selection");
    EXPECT_EQ(TimelineShortcuts::category(S::deleteNearestMarker), TimelineShortcuts::Category::markers);
    EXPECT_EQ(TimelineShortcuts::title(TimelineShortcuts::Category::viewAndSelection), "View & selection");
    EXPECT_EQ(TimelineShortcuts::categoryFromRawValue("clipEditing"),
              TimelineShortcuts::Category::clipEditing);
    EXPECT_EQ(TimelineShortcuts::categoryFromRawValue("ClipEditing"), std::nullopt);
}

TEST(TimelineShortcuts, DefaultsAndTheirDisplay) {
    // Listed in declaration order, since each row is compared with the entry at the same index.
    const std::vector<std::string> shown{"Space", "⌘.",   "Return", "⌘Return", "←",   "→",  "⌫",   "⌘E",
                                         "⌥⌘L",   "⌥⇧⌘L", "M",      "⌥→",      "⌥←",  "⌥⌫", "⇧⌘F", "⌘L",
                                         "⌘=",    "⌘-",   "Z",      "⌥⌘=",     "⌥⌘-", "⎋",  "S",   "⇧⌘G"};
    const auto rows = TimelineKeyBindings::defaultBindings().documented();
    // A shorter or longer list has to end the test here; the loop indexes this array by the row
    // number.
    ASSERT_EQ(rows.size(), 24u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].action, TimelineShortcuts::allCases()[i]);
        EXPECT_EQ(rows[i].displayString, shown[i]) << TimelineShortcuts::rawValue(rows[i].action);
        EXPECT_EQ(rows[i].title, TimelineShortcuts::title(rows[i].action));
    }
    // The reverse map holds one action for each combination, so any two defaults that were alike
    // would make it smaller than 24.
    EXPECT_EQ(TimelineKeyBindings::defaultBindings().reverseMap().size(), 24u) << "no two alike";
    // The constructor lowers the letter and drops Caps Lock, keypad and function flags, which say
    // how a key was reached and not which shortcut is meant. Equal shortcuts must also hash alike,
    // or lookups in a hashed map would miss.
    const KeyShortcut made("L", {M::command, M::capsLock, M::numericPad, M::function});
    EXPECT_EQ(made, KeyShortcut("l", {M::command}));
    EXPECT_EQ(std::hash<KeyShortcut>{}(made), std::hash<KeyShortcut>{}(KeyShortcut("l", {M::command})));
    EXPECT_EQ(KeyShortcut(KeyShortcut::Key::home, {M::control}).displayString(), "⌃↖");
    EXPECT_EQ(KeyShortcut("é", {}).displayString(), "É");
}

TEST(TimelineShortcuts, OverridingDisablingAndSharedCombinations) {
    const auto& defaults = TimelineKeyBindings::defaultBindings();
    EXPECT_EQ(defaults.overriding({}), defaults);
    EXPECT_EQ(defaults.disabling({S::stop}).disabling({S::stop}), defaults.disabling({S::stop}));

    const KeyShortcut space(KeyShortcut::Key::space);
    // An override with a shortcut replaces the binding and one with nullopt removes it. Taking a
    // combination already in use is allowed and does not unbind the other action.
    const auto shared = defaults.overriding({{S::toggleSnap, space}, {S::zoomIn, std::nullopt}});
    EXPECT_EQ(defaults.map.at(S::toggleSnap), KeyShortcut("g", {M::command, M::shift}))
        << "the receiver stays";
    EXPECT_EQ(shared.map.at(S::toggleSnap), space);
    EXPECT_FALSE(shared.map.contains(S::zoomIn));
    EXPECT_EQ(shared.map.at(S::playPause), space) << "others keep theirs";
    EXPECT_EQ(shared.reverseMap().at(space), S::playPause) << "declared first";
    // One action lost its key, so 24 becomes 23. Sharing Space costs toggleSnap its place in the
    // reverse map but not in this list.
    EXPECT_EQ(shared.documented().size(), 23u);
    EXPECT_EQ(shared.documented().back().action, S::toggleSnap) << "still listed";

    std::set<TimelineShortcut> all(TimelineShortcuts::allCases().begin(),
                                   TimelineShortcuts::allCases().end());
    EXPECT_TRUE(defaults.disabling(all).documented().empty());
    EXPECT_TRUE(defaults.disabling(all).reverseMap().empty());
}

TEST(TimelineShortcuts, KeyPressesTranslate) {
    // An empty action means that the press makes a valid shortcut which no default uses, as
    // opposed to a press that makes none.
    struct Press {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        std::optional<S> action; // under the defaults
        const char* what;
    };
    // Qt on a Mac reports Command as ControlModifier and the Control key as MetaModifier, and the
    // rows follow that. Command-L may arrive with the text of control character 12, L being the
    // twelfth letter, so the key has to be recovered from it.
    const std::vector<Press> presses{
        {Qt::Key_Left, Qt::KeypadModifier, "", S::nudgeBackward, "arrow with the keypad flag"},
        {Qt::Key_Left, Qt::KeypadModifier | Qt::AltModifier, "", S::previousMarker, "option-left"},
        {Qt::Key_L, Qt::ControlModifier, "\x0c", S::toggleLoop,
         "the control character folds back to its key"},
        {Qt::Key_L, Qt::ControlModifier, "L", S::toggleLoop, "caps lock on"},
        {Qt::Key_L, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, "L", S::trimTrailingSilence,
         "shifted letter"},
        {Qt::Key_Equal, Qt::ControlModifier, "=", S::zoomIn, "equals"},
        {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", std::nullopt, "shifted equals is plus"},
        {Qt::Key_Enter, Qt::KeypadModifier, "\r", std::nullopt, "keypad Enter is not Return"},
        {Qt::Key_Return, Qt::NoModifier, "\r", S::goToStart, "Return"},
        {Qt::Key_Space, Qt::NoModifier, " ", S::playPause, "Space"},
        {Qt::Key_Backspace, Qt::AltModifier, "\x08", S::deleteNearestMarker, "option-delete"},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", S::clearSelection, "Escape"},
        {Qt::Key_M, Qt::NoModifier, "m", S::addMarker, "a letter"},
        {Qt::Key_M, Qt::MetaModifier, "m", std::nullopt, "Meta plays control"},
    };
    // The keyboard the key events come from, gone with the test. Left to itself a key event names the
    // primary keyboard, which without an application is made on first use and never freed.
    const QInputDevice keyboard("test keyboard", 1, QInputDevice::DeviceType::Keyboard);
    const auto reverse = TimelineKeyBindings::defaultBindings().reverseMap();
    for (const auto& p : presses) {
        const QKeyEvent event(QEvent::KeyPress, p.key, p.modifiers, 0, 0, 0, p.text, false, 1, &keyboard);
        const auto shortcut = KeyShortcut::from(event);
        // The shortcut is dereferenced next, so a press that gives none ends the test here.
        ASSERT_TRUE(shortcut) << p.what;
        const auto found = reverse.find(*shortcut);
        EXPECT_EQ(found == reverse.end() ? std::nullopt : std::optional(found->second), p.action) << p.what;
    }
    // A dead key waits for another key and brings no text, so there is nothing to build a shortcut
    // from.
    const QKeyEvent dead(QEvent::KeyPress, Qt::Key_Dead_Acute, Qt::NoModifier, 0, 0, 0, "", false, 1, &keyboard);
    EXPECT_FALSE(KeyShortcut::from(dead)) << "a dead key";
    EXPECT_EQ(KeyShortcut::from(Qt::Key_M, "m", Qt::MetaModifier)->modifiers,
              KeyShortcut::Modifiers{M::control});
}

} // namespace
