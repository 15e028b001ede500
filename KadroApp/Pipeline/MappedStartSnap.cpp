/*
 * Puts freshly imported clips on the session's frames by comparing two session texts. The rows
 * that the later text has beyond the earlier one are sorted per track into runs, and each run gets
 * one shift, taken from its first row. Runs whose move would sweep over older material are counted
 * and left alone; the others go to the clip transfer as moves within their own track. The
 * transfer's results are matched to the planned moves by index, so both lists must keep one order.
 */
#include "KadroApp/Pipeline/MappedStartSnap.h"

#include "KadroApp/Pipeline/Gestures/ClipTransfer.h"
#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/Movements/ClipEvent.h"
#include "KadroApp/Pipeline/SessionReport.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/Timecode.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

namespace kadro {

namespace {

using Row = MappedStartSnap::SessionText::Row;
using RowKey = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::string>;

// Two rows of a track are twins when channel, start, end and name all agree; a clip that only
// moved therefore counts as a different row.
RowKey rowKeyOf(const Row& row) {
    return {row.channel, row.startSample, row.endSample, row.clipName.get()};
}

// The rows of each track that `before` lacks (by count: a clip imported over its twin is the import's
// too), and the others.
struct ImportedTrackRows {
    std::vector<Row> imported, others;
};

// Counts twins rather than testing for presence: with one such row in `before` and two in `after`,
// the first uses up the count and goes to `others`, the second is `imported`.
std::map<std::string, ImportedTrackRows> importedRowsByTrack(const MappedStartSnap::SessionText& before,
                                                             const MappedStartSnap::SessionText& after) {
    std::map<std::string, std::map<RowKey, std::int64_t>> had;
    for (const auto& track : before.tracks)
        for (const auto& row : track.rows)
            ++had[track.name][rowKeyOf(row)];
    std::map<std::string, ImportedTrackRows> out;
    for (const auto& track : after.tracks) {
        auto& rows = out[track.name];
        // A track absent from `before` gets an empty count here, so its rows all come out as
        // imported.
        auto& left = had[track.name];
        for (const auto& row : track.rows) {
            auto found = left.find(rowKeyOf(row));
            if (found != left.end() && found->second > 0) {
                --found->second;
                rows.others.push_back(row);
            } else {
                rows.imported.push_back(row);
            }
        }
    }
    return out;
}

// `rows` points into the vector given to `touchingRuns`, so that vector must not be sorted, grown
// or destroyed while the run is in use.
struct ClipRun {
    SampleRange range;
    std::vector<const Row*> rows;
};

// Rows that touch, overlap or lie less than `gap` apart form one run.
std::vector<ClipRun> touchingRuns(std::vector<Row>& rows, std::int64_t gap) {
    // Sorting has to come before the loop: each row is compared only with the latest run, and
    // pointers taken earlier would end up at other rows.
    std::sort(rows.begin(), rows.end(),
              [](const Row& a, const Row& b) { return a.startSample < b.startSample; });
    std::vector<ClipRun> runs;
    for (const auto& row : rows) {
        // With a run ending at 48000 and a gap of 2000, a row starting at 49999 joins it and one
        // at 50000 opens a new run.
        if (runs.empty() || row.startSample >= runs.back().range.end + gap)
            runs.push_back({{row.startSample, row.endSample}, {}});
        auto& run = runs.back();
        // A row that starts later can still end earlier than the one before it, so the end never
        // moves back.
        run.range.end = std::max(run.range.end, row.endSample);
        run.rows.push_back(&row);
    }
    return runs;
}

// The run's clips (fade rows aside), one per clip whatever its channels.
std::set<std::pair<std::int64_t, std::string>> clipsOfRun(const ClipRun& run) {
    // The set folds the rows of a clip's channels into one entry, as they share start and name;
    // this is the count that reports use.
    std::set<std::pair<std::int64_t, std::string>> out;
    for (const auto* row : run.rows)
        if (!ClipEvent::isFadeName(row->clipName)) out.insert({row->startSample, row->clipName.get()});
    return out;
}

// Ends are exclusive: a row that starts exactly where the range ends does not touch it.
bool anyRowTouches(const std::vector<Row>& rows, SampleRange range) {
    return std::any_of(rows.begin(), rows.end(),
                       [&](const Row& r) { return r.startSample < range.end && range.start < r.endSample; });
}

std::string withDecimals(double value, int places) {
    return fmt::format("{:.{}f}", value, places);
}

} // namespace

bool MappedStartSnap::needed(bool mapsStart, const std::optional<FrameRate>& aaf,
                             const std::optional<FrameRate>& session) {
    // Cross-multiplying compares the rates without dividing: 24000/1001 against 24/1 gives 24000
    // and 24024, so the frames drift apart and the snap is needed. A missing rate means no snap.
    if (!mapsStart || !aaf || !session) return false;
    // Drop-frame numbering names frames; it does not move them.
    return aaf->frames * session->seconds != session->frames * aaf->seconds;
}

MappedStartSnap::Plan MappedStartSnap::plan(const SessionText& before, const SessionText& after,
                                            const SessionFrameGrid& grid) {
    Plan plan;
    // The gap of one frame also keeps imported runs off each other: a move to the nearest frame
    // takes each by about half a frame at most.
    const auto frame = grid.frameStart(1);
    for (auto& [track, rows] : importedRowsByTrack(before, after)) {
        for (const auto& run : touchingRuns(rows.imported, frame)) {
            const auto clips = clipsOfRun(run);
            // With frames every 2000 samples, a run starting at 4700 gets 4000 - 4700 = -700. The
            // start is that of the run's first row, be it a clip or a fade.
            const auto shift = grid.nearestFrameStart(run.range.start) - run.range.start;
            if (shift == 0) continue;
            // Covers the run's old and new place together: a run from 4700 to 9000 shifted by -700
            // sweeps 4000 to 9000.
            const SampleRange swept{std::min(run.range.start, run.range.start + shift),
                                    std::max(run.range.end, run.range.end + shift)};
            // The run is left whole, since moving part of it would open the joins inside it. It
            // adds nothing to `largestShift` or `betweenFrames`.
            if (anyRowTouches(rows.others, swept)) {
                plan.leftBeside += static_cast<std::int64_t>(clips.size());
                continue;
            }
            // In a run shifted by -700, clips at 4700 and 9100 land at 4000 and 8400; with frames
            // every 2000 samples the second is counted here.
            for (const auto& [start, name] : clips)
                if (grid.nearestFrameStart(start + shift) != start + shift) ++plan.betweenFrames;
            plan.largestShift = std::max(plan.largestShift, std::abs(shift));
            plan.moves.push_back({track, run.range, shift, static_cast<std::int64_t>(clips.size())});
        }
    }
    return plan;
}

std::string MappedStartSnap::summary(std::int64_t clips, const Plan& plan, const SessionFrameGrid& grid) {
    const auto largest = plan.largestShift;
    std::string text = "Map start timecode: " + std::to_string(clips) + (clips == 1 ? " clip" : " clips") +
                       " moved onto the session\u2019s frames, by at most " +
                       withDecimals(grid.frames(largest), 2) + " frame (" +
                       withDecimals(grid.milliseconds(largest), 1) + " ms, " + std::to_string(largest) +
                       (largest == 1 ? " sample)" : " samples)");
    if (plan.betweenFrames > 0)
        text +=
            "; " + std::to_string(plan.betweenFrames) +
            " of them butt onto the clip before them and moved with it, so they still start between frames";
    if (plan.leftBeside > 0)
        text += "; " + std::to_string(plan.leftBeside) +
                " clip(s) beside material already on their track were left where the import put them";
    return text;
}

asio::awaitable<void> MappedStartSnap::run(ImportRunContext& context, const SessionText& before,
                                           const std::optional<SessionText>& after, FrameRate session) {
    const auto start = after
                           ? SessionTimecodeLabels(std::nullopt, session).frames(after->sessionStartTimecode)
                           : std::nullopt;
    // `start` is empty both when there is no text and when its start timecode gives no frame
    // count; past this check `after` holds a value and may be dereferenced.
    if (!start) {
        context.warn(
            "The imported clips could not be put on the session's frames: the session could not be read");
        co_return;
    }
    const SessionFrameGrid grid(session, *start,
                                SessionReport::sampleRateOf(*after, context.job.original.sampleRate));
    const auto planned = plan(before, *after, grid);
    if (planned.moves.empty()) {
        Log::ptsl().info("[Import] Map start timecode: every imported clip starts on the session's frames");
        co_return;
    }
    std::vector<ClipTransferOnto> moves;
    // Source and target are the same track, so only the position changes. One entry per planned
    // move, in order, is what the result loop relies on.
    for (const auto& m : planned.moves)
        moves.push_back({{{m.track}, m.range, m.shift}, m.track, {}});
    context.reportDetail("Putting clips on the session's frames");
    ClipTransfer transfer(context.session);
    auto moving = transfer.runEach(std::move(moves), *after);
    const auto results = co_await std::move(moving);
    std::int64_t moved = 0;
    std::vector<TransferredClip> failed;
    for (std::size_t i = 0; i < results.size(); ++i) {
        if (results[i].succeeded()) {
            moved += planned.moves[i].clips;
            continue;
        }
        // Whatever became of a failed move's clips, they are gathered from its three lists into
        // one warning.
        for (const auto* list : {&results[i].putBack, &results[i].lost, &results[i].unconfirmed})
            failed.insert(failed.end(), list->begin(), list->end());
    }
    // A job can report both outcomes, as some moves may land while others fail; the summary is
    // dropped when no clip was moved.
    if (moved > 0) {
        const auto said = summary(moved, planned, grid);
        Log::ptsl().info("[Import] " + said);
        context.warn(said);
    }
    if (!failed.empty())
        context.warn("Some clips could not be put on the session's frames: " +
                     ClipTransferResult::describe(failed));
}

} // namespace kadro
