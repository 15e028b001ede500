#include "Morvane/Session/SessionJSON.h"

#include "KadroShared/Core/Utils/TimecodeClock.h"
#include "KadroShared/Core/Utils/TimecodeLabel.h"
#include "Morvane/Models/AAFSessionFields.h"
#include "Morvane/Session/DocumentReadBack.h"
#include "Morvane/Session/PrettyJSONWriter.h"
#include "Morvane/Session/SessionDocument.h"
#include "Morvane/Session/TextMembers.h"
#include "Morvane/Session/TreeMembers.h"

#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

using Json = nlohmann::json;
using Keys = AAFSessionKeys;

const EssenceContext* contextOf(const std::optional<EssenceContext>& essence) {
    return essence ? &*essence : nullptr;
}

// The records of the document, the audio clips made track by track.
AAFSessionPayload documentPayload(SessionDocument& document) {
    auto payload = document.record();
    for (auto& track : payload.tracks)
        document.nextTrackClips([&track](const ClipPlace& place) { track.clips.push_back(place.record()); });
    DocumentReadBack::apply(payload);
    return payload;
}

// An audio track's object with its clips, each written and freed before the next.
void writeTrack(PrettyJSONWriter& writer, SessionDocument& document, const Json& track) {
    writer.openObject();
    for (const auto& [key, value] : track.items()) {
        writer.key(key);
        if (key != Keys::Track::clips) {
            writer.value(value);
            continue;
        }
        writer.openArray();
        document.nextTrackClips([&writer](const ClipPlace& place) {
            writer.openObject();
            TextMembers out(writer);
            place.members(out);
            writer.closeObject();
        });
        writer.closeArray();
    }
    writer.closeObject();
}

// The skeleton's members in their (sorted) order, the audio tracks' clips made as they are written.
std::string documentText(SessionDocument& document, const Json& skeleton) {
    std::string text;
    PrettyJSONWriter writer(text);
    writer.openObject();
    for (const auto& [key, value] : skeleton.items()) {
        writer.key(key);
        if (key != Keys::Document::tracks) {
            writer.value(value);
            continue;
        }
        writer.openArray();
        for (const auto& track : value)
            writeTrack(writer, document, track);
        writer.closeArray();
    }
    writer.closeObject();
    return text;
}

} // namespace

nlohmann::json SessionJSON::exportJSON(const AAFSessionEngine& engine, const SessionFacts& facts,
                                       const std::vector<AAFClipParser::Track>& tracks,
                                       const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    auto root = document.skeleton();
    for (auto& track : root[Keys::Document::tracks]) {
        auto& clips = track[Keys::Track::clips];
        document.nextTrackClips([&](const ClipPlace& place) {
            Json clip = Json::object();
            TreeMembers out(clip);
            place.members(out);
            clips.push_back(std::move(clip));
        });
    }
    return root;
}

AAFSessionPayload SessionJSON::exportPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                             const std::vector<AAFClipParser::Track>& tracks,
                                             const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    return documentPayload(document);
}

AAFSessionPayload SessionJSON::extractionPayload(const AAFSessionEngine& engine, const SessionFacts& facts,
                                                 const std::vector<AAFClipParser::Track>& tracks,
                                                 const EssenceContext& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, &essence, now);
    return documentPayload(document);
}

AAFSessionPayload SessionJSON::payloadOf(const nlohmann::json& document) {
    auto payload = kadro::decode<AAFSessionPayload>(document);
    DocumentReadBack::apply(payload);
    return payload;
}

std::string SessionJSON::exportText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                    const std::vector<AAFClipParser::Track>& tracks,
                                    const std::optional<EssenceContext>& essence, Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, contextOf(essence), now);
    return documentText(document, document.skeleton());
}

std::string SessionJSON::extractionText(const AAFSessionEngine& engine, const SessionFacts& facts,
                                        const std::vector<AAFClipParser::Track>& tracks,
                                        const EssenceContext& essence, const nlohmann::json& members,
                                        Clock::time_point now) {
    SessionDocument document(engine, facts, tracks, &essence, now);
    auto skeleton = document.skeleton();
    skeleton.update(members);
    return documentText(document, skeleton);
}

std::int64_t SessionJSON::sourceOffset(const AAFClipParser::Clip& clip, TrackClip place,
                                       const std::map<TrackClip, std::filesystem::path>& mergedFiles) {
    return mergedFiles.count(place) ? 0 : clip.sourceIn;
}

std::int64_t SessionJSON::tcToSamples(const std::string& timecode, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0)) return 0;
    // An AAF's start timecode counts frames at the nominal rate, as its timecode slot does.
    const auto label = kadro::TimecodeLabel::parsing(timecode);
    return label ? std::max<std::int64_t>(
                       kadro::TimecodeClock::countedSamples(*label, sampleRate, fps).value_or(0), 0)
                 : 0;
}

std::string SessionJSON::samplesToTimecode(std::int64_t samples, std::int64_t sampleRate, double fps) {
    if (sampleRate <= 0 || !(fps > 0) || !std::isfinite(fps)) return kadro::TimecodeLabel{}.formatted();
    const auto label = kadro::TimecodeClock::countedLabel(samples, sampleRate, fps);
    return label ? label->formatted() : kadro::TimecodeLabel{}.formatted();
}

std::string SessionJSON::serialise(const nlohmann::json& document) {
    return document.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace morvane
