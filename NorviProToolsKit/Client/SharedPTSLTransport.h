#pragma once
#include "NorviProToolsKit/Client/PTSLTransport.h"

#include <memory>

namespace norvi::protools {

// One transport shared by several clients: each holds one of these over it, and the last released
// releases the transport.
class SharedPTSLTransport final : public PTSLTransport {
public:
    explicit SharedPTSLTransport(std::shared_ptr<PTSLTransport> transport) : transport_(std::move(transport)) {}

    asio::awaitable<PTSLResponse> send(PTSLRequest request) override { return transport_->send(std::move(request)); }
    kadro::AsyncQueue<PTSLResponse> stream(PTSLRequest request) override {
        return transport_->stream(std::move(request));
    }

private:
    std::shared_ptr<PTSLTransport> transport_;
};

} // namespace norvi::protools
