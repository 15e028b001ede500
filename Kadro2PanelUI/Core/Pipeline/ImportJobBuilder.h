#pragma once
// Turns what the user prepared (the analysed and edited projects, the settings, the open session and
// the template choices) into the job the daemon runs, or says why no job can be made. Pure; no state.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Jobs/ImportJob.h"
#include "KadroShared/Models/MultiAAF/MultiAAFManifest.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Project.h"
#include "KadroShared/Models/Project/Track.h"
#include "KadroShared/Models/Settings/ImportSettings.h"
#include "KadroShared/Models/Settings/SessionData.h"
#include "KadroShared/Models/Template/TemplateTrack.h"

#include "NorviProToolsKit/Models/SessionInfo.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

namespace kadro {

struct ImportJobBuilder {
    ImportJobBuilder() = delete;

    struct Request {
        ImportJob::Kind kind = ImportJob::Kind::singleAAF;
        std::vector<std::string> aafPaths;
        std::optional<Project> original;
        std::optional<Project> edited;
        bool isAnalysisFinished = false;
        ImportSettings importSettings;
        SessionData sessionData;
        std::optional<norvi::protools::SessionInfo> openSession;
        std::optional<MultiAAFManifest> multiAAFManifest;
        std::optional<std::string> templatePath;
        bool importsTemplateTracks = false;
        std::unordered_map<EntityID<Track>, std::string> trackRoutings; // "" stands for a new track
        std::vector<std::string> templateTrackNames;
        std::vector<TemplateTrack> templateTracks;
        bool requiresOpenSession = false;
    };

    // Why no job was made; the caller words it.
    enum class Refusal { noProject, analysisRunning, noAAF, noProToolsSession };

    using Result = std::variant<ImportJob, Refusal>;

    // Checks, in order: both projects, a finished analysis, an AAF unless organising, an open session
    // when the request needs one. A job gets a fresh id and the current time.
    static Result job(const Request& forRequest);
};

template <> struct EnumTexts<ImportJobBuilder::Refusal> {
    static constexpr auto table = textTable<ImportJobBuilder::Refusal>({
        {ImportJobBuilder::Refusal::noProject, "noProject"},
        {ImportJobBuilder::Refusal::analysisRunning, "analysisRunning"},
        {ImportJobBuilder::Refusal::noAAF, "noAAF"},
        {ImportJobBuilder::Refusal::noProToolsSession, "noProToolsSession"},
    });
};

} // namespace kadro
