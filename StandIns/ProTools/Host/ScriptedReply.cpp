#include "StandIns/ProTools/Host/ScriptedReply.h"

#include <nlohmann/json.hpp>

namespace standin {

ScriptedReply ScriptedReply::error(std::string type, std::string message, bool isWarning, int status) {
    nlohmann::json entry = {{"command_error_type", std::move(type)},
                            {"command_error_message", std::move(message)},
                            {"is_warning", isWarning}};
    ScriptedReply reply;
    reply.status = status;
    reply.errorJSON = nlohmann::json{{"errors", nlohmann::json::array({entry})}}.dump();
    return reply;
}

ScriptedReply ScriptedReply::warnings(std::initializer_list<std::string> messages) {
    auto list = nlohmann::json::array();
    for (const auto& m : messages)
        list.push_back(
            {{"command_error_type", "PT_UnknownError"}, {"command_error_message", m}, {"is_warning", true}});
    ScriptedReply reply;
    reply.body = "{}";
    reply.errorJSON = nlohmann::json{{"errors", list}}.dump();
    return reply;
}

} // namespace standin
