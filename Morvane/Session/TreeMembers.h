#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/ImportHints.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// A document object's members given to a JSON object.
class TreeMembers {
public:
    explicit TreeMembers(nlohmann::json& object) : object_(object) {}

    // The object `members` gives.
    static nlohmann::json objectOf(DocumentMembers<TreeMembers>& members) {
        nlohmann::json object = nlohmann::json::object();
        TreeMembers out(object);
        members.write(out);
        return object;
    }
    // A record's object, the members it leaves empty written null where its table shows them.
    template <kadro::FieldsRecord R> static nlohmann::json objectOf(const R& record) {
        DocumentMembers<TreeMembers> members;
        fields(members, record);
        return objectOf(members);
    }

    template <typename T> void member(std::string_view key, const T& value) {
        object_[std::string(key)] = value;
    }
    template <kadro::FieldsRecord R> void member(std::string_view key, const R& record) {
        object_[std::string(key)] = objectOf(record);
    }
    // Records the document writes as their own coding gives them.
    template <kadro::KeyedRecord R> void member(std::string_view key, const std::vector<R>& records) {
        object_[std::string(key)] = kadro::encode(records);
    }
    void member(std::string_view key, const ImportHints& hints) {
        TreeMembers inner(object_[std::string(key)] = nlohmann::json::object());
        hints.members(inner);
    }

private:
    nlohmann::json& object_;
};

} // namespace morvane
