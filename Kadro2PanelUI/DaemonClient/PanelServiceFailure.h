#pragma once
#include <stdexcept>
#include <string>

namespace kadro {

// A failure of the panel's own making that carries only its message.
class PanelServiceFailure : public std::runtime_error {
public:
    explicit PanelServiceFailure(const std::string& message) : std::runtime_error(message) {}

    std::string message() const { return what(); }
};

} // namespace kadro
