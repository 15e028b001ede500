#pragma once
// Puts the clips of an import whose start is mapped ("Map start timecode to") onto the session's frames.
// The host lays them at the mapped start plus their real-time offsets, which fall between the frames of
// a session whose frames pass at another rate than the AAF's. Each run of an imported track's clips that
// touch (or lie less than a frame apart) moves as one by cut and paste, by its first clip's distance to
// the nearest frame: a clip butted onto the one before it moves with it, so that nothing butted opens or
// overlaps. Material a track held before the import is never moved, nor moved onto.
#include "KadroApp/Pipeline/MultiAAF/SampleRange.h"
#include "KadroApp/Pipeline/SessionFrameGrid.h"

#include "KadroShared/Core/Utils/FrameRate.h"
#include "NorviProToolsKit/SessionText/ProToolsSessionText.h"

#include <asio/awaitable.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

class ImportRunContext;

class MappedStartSnap {
public:
    using SessionText = norvi::protools::ProToolsSessionText;

    // One run of clips moved together.
    struct Move {
        std::string track;
        SampleRange range;
        std::int64_t shift = 0;
        std::int64_t clips = 0;
    };
    struct Plan {
        std::vector<Move> moves;
        std::int64_t largestShift = 0;  // samples, either way
        std::int64_t betweenFrames = 0; // moved clips that still start between frames (butted ones)
        std::int64_t leftBeside = 0;    // clips not moved: the move would touch material already there
    };

    // Whether an import of an AAF on `aaf`'s clock with `mapping` into a session on `session`'s needs it:
    // its start mapped, and frames that pass at another rate.
    static bool needed(bool mapsStart, const std::optional<FrameRate>& aaf,
                       const std::optional<FrameRate>& session);
    // The rows of `after` that `before` lacks are the import's.
    static Plan plan(const SessionText& before, const SessionText& after, const SessionFrameGrid& grid);
    // What the job says of the moves that landed: how many clips, by at most how much.
    static std::string summary(std::int64_t clips, const Plan& plan, const SessionFrameGrid& grid);

    // Moves the import's clips onto the session's frames and says so; a move that fails is warned about,
    // and so is `after`, the text after the import, when it could not be read.
    static asio::awaitable<void> run(ImportRunContext& context, const SessionText& before,
                                     const std::optional<SessionText>& after, FrameRate session);
};

} // namespace kadro
