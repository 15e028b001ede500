#pragma once
// Why Pro Tools could not be made ready or could not open a session, with the user's message.
#include <exception>
#include <string>

namespace kadro {

class ProToolsSessionLoadingError : public std::exception {
public:
    enum class Case { sessionDidNotOpen, unreadable, proToolsNotInstalled, proToolsDidNotStart, noSession };

    // `name`: the session file's name.
    static ProToolsSessionLoadingError sessionDidNotOpen(std::string name);
    // `detail` stays out of the message.
    static ProToolsSessionLoadingError unreadable(std::string detail);
    static ProToolsSessionLoadingError proToolsNotInstalled();
    static ProToolsSessionLoadingError proToolsDidNotStart();
    static ProToolsSessionLoadingError noSession();

    Case kind() const { return case_; }
    // The name or the detail; empty for the cases without one.
    const std::string& payload() const { return payload_; }
    const std::string& message() const { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

    bool operator==(const ProToolsSessionLoadingError& other) const {
        return case_ == other.case_ && payload_ == other.payload_;
    }

private:
    ProToolsSessionLoadingError(Case c, std::string payload, std::string message)
        : case_(c), payload_(std::move(payload)), message_(std::move(message)) {}

    Case case_;
    std::string payload_;
    std::string message_;
};

} // namespace kadro
