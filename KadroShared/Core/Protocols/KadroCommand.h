#pragma once
// The application commands the daemon serves; the raw value is the request frame's opcode.
#include <cstdint>
#include <optional>

namespace kadro {

enum class KadroCommand : std::uint8_t {
    runJob = 0x03,
    stopJob = 0x04,
    readSession = 0x07,
    checkFile = 0x09,
    classify = 0x0c,
    playableCopy = 0x0d,
    uiAction = 0x10,
    trust = 0x11,
    openSession = 0x12,
    ensureReady = 0x13,
    prepareSplit = 0x14,
    templateFromSession = 0x15,
    templateTracks = 0x16,
    cancelClassification = 0x17,
    currentSession = 0x18,
    account = 0x19,
    analytics = 0x1a,
    jobStatus = 0x1b,
    cutJob = 0x1c,
    releaseAudio = 0x1d,
    holdJob = 0x1e,
};

// The command of an opcode; none for the kit's own opcodes, the holes and everything above 0x1e.
std::optional<KadroCommand> kadroCommand(std::uint8_t rawValue);

} // namespace kadro
