#pragma once
#include <exception>
#include <string>

namespace norvi::protools {

// The failures of the raw scripting client. Equal when case and payload are equal.
class PTSLExtensionError : public std::exception {
public:
    enum class Kind { timedOut, commandFailed, malformedResponse, notConnected };

    static PTSLExtensionError timedOut(std::string command);
    static PTSLExtensionError commandFailed(std::string command, std::string message);
    static PTSLExtensionError malformedResponse(std::string command, std::string body);
    static PTSLExtensionError notConnected();

    Kind kind() const noexcept { return kind_; }
    // The command's name as the client writes it ("hostReadyCheck", "Import"); empty for notConnected.
    const std::string& command() const noexcept { return command_; }
    // commandFailed: the failure's detail; malformedResponse: the reply body (or its rendering).
    const std::string& detail() const noexcept { return detail_; }

    // A technical description for log lines, e.g. "commandFailed(command: Import, message: No file)".
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const PTSLExtensionError& other) const {
        return kind_ == other.kind_ && command_ == other.command_ && detail_ == other.detail_;
    }

private:
    PTSLExtensionError(Kind kind, std::string command, std::string detail);

    Kind kind_;
    std::string command_;
    std::string detail_;
    std::string description_;
};

} // namespace norvi::protools
