// Typing, key presses, bringing Pro Tools to the front and holding back the user's input, as the
// stand-in's model receives them.
#include "AutomationFixture.h"

#include "KadroApp/Automation/KeyboardEvents.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/MouseEvents.h"
#include "KadroShared/Core/Async/Cooperative.h"
#include "KadroShared/Core/Async/TaskFailureLog.h"

#include <gmock/gmock.h>

using namespace kadro;
using namespace kadro::testing;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Layout = standin::UIModel::Layout;

namespace {

// Turns what the model received into short strings, so that a whole key sequence can be compared
// in order. The tests drive KeyboardEvents directly, through typed(), or go through the
// environment and the automator. Time comes from the fixture's clock, so pauses are compared as
// exact numbers.
class AutomationInput : public AutomationFixture {
protected:
    // The key events delivered so far, as "code/down-or-up/flags/characters".
    std::vector<std::string> keys() const {
        // Covers everything the model has delivered, not just the latest call. A test that types
        // several texts must therefore call freshModel() between them or expect no events at all.
        std::vector<std::string> out;
        for (const auto& d : model->delivered())
            if (const auto* k = std::get_if<KeyEvent>(&d.event)) {
                std::string text = std::to_string(k->keyCode) + (k->down ? "v" : "^");
                // Any nonzero flag word prints as "/shift", Command and Control included, so a
                // test that cares which modifier was set has to read the flags themselves.
                if (k->flags) text += "/shift";
                if (!k->characters.empty()) text += "/" + std::to_string(k->characters.size()) + "u";
                out.push_back(text);
            }
        return out;
    }
    std::vector<std::string> typed(const std::string& text, Layout layout) {
        model->setLayout(layout);
        KeyboardEvents keyboard(backends, clock);
        run(keyboard.type(text));
        return keys();
    }
    // Presses Down, then notes in `dropped` whether a user key sent meanwhile was held back.
    asio::awaitable<void> pressDownThenInject(const ProToolsAXEnvironment& env, std::uint16_t key,
                                              bool& dropped, bool thenFail) {
        co_await env.pressKey(KeyboardKey::down);
        // injectUserKey() returns true for a key that got through, hence the negation. The result
        // is stored before the throw, so the caller can read it after a failing body too.
        dropped = !model->injectUserKey(key);
        if (thenFail) throw std::runtime_error("body failed");
    }
    asio::awaitable<void> pressDownThenSleep(const ProToolsAXEnvironment& env) {
        co_await env.pressKey(KeyboardKey::down);
        co_await clock->sleep(1s);
    }
};

} // namespace

TEST_F(AutomationInput, TypingThroughTheLayoutWithShiftAndPauses) {
    // "a" is key 0 pressed and released. "A" is the same key wrapped in Shift, key 56, whose own
    // release no longer carries the flag. "1" is key 18 without Shift.
    EXPECT_THAT(typed("aA1", Layout::us),
                ElementsAre("0v", "0^", "56v/shift", "0v/shift", "0^/shift", "56^", "18v", "18^"));
    // Read per character: 12 ms after "a"; 4, 4 and 12 ms for the shifted "A"; 12 ms after "1".
    // The last character is followed by a pause too.
    EXPECT_THAT(clock->sleeps(), ElementsAre(12ms, 4ms, 4ms, 12ms, 12ms));
}

