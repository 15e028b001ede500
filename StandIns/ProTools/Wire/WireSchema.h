#pragma once
#include <array>
#include <climits>
#include <span>
#include <string>
#include <string_view>

namespace standin::wire {

// The host generations whose schema the stand-in speaks, oldest first.
enum class Generation { v2024_10 = 0, v2025_6 = 1, v2025_10 = 2 };

// Whether a generation mask (bit 0: 2024.10, bit 1: 2025.6, bit 2: 2025.10) holds `generation`.
constexpr bool holds(unsigned mask, Generation generation) {
    return (mask >> static_cast<unsigned>(generation)) & 1u;
}

enum class FieldType { text, boolean, int32, int64, enumeration, message };

// One field of a body or nested message: its name, proto3 JSON name, type and generations.
struct WireField {
    const char* key;
    const char* jsonName;
    FieldType type;
    const char* typeName; // the enum or message, for those types
    bool repeated;
    unsigned generations;
};

struct WireMessage {
    const char* name;
    std::span<const WireField> fields;
};

// One spelling of an enum value: the generations that declare it and those whose printers write it.
struct WireSpelling {
    const char* name = nullptr;
    unsigned generations = 0;
    unsigned printedIn = 0;
};

// One enum value: its number in each generation (absent where it has none) and its spellings. The
// first spelling names the value inside the stand-in, whatever the generation.
struct WireEnumValue {
    static constexpr int absent = INT_MIN;
    std::array<int, 3> numbers;
    std::array<WireSpelling, 3> spellings;

    int number(Generation g) const { return numbers[static_cast<std::size_t>(g)]; }
    const char* canonical() const { return spellings[0].name; }
    // The spelling a printer of `g` writes; null where the value is not in `g`.
    const char* printed(Generation g) const;
    bool spelledAs(std::string_view name, Generation g) const;
};

// An enum; an empty value list where none of its values is known (only numbers are read and written).
struct WireEnum {
    const char* name;
    std::span<const WireEnumValue> values;

    const WireEnumValue* byNumber(int number, Generation g) const;
    const WireEnumValue* bySpelling(std::string_view name, Generation g) const;
    const WireEnumValue* byCanonical(std::string_view name) const;
};

// A command: its wire number, the generations that know it and its body messages (null: no body).
struct WireCommand {
    const char* name;
    int id;
    unsigned generations;
    const char* request;
    const char* response;
};

// The tables, and look-ups by name and number.
class WireSchema {
public:
    static std::span<const WireMessage> messages();
    static std::span<const WireEnum> enums();
    static std::span<const WireCommand> commands();

    // Throw std::logic_error for a name the tables lack: a fault of the stand-in's own code.
    static const WireMessage& message(std::string_view name);
    static const WireEnum& enumeration(std::string_view name);
    // Null for a number no generation knows.
    static const WireCommand* command(int id);
};

} // namespace standin::wire
