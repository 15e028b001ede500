#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace norvi::protools {

// The transport state; a token without a case of its own is `other`, keeping the token.
class PTSLTransportState {
public:
    enum class Kind : std::uint8_t { stopped, playing, recording, playingHalfSpeed, other };

    // A state token, blanks and tabs around it removed.
    explicit PTSLTransportState(std::string_view token);

    Kind kind() const { return kind_; }
    // The trimmed token of an `other` state; empty for the named states.
    const std::string& otherText() const { return other_; }
    bool isStopped() const { return kind_ == Kind::stopped; }

    bool operator==(const PTSLTransportState&) const = default;

private:
    Kind kind_;
    std::string other_;
};

} // namespace norvi::protools

template <> struct std::hash<norvi::protools::PTSLTransportState> {
    std::size_t operator()(const norvi::protools::PTSLTransportState& s) const noexcept {
        return static_cast<std::size_t>(s.kind()) * 31 + std::hash<std::string>()(s.otherText());
    }
};
