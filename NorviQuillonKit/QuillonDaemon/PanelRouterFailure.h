#pragma once
#include <exception>
#include <string>

namespace quillon {

// A router's refusal of a request: its code and message reach the panel unchanged (the message cut
// to 512 UTF-8 bytes by the error frame).
class PanelRouterFailure : public std::exception {
public:
    PanelRouterFailure(std::string code, std::string message)
        : code_(std::move(code)), message_(std::move(message)) {}

    const std::string& code() const { return code_; }
    const std::string& message() const { return message_; }

    const char* what() const noexcept override { return message_.c_str(); }
    friend bool operator==(const PanelRouterFailure& a, const PanelRouterFailure& b) {
        return a.code_ == b.code_ && a.message_ == b.message_;
    }

private:
    std::string code_;
    std::string message_;
};

} // namespace quillon
