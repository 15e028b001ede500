#include "KadroApp/Automation/ProToolsDuplicateTracks.h"

#include "KadroApp/Automation/AutomationText.h"
#include "KadroApp/Automation/MenuPath.h"
#include "KadroApp/Automation/ProToolsMenus.h"
#include "KadroApp/Automation/ProToolsWindows.h"
#include "KadroApp/ProTools/ProToolsUIAutomationError.h"
#include "KadroShared/Core/Utils/Log.h"

#include <algorithm>
#include <exception>

namespace kadro {

namespace {

using namespace std::chrono_literals;

const char* duplicateAccepted(bool accepted) {
    return accepted ? "true" : "false";
}

bool boxTicked(const AXNode& box) {
    const auto value = box.numberValue();
    return value && *value != 0;
}

asio::awaitable<bool> duplicateReadBack(const ConditionWait& wait, std::function<bool()> holds) {
    ConditionWait::Condition condition = [holds = std::move(holds)]() -> asio::awaitable<bool> {
        co_return holds();
    };
    auto polling = wait.until(std::move(condition));
    co_return co_await std::move(polling);
}

} // namespace

std::optional<AXNode> ProToolsDuplicateTracks::countField(const AXNode& window) {
    if (auto direct = window.firstChild(std::string("AXTextField"), std::nullopt)) return direct;
    return window.firstDescendant(
        6, [](const AXNode& node) { return node.role() == std::optional<std::string>("AXTextField"); });
}

std::optional<AXNode> ProToolsDuplicateTracks::checkbox(std::string_view title, const AXNode& window) {
    return window.firstDescendant(6, [title](const AXNode& node) {
        const auto nodeTitle = node.title();
        return node.role() == std::optional<std::string>("AXCheckBox") && nodeTitle && *nodeTitle == title;
    });
}

asio::awaitable<void> ProToolsDuplicateTracks::setCount(std::int64_t count, AXNode window,
                                                        ProToolsKeyboard keyboard, ConditionWait wait) {
    const auto field = countField(window);
    if (!field) {
        Log::automation().error("ProToolsDuplicateTracks: the dialog has no text field");
        throw ProToolsUIAutomationError::elementNotFound("count field of 'Duplicate Tracks'");
    }
    const std::string text = std::to_string(count);
    const auto shows = [&] { return field->stringValue() == text; };
    if (shows()) co_return;
    const bool accepted = field->setStringValue(text);
    bool written = false;
    if (accepted) {
        auto reading = duplicateReadBack(wait, shows);
        written = co_await std::move(reading);
    }
    if (written) co_return;
    Log::automation().info(
        std::string("ProToolsDuplicateTracks: the count field did not take an AX write (accepted=") +
        duplicateAccepted(accepted) + "); typing");
    if (!keyboard.isFrontmost())
        throw ProToolsUIAutomationError::notFrontmost(keyboard.frontmostBundleIdentifier());
    field->focus();
    co_await keyboard.selectAll();
    auto typing = keyboard.type(text);
    co_await std::move(typing);
    auto reading = duplicateReadBack(wait, shows);
    const bool typed = co_await std::move(reading);
    if (typed) co_return;
    const std::string reads = field->stringValue().value_or("nothing");
    Log::automation().error("ProToolsDuplicateTracks: the count field reads '" + reads +
                            "' after asking for " + text);
    throw ProToolsUIAutomationError::notVerified("set the 'Duplicate Tracks' count to " + text + " (reads '" +
                                                 reads + "')");
}

asio::awaitable<std::vector<std::string>> ProToolsDuplicateTracks::tickOptions(AXNode window,
                                                                               ConditionWait wait) {
    std::vector<std::string> missing;
    for (const auto title : optionCheckboxes) {
        const std::string name(title);
        const auto box = checkbox(title, window);
        if (!box) {
            Log::automation().info("ProToolsDuplicateTracks: no '" + name + "' checkbox; skipped");
            missing.push_back(name);
            continue;
        }
        if (boxTicked(*box)) continue;
        const bool accepted = box->press();
        auto reading = duplicateReadBack(wait, [&] { return boxTicked(*box); });
        const bool nowTicked = co_await std::move(reading);
        if (nowTicked) continue;
        Log::automation().error("ProToolsDuplicateTracks: pressed '" + name +
                                "' (accepted=" + duplicateAccepted(accepted) + ") but it is still unticked");
        throw ProToolsUIAutomationError::notVerified("tick '" + name + "' in 'Duplicate Tracks'");
    }
    co_return missing;
}

asio::awaitable<void> ProToolsDuplicateTracks::cancel(AXNode window, AXNode application,
                                                      ProToolsKeyboard keyboard, ConditionWait wait) {
    Log::automation().info("ProToolsDuplicateTracks: cancelling the dialog after a failure");
    std::exception_ptr failure;
    try {
        auto pressing = ProToolsWindows::pressButton({"Cancel"}, window, application, wait);
        co_await std::move(pressing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    if (!keyboard.isFrontmost()) {
        Log::automation().error("ProToolsDuplicateTracks: could not cancel the dialog (" +
                                ProToolsUIAutomationError::logText(failure) +
                                ") and Pro Tools is not in front for Escape");
        co_return;
    }
    co_await keyboard.pressKey(KeyboardKey::escape);
    auto reading = duplicateReadBack(wait, [&] {
        const auto windows = application.windows();
        return std::find(windows.begin(), windows.end(), window) == windows.end();
    });
    const bool closed = co_await std::move(reading);
    if (!closed)
        Log::automation().error("ProToolsDuplicateTracks: the dialog is still open after Cancel and Escape");
}

asio::awaitable<std::vector<std::string>> ProToolsDuplicateTracks::duplicate(std::int64_t count,
                                                                             AXNode application,
                                                                             ProToolsKeyboard keyboard,
                                                                             ConditionWait wait) {
    ProToolsMenus::press(MenuPath::duplicateTracks, application);
    auto waiting = ProToolsWindows::waitForWindow(windowTitle, application, wait);
    const auto window = co_await std::move(waiting);
    if (!window) {
        Log::automation().error(
            "ProToolsDuplicateTracks: Track \u203A Duplicate\u2026 pressed, no 'Duplicate Tracks' "
            "window after " +
            AutomationText::duration(wait.timeout));
        throw ProToolsUIAutomationError::notVerified("open 'Duplicate Tracks'");
    }
    std::vector<std::string> missing;
    std::exception_ptr failure;
    try {
        auto setting = setCount(count, *window, keyboard, wait);
        co_await std::move(setting);
        auto ticking = tickOptions(*window, wait);
        missing = co_await std::move(ticking);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        auto cancelling = cancel(*window, application, keyboard, wait);
        co_await std::move(cancelling);
        std::rethrow_exception(failure);
    }
    const ConditionWait okWait{30s, wait.interval, wait.clock};
    auto confirming = ProToolsWindows::pressButton({"OK"}, *window, application, okWait);
    co_await std::move(confirming);
    Log::automation().info("ProToolsDuplicateTracks: " + std::to_string(count) +
                           " copies asked (options missing: " + AutomationText::list(missing) + ")");
    co_return missing;
}

} // namespace kadro
