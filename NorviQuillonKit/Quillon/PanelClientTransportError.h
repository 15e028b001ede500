#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// Why a connection of the panel's client transport failed. Numbers are Linux errno values.
class PanelClientTransportError : public std::exception {
public:
    enum class Case {
        connectFailed,   // opening, preparing, connecting or identifying the socket failed
        readFailed,      // a receive failed with an error other than EINTR or EAGAIN
        writeFailed,     // a send failed with an error other than EINTR, EAGAIN, EPIPE or ECONNRESET
        connectionClosed // the peer closed the stream, or the transport was already closed
    };

    static PanelClientTransportError connectFailed(std::int32_t error) {
        return {Case::connectFailed, error};
    }
    static PanelClientTransportError readFailed(std::int32_t error) { return {Case::readFailed, error}; }
    static PanelClientTransportError writeFailed(std::int32_t error) { return {Case::writeFailed, error}; }
    static PanelClientTransportError connectionClosed() { return {Case::connectionClosed, 0}; }

    Case kind() const { return kind_; }
    std::int32_t systemError() const { return systemError_; }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const PanelClientTransportError& a, const PanelClientTransportError& b) {
        return a.kind_ == b.kind_ && a.systemError_ == b.systemError_;
    }

private:
    PanelClientTransportError(Case kind, std::int32_t systemError);

    Case kind_;
    std::int32_t systemError_;
    std::string text_;
};

} // namespace quillon
