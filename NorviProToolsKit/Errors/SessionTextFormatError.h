#pragma once
#include <stdexcept>
#include <string>

namespace norvi::protools {

// The session text's event times are written in a form the arrangement reader does not read; reading
// them as minutes and seconds would place every clip wrongly.
class SessionTextFormatError : public std::runtime_error {
public:
    enum class Kind { samples, feetFrames, barsBeats };

    explicit SessionTextFormatError(Kind kind) : std::runtime_error(describe(kind)), kind_(kind) {}

    Kind kind() const noexcept { return kind_; }
    bool operator==(const SessionTextFormatError& other) const { return kind_ == other.kind_; }

    static std::string describe(Kind kind) {
        const char* form = kind == Kind::samples      ? "samples"
                           : kind == Kind::feetFrames ? "feet and frames"
                                                      : "bars and beats";
        return std::string("The session text gives its event times in ") + form +
               "; only minutes:seconds and timecode are read";
    }

private:
    Kind kind_;
};

} // namespace norvi::protools
