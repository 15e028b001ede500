#include "StandIns/ProTools/Commands/SessionDataImport.h"

#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Session/ImportedTracks.h"
#include "StandIns/ProTools/Session/StandInRefusal.h"

#include <filesystem>

namespace standin {

namespace {

constexpr int queued = 0;
constexpr int inProgress = 2;
constexpr int completed = 3;

const std::string warningsOnly = nlohmann::json{
    {"errors",
     nlohmann::json::array(
         {{{"command_error_type", "PT_Info"},
           {"command_error_message", "Some clips were imported without their media"},
           {"is_warning", true}}})}}.dump();

StandInRefusal importFailed(const std::string& source) {
    return {"PT_ImportFailed", "The session data of " + source + " could not be imported"};
}

} // namespace

std::string SessionDataImport::checkedSource(StandInHost& host, const RequestBody& body) {
    auto& store = host.sessionsUnderLock();
    store.require();
    const auto source = body.text("session_path");
    body.object("session_data");
    std::error_code error;
    if (!store.files.count(source) && (source.empty() || !std::filesystem::is_regular_file(source, error)))
        throw StandInRefusal("PT_FileNotFound", "Could not find the file " + source);
    store.imports.push_back({"Import", body.json()});
    return source;
}

std::vector<std::string> SessionDataImport::perform(StandInHost& host, const std::string& source) {
    auto& store = host.sessionsUnderLock();
    auto& session = store.require();
    // All or nothing: the tracks land only when the whole source was read.
    auto changed = session;
    const auto file = store.files.find(source);
    auto added = file != store.files.end() ? ImportedTracks::addFromSession(changed, file->second)
                                           : ImportedTracks::addFromAAF(changed, source);
    session = std::move(changed);
    return added;
}

Answer SessionDataImport::report(StandInHost& host, const ptsl::Request& request, int status, int progress,
                                 const std::string& errorJSON) {
    auto answer = host.reply(request, status, status == completed ? "{}" : "", errorJSON);
    answer.response.mutable_header()->set_progress(progress);
    return answer;
}

Answer SessionDataImport::unary(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(request);
    const auto source = checkedSource(host, body);
    const auto scenario = host.profileUnderLock().importScenario;
    if (scenario == ImportScenario::fail) throw importFailed(source);
    perform(host, source);
    return report(host, request, completed, 100, scenario == ImportScenario::warnOnly ? warningsOnly : "");
}

StreamAnswer SessionDataImport::streamed(StandInHost& host, const ptsl::Request& request) {
    const auto scenario = host.profileUnderLock().importScenario;
    if (scenario == ImportScenario::refuseStreaming) {
        Answer refused;
        refused.failure = GrpcFailure{12, "Import does not stream on this host"};
        return {{refused}};
    }
    const RequestBody body(request);
    const auto source = checkedSource(host, body);
    StreamAnswer out;
    out.answers.push_back(report(host, request, queued, 0));
    switch (scenario) {
    case ImportScenario::fail: {
        const auto failed = importFailed(source);
        out.answers.push_back(host.refusal(request, failed.type(), failed.what()));
        break;
    }
    case ImportScenario::goSilent:
        out.answers.push_back(report(host, request, inProgress, 40));
        out.keepOpen = true;
        break;
    case ImportScenario::endWithoutTerminal:
        out.answers.push_back(report(host, request, inProgress, 60));
        break;
    default:
        perform(host, source);
        out.answers.push_back(report(host, request, inProgress, 50));
        out.answers.push_back(
            report(host, request, completed, 100, scenario == ImportScenario::warnOnly ? warningsOnly : ""));
    }
    return out;
}

} // namespace standin
