#pragma once
// The scripting wire's facts as ../shared/ptsl-wire.md states them, read from the file itself: every
// body's fields per host generation, enum spellings and numbers, error types. Tests check what crosses
// the wire against them, apart from any table of the code under test.
#include <nlohmann/json.hpp>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace standin::testing {

class WireFacts {
public:
    // The generations, oldest first, as the file's columns name them.
    static constexpr std::array<const char*, 3> generations{"24.10", "25.6", "25.10"};
    using InEach = std::array<bool, 3>;

    struct Field {
        std::string key, jsonName;
        std::string type;     // "string", "bool", "int32", "int64", "enum" or "message"
        std::string typeName; // the enum's or message's name
        bool repeated = false;
        InEach in{};
    };
    struct Spelling {
        std::string name;
        InEach in{};
    };
    struct EnumValue {
        std::array<std::optional<int>, 3> numbers;
        std::vector<Spelling> spellings;
    };
    // A command's bodies: a message name, "" for none.
    struct Command {
        std::string name;
        int id = 0;
        InEach in{};
        std::string request, response;
    };

    // The facts file beside the corpus (../shared/ptsl-wire.md); none when it is absent.
    static std::filesystem::path file();
    static WireFacts read(const std::filesystem::path& file);

    const Command* command(int id) const;
    const std::map<int, Command>& commands() const { return commands_; }
    const std::vector<Field>* message(const std::string& name) const;
    const std::vector<EnumValue>* enumeration(const std::string& name) const;

    // What keeps `text` from parsing strictly into `message` ("" for a command without that body) in
    // generation `g` (0: 24.10): unknown keys, values of the wrong type, enum names the generation
    // does not declare. Empty when it parses.
    std::vector<std::string> problems(const std::string& text, const std::string& message, int g) const;
    // The same for an error text (a ResponseError).
    std::vector<std::string> errorProblems(const std::string& text, int g) const;
    // How a printed body departs from a print style: with `printer`, a key that is not its field's JSON
    // name or a value at its default; else a key that is not the field name, or a field of the
    // generation left out (sub-messages may be).
    std::vector<std::string> styleProblems(const std::string& text, const std::string& message, int g,
                                           bool printer) const;

private:
    void problemsIn(const nlohmann::json& object, const std::vector<Field>& fields, int g, const std::string& path,
                    std::vector<std::string>& out) const;
    void valueProblems(const nlohmann::json& value, const Field& field, int g, const std::string& path,
                       std::vector<std::string>& out) const;
    void styleIn(const nlohmann::json& object, const std::vector<Field>& fields, int g, bool printer,
                 const std::string& path, std::vector<std::string>& out) const;

    std::map<int, Command> commands_;
    std::map<std::string, std::vector<Field>> messages_;
    std::map<std::string, std::vector<EnumValue>> enums_;
};

} // namespace standin::testing

// Skips the current test when the facts file is absent.
#define STANDIN_REQUIRE_WIRE_FACTS(var)                                                              \
    const auto var##File = ::standin::testing::WireFacts::file();                                     \
    if (var##File.empty()) GTEST_SKIP() << "../shared/ptsl-wire.md not found; skipping the wire check"; \
    const auto var = ::standin::testing::WireFacts::read(var##File)
