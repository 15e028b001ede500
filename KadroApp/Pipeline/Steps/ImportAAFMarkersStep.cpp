/*
 * Takes the comment markers of the edited project, works out a session label for each and creates
 * those the session does not hold yet. A marker that cannot be created is logged and collected so
 * that the rest still get their turn, and `run` sums these up in one warning; a cancellation while
 * creating ends the step instead. The numbering that comes with the labels is also what the
 * duplicate test counts frames in.
 */
#include "KadroApp/Pipeline/Steps/ImportAAFMarkersStep.h"

#include "KadroApp/Pipeline/ImportRunContext.h"
#include "KadroApp/Pipeline/SessionTimecodeLabels.h"

#include "KadroShared/Core/Async/TaskFailureLog.h"
#include "KadroShared/Core/Utils/Log.h"
#include "KadroShared/Core/Utils/Timecode.h"
#include "KadroShared/Core/Utils/UnicodeText.h"

#include <algorithm>
#include <cmath>

namespace kadro {

namespace {

// The duplicate test compares this with the trimmed session name, so it has to be trimmed too: "
// Scene 1 " becomes "Scene 1". A blank comment gives "Marker".
std::string markerName(const std::string& comment) {
    const std::string trimmed(UnicodeText::trimmed(comment));
    return trimmed.empty() ? "Marker" : trimmed;
}

bool alreadyThere(const std::vector<ProToolsMarker>& session, const std::string& name,
                  const std::string& label, std::int64_t fps) {
    const auto target = Timecode::frames(label, fps);
    return std::any_of(session.begin(), session.end(), [&](const ProToolsMarker& m) {
        if (UnicodeText::trimmed(m.name) != name) return false;
        const auto frame = Timecode::frames(m.startTime, fps);
        // A session marker whose time gives no frame matches on its name alone. If `label` itself
        // gives no frame, session markers with a readable time do not match.
        return !frame || (target && *target == *frame);
    });
}

} // namespace

std::optional<std::string> ImportAAFMarkersStep::timecode(const Marker& marker, const Project& project) {
    if (!std::isfinite(project.frameRate) || project.sampleRate <= 0) return std::nullopt;
    return Timecode::label(marker.positionSamples, project.sampleRate, project.frameRate,
                           project.startTimecode);
}

std::vector<Marker> ImportAAFMarkersStep::comments(const Project& project) {
    std::vector<Marker> out;
    std::copy_if(project.markers.begin(), project.markers.end(), std::back_inserter(out),
                 [](const Marker& m) { return m.kind.rawValue == "CommentMarker"; });
    return out;
}

asio::awaitable<std::vector<ImportAAFMarkersStep::Refusal>>
ImportAAFMarkersStep::place(ImportRunContext& context, std::vector<Landing> landings, std::int64_t fps) {
    std::vector<Refusal> refused;
    if (landings.empty()) co_return refused;
    // Read once and not extended in the loop: the test sees the session as it was before this
    // step, so two AAF markers with the same name and label are both sent.
    std::vector<ProToolsMarker> existing;
    try {
        auto reading = context.session.markers();
        existing = co_await std::move(reading);
    } catch (const std::exception&) {
        // no duplicate test then
    }
    for (const auto& [marker, label] : landings) {
        const std::string name = markerName(marker.comment);
        if (alreadyThere(existing, name, label, fps)) continue;
        std::string error;
        try {
            auto creating = context.session.createMarker(name, label, marker.comment);
            co_await std::move(creating);
            // Success leaves here, so the log line and the entry in `refused` are reached only
            // after a caught failure.
            continue;
        } catch (const std::exception& e) {
            if (isAbortFailure(std::current_exception())) throw; // a stop is no marker refused
            error = e.what();
        }
        Log::ptsl().error("[Marker] Could not create AAF marker " + Log::quoted(name) + " at " + label + ": " +
                          error);
        refused.push_back({name, label, error});
    }
    co_return refused;
}

asio::awaitable<void> ImportAAFMarkersStep::run(ImportRunContext& context) {
    const Project& project = context.job.edited;
    const auto markers = comments(project);
    if (markers.empty()) co_return;

    auto readingLabels = SessionTimecodeLabels::read(context.session, project.rate());
    const auto labels = co_await std::move(readingLabels);
    // The markers follow the clips: after the AAF's start wherever its timecode mapping puts that.
    auto landingStart = SessionTimecodeLabels::startLanding(context.session, context.job.sessionData);
    const auto mapped = co_await std::move(landingStart);
    std::vector<Landing> landings;
    // `timecode` serves only as a test: a marker without a label in the project's own terms is
    // left out and not counted as refused. The label that gets written comes from `landing`, which
    // starts from the mapped position.
    for (const auto& marker : markers)
        if (timecode(marker, project))
            landings.push_back({marker, labels.landing(project.startTimecode, marker.positionSamples,
                                                       project.sampleRate, mapped)});
    auto placing = place(context, std::move(landings), labels.numbering());
    const auto refused = co_await std::move(placing);
    if (!refused.empty())
        context.warn(std::to_string(refused.size()) + " marker(s) of the AAF could not be created in Pro Tools");
}

} // namespace kadro
