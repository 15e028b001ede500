#pragma once
#include "Morvane/Domain/AAFClipParser.h"
#include "Morvane/Models/AAFSessionPayload.h"
#include "Morvane/Session/EssenceContext.h"
#include "Morvane/Session/SessionFacts.h"
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

class AAFSessionEngine;

// The session document of one AAF: "session_info", "aaf_metadata", "summary", "tracks" and
// "video_tracks". Building it never fails and writes nothing; it reads the clips' WAV metadata
// and searches source media beside the AAF. With `essence`, clips point at the files an extraction
// wrote, their cut files where it cut them.
struct SessionJSON {
    using Clock = std::chrono::system_clock;

    // The text (pretty-printed, keys sorted, "/" unescaped), written clip by clip: no clip's object
    // outlives its text, so a large session's document never exists whole.
    static std::string exportText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                  const std::vector<AAFClipParser::Track>& tracks,
                                  const std::optional<EssenceContext>& essence, Clock::time_point now = Clock::now());

    // An extraction's document text and record, as `exportText` and `exportPayload` give them; the
    // text with `members` (an object) beside the document's own.
    static std::string extractionText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                      const std::vector<AAFClipParser::Track>& tracks,
                                      const EssenceContext& essence, const nlohmann::json& members,
                                      Clock::time_point now);
    static AAFSessionPayload extractionPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                               const std::vector<AAFClipParser::Track>& tracks,
                                               const EssenceContext& essence, Clock::time_point now);

    // The record that decoding `exportText`'s text gives, made without the text.
    static AAFSessionPayload exportPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                           const std::vector<AAFClipParser::Track>& tracks,
                                           const std::optional<EssenceContext>& essence,
                                           Clock::time_point now = Clock::now());

    // The record that decoding `serialise(document)` gives, made without the text.
    static AAFSessionPayload payloadOf(const nlohmann::json& document);

    // The clip's first sample in the file it plays as an extraction's document records it before any
    // cut: 0 in one of its `mergedFiles` (keyed by place among all tracks), which holds the clip alone.
    static std::int64_t sourceOffset(const AAFClipParser::Clip& clip, TrackClip place,
                                     const std::map<TrackClip, std::filesystem::path>& mergedFiles);

    // The first sample of a label's frame ("HH:MM:SS:FF", ";" before drop frames), counting frames at the
    // nominal rate as TimecodeClock does; 0 for other forms, a sample rate below 1 or fps <= 0.
    static std::int64_t tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps);
    // The label, counting frames at the nominal rate, of the frame holding `samples` at `fps`; hours do
    // not wrap.
    static std::string samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps);

    // The pretty-printed, key-sorted text with "/" unescaped.
    static std::string serialise(const nlohmann::json& document);
};

} // namespace morvane
