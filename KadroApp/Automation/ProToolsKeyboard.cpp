/*
 * Guards typing: asks the two injected focus queries and throws when another application is in
 * front, fetching its identifier only for that error.
 */
#include "KadroApp/Automation/ProToolsKeyboard.h"

#include "KadroApp/ProTools/ProToolsUIAutomationError.h"

namespace kadro {

asio::awaitable<void> ProToolsKeyboard::requireFront() const {
    auto looking = isFrontmost();
    const bool inFront = co_await std::move(looking);
    if (inFront) co_return;
    auto naming = frontmostBundleIdentifier();
    auto front = co_await std::move(naming);
    throw ProToolsUIAutomationError::notFrontmost(std::move(front));
}

} // namespace kadro