TEST_F(AutomationInput, CharactersNoKeyTypesGoAsOneUnicodePair) {
    struct Case {
        const char* name;
        std::string text;
        Layout layout;
        std::vector<std::string> expected;
    };
    // In the first three rows a key, with or without Shift, yields the character, so its real code
    // appears. The others have no such key and arrive as one press and release of code 0 with the
    // text attached; "e" plus a combining accent stays together as 2 units.
    const Case cases[] = {
        {"own key on the French layout", "\u00e9", Layout::french, {"19v", "19^"}},
        {"shifted key on the French layout",
         "\u00b0",
         Layout::french,
         {"56v/shift", "27v/shift", "27^/shift", "56^"}},
        {"digit from the keypad's lower code on the French layout", "1", Layout::french, {"83v", "83^"}},
        {"dead-key character", "\u00ea", Layout::french, {"0v/1u", "0^/1u"}},
        {"Option character", "\u00e9", Layout::us, {"0v/1u", "0^/1u"}},
        {"combining cluster", "e\u0301", Layout::us, {"0v/2u", "0^/2u"}},
        {"beyond the basic plane", "\U0001F3B5", Layout::us, {"0v/2u", "0^/2u"}},
        {"no layout", "a", Layout::none, {"0v/1u", "0^/1u"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        freshModel();
        EXPECT_EQ(typed(c.text, c.layout), c.expected);
    }
}

TEST_F(AutomationInput, ControlCharactersAreRefusedWithNothingSent) {
    // The lengths are given because a string built from a plain pointer ends at the first NUL,
    // which would leave the third text empty. The second text shows that everything is checked
    // before the first key goes out: not even its "A" is sent.
    for (const std::string& text :
         {std::string("Take\t2"), std::string("A\x7f", 2), std::string("\0", 1), std::string()}) {
        EXPECT_THAT(typed(text, Layout::us), IsEmpty());
    }
    // Four texts but three lines: the empty text sends nothing either, yet it is not refused.
    EXPECT_EQ(lines("KeyboardEvents").size(), 3u);
    EXPECT_EQ(lines("KeyboardEvents").front(),
              "KeyboardEvents: refusing to type a text holding a control character");
}

TEST_F(AutomationInput, EnvironmentKeysAndClicksCarryFixedCodesAndFlags) {
    launchProTools();
    // With a French layout the keys below keep their fixed codes. Select all is code 0 with
    // Command, where a lookup in the layout would give another key for the letter "a".
    model->setLayout(Layout::french);
    const auto env = environment();
    run(env.selectAll());
    run(env.pressKey(KeyboardKey::returnKey));
    run(env.pressShortcut(KeyboardKey::p, EventFlags::control));
    run(env.click(AXPoint{10, 20}));
    std::vector<std::pair<std::uint16_t, std::uint64_t>> presses;
    std::vector<MouseEvent> clicks;
    for (const auto& d : model->delivered()) {
        // Only presses are collected. Finding exactly three also means that Command and Control
        // travel as flags without a key press of their own, while typing sends Shift as key 56.
        if (const auto* k = std::get_if<KeyEvent>(&d.event); k && k->down)
            presses.emplace_back(k->keyCode, k->flags);
        if (const auto* m = std::get_if<MouseEvent>(&d.event)) clicks.push_back(*m);
    }
    EXPECT_THAT(presses, ElementsAre(std::pair<std::uint16_t, std::uint64_t>{0, EventFlags::command},
                                     std::pair<std::uint16_t, std::uint64_t>{36, 0},
                                     std::pair<std::uint16_t, std::uint64_t>{35, EventFlags::control}));
    EXPECT_THAT(clicks, ElementsAre(MouseEvent{MouseEvent::Type::leftDown, {10, 20}, 0, 0},
                                    MouseEvent{MouseEvent::Type::leftUp, {10, 20}, 0, 0}));
    const auto centre = MouseEvents::clickEvents({1, 2}, MouseEvents::Button::center, EventFlags::shift);
    EXPECT_EQ(centre->first, (MouseEvent{MouseEvent::Type::leftDown, {1, 2}, 2, EventFlags::shift}));
    EXPECT_EQ(MouseEvents::clickEvents({1, 2}, MouseEvents::Button::right, 0)->second.type,
              MouseEvent::Type::rightUp);
    EXPECT_EQ(keyboardKey(36), KeyboardKey::returnKey);
    EXPECT_EQ(keyboardKey(37), std::nullopt);
    EXPECT_EQ(MenuPath::changeTrackWidthToMono.text(), "Track \u203A Change Track Width \u203A Mono");
}

TEST_F(AutomationInput, FocusInFrontAtOnceOrAfterALateActivation) {
    const auto proTools = model->launchProTools(false, "com.avid.ProToolsDeveloper");
    EXPECT_FALSE(run(environment().isFrontmost()));
    model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::now);
    EXPECT_TRUE(run(environment().bringToFront()));
    EXPECT_THAT(clock->sleeps(), IsEmpty());
    EXPECT_TRUE(run(environment().isFrontmost()));

    model->runApplication("com.example.Other", true);
    // The clock still stands at 0. The first attempt gives up at 700 ms, and the activation
    // arrives 950 ms after the first request. Were the delay counted from the second request, it
    // would end at 1650 ms, too late for the 1000 ms expected below.
    model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::later, 950ms);
    EXPECT_TRUE(run(environment().bringToFront()));
    EXPECT_EQ(clock->now(), 1000ms); // seen at the second attempt's first check after 0.95 s
    EXPECT_THAT(lines("ProToolsFocus"),
                ElementsAre("ProToolsFocus: attempt 1/3, Pro Tools not in front after 0.7 seconds "
                            "(frontmost=com.example.Other)"));
}

