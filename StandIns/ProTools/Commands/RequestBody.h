#pragma once
#include "Proto/ptsl.pb.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

class StandInHost;

// A request body as the host reads it: the proto3 message of the command in the host's generation
// (every field there, at its default where the request left it out; enums by the names the stand-in
// gives their values). A body that does not parse is refused as an invalid parameter.
class RequestBody {
public:
    RequestBody(const StandInHost& host, const ptsl::Request& request);
    // A sub-message of a body, already read.
    explicit RequestBody(nlohmann::json object) : json_(std::move(object)) {}

    const nlohmann::json& json() const { return json_; }
    // Whether the field is set to other than its default (a sub-message: whether the generation has it).
    bool has(const char* key) const;
    std::string text(const char* key) const;
    // None for the empty text, which is also what a request that leaves the key out says.
    std::optional<std::string> optionalText(const char* key) const;
    bool flag(const char* key) const;
    std::int64_t integer(const char* key) const;
    std::vector<std::string> texts(const char* key) const;
    const nlohmann::json& object(const char* key) const;
    // "pagination_request" as (limit, offset); (0, 0) when absent.
    std::pair<std::int64_t, std::int64_t> page() const;

private:
    const nlohmann::json& member(const char* key) const;
    nlohmann::json json_;
};

} // namespace standin
