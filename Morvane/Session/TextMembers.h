#pragma once
#include "Morvane/Session/ImportHints.h"
#include "Morvane/Session/PrettyJSONWriter.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A document object's members written as text, in the order given, which must be the keys' sorted order.
class TextMembers {
public:
    explicit TextMembers(PrettyJSONWriter& writer) : writer_(writer) {}

    void member(std::string_view key, std::string_view text) {
        writer_.key(key);
        writer_.text(text);
    }
    void member(std::string_view key, const std::string& text) { member(key, std::string_view(text)); }
    void member(std::string_view key, const char* text) { member(key, std::string_view(text)); }
    void member(std::string_view key, const nlohmann::json& value) {
        writer_.key(key);
        writer_.value(value);
    }
    // Numbers, booleans and null: values that hold no text.
    template <typename T> void member(std::string_view key, const T& value) {
        member(key, nlohmann::json(value));
    }
    void member(std::string_view key, const std::vector<std::string>& texts) {
        writer_.key(key);
        writer_.openArray();
        for (const auto& text : texts)
            writer_.text(text);
        writer_.closeArray();
    }
    void member(std::string_view key, const std::map<std::string, std::string>& metadata) {
        writer_.key(key);
        writer_.openObject();
        for (const auto& [name, value] : metadata)
            member(name, value);
        writer_.closeObject();
    }
    void member(std::string_view key, const ImportHints& hints) {
        writer_.key(key);
        writer_.openObject();
        hints.members(*this);
        writer_.closeObject();
    }

private:
    PrettyJSONWriter& writer_;
};

} // namespace morvane
