#pragma once
#include "KadroShared/Core/Utils/CodedError.h"
#include "NorviQuillonKit/Quillon/PanelTaskFamily.h"
#include "NorviQuillonKit/Quillon/PanelURL.h"
#include "NorviQuillonKit/QuillonWire/PanelCapabilities.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quillon {

enum class QuillonFailure {
    // The client transport; numbers are Linux errno values.
    connectFailed,    // opening, preparing, connecting or identifying the socket failed
    readFailed,       // a receive failed with an error other than EINTR or EAGAIN
    writeFailed,      // a send failed with an error other than EINTR, EAGAIN, EPIPE or ECONNRESET
    connectionClosed, // the peer closed the stream, or the transport was already closed
    // The daemon client's own failures. Its callers also see QuillonWireError.
    capabilityUnavailable,
    helperStartFailed,
    peerRejected,
    handshakeFailed,
    reconnectExhausted,
    closed,
    outboundQueueFull,
    // Why the helper application could not be installed or started.
    spawnFailed,
    invalidBundle,
    bundleIdentifierMismatch,
    executableMissing,
    executableNotRegular,
    executableNotExecutable,
    pathOutsideContainer,
    codeSignatureRejected,
    copyFailed,
    // Why a clip description cannot be offered to the host.
    urlNotAFileURL,
    pathNotAbsolute,
    pathNotRepresentableAsUTF8,
    fileMissing,
    fileNotRegular,
    emptyName,
    nameNotRepresentableAsUTF8,
    invalidSampleRate,
    invalidDuration,
    invalidTempo,
    unsupportedStemFormat,
    inexactSampleConversion,
    instanceIDNotRepresentable,
    // A host edit mode that this kit cannot read.
    unsupportedBase,
    unknownModifierBits,
    // A field of the plug-in's task record that could not be turned into a request.
    missingField,
    unreadableField,
    trackCountOutOfRange,
    // A drop-task request whose fields break the request's rules.
    emptyTrackIdentifier,
    embeddedNUL,
    directoryNotAbsoluteFileURL,
    noTargetTracks,
    // A handler's completed result that breaks the result rules.
    fileNotAbsolute,
    transposeCountMismatch,
    transposeNotFinite,
    transposeUnsupported
};

struct QuillonErrorValues {
    std::int32_t systemError = 0; // the transport's errno; spawnFailed's error number
    PanelCapabilities missing{};  // capabilityUnavailable
    std::uint16_t value = 0;      // the edit mode's base or modifier bits
    // The task record's field ("drag_data", "track_ids", "host_edit_mode", "time_samples",
    // "file_directory") or the request's ("track_id", "drag_data", "file_directory").
    std::string field{};
    std::size_t index = 0; // emptyTrackIdentifier
    std::optional<PanelURL> url{};
    friend bool operator==(const QuillonErrorValues&, const QuillonErrorValues&) = default;
};

// The panel side's one error: its client transport and daemon client, the helper, clip drags,
// host edit modes and the drop tasks' records.
class QuillonError : public kadro::CodedError<QuillonFailure, QuillonErrorValues> {
public:
    // A case without values.
    explicit QuillonError(Case kind);

    static QuillonError connectFailed(std::int32_t error) { return system(Case::connectFailed, error); }
    static QuillonError readFailed(std::int32_t error) { return system(Case::readFailed, error); }
    static QuillonError writeFailed(std::int32_t error) { return system(Case::writeFailed, error); }
    static QuillonError connectionClosed() { return QuillonError(Case::connectionClosed); }

    static QuillonError capabilityUnavailable(PanelCapabilities missing);
    static QuillonError helperStartFailed() { return QuillonError(Case::helperStartFailed); }
    static QuillonError peerRejected() { return QuillonError(Case::peerRejected); }
    static QuillonError handshakeFailed() { return QuillonError(Case::handshakeFailed); }
    static QuillonError reconnectExhausted() { return QuillonError(Case::reconnectExhausted); }
    static QuillonError closed() { return QuillonError(Case::closed); }
    static QuillonError outboundQueueFull() { return QuillonError(Case::outboundQueueFull); }

    // The system refused to start a process; carries its error number.
    static QuillonError spawnFailed(std::int32_t errorNumber);
    static QuillonError invalidBundle() { return QuillonError(Case::invalidBundle); }
    static QuillonError bundleIdentifierMismatch() { return QuillonError(Case::bundleIdentifierMismatch); }
    static QuillonError executableMissing() { return QuillonError(Case::executableMissing); }
    static QuillonError executableNotRegular() { return QuillonError(Case::executableNotRegular); }
    static QuillonError executableNotExecutable() { return QuillonError(Case::executableNotExecutable); }
    static QuillonError pathOutsideContainer() { return QuillonError(Case::pathOutsideContainer); }
    static QuillonError codeSignatureRejected() { return QuillonError(Case::codeSignatureRejected); }
    static QuillonError copyFailed() { return QuillonError(Case::copyFailed); }

    static QuillonError unsupportedBase(std::uint16_t base);
    static QuillonError unknownModifierBits(std::uint16_t bits);

    static QuillonError missingField(std::string field);
    static QuillonError unreadableField(std::string field);
    static QuillonError trackCountOutOfRange(std::uint32_t count);

    static QuillonError emptyTrackIdentifier(std::size_t index);
    static QuillonError embeddedNUL(std::string field);
    static QuillonError directoryNotAbsoluteFileURL(PanelURL url);
    static QuillonError noTargetTracks() { return QuillonError(Case::noTargetTracks); }

    static QuillonError fileNotAbsolute(PanelURL url);
    static QuillonError transposeCountMismatch(std::size_t files, std::size_t semitones);
    static QuillonError transposeNotFinite(std::size_t index);
    static QuillonError transposeUnsupported(PanelTaskFamily family);

    bool isTransport() const { return kind() <= Case::connectionClosed; }
    bool isHelper() const { return kind() >= Case::spawnFailed && kind() <= Case::copyFailed; }
    bool isDragRefusal() const {
        return kind() >= Case::urlNotAFileURL && kind() <= Case::instanceIDNotRepresentable;
    }
    bool isEditMode() const { return kind() == Case::unsupportedBase || kind() == Case::unknownModifierBits; }
    // A task record's field, a request's rule or a result's rule.
    bool isTaskRecord() const { return kind() >= Case::missingField; }

    std::int32_t systemError() const { return payload().systemError; }
    std::int32_t errorNumber() const { return payload().systemError; }
    PanelCapabilities missing() const { return payload().missing; }
    std::uint16_t value() const { return payload().value; }
    const std::string& field() const { return payload().field; }
    std::size_t index() const { return payload().index; }
    const std::optional<PanelURL>& url() const { return payload().url; }

    // The description text, e.g. "the helper has no executable".
    std::string description() const { return what(); }

private:
    QuillonError(Case kind, Payload payload, const std::string& text)
        : CodedError(kind, std::move(payload), text) {}
    static QuillonError system(Case kind, std::int32_t error);
};

} // namespace quillon
