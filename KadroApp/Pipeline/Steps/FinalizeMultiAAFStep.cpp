/*
 * Once the video window is closed, reads the session as text, picks one track from it and then
 * sends the selection calls, each awaited before the next. A session text without clip rows ends
 * the step right after the window is closed, and no selection call is made.
 */
#include "KadroApp/Pipeline/Steps/FinalizeMultiAAFStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"

#include "NorviProToolsKit/SessionText/SessionTextParser.h"

namespace kadro {
namespace {

// The track whose rows start earliest; the first in the export wins a tie.
std::optional<std::string> earliestTrack(const norvi::protools::ProToolsSessionText& text) {
    std::optional<std::string> best;
    // Compared only once `best` is set, so this 0 never competes: a first row at 48000 is taken,
    // and a later one at 24000 replaces it.
    std::int64_t bestStart = 0;
    for (const auto& track : text.tracks)
        for (const auto& row : track.rows)
            if (!best || row.startSample < bestStart) {
                best = track.name;
                bestStart = row.startSample;
            }
    return best;
}

} // namespace

asio::awaitable<void> FinalizeMultiAAFStep::run(ImportRunContext& context) {
    auto& session = context.session;
    auto closing = session.closeVideoWindow();
    co_await std::move(closing);
    auto reading = session.sessionReport();
    const std::string report = co_await std::move(reading);
    const auto first = earliestTrack(norvi::protools::SessionTextParser::parse(report));
    if (!first) co_return;
    auto selecting = session.selectTracks({*first});
    co_await std::move(selecting);
    auto placing = session.setTimelineSelection(0, 0);
    co_await std::move(placing);
    auto pressing = session.pressTab();
    co_await std::move(pressing);
}

} // namespace kadro
