#include "KadroShared/Core/Protocols/KadroCommand.h"

#include <array>

namespace kadro {

namespace {
constexpr std::uint8_t firstRaw = 0x03;
constexpr std::uint8_t noCommand = 0xFF;
// Indexed by raw value minus 3; entries are raw values, noCommand for the holes.
constexpr std::array<std::uint8_t, 28> commandTable = {
    0x03,      0x04, noCommand, noCommand, 0x07, noCommand, 0x09, noCommand, noCommand, 0x0c, 0x0d, noCommand,
    noCommand, 0x10, 0x11,      0x12,      0x13, 0x14,      0x15, 0x16,      0x17,      0x18, 0x19, 0x1a,
    0x1b,      0x1c, 0x1d, 0x1e};
} // namespace

std::optional<KadroCommand> kadroCommand(std::uint8_t rawValue) {
    if (rawValue < firstRaw || rawValue - firstRaw >= static_cast<int>(commandTable.size()))
        return std::nullopt;
    const std::uint8_t entry = commandTable[rawValue - firstRaw];
    if (entry == noCommand) return std::nullopt;
    return static_cast<KadroCommand>(entry);
}

} // namespace kadro
