#pragma once
#include "KadroShared/Core/Coding/Coding.h"
#include "Morvane/Session/DocumentMembers.h"
#include "Morvane/Session/PrettyJSONWriter.h"

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace morvane {

// A document object's members written as text, in the order given, which must be the keys' sorted order.
// A value is a text, number, boolean or JSON value; a list of values, a pair (a list of two) or a map of
// texts; a record, its object
// from its field table; an object of gathered members, or of a type's `members(TextMembers&)`; or a
// value written by a function (a list made as it is written).
class TextMembers {
public:
    // A member's value that `write` writes with the writer.
    struct Written {
        std::function<void(PrettyJSONWriter&)> write;
    };

    explicit TextMembers(PrettyJSONWriter& writer) : writer_(writer) {}

    template <typename T> void member(std::string_view key, const T& value) {
        writer_.key(key);
        write(value);
    }
    // The value, null when there is none.
    template <typename T> void memberOrNull(std::string_view key, const std::optional<T>& value) {
        if (value) {
            member(key, *value);
            return;
        }
        writer_.key(key);
        writer_.value(nullptr);
    }

    // An object whose members `members` gives to a TextMembers: one element of a list written as it goes.
    template <typename Members> static void object(PrettyJSONWriter& writer, Members members) {
        writer.openObject();
        TextMembers out(writer);
        members(out);
        writer.closeObject();
    }

private:
    template <typename T> static constexpr bool hasMembers = requires(const T& value, TextMembers& out) {
        value.members(out);
    };

    void write(std::string_view text) { writer_.text(text); }
    void write(const std::string& text) { writer_.text(text); }
    void write(const char* text) { writer_.text(text); }
    void write(const nlohmann::json& value) { writer_.value(value); }
    void write(const Written& value) { value.write(writer_); }
    // Numbers and booleans, each as the JSON value of its kind holds it.
    template <typename T>
    requires std::is_arithmetic_v<T>
    void write(const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            writer_.number(value);
        else if constexpr (std::is_floating_point_v<T>)
            writer_.number(static_cast<double>(value));
        else if constexpr (std::is_signed_v<T>)
            writer_.number(static_cast<std::int64_t>(value));
        else
            writer_.number(static_cast<std::uint64_t>(value));
    }
    template <typename T> void write(std::span<const T> items) {
        writer_.openArray();
        for (const auto& item : items)
            write(item);
        writer_.closeArray();
    }
    template <typename T> void write(const std::vector<T>& items) { write(std::span<const T>(items)); }
    template <typename A, typename B> void write(const std::pair<A, B>& pair) {
        writer_.openArray();
        write(pair.first);
        write(pair.second);
        writer_.closeArray();
    }
    void write(const std::map<std::string, std::string>& texts) {
        object(writer_, [&texts](TextMembers& out) {
            for (const auto& [name, text] : texts)
                out.member(name, text);
        });
    }
    void write(const DocumentMembers<TextMembers>& members) {
        object(writer_, [&members](TextMembers& out) { members.write(out); });
    }
    template <typename T>
    requires hasMembers<T>
    void write(const T& value) {
        object(writer_, [&value](TextMembers& out) { value.members(out); });
    }
    // The members a record leaves empty written null where its table shows them.
    template <kadro::FieldsRecord R> void write(const R& record) {
        DocumentMembers<TextMembers> members;
        fields(members, record);
        write(members);
    }

    PrettyJSONWriter& writer_;
};

} // namespace morvane