TEST_F(AutomationInput, FocusNeverComingNamesTheApplicationInFront) {
    struct Case {
        const char* name;
        std::string other;
        std::string named;
    };
    for (const Case& c : {Case{"identified", "com.example.Other", "com.example.Other"},
                          Case{"no identifier", "", "unknown"}}) {
        SCOPED_TRACE(c.name);
        freshModel();
        const auto before = lines("ProToolsFocus").size();
        const auto proTools = model->launchProTools(false);
        model->runApplication(c.other, true);
        model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::never);
        EXPECT_FALSE(run(environment().bringToFront()));
        // Three attempts of 700 ms each. The same total in both rows relies on freshModel()
        // starting the clock again.
        EXPECT_EQ(clock->now(), 2100ms);
        const auto info = "Pro Tools not in front after 0.7 seconds (frontmost=" + c.named + ")";
        const auto all = lines("ProToolsFocus");
        EXPECT_THAT(
            std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
            ElementsAre("ProToolsFocus: attempt 1/3, " + info, "ProToolsFocus: attempt 2/3, " + info,
                        "ProToolsFocus: attempt 3/3, " + info,
                        "ProToolsFocus: Pro Tools did not come to the front after 3 attempts (2.1 seconds), "
                        "frontmost=" +
                            c.named + "; sending nothing"));
    }
}

TEST_F(AutomationInput, FocusCancelledEndsWithoutTheErrorLine) {
    parkSleeps();
    const auto proTools = model->launchProTools(false);
    model->runApplication("com.example.Other", true);
    model->setActivation(proTools.processIdentifier, standin::UIModel::Activation::never);
    const auto env = environment();
    // The value tested is the error the coroutine ended with, and there is none: a cancelled
    // bringToFront() ends without throwing. It writes no line either, not even for a failed
    // attempt.
    EXPECT_FALSE(cancelledWhenParked(env.bringToFront()));
    EXPECT_THAT(lines("ProToolsFocus"), IsEmpty());
    // Through the automator, as a job's step runs it: an abort, not Pro Tools behind another application.
    const auto error = cancelledWhenParked(cooperative(automator().pressTab()));
    EXPECT_TRUE(error && isAbortFailure(error));
}

TEST_F(AutomationInput, HoldDropsTheUsersKeysAndIsLiftedAfterABodyThatThrows) {
    launchProTools();
    const auto env = environment();
    bool droppedInside = false;
    // A plain lambda that returns the coroutine: its captures are read at the call, and the
    // coroutine refers only to locals of the test, which outlive run().
    ProToolsAXEnvironment::Body body = [&] { return pressDownThenInject(env, 12, droppedInside, false); };
    run(env.holdUserInput(body));
    EXPECT_TRUE(droppedInside);
    // A lifted hold shows in two values: the filter permits all local events and the interval is
    // 250 ms. The next line checks the effect, as the same key now gets through.
    EXPECT_EQ(model->holdBack(), std::pair(InputBackend::permitAllLocalEvents, Duration(250ms)));
    EXPECT_TRUE(model->injectUserKey(12));

    ProToolsAXEnvironment::Body throwing = [&] { return pressDownThenInject(env, 13, droppedInside, true); };
    EXPECT_THROW(run(env.holdUserInput(throwing)), std::runtime_error);
    EXPECT_TRUE(droppedInside);
    EXPECT_EQ(model->holdBack(), std::pair(InputBackend::permitAllLocalEvents, Duration(250ms)));
    EXPECT_TRUE(model->injectUserKey(13));
}

TEST_F(AutomationInput, HoldIsLiftedAfterABodyCancelledWhileItWaits) {
    parkSleeps();
    launchProTools();
    const auto env = environment();
    ProToolsAXEnvironment::Body waiting = [&] { return pressDownThenSleep(env); };
    cancelledWhenParked(env.holdUserInput(waiting));
    EXPECT_EQ(model->holdBack(), std::pair(InputBackend::permitAllLocalEvents, Duration(250ms)));
    EXPECT_TRUE(model->injectUserKey(14));
}
