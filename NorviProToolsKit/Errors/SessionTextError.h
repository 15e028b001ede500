#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace norvi::protools {

enum class SessionTextFailure {
    // The session text's event times are written in a form the arrangement reader does not read;
    // reading them as minutes and seconds would place every clip wrongly.
    samples,
    feetFrames,
    barsBeats,
    // The session refers to AAF media; callers choose the text the user sees.
    aafMediaNotSupported,
};

// The session arrangement cannot be read from the session or its session text.
class SessionTextError : public kadro::CodedError<SessionTextFailure> {
public:
    using Kind = Case;

    explicit SessionTextError(Kind kind) : CodedError(kind, describe(kind)) {}

    static std::string describe(Kind kind) {
        if (kind == Kind::aafMediaNotSupported) return "the session refers to AAF media";
        if (kind == Kind::barsBeats)
            return "The session text gives its event times in bars and beats, which depend on the tempo; "
                   "export it with times in samples, timecode or minutes:seconds";
        const char* form = kind == Kind::samples ? "samples" : "feet and frames";
        return std::string("The session text gives its event times in ") + form +
               "; only minutes:seconds and timecode are read";
    }
};

} // namespace norvi::protools
