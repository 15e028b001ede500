#pragma once
#include <exception>
#include <string>

namespace norvi::rename {

// The recognition kit's own error.
class NorviRenameError : public std::exception {
public:
    enum class Code { resourceNotFound };

    static NorviRenameError resourceNotFound(std::string resource);

    Code code() const noexcept { return code_; }
    const std::string& resource() const noexcept { return resource_; }
    // The user-facing text.
    const std::string& description() const noexcept { return description_; }
    const char* what() const noexcept override { return description_.c_str(); }

    bool operator==(const NorviRenameError& other) const {
        return code_ == other.code_ && resource_ == other.resource_;
    }

private:
    NorviRenameError(Code code, std::string resource);

    Code code_;
    std::string resource_;
    std::string description_;
};

} // namespace norvi::rename
