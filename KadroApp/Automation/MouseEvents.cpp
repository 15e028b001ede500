/*
 * Builds the down and up halves of a mouse click as a pair and posts them one after the other
 * through the input backend.
 */
#include "KadroApp/Automation/MouseEvents.h"

#include "KadroShared/Core/Utils/Log.h"

namespace kadro {

std::optional<std::pair<MouseEvent, MouseEvent>> MouseEvents::clickEvents(AXPoint at, Button button,
                                                                          std::uint64_t modifiers) {
    const bool right = button == Button::right;
    const auto number = static_cast<std::int64_t>(button);
    return std::pair{
        MouseEvent{right ? MouseEvent::Type::rightDown : MouseEvent::Type::leftDown, at, number, modifiers},
        MouseEvent{right ? MouseEvent::Type::rightUp : MouseEvent::Type::leftUp, at, number, modifiers}};
}

asio::awaitable<void> MouseEvents::click(std::shared_ptr<InputBackend> input, AXPoint at,
                                         std::uint64_t modifiers) {
    const auto events = clickEvents(at, Button::left, modifiers);
    bool posted = false;
    if (events) posted = co_await input->postMouse(events->first);
    // The up event goes out only once the down was accepted, so a refused press is not followed by
    // a stray release. `posted` ends as the last result, and a refusal of either half leads to the
    // same error line.
    if (posted) posted = co_await input->postMouse(events->second);
    if (!posted) Log::automation().error("MouseEvents: could not create the click events");
}

} // namespace kadro
