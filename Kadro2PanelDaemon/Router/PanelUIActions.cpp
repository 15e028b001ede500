// Command 0x10: the panel's Pro Tools gestures, each one operation of the daemon's automator.
#include "Kadro2PanelDaemon/Router/PanelCommandRouter.h"
#include "Kadro2PanelDaemon/Router/PanelReplies.h"

#include <cmath>
#include <limits>

namespace kadro {

using quillon::Bytes;
using namespace panelReplies;

namespace {

// Thrown by actionWork when no name matches; the caller gets a coded refusal, "unknownAction",
// rather than a silent no-op.
quillon::QuillonDaemonError unknownAction() {
    return quillon::QuillonDaemonError::refused("unknownAction", "Unsupported Pro Tools action.");
}

// Names the action but not the value, so a NaN, a negative and an overlarge number are all refused
// in the same words.
quillon::QuillonDaemonError unusableNumber(const std::string& name) {
    return quillon::QuillonDaemonError::refused("operationFailed", "The Pro Tools action \"" + name +
                                                                       "\" got a number it cannot use.");
}

// A wait in seconds: finite, not negative, and within what a duration holds.
ProToolsUIAutomating::Duration waitOf(const PanelUIAction& action) {
    using Duration = ProToolsUIAutomating::Duration;
    // Reads the largest tick count as nanoseconds: with a 64-bit rep that is about 9.22e9 seconds,
    // some 292 years.
    constexpr double limit = static_cast<double>(std::numeric_limits<Duration::rep>::max()) / 1e9;
    // The check has to come before the cast, because converting a floating value that the integer
    // rep cannot hold is undefined. NaN compares false with everything, so the two range tests
    // alone would let it through.
    if (!std::isfinite(action.seconds) || action.seconds < 0 || action.seconds >= limit)
        throw unusableNumber(action.name);
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(action.seconds));
}

// A palette column travels in `seconds`, truncated toward zero.
std::int64_t columnOf(const PanelUIAction& action) {
    // 2^63 is exact as a double, while the largest int64 is not and would round up to it. Hence
    // the bound is refused with >= rather than >.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (!std::isfinite(action.seconds) || action.seconds < 0 || action.seconds >= limit)
        throw unusableNumber(action.name);
    // 2.9 becomes column 2. A value such as -0.5 was refused above, although truncation would have
    // made it 0.
    return static_cast<std::int64_t>(action.seconds);
}

// Takes the operation by value and moves it into the co_await, since an awaitable is move-only and
// can be awaited once. The result is encoded only after the operation ends; an exception from it
// passes through to the caller.
template <class T> asio::awaitable<Bytes> replyOf(asio::awaitable<T> operation) {
    const T result = co_await std::move(operation);
    co_return reply(result);
}

asio::awaitable<Bytes> emptyAfter(asio::awaitable<void> operation) {
    co_await std::move(operation);
    co_return empty();
}

// The operation a named action starts; chosen before anything runs, so an unknown name is refused at once.
asio::awaitable<Bytes> actionWork(ProToolsUIAutomating& ui, const PanelUIAction& action) {
    // This function is not a coroutine, so the name lookup and the number checks run during the
    // call itself. The comparisons are case-sensitive: "Focus" would be refused.
    const std::string& name = action.name;
    if (name == "focus") return emptyAfter(ui.bringToFront());
    if (name == "closeVideo") return replyOf(ui.closeVideoWindow());
    if (name == "tab") return emptyAfter(ui.pressTab());
    if (name == "prepare") return replyOf(ui.prepareProTools());
    if (name == "frameRate") return replyOf(ui.watchForFrameRateAlert(waitOf(action)));
    if (name == "missing") {
        // Any text other than exactly "Skip All", the empty one included, selects automatic
        // relinking.
        const auto choice =
            action.text == "Skip All" ? MissingFilesChoice::skipAll : MissingFilesChoice::automaticRelink;
        return replyOf(ui.answerMissingFiles(waitOf(action), choice));
    }
    if (name == "mismatch") return replyOf(ui.dismissAutomationMismatch());
    if (name == "width") return replyOf(ui.changeSelectedTracksWidth(action.flag));
    if (name == "duplicate") return replyOf(ui.duplicateSelectedTracks(action.number));
    if (name == "delete") return emptyAfter(ui.deleteSelectedTracks());
    // The palette position comes from two fields: `number` goes first, then the column carried in
    // `seconds`.
    if (name == "color") return replyOf(ui.colorSelection(action.number, columnOf(action)));
    if (name == "closePalette") return replyOf(ui.closeColorPalette());
    if (name == "scroll") return emptyAfter(ui.scrollSelectedTrackIntoView(action.text, action.flag));
    if (name == "move") return emptyAfter(ui.moveSelectedTracks(action.text, action.other));
    throw unknownAction();
}

} // namespace

// The action is taken by value so that it lives in this coroutine's frame. actionWork gets it by
// reference, and its strings stay valid until the awaited work has finished.
asio::awaitable<Bytes> PanelCommandRouter::runUI(PanelUIAction action) {
    // A bad name or number throws here, before the co_await below starts the wrapped operation.
    auto work = actionWork(*container_.proToolsUI, action);
    co_return co_await std::move(work);
}

} // namespace kadro
