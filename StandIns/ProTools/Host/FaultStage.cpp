#include "StandIns/ProTools/Host/FaultStage.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace standin {

namespace {

// The body's members that name one track, and the one that lists tracks.
constexpr const char* singleTrackKeys[] = {"track_name", "current_name", "dst_track_name"};
constexpr const char* trackListKey = "track_names";

ptsl::Request withBody(const ptsl::Request& request, const nlohmann::json& body) {
    auto out = request;
    out.set_request_body_json(body.dump());
    return out;
}

FaultStage::Plan partialPlan(const ptsl::Request& request) {
    auto body = nlohmann::json::parse(request.request_body_json(), nullptr, false);
    if (body.is_object())
        for (auto& [key, value] : body.items())
            if (value.is_array() && value.size() > 1) {
                value = nlohmann::json::array({value.front()});
                return {withBody(request, body), true};
            }
    return {request, true};
}

FaultStage::Plan refusedTrackPlan(const StagedFault& fault, const ptsl::Request& request) {
    auto body = nlohmann::json::parse(request.request_body_json(), nullptr, false);
    if (!body.is_object()) return {request, false};
    for (const auto* key : singleTrackKeys)
        if (body.value(key, nlohmann::json()) == fault.track) return {std::nullopt, true};
    auto names = body.value(trackListKey, nlohmann::json());
    if (!names.is_array()) return {request, false};
    const auto before = names.size();
    names.erase(std::remove(names.begin(), names.end(), nlohmann::json(fault.track)), names.end());
    if (names.size() == before) return {request, false};
    if (names.empty()) return {std::nullopt, true};
    body[trackListKey] = names;
    return {withBody(request, body), true};
}

} // namespace

void FaultStage::stage(int command, StagedFault fault, std::uint64_t nth) {
    pending_[command].push_back({nth == 0 ? 0 : calls_[command] + nth, std::move(fault)});
}

std::optional<StagedFault> FaultStage::take(int command) {
    const auto call = ++calls_[command];
    auto& list = pending_[command];
    // A fault staged for this very call comes before one that stays.
    auto due = std::find_if(list.begin(), list.end(), [&](const Pending& p) { return p.call == call; });
    if (due == list.end())
        due = std::find_if(list.begin(), list.end(), [](const Pending& p) { return p.call == 0; });
    if (due == list.end()) return std::nullopt;
    auto fault = due->fault;
    if (due->call != 0) list.erase(due);
    return fault;
}

FaultStage::Plan FaultStage::plan(const StagedFault& fault, const ptsl::Request& request) {
    switch (fault.kind) {
    case StagedFault::Kind::failWithoutActing:
        return {std::nullopt, true};
    case StagedFault::Kind::actThenFail:
        return {request, true};
    case StagedFault::Kind::partial:
        return partialPlan(request);
    case StagedFault::Kind::refuseTrack:
        return refusedTrackPlan(fault, request);
    case StagedFault::Kind::nothingAdded:
    case StagedFault::Kind::landedOff:
    case StagedFault::Kind::clipLeftOut:
        break;
    }
    return {request, false};
}

} // namespace standin
