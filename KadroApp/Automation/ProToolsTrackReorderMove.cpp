// Moving the selected tracks through the leader's track name menu: "Move to", the entry, Return.
#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/ProToolsTrackReorder.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/NumberText.h"

#include <algorithm>

namespace kadro {

namespace {

using Failure = std::optional<ProToolsUIAutomationError>;

constexpr std::string_view moveTo = "Move to";

// Wording shared by the log lines and errors: the entry "Drums" gives 'Move to › Drums', quotes
// included.
std::string menuPath(const std::string& entry) {
    return "'Move to \u203a " + entry + "'";
}

// The cast matters where char is signed: the UTF-8 byte 0xC3, the first of "é", would be -61 there
// and count as below 0x20, so names with accents would be refused.
bool holdsControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

// Used for the log when "Move to" is missing, to show what the menu did offer.
asio::awaitable<std::vector<std::string>> menuItemTitles(const AXNode& menu) {
    std::vector<std::string> titles;
    auto searching = menu.descendants(2, true, [](const AXNode& node) { return node.hasRole("AXMenuItem"); });
    const auto items = co_await std::move(searching);
    for (const auto& item : items) {
        auto title = co_await item.title();
        if (title) titles.push_back(std::move(*title));
    }
    co_return titles;
}

// Pauses after each press, the last one included, so the highlight can follow before it is read
// again. A count of zero presses nothing.
asio::awaitable<void> pressRepeatedly(KeyboardKey key, int times, const ProToolsTrackReorder::Input& input) {
    for (int i = 0; i < times; ++i) {
        co_await input.keyboard.pressKey(key);
        co_await input.clock->sleep(input.timing.keyPause);
    }
}

// The sign gives the direction: 3 is three times Down, -2 is twice Up. Zero takes the Up branch
// and presses nothing.
asio::awaitable<void> pressSteps(int steps, const ProToolsTrackReorder::Input& input) {
    auto pressing = steps > 0 ? pressRepeatedly(KeyboardKey::down, steps, input)
                              : pressRepeatedly(KeyboardKey::up, -steps, input);
    co_await std::move(pressing);
}

asio::awaitable<void> typeThenPause(std::string text, const ProToolsTrackReorder::Input& input) {
    auto typing = input.keyboard.type(std::move(text));
    co_await std::move(typing);
    co_await input.clock->sleep(input.timing.keyPause);
}

// The submenu as the "Move to" item's child window, else as a new pop-up of its own.
asio::awaitable<std::optional<AXNode>> awaitSubmenu(const AXNode& application, const AXNode& item,
                                                    std::vector<AXNode> known,
                                                    const ProToolsTrackReorder::Input& input) {
    // The fallback starts only after the first wait has used up its time, so an unseen submenu
    // costs up to two submenuAppear waits. `known` must hold the name menu itself, or the fallback
    // would return that menu as its own submenu.
    auto child = ProToolsTrackReorder::awaitChildWindow(item, input);
    auto submenu = co_await std::move(child);
    if (submenu) co_return submenu;
    auto popUp = ProToolsTrackReorder::awaitPopUpWindow(application, std::move(known), std::nullopt,
                                                        input.timing.submenuAppear, input);
    co_return co_await std::move(popUp);
}

// Escape, then a wait for the menus to close (its answer unused).
asio::awaitable<void> escapeMenus(const AXNode& application, const std::vector<AXNode>& baseline,
                                  const ProToolsTrackReorder::Input& input) {
    // One Escape is enough here, since closePopUpWindows() runs after the drive and presses again
    // if menus are left.
    co_await input.keyboard.pressKey(KeyboardKey::escape);
    auto closing = ProToolsTrackReorder::awaitPopUpWindowsClosed(application, baseline, input);
    co_await std::move(closing);
}

// Works the open menu by keyboard and returns the failure instead of throwing it, so that
// moveSelection() can close the menus before it reports. Empty means Return was pressed, not that
// the new track order was checked. Cancellation does leave as an exception.
asio::awaitable<Failure> driveMenu(AXNode application, AXPoint near, std::string entry,
                                   std::vector<AXNode> baseline, std::string leader,
                                   const ProToolsTrackReorder::Input& input) {
    using Reorder = ProToolsTrackReorder;
    // The menu has to cover the middle of the name control it was opened from, which rules out an
    // unrelated pop-up that appears at the same moment.
    auto appearing = Reorder::awaitPopUpWindow(application, baseline, near, input.timing.menuAppear, input);
    const auto menu = co_await std::move(appearing);
    if (!menu) {
        co_await endIfCancelled(); // a wait cut short by the caller proves nothing about the menu
        Log::automation().error("ProToolsTrackReorder: the name menu of '" + leader + "' never appeared");
        co_return ProToolsUIAutomationError::elementNotFound("name menu of track '" + leader + "'");
    }
    auto finding = Reorder::item(*menu, std::string(moveTo));
    const auto item = co_await std::move(finding);
    if (!item) {
        const auto titles = co_await menuItemTitles(*menu);
        Log::automation().error("ProToolsTrackReorder: no 'Move to' in the name menu of '" + leader +
                                "': " + AutomationText::list(titles));
        co_return ProToolsUIAutomationError::elementNotFound("'Move to' in the name menu of track '" +
                                                             leader + "'");
    }
    // The item is not pressed. Typing its first letters moves the menu's highlight to it and Right
    // opens the submenu; `item` only serves to look for the submenu window beneath it.
    auto typingMove = typeThenPause("move", input);
    co_await std::move(typingMove);
    co_await input.keyboard.pressKey(KeyboardKey::right);
    co_await input.clock->sleep(input.timing.keyPause);

    // The name menu is still open and not in `baseline`, so it is added before looking for a
    // further pop-up.
    auto known = baseline;
    known.push_back(*menu);
    auto opening = awaitSubmenu(application, *item, known, input);
    const auto submenu = co_await std::move(opening);
    // Stays empty in two cases that are handled differently below: a submenu that lacks the entry,
    // and a submenu that was never seen.
    std::optional<Reorder::Destination> destination;
    if (submenu) {
        auto reading = Reorder::destination(entry, *submenu);
        destination = co_await std::move(reading);
    }

    bool closed = false;
    if (destination) {
        auto walking = Reorder::walk(*destination, *submenu, entry, input);
        const bool committed = co_await std::move(walking);
        // Return would commit whatever is highlighted, so without the right highlight the menus
        // are left by Escape and no track moves.
        if (!committed) {
            auto escaping = escapeMenus(application, baseline, input);
            co_await std::move(escaping);
            co_return ProToolsUIAutomationError::notVerified("put the highlight on " + menuPath(entry));
        }
        co_await input.keyboard.pressKey(KeyboardKey::returnKey);
        auto closing = Reorder::awaitPopUpWindowsClosed(application, baseline, input);
        closed = co_await std::move(closing);
    } else if (submenu) {
        // A submenu that was read and lacks the entry: typing it would commit whatever it selects.
        auto reading = Reorder::readableEntries(*submenu);
        const auto entries = co_await std::move(reading);
        Log::automation().error("ProToolsTrackReorder: '" + entry +
                                "' not among the readable 'Move to' entries " +
                                AutomationText::list(entries) + "; not typing it");
        auto escaping = escapeMenus(application, baseline, input);
        co_await std::move(escaping);
        co_return ProToolsUIAutomationError::elementNotFound(menuPath(entry));
    } else {
        // Unseen because the caller's cancellation cut the wait short: nothing is typed blindly.
        co_await endIfCancelled();
        Log::automation().info("ProToolsTrackReorder: '" + entry +
                               "' not among the readable 'Move to' entries (submenu unseen); typing it");
        // With no list to count in, the menu's own type-to-select has to find the entry, and
        // Return then commits what it chose.
        auto typingEntry = typeThenPause(entry, input);
        co_await std::move(typingEntry);
        co_await input.keyboard.pressKey(KeyboardKey::returnKey);
        auto closing = Reorder::awaitPopUpWindowsClosed(application, baseline, input);
        closed = co_await std::move(closing);
    }
    // A menu that stays open is no failure of the move; the caller closes it.
    if (!closed)
        Log::automation().info("ProToolsTrackReorder: the menu did not close by itself after " +
                               menuPath(entry));
    co_return std::nullopt;
}

// Drives the menu and records its failure in the caller's `failure`.
asio::awaitable<void> driveMenuInto(Failure& failure, AXNode application, AXPoint near, std::string entry,
                                    std::vector<AXNode> baseline, std::string leader,
                                    const ProToolsTrackReorder::Input& input) {
    // Returns nothing, as the operation run under holdUserInput() does here, so the result goes
    // through the reference. If the drive throws, `failure` keeps its empty value.
    auto driving =
        driveMenu(application, near, std::move(entry), std::move(baseline), std::move(leader), input);
    failure = co_await std::move(driving);
}

} // namespace

// Opens the leader's name menu, drives it while the user's input is held, closes what is left
// open, and only then reports. The selection must already be in place, since nothing here selects
// tracks.
asio::awaitable<void> ProToolsTrackReorder::moveSelection(std::string throughMenuOf, std::string to,
                                                          AXNode application, Input input) {
    const std::string& leader = throughMenuOf;
    // The entry may be typed key by key into the menu, where a line break or tab could act as a
    // key instead of text. It is refused before anything is opened.
    if (holdsControlCharacter(to)) {
        Log::automation().error(
            "ProToolsTrackReorder: the 'Move to' entry holds a control character; not opening the menu");
        throw ProToolsUIAutomationError::elementNotFound(menuPath(to));
    }
    auto finding = trackMenuControl(leader, application);
    const auto control = co_await std::move(finding);
    // One check covers both cases: no control found, and a control without a frame.
    std::optional<AXRect> frame;
    if (control) frame = co_await control->frame();
    if (!frame) {
        Log::automation().error("ProToolsTrackReorder: no name control on screen for '" + leader + "'");
        throw ProToolsUIAutomationError::elementNotFound("name control of track '" + leader +
                                                         "' in the Edit window");
    }
    // The middle of the control: at (100, 40) with size 120 by 20 this is (160, 50).
    const AXPoint near{frame->origin.x + frame->size.width / 2, frame->origin.y + frame->size.height / 2};
    // Must be listed before showMenu(); taken later, the snapshot would contain the new menu,
    // which would then never count as appeared.
    auto listing = popUpWindows(application);
    const auto baseline = co_await std::move(listing);
    auto checking = input.keyboard.requireFront();
    co_await std::move(checking);
    co_await control->showMenu();

    Failure failure;
    auto holding = input.holdUserInput([&failure, &application, &near, &to, &baseline, &leader, &input] {
        return driveMenuInto(failure, application, near, to, baseline, leader, input);
    });
    // C++ does not allow co_await inside a catch block, so the exception is kept and the menus are
    // closed after it.
    std::exception_ptr aborted;
    try {
        co_await std::move(holding);
    } catch (...) {
        aborted = std::current_exception();
    }
    if (aborted && !isAbortFailure(aborted)) std::rethrow_exception(aborted);
    // A drive the caller's cancellation cut short still closes the menus before its abort.
    auto closing = closePopUpWindows(application, baseline, input);
    co_await std::move(closing);
    // The abort goes first, then a recorded failure; both wait until the menus have been dealt
    // with.
    if (aborted) std::rethrow_exception(aborted);
    if (failure) throw *failure;
    Log::automation().info("ProToolsTrackReorder: " + menuPath(to) + " committed from '" + leader + "'");
}

// Moves the highlight to the entry and answers whether Return may be pressed. It never presses
// Return itself.
asio::awaitable<bool> ProToolsTrackReorder::walk(Destination destination, AXNode submenu, std::string entry,
                                                 const Input& input) {
    const int wanted = destination.index;
    const int count = static_cast<int>(destination.entries.size());
    auto reading = highlightedIndex(submenu, destination.entries);
    const auto start = co_await std::move(reading);
    // With no highlight reported the count starts from entry 0, so index 3 means three times Down.
    int steps = wanted - start.value_or(0);
    if (start && count > 0) {
        // Takes the shorter way round, relying on the highlight wrapping at the ends. With 10
        // entries, from 1 to 9 is 8 steps, and as 16 > 10 it becomes -2: Up to 0, then to 9. From
        // 9 to 1 is -8; adding the count before the second % makes it 2, since % keeps the sign in
        // C++.
        steps = ((steps % count) + count) % count;
        if (2 * steps > count) steps -= count;
    }
    for (int round = 1;; ++round) {
        auto pressing = pressSteps(steps, input);
        co_await std::move(pressing);
        // If no highlight could be read at the start, none is checked afterwards: the single round
        // counts as done.
        if (!start) co_return true;
        auto rereading = highlightedIndex(submenu, destination.entries);
        const auto now = co_await std::move(rereading);
        if (!now) {
            Log::automation().info(
                "ProToolsTrackReorder: the submenu stopped reporting its highlight; committing '" + entry +
                "' on the count");
            co_return true;
        }
        if (*now == wanted) co_return true;
        Log::automation().info("ProToolsTrackReorder: the highlight is on '" +
                               destination.entries[static_cast<std::size_t>(*now)] + "', not '" + entry +
                               "'; correcting (round " + decimalText(round) + ")");
        // The third round still presses and checks; only a miss after it gives up.
        if (round == 3) {
            Log::automation().error("ProToolsTrackReorder: could not put the highlight on '" + entry +
                                    "'; not committing");
            co_return false;
        }
        // Corrections go straight through the list without wrapping: from 1 to 9 is 8 times Down.
        steps = wanted - *now;
    }
}

} // namespace kadro
