/*
 * Builds the inputs of the clip-movement tests in memory: rows laid out per track become a Pro
 * Tools session text, and small numbers become movements with repeatable ids. A movement finds its
 * rows through the track name, so the names given to both sides have to agree. Fades travel
 * through the same rows as clips and differ from them only in their event name. The helpers share
 * no state.
 */
#pragma once
// Small session texts, movements and events for the clip-movement planners' tests.
#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/Pipeline/Movements/MovementBatches.h"
#include "KadroShared/Models/Project/ClipMovement.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kadro::movementtest {

using Events = std::vector<ClipEvent>;

struct TrackRows {
    std::string name;
    Events rows;
};

inline norvi::protools::ProToolsSessionText sessionText(const std::vector<TrackRows>& tracks) {
    norvi::protools::ProToolsSessionText text;
    for (const auto& t : tracks) {
        norvi::protools::ProToolsSessionText::Track track;
        track.name = t.name;
        for (const auto& e : t.rows) {
            norvi::protools::ProToolsSessionText::Row row;
            row.channel = 1;
            // Taken from the rows already stored, so the numbers run 1, 2, 3 within a track and
            // start again at 1 on the next one.
            row.event = static_cast<std::int64_t>(track.rows.size()) + 1;
            row.clipName = e.name;
            row.startSample = e.start;
            row.endSample = e.end;
            row.durationSamples = e.end - e.start;
            track.rows.push_back(row);
        }
        text.tracks.push_back(std::move(track));
    }
    return text;
}

// A movement whose ids are fixed by small numbers, so equal numbers mean the same clip or track.
inline ClipMovement movement(int clip, std::string name, std::int64_t start, std::string source,
                             std::string target) {
    // Byte 0 keeps clip 1 and track 1 apart; n fills one byte, so 256 would give the same id as 0.
    auto id = [](int n, std::uint8_t kind) {
        std::array<std::uint8_t, 16> bytes{};
        bytes[0] = kind;
        bytes[15] = static_cast<std::uint8_t>(n);
        return Uuid(bytes);
    };
    // The track ids stay 1 and 2 whatever names are passed: movements from "Boom" and "Lav" differ
    // in source name but not in source id.
    return {
        EntityID<Clip>{id(clip, 1)}, std::move(name),  start, EntityID<Track>{id(1, 2)}, std::move(source),
        EntityID<Track>{id(2, 2)},   std::move(target)};
}

// Skips validation: the range is taken as given, and `start` is also the movement's own position.
inline MovementBatches::ValidatedMovement validated(int clip, std::int64_t start, std::int64_t end,
                                                    std::string source = "A", std::string target = "B") {
    return {movement(clip, "c" + std::to_string(clip), start, std::move(source), std::move(target)), start,
            end};
}

inline ClipEvent fade(std::int64_t start, std::int64_t end) {
    return {"(fade in)", start, end};
}
inline ClipEvent crossFade(std::int64_t start, std::int64_t end) {
    return {"(cross fade)", start, end};
}

} // namespace kadro::movementtest
