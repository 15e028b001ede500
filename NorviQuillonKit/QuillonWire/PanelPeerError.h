#pragma once
#include <exception>
#include <string>
#include <sys/types.h>

namespace quillon {

// The process at the other end of the socket cannot be trusted.
class PanelPeerError : public std::exception {
public:
    enum class Case {
        credentialsUnavailable, // the socket's peer credentials could not be read (`systemError` holds errno)
        differentUser           // the peer runs as another user (`peerUser`)
    };

    static PanelPeerError credentialsUnavailable(int systemError) {
        return {Case::credentialsUnavailable, systemError, 0};
    }
    static PanelPeerError differentUser(uid_t peerUser) { return {Case::differentUser, 0, peerUser}; }

    Case kind() const { return kind_; }
    int systemError() const { return systemError_; }
    uid_t peerUser() const { return peerUser_; }

    const char* what() const noexcept override { return text_.c_str(); }
    friend bool operator==(const PanelPeerError& a, const PanelPeerError& b) {
        return a.kind_ == b.kind_ && a.systemError_ == b.systemError_ && a.peerUser_ == b.peerUser_;
    }

private:
    PanelPeerError(Case kind, int systemError, uid_t peerUser);

    Case kind_;
    int systemError_;
    uid_t peerUser_;
    std::string text_;
};

} // namespace quillon
