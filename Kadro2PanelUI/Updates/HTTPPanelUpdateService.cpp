/*
 * Fetches the release document, has PanelUpdate decode it, and returns the update, an empty
 * optional when nothing suitable is published, or an error.
 */
#include "Kadro2PanelUI/Updates/HTTPPanelUpdateService.h"

#include "Kadro2PanelUI/Updates/PanelUpdates.h"

#include "KadroShared/Core/Coding/DecodingError.h"

namespace kadro {

HTTPPanelUpdateService::HTTPPanelUpdateService(std::string baseURL, std::string product,
                                               std::chrono::milliseconds timeout)
    : baseURL_(std::move(baseURL)), product_(std::move(product)),
      get_(PanelUpdates::updatesLog(), "panel update: ", timeout) {}

// The coroutine reads members after it resumes, so the service must outlive the awaited call.
asio::awaitable<PanelUpdateResult> HTTPPanelUpdateService::latest() {
    auto answer = co_await get_(baseURL_, path);
    if (auto* failure = std::get_if<WebServiceError>(&answer)) co_return *failure;
    std::optional<PanelUpdate> update;
    try {
        update = PanelUpdate::published(product_, std::get<std::string>(answer));
    } catch (const DecodingError&) {
        // A decoding failure becomes an error result here, so callers can tell a broken document
        // from one that offers no update.
        PanelUpdates::updatesLog().error("panel update: 200 with a body that is not the contract");
        co_return WebServiceError::malformed();
    }
    PanelUpdates::updatesLog().notice("panel update: published " +
                                      (update ? update->version.toStdString() : std::string("nothing")) +
                                      (update && update->isMandatory ? " (mandatory)" : ""));
    co_return update;
}

} // namespace kadro
