#pragma once
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace quillon {

// Protocol constants and build-string helpers shared by both ends of the socket.
struct PanelWire {
    static constexpr std::uint32_t maxPayloadLength = 0x2000000; // 32 MiB
    static constexpr std::uint16_t protocolVersion = 1;
    static constexpr std::string_view helloMagic = "QLN1";
    static constexpr std::string_view kitVersion = "0.1.0";

    // The numeric components of a dotted build string ("0.1.0" gives 0, 1, 0), or none when a
    // component is empty, holds anything but ASCII digits, or does not fit 64 bits.
    static std::optional<std::vector<std::uint64_t>> parseBuild(std::string_view text);

    // True when build `a` is numerically at least build `b`, missing components counting as 0.
    // False when either does not parse.
    static bool buildIsAtLeast(std::string_view a, std::string_view b);
};

} // namespace quillon
