#pragma once
#include "Proto/ptsl.pb.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace standin {

// A request body as the host reads it; a missing or mistyped required key is refused as an invalid
// parameter naming the key.
class RequestBody {
public:
    // An empty body is an empty object; text that is no JSON object is refused.
    explicit RequestBody(const ptsl::Request& request);
    // A member object of a body, read the same way.
    explicit RequestBody(nlohmann::json object) : json_(std::move(object)) {}

    const nlohmann::json& json() const { return json_; }
    bool has(const char* key) const { return json_.contains(key); }
    std::string text(const char* key) const;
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
