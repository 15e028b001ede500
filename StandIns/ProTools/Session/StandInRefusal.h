#pragma once
#include <stdexcept>
#include <string>

namespace standin {

// A command the host refuses: one error entry of `type` with `message`; nothing was changed.
class StandInRefusal : public std::runtime_error {
public:
    StandInRefusal(std::string type, const std::string& message)
        : std::runtime_error(message), type_(std::move(type)) {}
    const std::string& type() const noexcept { return type_; }

    static StandInRefusal invalid(const std::string& message) { return {"PT_InvalidParameter", message}; }
    static StandInRefusal noSession() { return {"PT_NoOpenedSession", "No session is open"}; }

private:
    std::string type_;
};

} // namespace standin
