/*
 * Answers a JSON request by calling the user-interface model and packing the result into a JSON
 * reply. handle() sends "control." ops to control() and offers other ops to accessibility(),
 * input() and workspace() in that order. Those methods share a convention: a null JSON value means
 * the op is not theirs, while an empty object means it was carried out or looked up with nothing
 * to report. Required fields are read with at(), so a missing or mistyped one throws, and handle()
 * turns the exception into an error reply.
 */
#include "StandIns/ProTools/UI/UIRequestHandler.h"

#include <stdexcept>

namespace standin {

using nlohmann::json;

namespace {

// The single key tells the client which type the value has: 2.5 becomes {"number": 2.5}, and an
// empty value becomes {}.
json valueJSON(const kadro::AXValue& value) {
    struct Visitor {
        json operator()(std::monostate) const { return json::object(); }
        json operator()(const std::string& v) const { return {{"text", v}}; }
        json operator()(double v) const { return {{"number", v}}; }
        json operator()(bool v) const { return {{"bool", v}}; }
        json operator()(kadro::AXElementId v) const { return {{"element", v}}; }
        json operator()(const std::vector<kadro::AXElementId>& v) const { return {{"elements", v}}; }
        json operator()(const kadro::AXPoint& v) const { return {{"point", {{"x", v.x}, {"y", v.y}}}}; }
        json operator()(const kadro::AXSize& v) const {
            return {{"size", {{"width", v.width}, {"height", v.height}}}};
        }
    };
    return std::visit(Visitor{}, value);
}

// Reads text, numbers and booleans; an object with none of these keys, such as {"element": 7},
// gives an empty value. Where several keys are present, the first one tested wins.
kadro::AXValue valueFrom(const json& j) {
    if (j.contains("text")) return j.at("text").get<std::string>();
    if (j.contains("number")) return j.at("number").get<double>();
    if (j.contains("bool")) return j.at("bool").get<bool>();
    return {};
}

json applicationJSON(const std::optional<kadro::RunningApplication>& app) {
    if (!app) return json::object();
    return {{"bundleIdentifier", app->bundleIdentifier}, {"processIdentifier", app->processIdentifier}};
}

json pathJSON(const std::optional<std::filesystem::path>& path) {
    return path ? json{{"path", path->string()}} : json::object();
}

// Goes through a floating-point duration so that fractions survive: 0.25 becomes 250000000 ns. The
// cast truncates what is finer than a nanosecond.
std::chrono::nanoseconds seconds(const json& j) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::duration<double>(j.get<double>()));
}

// Writes characters as lists of numbers rather than text, the form in which postKey takes them.
json layoutJSON(const std::optional<kadro::KeyboardLayout>& layout) {
    if (!layout) return json::object();
    json plain = json::array(), shifted = json::array();
    // A key without characters still adds an empty list, so a list's index stays equal to its key
    // code.
    for (int code = 0; code < 128; ++code) {
        plain.push_back(std::vector<int>(layout->plain[code].begin(), layout->plain[code].end()));
        shifted.push_back(std::vector<int>(layout->shifted[code].begin(), layout->shifted[code].end()));
    }
    return {{"layout", {{"plain", plain}, {"shifted", shifted}}}};
}

} // namespace

json UIRequestHandler::accessibility(const std::string& op, const json& r) {
    if (op == "applicationElement") {
        const auto element = model_->applicationElement(r.at("pid").get<std::int32_t>(), true);
        // No element must give {} here; null would pass the op on to input() and end as "unknown
        // request".
        return element ? json{{"element", *element}} : json::object();
    }
    if (op == "systemWideElement") return {{"element", UIModel::systemWide}};
    if (op == "attribute")
        return {{"value", valueJSON(model_->attribute(r.at("element"), r.at("name").get<std::string>()))}};
    if (op == "setAttribute")
        return {{"ok", model_->setAttributeRequest(r.at("element"), r.at("name"), valueFrom(r.at("value")))}};
    if (op == "performAction") return {{"ok", model_->performAction(r.at("element"), r.at("action"))}};
    if (op == "setMessagingTimeout") {
        model_->setMessagingTimeout(r.at("element"), seconds(r.at("seconds")));
        return json::object();
    }
    if (op == "isProcessTrusted") return {{"trusted", model_->isProcessTrusted(r.value("prompt", false))}};
    return nullptr;
}

