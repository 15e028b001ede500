#pragma once
#include <stdexcept>
#include <string>

namespace kadro {

// A value read from outside (a socket body, a settings file) does not fit its record.
// `keyPath` names where: "job.original.tracks[2].name".
class DecodingError : public std::runtime_error {
public:
    DecodingError(std::string keyPath, std::string problem);
    const std::string& keyPath() const noexcept { return keyPath_; }
    const std::string& problem() const noexcept { return problem_; }

private:
    std::string keyPath_;
    std::string problem_;
};

} // namespace kadro
