#pragma once
#include "Morvane/Domain/AAFTrackKind.h"
#include "Morvane/Models/CheckStatus.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// One track of the timeline as the clip parser sees it.
struct AAFTrackSnapshot {
    std::optional<std::string> name;
    AAFTrackKind kind = AAFTrackKind::audio;
    std::optional<double> editRate;
    std::int64_t clipCount = 0;
    bool operator==(const AAFTrackSnapshot&) const = default;
};

// The facts a file check judges, gathered in one read of the file.
struct AAFSnapshot {
    std::string fileName;
    std::optional<std::int64_t> fileSizeBytes;
    std::optional<std::string> creatorApplication;
    std::optional<std::string> formatVersion;
    bool isEmbedded = false;
    std::optional<std::string> sessionName;
    std::optional<std::string> creationDate;
    std::optional<std::string> compositionTimecode;
    std::int64_t mediaFilesCount = 0;
    std::vector<AAFTrackSnapshot> tracks;
    std::int64_t audioTrackCount = 0;
    std::int64_t videoTrackCount = 0;
    std::int64_t clipCount = 0;
    std::int64_t audioClipCount = 0;
    std::int64_t audioClipPieceCount = 0; // the AAF's own clips that the audio clips join
    std::int64_t videoClipCount = 0;
    std::optional<std::int64_t> timecodeStartFrames;
    std::optional<std::int64_t> timecodeFPS;
    bool timecodeDrop = false;
    std::optional<double> videoEditRateFPS;
    std::optional<double> videoRateFPS;
    std::int64_t sessionSampleRate = 48000;
    std::vector<std::int64_t> sampleRatesHz;
    std::vector<std::int64_t> bitDepths;
    std::vector<std::string> locatorURLs; // one per linked file
    bool hasExternalRefs = false;
    std::int64_t referencedMediaCount = 0;
    std::string mediaHandlingValue;
    morvane::CheckStatus mediaHandlingStatus = morvane::CheckStatus::info;
    std::optional<std::string> mediaHandlingAction;
    std::optional<std::string> mediaHandlingExplanation;
    std::int64_t transitionCount = 0;
    std::int64_t effectCount = 0;
    std::string advisoryClipGain = "Not detected";
    std::string advisoryLevelAutomation = "Not detected";
    std::string advisoryRenderedEffects = "Not detected";
    std::string advisoryTimeWarps; // empty: none
    std::string advisoryHandleLength = "\u2014";
    bool hasTimeline = false;
    // The clips the parser left out as unreadable, each in words that place it: a damaged file.
    std::vector<std::string> unreadableClips;

    bool operator==(const AAFSnapshot&) const = default;
};

} // namespace morvane
