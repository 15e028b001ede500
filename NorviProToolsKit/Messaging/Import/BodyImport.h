/*
 * Builds an import request in one of two shapes, fixed by the constructor used. The session
 * constructor fills the path and the session data, the other one the audio data, and there are no
 * setters to mix them later. encodeFields then writes the import type and whichever parts are
 * present.
 */
#pragma once
#include "NorviProToolsKit/Messaging/BodyEncoding.h"
#include "NorviProToolsKit/Messaging/Import/AudioData.h"
#include "NorviProToolsKit/Messaging/Import/Enums/PTSLImportType.h"
#include "NorviProToolsKit/Messaging/Import/SessionData.h"

#include <optional>
#include <string>

namespace norvi::protools {

// Import: either another session's data (its path and what to take) or audio files, never both.
class BodyImport {
public:
    // The type is stored as given, not derived from the other arguments, so pass session here and
    // audio to the overload below.
    BodyImport(PTSLImportType import_type, std::string session_path, SessionData session_data)
        : import_type_(import_type), session_path_(std::move(session_path)),
          session_data_(std::move(session_data)) {}
    BodyImport(PTSLImportType import_type, AudioData audio_data)
        : import_type_(import_type), audio_data_(std::move(audio_data)) {}

    PTSLImportType import_type() const { return import_type_; }
    const std::optional<std::string>& session_path() const { return session_path_; }
    const std::optional<SessionData>& session_data() const { return session_data_; }
    const std::optional<AudioData>& audio_data() const { return audio_data_; }

private:
    PTSLImportType import_type_;
    std::optional<std::string> session_path_;
    std::optional<SessionData> session_data_;
    std::optional<AudioData> audio_data_;
};

inline void encodeFields(kadro::KeyedEncoder& e, const BodyImport& b) {
    e("import_type", b.import_type());
    e.optional("session_path", b.session_path());
    // The optional is tested before it is dereferenced; an audio import skips this step and writes
    // import_type, then audio_data.
    if (b.session_data()) e("session_data", encodeObject(*b.session_data()));
    if (b.audio_data()) e("audio_data", encodeObject(*b.audio_data()));
}

} // namespace norvi::protools
