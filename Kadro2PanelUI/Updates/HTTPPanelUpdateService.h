#pragma once
// One GET of the update endpoint, every outcome logged on the updates channel.
#include "Kadro2PanelUI/Platform/WebServiceGet.h"
#include "Kadro2PanelUI/Updates/PanelUpdateFetching.h"

#include <string>

namespace kadro {

class HTTPPanelUpdateService final : public PanelUpdateFetching {
public:
    static constexpr const char* path = "/api/downloads/panel";

    HTTPPanelUpdateService(std::string baseURL, std::string product,
                           std::chrono::milliseconds timeout = WebServiceGet::defaultTimeout);

    asio::awaitable<PanelUpdateResult> latest() override;

private:
    std::string baseURL_;
    std::string product_;
    WebServiceGet get_;
};

} // namespace kadro
