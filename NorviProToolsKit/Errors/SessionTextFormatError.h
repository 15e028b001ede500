#pragma once
#include "KadroShared/Core/Utils/CodedError.h"

#include <string>

namespace norvi::protools {

enum class SessionTextTimeFormat { samples, feetFrames, barsBeats };

// The session text's event times are written in a form the arrangement reader does not read; reading
// them as minutes and seconds would place every clip wrongly.
class SessionTextFormatError : public kadro::CodedError<SessionTextTimeFormat> {
public:
    using Kind = Case;

    explicit SessionTextFormatError(Kind kind) : CodedError(kind, describe(kind)) {}

    static std::string describe(Kind kind) {
        const char* form = kind == Kind::samples      ? "samples"
                           : kind == Kind::feetFrames ? "feet and frames"
                                                      : "bars and beats";
        return std::string("The session text gives its event times in ") + form +
               "; only minutes:seconds and timecode are read";
    }
};

} // namespace norvi::protools
