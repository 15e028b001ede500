#pragma once
// One request of the user-interface socket, answered from the model: {"id", "op", ...} in, {"id", ...}
// or {"id", "error"} out. Control requests ("control." ops) are answered only in test mode.
#include "StandIns/ProTools/UI/UIModel.h"

#include <nlohmann/json.hpp>

namespace standin {

class UIRequestHandler {
public:
    UIRequestHandler(std::shared_ptr<UIModel> model, bool testMode)
        : model_(std::move(model)), testMode_(testMode) {}

    nlohmann::json handle(const nlohmann::json& request);

private:
    nlohmann::json accessibility(const std::string& op, const nlohmann::json& request);
    nlohmann::json input(const std::string& op, const nlohmann::json& request);
    nlohmann::json workspace(const std::string& op, const nlohmann::json& request);
    nlohmann::json control(const std::string& op, const nlohmann::json& request);

    std::shared_ptr<UIModel> model_;
    bool testMode_;
};

} // namespace standin
