/*
 * Builds the panel side's errors, pairing each case with a readable text and, for some cases, with
 * values the caller can read back. Cases without values take their text from one switch through
 * the public constructor. The factories format their own text and pass it with a payload to the
 * private constructor. Some numbers go only into the text, so the accessors still return defaults
 * for them. The range tests in the header compare cases by their order in the enum, so a new case
 * must be placed inside its group.
 */
#include "NorviQuillonKit/Quillon/QuillonError.h"

#include <fmt/format.h>

namespace quillon {

namespace {
using C = QuillonFailure;

// The default branch answers for every case not listed, so a new transport case that carries an
// errno needs its own label here.
const char* transportName(C kind) {
    switch (kind) {
    case C::connectFailed:
        return "connectFailed";
    case C::readFailed:
        return "readFailed";
    case C::writeFailed:
        return "writeFailed";
    default:
        return "connectionClosed";
    }
}

// The text of a case without values.
std::string fixedText(C kind) {
    // Cases that have their own factory with values are not listed and fall to the general text at
    // the end. Building spawnFailed through the one-argument constructor, for example, gives "the
    // panel operation failed" and error number 0.
    switch (kind) {
    case C::connectionClosed:
        return "connectionClosed";
    case C::helperStartFailed:
        return "the panel helper could not be started";
    case C::peerRejected:
        return "the daemon socket is not owned by this user";
    case C::handshakeFailed:
        return "the daemon did not complete the handshake";
    case C::reconnectExhausted:
        return "the daemon did not answer after the configured retries";
    case C::closed:
        return "the panel connection is closed";
    case C::outboundQueueFull:
        return "the outbound queue is full";
    case C::invalidBundle:
        return "the helper is not a valid application bundle";
    case C::bundleIdentifierMismatch:
        return "the helper carries an unexpected bundle identifier";
    case C::executableMissing:
        return "the helper has no executable";
    case C::executableNotRegular:
        return "the helper executable is not a regular file";
    case C::executableNotExecutable:
        return "the helper executable is not executable";
    case C::pathOutsideContainer:
        return "the helper path is outside its declared container";
    case C::codeSignatureRejected:
        return "the helper signature did not satisfy the policy in force";
    case C::copyFailed:
        return "the helper could not be copied into its container";
    case C::urlNotAFileURL:
        return "the clip URL is not a file URL: the host opens the file itself";
    case C::pathNotAbsolute:
        return "the clip path is relative: the host resolves it from its own working directory";
    case C::pathNotRepresentableAsUTF8:
        return "the clip path contains a NUL byte and would be truncated as a C string";
    case C::fileMissing:
        return "there is no file at the clip path";
    case C::fileNotRegular:
        return "the clip path is not a regular file";
    case C::emptyName:
        return "the clip name is empty and the payload requires one";
    case C::nameNotRepresentableAsUTF8:
        return "the clip name contains a NUL byte and would be truncated as a C string";
    case C::invalidSampleRate:
        return "the sample rate must be greater than zero";
    case C::invalidDuration:
        return "the duration must be finite and greater than zero";
    case C::invalidTempo:
        return "the tempo must be finite and greater than zero";
    case C::unsupportedStemFormat:
        return "the stem format is not one the SDK can put in a payload";
    case C::inexactSampleConversion:
        return "the sample count does not convert to a duration exactly at this rate";
    case C::instanceIDNotRepresentable:
        return "the plug-in instance identifier is the AAX undefined sentinel";
    case C::noTargetTracks:
        return "the task named no target track";
    default:
        return "the panel operation failed";
    }
}
} // namespace

// The empty braces leave the payload at its defaults: zero numbers, an empty field and no URL.
QuillonError::QuillonError(Case kind) : QuillonError(kind, {}, fixedText(kind)) {}

// Error 111 on connectFailed gives "connectFailed(errno 111)", and systemError() returns 111.
QuillonError QuillonError::system(Case kind, std::int32_t error) {
    return {kind, {.systemError = error}, fmt::format("{}(errno {})", transportName(kind), error)};
}

// The set holds what is lacking, not what was asked for. Raw value 10 prints as 0xA.
QuillonError QuillonError::capabilityUnavailable(PanelCapabilities missing) {
    return {Case::capabilityUnavailable,
            {.missing = missing},
            fmt::format("the daemon does not provide capabilities 0x{:X}", missing.rawValue)};
}

// The number shares the payload member used by the transport errors, so systemError() and
// errorNumber() both return it.
QuillonError QuillonError::spawnFailed(std::int32_t errorNumber) {
    return {Case::spawnFailed,
            {.systemError = errorNumber},
            "the helper could not be started (errno " + std::to_string(errorNumber) + ")"};
}

QuillonError QuillonError::unsupportedBase(std::uint16_t base) {
    return {
        Case::unsupportedBase, {.value = base}, fmt::format("unsupported host edit mode base 0x{:x}", base)};
}

// Takes only the offending bits, not the whole edit mode: bits 0x30 print as "unknown host edit
// mode modifiers 0x30".
QuillonError QuillonError::unknownModifierBits(std::uint16_t bits) {
    return {Case::unknownModifierBits,
            {.value = bits},
            fmt::format("unknown host edit mode modifiers 0x{:x}", bits)};
}

// The field is copied into the payload, not moved, because the text after it still reads the name.
QuillonError QuillonError::missingField(std::string field) {
    return {Case::missingField, {.field = field}, "the task did not supply " + field};
}

QuillonError QuillonError::unreadableField(std::string field) {
    return {Case::unreadableField, {.field = field}, "the task's " + field + " could not be read"};
}

// The count appears only in the text; no accessor returns it.
QuillonError QuillonError::trackCountOutOfRange(std::uint32_t count) {
    return {Case::trackCountOutOfRange, {}, "the task named " + std::to_string(count) + " target tracks"};
}

// Unlike the semitone check below, this one also stores the index, so index() can point a caller
// to the track.
QuillonError QuillonError::emptyTrackIdentifier(std::size_t index) {
    return {Case::emptyTrackIdentifier,
            {.index = index},
            "track identifier " + std::to_string(index) + " is empty"};
}

QuillonError QuillonError::embeddedNUL(std::string field) {
    return {Case::embeddedNUL, {.field = field}, field + " contains a NUL byte"};
}

QuillonError QuillonError::directoryNotAbsoluteFileURL(PanelURL url) {
    // The scheme is copied out before the URL is moved into the payload; reading it afterwards
    // would use a moved-from object. An empty scheme is reported as "no scheme".
    const std::string scheme = url.scheme().empty() ? "no scheme" : url.scheme();
    return {Case::directoryNotAbsoluteFileURL,
            {.url = std::move(url)},
            scheme + " is not an absolute file directory"};
}

// The text leaves the path out; a caller that needs it reads url().
QuillonError QuillonError::fileNotAbsolute(PanelURL url) {
    return {Case::fileNotAbsolute, {.url = std::move(url)}, "a result file is not an absolute file path"};
}

// The arguments are files first, but the text names semitones first: (3, 2) reads "2 semitone
// values for 3 files".
QuillonError QuillonError::transposeCountMismatch(std::size_t files, std::size_t semitones) {
    return {Case::transposeCountMismatch,
            {},
            std::to_string(semitones) + " semitone values for " + std::to_string(files) + " files"};
}

// The position is only in the text; index() stays 0 for this case.
QuillonError QuillonError::transposeNotFinite(std::size_t index) {
    return {Case::transposeNotFinite, {}, "semitone value " + std::to_string(index) + " is not finite"};
}

QuillonError QuillonError::transposeUnsupported(PanelTaskFamily family) {
    return {Case::transposeUnsupported,
            {},
            std::string(caseName(family)) + " has no transpose_semitones result field"};
}

} // namespace quillon
