#pragma once
// The stage a classification run has reached. Coded as a container with exactly one key, the stage's
// name, holding the payload: {"classifyingClips": {"done": 3, "total": 10}}, {"reorganizing": {}}.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstdint>

namespace kadro {

struct ClassificationProgress {
    enum class Stage { pairingTracks, recognizingNames, classifyingClips, weighingEvidence, reorganizing, finished };

    Stage stage = Stage::pairingTracks;
    std::int64_t done = 0;      // classifyingClips
    std::int64_t total = 0;     // classifyingClips
    std::int64_t clipCount = 0; // finished

    static ClassificationProgress pairingTracks() { return {Stage::pairingTracks}; }
    static ClassificationProgress recognizingNames() { return {Stage::recognizingNames}; }
    static ClassificationProgress classifyingClips(std::int64_t done, std::int64_t total) {
        return {Stage::classifyingClips, done, total};
    }
    static ClassificationProgress weighingEvidence() { return {Stage::weighingEvidence}; }
    static ClassificationProgress reorganizing() { return {Stage::reorganizing}; }
    static ClassificationProgress finished(std::int64_t clipCount) { return {Stage::finished, 0, 0, clipCount}; }

    // Same stage and equal payload of that stage.
    bool operator==(const ClassificationProgress& other) const;
};

template <> struct EnumTexts<ClassificationProgress::Stage> {
    static constexpr auto table = textTable<ClassificationProgress::Stage>({
        {ClassificationProgress::Stage::pairingTracks, "pairingTracks"},
        {ClassificationProgress::Stage::recognizingNames, "recognizingNames"},
        {ClassificationProgress::Stage::classifyingClips, "classifyingClips"},
        {ClassificationProgress::Stage::weighingEvidence, "weighingEvidence"},
        {ClassificationProgress::Stage::reorganizing, "reorganizing"},
        {ClassificationProgress::Stage::finished, "finished"},
    });
};

void encodeFields(KeyedEncoder& e, const ClassificationProgress& p);
// Fails with "Invalid number of keys found, expected one." unless exactly one stage name is a key.
void decodeFields(const KeyedDecoder& d, ClassificationProgress& p);

} // namespace kadro
