#pragma once
// The typed form of an AAF's session JSON: timeline facts, metadata tiers, audio and video tracks.
// Keys are the export's snake_case keys; keys the payload does not read are skipped.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Core/Coding/PropertyListRecord.h"
#include "KadroShared/Core/Utils/FrameRate.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

struct AAFSessionPayload {
    struct Info {
        std::optional<std::string> name;
        std::int64_t sampleRate = 0;
        std::optional<std::int64_t> bitDepth;
        double durationSeconds = 0;
        std::optional<double> timelineFPS;
        std::optional<std::string> timecodeStart;
        std::optional<std::string> durationTimecode;
        bool operator==(const Info&) const = default;
    };

    struct Rate {
        std::optional<double> fps;
        std::optional<bool> isDropFrame;
        std::optional<std::string> label;
        bool operator==(const Rate&) const = default;
    };

    struct Tier1 {
        std::optional<std::string> start;
        std::optional<std::string> end;
        std::optional<std::string> firstClip;
        std::optional<std::string> mediaStatus;
        std::optional<std::string> kind;
        std::optional<Rate> videoRate;
        std::optional<Rate> timecodeRate;
        bool operator==(const Tier1&) const = default;
    };

    struct Marker {
        std::string kind;
        std::optional<std::int64_t> positionFrames;
        std::optional<std::string> timecode;
        std::optional<std::string> comment;
        bool operator==(const Marker&) const = default;
    };

    struct Tier2 {
        std::optional<std::vector<Marker>> markers;
        std::optional<std::string> projectType;
        std::optional<std::string> sourceSoftware;
        std::optional<std::string> sourceSoftwareVersion;
        bool operator==(const Tier2&) const = default;
    };

    struct Tier3 {
        std::optional<std::string> compositionLength;
        std::optional<std::string> creationDate;
        std::optional<std::string> sessionName;
        std::optional<std::string> versionFormat;
        bool operator==(const Tier3&) const = default;
    };

    struct Metadata {
        std::optional<Tier1> tier1;
        std::optional<Tier2> tier2;
        std::optional<Tier3> tier3;
        bool operator==(const Metadata&) const = default;
    };

    struct Clip {
        std::int64_t index = 0;
        std::string name;
        std::optional<std::string> originalName;
        std::optional<std::string> mobID;
        std::optional<std::int64_t> sourceChannel;
        std::optional<std::string> sourceChannelMedia;
        std::int64_t timelineStartSamples = 0;
        std::int64_t durationSamples = 0;
        std::optional<std::int64_t> sourceInSamples;
        std::optional<std::int64_t> sourceOutSamples;
        std::optional<std::int64_t> channelCount;
        std::optional<std::map<std::string, std::string>> metadata;
        std::optional<std::vector<std::string>> originalMediaPaths;
        std::optional<std::string> extractedEssencePath;
        std::optional<std::vector<std::string>> mergedMobIDs;
        bool operator==(const Clip&) const = default;
    };

    struct Track {
        std::int64_t index = 0;
        std::string name;
        std::optional<std::int64_t> originalAAFIndex;
        std::optional<std::int64_t> channelCount;
        std::optional<std::string> channel;
        std::vector<Clip> clips;
        bool operator==(const Track&) const = default;
    };

    struct VideoClip {
        std::int64_t index = 0;
        std::string name;
        std::int64_t timelineStartSamples = 0;
        std::int64_t durationSamples = 0;
        std::optional<std::string> sourceFile;
        bool operator==(const VideoClip&) const = default;
    };

    struct VideoTrack {
        std::int64_t index = 0;
        std::string name;
        std::optional<std::int64_t> originalAAFIndex;
        std::vector<VideoClip> clips;
        bool operator==(const VideoTrack&) const = default;
    };

    struct Summary {
        std::optional<std::int64_t> totalAudioTracks;
        std::optional<std::int64_t> totalClips;
        std::optional<std::int64_t> totalClipPieces; // the AAF's own clips the audio clips join
        bool operator==(const Summary&) const = default;
    };

    // An extraction that left clips without audio: the warning the user reads and the clips' names.
    struct ExtractionShortfall {
        std::string message;
        std::vector<std::string> clips;
        bool operator==(const ExtractionShortfall&) const = default;
    };

    // A file the extraction did not write, with why: the write's errno value (0 when it gave none), or
    // an embedded stream the container could not give back. Handed from the run to its caller only: no
    // document or reply carries it.
    struct WriteFailure {
        std::string file;
        std::int32_t errorNumber = 0;
        bool damagedStream = false;
        bool operator==(const WriteFailure&) const = default;
    };

    Info info;
    Metadata metadata;
    std::vector<Track> tracks;
    std::vector<VideoTrack> videoTracks;
    std::optional<Summary> summary;
    std::optional<ExtractionShortfall> extractionShortfall;
    std::vector<WriteFailure> writeFailures;

    // Whether the timecode counts drop-frame, as the first tier says.
    bool isDropFrame() const;
    // The timeline's clock: its fps counted as nominal frames, drop-frame as the first tier says; none
    // without a usable fps.
    std::optional<kadro::FrameRate> timelineRate() const;

    bool operator==(const AAFSessionPayload&) const = default;
};

template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Info>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Rate>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier1>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Marker>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier2>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Tier3>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Metadata>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Clip>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Track>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::VideoClip>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::VideoTrack>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::Summary>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload::ExtractionShortfall>& r);
template <class Fields> void fields(Fields& f, kadro::FieldsOf<Fields, AAFSessionPayload>& r);

} // namespace morvane

// Read straight from its reply's property list.
template <> inline constexpr bool kadro::plist::isPropertyListRecord<morvane::AAFSessionPayload> = true;
