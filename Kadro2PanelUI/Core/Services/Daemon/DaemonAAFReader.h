#pragma once
// Reads and checks AAF files through the daemon, which holds the AAF library and the media tools.
#include "Kadro2PanelUI/DaemonClient/KadroPanelClient.h"

#include "KadroApp/AAF/AAFSessionReading.h"

#include <memory>

namespace kadro {

class DaemonAAFReader final : public AAFSessionReading {
public:
    explicit DaemonAAFReader(std::shared_ptr<KadroPanelClient> client) : client_(std::move(client)) {}

    // Each is one daemon request; its failure (already in the client's `error`) reaches the caller.
    asio::awaitable<morvane::AAFSessionPayload> session(std::filesystem::path of) override;
    asio::awaitable<morvane::AAFSessionPayload> extractSession(std::filesystem::path of) override;
    asio::awaitable<morvane::AAFCheckResult> check(std::filesystem::path file) override;

private:
    std::shared_ptr<KadroPanelClient> client_;
};

} // namespace kadro
