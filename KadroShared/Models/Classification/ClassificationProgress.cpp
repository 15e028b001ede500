/*
 * Compares and codes a progress value by its stage, so that numbers belonging to another stage
 * play no part. Equality, encoding and decoding each branch on the stages that carry a payload; a
 * new payload field has to be added to all three.
 */
#include "KadroShared/Models/Classification/ClassificationProgress.h"

#include <string>

namespace kadro {

using Stage = ClassificationProgress::Stage;

bool ClassificationProgress::operator==(const ClassificationProgress& other) const {
    if (stage != other.stage) return false;
    switch (stage) {
    case Stage::classifyingClips: return done == other.done && total == other.total;
    case Stage::finished: return clipCount == other.clipCount;
    default: return true;
    }
}

void encodeFields(KeyedEncoder& e, const ClassificationProgress& p) {
    // Starts as an object, not null, so a stage without payload is written as {}.
    Json payload = Json::object();
    if (p.stage == Stage::classifyingClips) {
        payload["done"] = p.done;
        payload["total"] = p.total;
    } else if (p.stage == Stage::finished) {
        payload["clipCount"] = p.clipCount;
    }
    e(enumText(p.stage), payload);
}

void decodeFields(const KeyedDecoder& d, ClassificationProgress& p) {
    // Counts the known stage names among the keys. Two of them give 2 and none gives 0, and both
    // are refused; a key that names no stage is not counted.
    int found = 0;
    for (auto stage : allCases<Stage>())
        if (d.json().contains(std::string(enumText(stage)))) {
            p.stage = stage;
            ++found;
        }
    if (found != 1) throw DecodingError(d.path(), "Invalid number of keys found, expected one.");
    const std::string key(enumText(p.stage));
    KeyedDecoder payload(d.json().at(key), d.pathOf(key));
    if (p.stage == Stage::classifyingClips) {
        p.done = payload.required<std::int64_t>("done");
        p.total = payload.required<std::int64_t>("total");
    } else if (p.stage == Stage::finished) {
        p.clipCount = payload.required<std::int64_t>("clipCount");
    }
}

} // namespace kadro
