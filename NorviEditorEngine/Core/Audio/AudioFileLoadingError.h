/*
 * Defines the error thrown when an audio file can't be loaded: a failure case paired with a status
 * number. Throwing code goes through one factory per case, and handlers read the number back
 * through status.
 */
#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <cstdint>

namespace norvi::editor {

enum class AudioFileLoadingFailure {
    couldNotOpen,
    couldNotReadFormat,
    couldNotSetClientFormat,
    couldNotReadLength,
    readFailed
};

// A failed load; the payload is the decoding library's error number of the failing call.
class AudioFileLoadingError : public kadro::CodedError<AudioFileLoadingFailure, std::int32_t> {
public:
    AudioFileLoadingError(Case kind, std::int32_t status);

    // The factories return by braced initialisation, which works only while the constructor is not
    // explicit.
    static AudioFileLoadingError couldNotOpen(std::int32_t status) { return {Case::couldNotOpen, status}; }
    static AudioFileLoadingError couldNotReadFormat(std::int32_t status) { return {Case::couldNotReadFormat, status}; }
    static AudioFileLoadingError couldNotSetClientFormat(std::int32_t status) {
        return {Case::couldNotSetClientFormat, status};
    }
    static AudioFileLoadingError couldNotReadLength(std::int32_t status) { return {Case::couldNotReadLength, status}; }
    static AudioFileLoadingError readFailed(std::int32_t status) { return {Case::readFailed, status}; }

    // The number means something only together with the failure case.
    std::int32_t status() const noexcept { return payload(); }
};

} // namespace norvi::editor
