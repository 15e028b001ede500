#pragma once
#include <stdexcept>

namespace norvi::protools {

// The session arrangement cannot be read: the session refers to AAF media. Callers choose the text
// the user sees.
class SessionContentError : public std::runtime_error {
public:
    enum class Kind { aafMediaNotSupported };

    explicit SessionContentError(Kind kind = Kind::aafMediaNotSupported)
        : std::runtime_error("the session refers to AAF media"), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }
    bool operator==(const SessionContentError& other) const { return kind_ == other.kind_; }

private:
    Kind kind_;
};

} // namespace norvi::protools
