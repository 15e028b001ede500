/*
 * Gives a session's document as text or record through stateless functions, and converts between
 * sample counts and timecode labels. Each export or extraction call builds its own SessionDocument
 * and takes a single output from it, because making the audio clips uses that object up.
 */
#include "Morvane/Session/SessionJSON.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/Session/SessionDocument.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

// Points into the caller's optional without copying, so the optional must outlive the document
// built on it.
const EssenceContext* contextOf(const std::optional<EssenceContext>& essence) {
    return essence ? &*essence : nullptr;
}

} // namespace

AAFSessionPayload SessionJSON::exportPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                             const std::vector<AAFClipParser::Track>& tracks,
                                             const std::optional<EssenceContext>& essence, Clock::time_point now) {
    return SessionDocument(engine, facts, tracks, contextOf(essence), now).payload();
}

AAFSessionPayload SessionJSON::extractionPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                                 const std::vector<AAFClipParser::Track>& tracks,
                                                 const EssenceContext& essence, Clock::time_point now) {
    return SessionDocument(engine, facts, tracks, &essence, now).payload();
}

// Applies the same read-back step as SessionDocument::payload(), which keeps the two ways to a
// record in agreement.
AAFSessionPayload SessionJSON::payloadOf(const nlohmann::json& document) {
    auto payload = kadro::decode<AAFSessionPayload>(document);
    DocumentReadBack::apply(payload);
    return payload;
}

std::string SessionJSON::exportText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                    const std::vector<AAFClipParser::Track>& tracks,
                                    const std::optional<EssenceContext>& essence, Clock::time_point now) {
    return SessionDocument(engine, facts, tracks, contextOf(essence), now).text(nlohmann::json::object());
}

std::string SessionJSON::extractionText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                        const std::vector<AAFClipParser::Track>& tracks,
                                        const EssenceContext& essence, const nlohmann::json& members,
                                        Clock::time_point now) {
    return SessionDocument(engine, facts, tracks, &essence, now).text(members);
}

// The place counts all tracks, video included. A clip with sourceIn 4800 gives 0 when its place is
// in the map and 4800 otherwise.
std::int64_t SessionJSON::sourceOffset(const AAFClipParser::Clip& clip, TrackClip place,
                                       const std::map<TrackClip, std::filesystem::path>& mergedFiles) {
    return mergedFiles.count(place) ? 0 : clip.sourceIn;
}

std::int64_t SessionJSON::tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps) {
    // Written as !(fps > 0) so that NaN is turned away too, which fps <= 0 would let through.
    if (sampleRate <= 0 || !(fps > 0)) return 0;
    // An AAF's start timecode counts frames at the nominal rate, as its timecode slot does.
    const auto label = kadro::TimecodeLabel::parsing(timecode);
    // At 48000 samples and 25 fps, "00:00:02:00" is 50 frames of 1920 samples, giving 96000. A
    // count that cannot be made becomes 0, and a negative one is raised to 0.
    return label ? std::max<std::int64_t>(
                       kadro::TimecodeClock::countedSamples(*label, sampleRate, fps).value_or(0), 0)
                 : 0;
}

std::string SessionJSON::samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0) || !std::isfinite(fps)) return kadro::TimecodeLabel{}.formatted();
    // At the same rates, samples 96000 to 97919 lie in frame 50 and give "00:00:02:00", so
    // converting back to samples returns the frame's start, not the original count. A missing
    // label falls back to the default one.
    const auto label = kadro::TimecodeClock::countedLabel(samples, sampleRate, fps);
    return label ? label->formatted() : kadro::TimecodeLabel{}.formatted();
}

std::string SessionJSON::serialise(const nlohmann::json& document) {
    // Non-ASCII text stays as UTF-8, and invalid bytes are replaced with U+FFFD; the default
    // handler would throw on them.
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace morvane
