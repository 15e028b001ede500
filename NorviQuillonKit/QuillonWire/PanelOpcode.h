#pragma once
#include <compare>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace quillon {

// One opcode byte. Bit 7 set means the frame travels from the daemon to the panel.
struct PanelOpcode {
    std::uint8_t rawValue = 0;

    constexpr PanelOpcode() = default;
    constexpr explicit PanelOpcode(std::uint8_t raw) : rawValue(raw) {}

    constexpr bool isFromDaemon() const { return (rawValue & 0x80) != 0; }
    // "0x" and the value in upper-case hex without leading zeros: "0x5", "0x85".
    std::string description() const;

    static const PanelOpcode hello;
    static const PanelOpcode stateSubscribe;
    static const PanelOpcode cancel;
    static const PanelOpcode shutdown;
    static const PanelOpcode ping;
    static const PanelOpcode helloAck;
    static const PanelOpcode state;
    static const PanelOpcode progress;
    static const PanelOpcode result;
    static const PanelOpcode error;
    static const PanelOpcode pong;

    // The eleven opcodes above; every other value is an application command.
    static const std::set<PanelOpcode>& reservedByKit();

    constexpr auto operator<=>(const PanelOpcode&) const = default;
};

inline constexpr PanelOpcode PanelOpcode::hello{0x01};
inline constexpr PanelOpcode PanelOpcode::stateSubscribe{0x02};
inline constexpr PanelOpcode PanelOpcode::cancel{0x05};
inline constexpr PanelOpcode PanelOpcode::shutdown{0x06};
inline constexpr PanelOpcode PanelOpcode::ping{0x08};
inline constexpr PanelOpcode PanelOpcode::helloAck{0x81};
inline constexpr PanelOpcode PanelOpcode::state{0x82};
inline constexpr PanelOpcode PanelOpcode::progress{0x83};
inline constexpr PanelOpcode PanelOpcode::result{0x84};
inline constexpr PanelOpcode PanelOpcode::error{0x85};
inline constexpr PanelOpcode PanelOpcode::pong{0x88};

} // namespace quillon

template <> struct std::hash<quillon::PanelOpcode> {
    std::size_t operator()(quillon::PanelOpcode op) const noexcept { return op.rawValue; }
};
