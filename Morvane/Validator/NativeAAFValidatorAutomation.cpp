/*
 * Reads clip gain and automation from an AAF timeline, as a report or as JSON text. The
 * synchronous report opens the file, settles the sample rate and gives the reader a clip parser
 * and definitions taken from the same engine. The JSON form serialises that report, and the pool
 * forms run either one as a job.
 */
#include "KadroShared/Core/Async/RunOn.h"
#include "Morvane/Automation/AAFAutomationJSON.h"
#include "Morvane/Automation/AAFAutomationReader.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/Validator/NativeAAFValidator.h"

namespace morvane {

namespace {
constexpr std::int64_t fallbackSampleRate = 48000;
} // namespace

AAFAutomationReport NativeAAFValidator::automation(const std::filesystem::path& file) const {
    const auto engine = makeEngine(file);
    if (!engine.timeline()) throw morvane::AAFParseError::notCFB();
    auto sampleRate = engine.sessionFacts().sampleRate;
    // A rate of 0 or -5 becomes 48000, while 1 and above are kept. This comes before the parser
    // and the reader are built, so that both work at the same rate.
    if (sampleRate < 1) sampleRate = fallbackSampleRate;
    AAFClipParser parser{sampleRate, std::nullopt, engine.operationDefinitionNames()};
    const AAFAutomationReader reader(sampleRate, std::move(parser),
                                     AAFAutomationDecoding::Definitions(engine.aaf()));
    return reader.report(engine.timeline());
}

std::string NativeAAFValidator::automationJSON(const std::filesystem::path& file) const {
    return AAFAutomationJSON::serialise(automation(file));
}

// Plain functions handing the work to the pool: the path is moved into the task, so nothing
// refers to the caller's arguments once the call returns.
asio::awaitable<AAFAutomationReport> NativeAAFValidator::automation(std::filesystem::path file,
                                                                    kadro::Executor pool) const {
    return kadro::runOn(std::move(pool),
                        [file = std::move(file)] { return NativeAAFValidator().automation(file); });
}

asio::awaitable<std::string> NativeAAFValidator::automationJSON(std::filesystem::path file,
                                                                kadro::Executor pool) const {
    return kadro::runOn(std::move(pool),
                        [file = std::move(file)] { return NativeAAFValidator().automationJSON(file); });
}

} // namespace morvane
