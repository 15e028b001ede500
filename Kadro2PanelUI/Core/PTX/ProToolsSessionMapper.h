#pragma once
// Turns the session-info text of the session open in Pro Tools, with its clips' source ranges, into
// the session payload an AAF gives, so the session is analysed like an AAF; and its short summary.
// Never fails; a clip without a source file is left out and logged.
#include "KadroApp/ProTools/LoadedProToolsSession.h"

#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include "Morvane/Models/AAFSessionPayload.h"

#include "KadroShared/Core/Utils/TimecodeLabel.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionMapper {
public:
    ProToolsSessionMapper() = delete;

    using ClipSourceRange = kadro::ClipSourceRange;
    using SourceRanges = std::map<std::string, ClipSourceRange>;

    struct Summary {
        std::string name;
        std::int64_t sampleRate = 0;
        std::optional<std::int64_t> bitDepth;
        std::int64_t trackCount = 0;
        std::int64_t clipCount = 0; // every row, fade rows included

        bool operator==(const Summary&) const = default;
    };

    static morvane::AAFSessionPayload payload(const norvi::protools::ProToolsSessionText& text,
                                              const SourceRanges& sourceRanges);
    static Summary summary(const norvi::protools::ProToolsSessionText& text);

private:
    // The text's rate when it reads as a positive finite number, rounded; else 48000.
    static std::int64_t sampleRate(const std::string& text);
    // The first number ("25", "29.97") in the time-code format; 25 when there is none.
    static double frameRate(const std::string& timecodeFormat);
    // Clip name to source file, also under the name without a "_N" or "-N" suffix.
    static std::map<std::string, std::string>
    fileByClipName(const std::vector<norvi::protools::ProToolsSessionText::ClipFile>& clipFiles);
    // "left", "right" or none, from the track's name, else from its clips' names.
    static std::optional<std::string> side(const std::string& trackName,
                                           const std::vector<std::string>& clipNames);
    // The session's label of the frame holding `sample`, counted from the point labelled `from` as the
    // session counts timecode ("HH:MM:SS;FF" when `from` is drop-frame); 00:00:00:00 at a rate not above 0.
    static std::string timecode(std::int64_t sample, std::int64_t sampleRate, double frameRate,
                                const TimecodeLabel& from);
    static morvane::AAFSessionPayload::Track track(const norvi::protools::ProToolsSessionText::Track& track,
                                                   std::int64_t index, std::int64_t sessionStart,
                                                   const std::map<std::string, std::string>& files,
                                                   const SourceRanges& sourceRanges);
};

} // namespace kadro
