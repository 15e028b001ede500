// Import and export requests: checked, recorded, and for audio files noted among the session's files.
#include "StandIns/ProTools/Commands/TokenValue.h"
#include "StandIns/ProTools/Commands/RequestBody.h"
#include "StandIns/ProTools/Commands/SessionDataImport.h"
#include "StandIns/ProTools/Commands/StandInCommands.h"
#include "StandIns/ProTools/Host/StandInHost.h"

#include <algorithm>
#include <filesystem>

namespace standin {

namespace {

std::string textIn(const nlohmann::json& parent, const char* key) {
    const auto it = parent.find(key);
    if (it == parent.end() || !it->is_string())
        throw StandInRefusal::invalid(std::string("\"") + key + "\" must be text");
    return it->get<std::string>();
}

void requireFile(const std::string& path) {
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        throw StandInRefusal("PT_FileNotFound", "Could not find the file " + path);
}

void importAudio(StandInSession& session, const nlohmann::json& audio) {
    const auto files = audio.find("file_list");
    if (files == audio.end() || !files->is_array() || files->empty())
        throw StandInRefusal::invalid("\"file_list\" must name the files to import");
    // Tokens in the host's own spelling.
    const std::array<TokenValue<int>, 4> destinations{
        {{"MD_NewTrack", 0},
         {"MD_ClipList", 1},
         {"MD_MainVideoTrack", 2},
         {"MD_None", 3}}};
    const std::array<TokenValue<int>, 5> locations{{{"ML_SessionStart", 0},
                                                       {"ML_SongStart", 1},
                                                       {"ML_Selection", 2},
                                                       {"ML_Spot", 3},
                                                       {"ML_None", 4}}};
    readToken(textIn(audio, "destination"), destinations, "destination");
    readToken(textIn(audio, "location"), locations, "location");
    std::vector<std::string> paths;
    for (const auto& f : *files) {
        if (!f.is_string()) throw StandInRefusal::invalid("\"file_list\" must hold paths");
        requireFile(f.get<std::string>());
        paths.push_back(f.get<std::string>());
    }
    for (const auto& p : paths)
        if (std::find(session.fileLocations.begin(), session.fileLocations.end(), p) ==
            session.fileLocations.end())
            session.fileLocations.push_back(p);
}

Answer import(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& store = host.sessionsUnderLock();
    auto& session = store.require();
    const auto type = body.text("import_type");
    if (type == "Session") return SessionDataImport::unary(host, request);
    if (type != "Audio") throw StandInRefusal::invalid("\"import_type\" must be Audio or Session");
    importAudio(session, body.object("audio_data"));
    store.imports.push_back({"Import", body.json()});
    return host.completed(request, nlohmann::json::object());
}

// Session data streams its progress; audio answers at once.
StreamAnswer streamedImport(StandInHost& host, const ptsl::Request& request) {
    if (RequestBody(host, request).text("import_type") == "Session") return SessionDataImport::streamed(host, request);
    return {{import(host, request)}};
}

Answer exportMix(StandInHost& host, const ptsl::Request& request) {
    const RequestBody body(host, request);
    auto& store = host.sessionsUnderLock();
    store.require();
    if (body.text("file_name").empty()) throw StandInRefusal::invalid("\"file_name\" is empty");
    body.text("file_type");
    store.exports.push_back({"ExportMix", body.json()});
    return host.completed(request, nlohmann::json::object());
}

} // namespace

void installImportExportCommands(StandInHost& host) {
    host.handle(ptsl::CId_Import, import);
    host.handleStreaming(ptsl::CId_Import, streamedImport);
    host.handle(ptsl::CId_ExportMix, exportMix);
}

} // namespace standin
