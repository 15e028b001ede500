#pragma once
#include "NorviProToolsKit/Envelope/PTSLVocabulary.h"
#include "NorviProToolsKit/Messaging/BodyEncoding.h"

#include <optional>
#include <string>

namespace norvi::protools {

// OpenSession; a modern host also gets empty "behavior_options". The host version is never written.
struct BodyOpenSession {
    struct BehaviorOptions {};

    std::string session_path;
    std::optional<PTSLVersion> hostVersion;
};

inline void encodeFields(kadro::KeyedEncoder&, const BodyOpenSession::BehaviorOptions&) {}

inline void encodeFields(kadro::KeyedEncoder& e, const BodyOpenSession& b) {
    e("session_path", b.session_path);
    if (PTSLVocabulary::usesModernTokens(b.hostVersion))
        e("behavior_options", encodeObject(BodyOpenSession::BehaviorOptions{}));
}

} // namespace norvi::protools