json UIRequestHandler::input(const std::string& op, const json& r) {
    if (op == "hasEventSource") return {{"ok", true}};
    if (op == "postKey") {
        // The numbers are UTF-16 code units, so a character outside the basic plane takes two:
        // [55357, 56832] is one emoji. A request without the field posts an empty string.
        const auto units = r.value("characters", std::vector<int>{});
        kadro::KeyEvent event{r.at("keyCode"), r.at("down"), r.at("flags"),
                              std::u16string(units.begin(), units.end())};
        // A request without "pid" reaches the model as an empty optional, which stays distinct
        // from process 0.
        std::optional<std::int32_t> pid;
        if (r.contains("pid")) pid = r.at("pid").get<std::int32_t>();
        return {{"ok", model_->postKey(event, pid)}};
    }
    if (op == "postMouse") {
        const kadro::MouseEvent event{static_cast<kadro::MouseEvent::Type>(r.at("type").get<int>()),
                                      {r.at("x"), r.at("y")},
                                      r.at("button"),
                                      r.at("flags")};
        return {{"ok", model_->postMouse(event)}};
    }
    if (op == "setLocalEventsFilter") {
        model_->setLocalEventsFilter(r.at("filter"));
        return json::object();
    }
    if (op == "setSuppressionInterval") {
        model_->setSuppressionInterval(seconds(r.at("seconds")));
        return json::object();
    }
    if (op == "keyboardLayout") return layoutJSON(model_->keyboardLayout());
    return nullptr;
}

json UIRequestHandler::workspace(const std::string& op, const json& r) {
    StandInWorkspace& workspace = model_->workspace();
    if (op == "frontmostApplication") return applicationJSON(model_->frontmostApplication());
    if (op == "runningApplications") {
        json apps = json::array();
        for (const auto& app : model_->runningApplications(r.at("bundleIdentifier").get<std::string>()))
            apps.push_back(applicationJSON(app));
        return {{"applications", apps}};
    }
    if (op == "applicationURL")
        return pathJSON(workspace.installedBundle(r.at("bundleIdentifier").get<std::string>()));
    if (op == "bundleURL") return pathJSON(workspace.bundleOfProcess(r.at("pid")));
    if (op == "activate") return {{"ok", model_->activate(r.at("pid"))}};
    if (op == "bundleInfo") {
        const auto info = model_->bundleInfo(r.at("path").get<std::string>());
        if (!info) return json::object();
        // The two optional names are added only when the bundle has them, so the client sees a
        // missing key, not a null.
        json out = {{"localizations", info->localizations}};
        if (info->bundleIdentifier) out["bundleIdentifier"] = *info->bundleIdentifier;
        if (info->developmentRegion) out["developmentRegion"] = *info->developmentRegion;
        return {{"info", out}};
    }
    if (op == "preferredLanguages") return {{"languages", model_->preferredLanguages(r.at("domain"))}};
    return nullptr;
}

// handle() has already checked test mode before it calls this. Text other than the names tested
// selects english or plain, while a missing field is an error.
json UIRequestHandler::control(const std::string& op, const json& r) {
    if (op == "control.setTrusted")
        model_->setTrusted(r.at("trusted"));
    else if (op == "control.setMenuLanguage")
        model_->setMenuLanguage(r.at("language") == "french"         ? UIModel::MenuLanguage::french
                                : r.at("language") == "inconclusive" ? UIModel::MenuLanguage::inconclusive
                                                                     : UIModel::MenuLanguage::english);
    else if (op == "control.setDeleteItem")
        model_->setDeleteItem(r.at("item") == "ellipsis" ? UIModel::DeleteItem::ellipsis
                              : r.at("item") == "none"   ? UIModel::DeleteItem::none
                                                         : UIModel::DeleteItem::plain);
    else if (op == "control.injectUserKey")
        return {{"passed", model_->injectUserKey(r.at("keyCode"))}};
    else
        return nullptr;
    return json::object();
}

json UIRequestHandler::handle(const json& request) {
    json reply;
    try {
        // A request that is not an object, or whose op is not text, throws here and is answered as
        // malformed.
        const std::string op = request.at("op");
        if (op.starts_with("control.") && !testMode_)
            reply = {{"error", "control requests are answered only in test mode"}};
        else if (op.starts_with("control."))
            reply = control(op, request);
        else {
            // Null is the signal to try the next group, so at most one group acts on a request.
            reply = accessibility(op, request);
            if (reply.is_null()) reply = input(op, request);
            if (reply.is_null()) reply = workspace(op, request);
        }
        if (reply.is_null()) reply = {{"error", "unknown request " + op}};
    } catch (const std::exception& e) {
        // Exceptions thrown by the model land here too and get the same prefix.
        reply = {{"error", std::string("malformed request: ") + e.what()}};
    }
    // Stands outside the try block so that error replies carry the id as well. The is_object()
    // test is needed because at() with a key throws on other types: a request of [1, 2] gets a
    // null id.
    reply["id"] = request.is_object() && request.contains("id") ? request.at("id") : json(nullptr);
    return reply;
}

} // namespace standin
