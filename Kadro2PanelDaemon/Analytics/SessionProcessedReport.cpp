/*
 * Turns a finished job and its outcome into the properties of one analytics event. Step states and
 * messages decide the overall outcome, the error code and the failure count, while the job
 * supplies the type, mode and track count. The functions keep no state.
 */
#include "Kadro2PanelDaemon/Analytics/SessionProcessedReport.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace kadro {

namespace {
using StepState = JobProgress::StepState;

bool hasState(const JobProgress& progress, StepState state) {
    return std::any_of(progress.steps.begin(), progress.steps.end(),
                       [&](const auto& s) { return s.state == state; });
}
} // namespace

SessionProcessedProperties::Outcome SessionProcessedReport::runOutcome(const JobProgress& progress) {
    using Outcome = SessionProcessedProperties::Outcome;
    // A stop part-way leaves its row skipped with a note that begins like the other skipped rows' message.
    for (const auto& step : progress.steps)
        if (step.message && (step.message->starts_with(stoppedByUserMessage) || step.message == cancelledMessage))
            return Outcome::cancelled;
    // Reached only when no step carries a stop or cancellation message. One skipped step is enough
    // for failed, even if none failed itself; an empty step list counts as completed.
    if (!hasState(progress, StepState::failed) && !hasState(progress, StepState::skipped))
        return Outcome::completed;
    return Outcome::failed;
}

std::string SessionProcessedReport::snakeCase(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 4);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // An underscore goes in only where a capital follows a lower-case letter: in
        // "importingAAFs" that is g to A, but not A to A or F to s.
        if (i > 0 && std::isupper(c) && std::islower(static_cast<unsigned char>(text[i - 1]))) out += '_';
        out += static_cast<char>(std::tolower(c));
    }
    return out;
}

SessionProcessedProperties SessionProcessedReport::make(const ImportJob& job, const ImportOutcome& outcome,
                                                        double duration) {
    using P = SessionProcessedProperties;
    const auto& steps = outcome.progress.steps;
    P properties;
    properties.type = job.kind == ImportJob::Kind::zedizove ? P::RunType::zedizove : P::RunType::import;
    properties.outcome = runOutcome(outcome.progress);
    // Whole seconds, cut and not rounded: 12.9 gives 12. NaN fails the comparison and so gives 0
    // too.
    properties.durationSeconds = duration > 0 ? static_cast<std::int64_t>(std::trunc(duration)) : 0;
    const auto firstFailed =
        std::find_if(steps.begin(), steps.end(), [](const auto& s) { return s.state == StepState::failed; });
    // The first failed step in list order names the error; later failures show only in the count.
    if (firstFailed != steps.end()) properties.errorCode = snakeCase(firstFailed->id);
    properties.itemsFailed =
        std::count_if(steps.begin(), steps.end(), [](const auto& s) { return s.state == StepState::failed; });
    properties.itemsWarning = static_cast<std::int64_t>(outcome.warningDetails.size());
    const auto scoped = job.scopedEdited();
    properties.trackCount = std::count_if(scoped.tracks.begin(), scoped.tracks.end(),
                                          [](const Track& t) { return t.mediaType == MediaType::audio; });
    // A template path alone is not enough: the job must also import the template's tracks to count
    // as matching it.
    properties.mode =
        job.templatePath && job.importsTemplateTracks ? P::Mode::matchTemplate : P::Mode::manual;
    return properties;
}

} // namespace kadro
