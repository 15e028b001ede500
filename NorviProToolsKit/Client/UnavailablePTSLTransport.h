#pragma once
#include "NorviProToolsKit/Client/PTSLTransport.h"

namespace norvi::protools {

// A transport that fails every call with notConnected; nothing is sent anywhere.
class UnavailablePTSLTransport final : public PTSLTransport {
public:
    asio::awaitable<PTSLResponse> send(PTSLRequest request) override;
    kadro::AsyncQueue<PTSLResponse> stream(PTSLRequest request) override;
};

} // namespace norvi::protools
