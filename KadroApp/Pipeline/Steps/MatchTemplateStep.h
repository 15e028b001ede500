#pragma once
// Brings the job's tracks onto copies of the session template's tracks: plans the routes, deletes the
// empty leftover halves of merged stereo pairs, runs the matcher and records the tracks' new names.
// Its failure stops the reorganising pipeline's row only; elsewhere it is only logged.
#include "KadroApp/Pipeline/Steps/ConfiguredStep.h"

#include <string>
#include <vector>

namespace kadro {

class ProToolsSessionControlling;

class MatchTemplateStep : public ConfiguredStep {
public:
    explicit MatchTemplateStep(ImportRow row, std::string name = "MatchTemplate")
        : ConfiguredStep(std::move(name), row, policyFor(row)) {}

    asio::awaitable<void> run(ImportRunContext& context) override;

    static ImportFailurePolicy policyFor(ImportRow row) {
        return row == ImportRow::matchingTemplate ? ImportFailurePolicy::continues
                                                  : ImportFailurePolicy::logsOnly;
    }

private:
    // The session's track names, read up to ten times two seconds apart; throws when none answers.
    static asio::awaitable<std::vector<std::string>> readTrackNames(ImportRunContext& context);
    // Deletes the named halves that a fresh session text shows empty; keeps and logs the rest.
    static asio::awaitable<void> deleteEmptyLeftovers(std::vector<std::string> names,
                                                      ProToolsSessionControlling& on);
};

} // namespace kadro
