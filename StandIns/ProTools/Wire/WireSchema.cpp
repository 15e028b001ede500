/*
 * Looks up schema entries by scanning the tables from the front and returning the first match.
 * Enum values are found by number, by a generation's spelling or by canonical name; messages and
 * enums by name, commands by id.
 */
#include "StandIns/ProTools/Wire/WireSchema.h"

#include <stdexcept>

namespace standin::wire {

const char* WireEnumValue::printed(Generation g) const {
    for (const auto& s : spellings)
        if (s.name && holds(s.printedIn, g)) return s.name;
    return nullptr;
}

bool WireEnumValue::spelledAs(std::string_view name, Generation g) const {
    // Unused spelling slots have a null name, which must be ruled out before the comparison
    // because a string_view cannot be built from null.
    for (const auto& s : spellings)
        if (s.name && holds(s.generations, g) && name == s.name) return true;
    return false;
}

const WireEnumValue* WireEnum::byNumber(int number, Generation g) const {
    for (const auto& v : values)
        if (v.number(g) == number) return &v;
    return nullptr;
}

const WireEnumValue* WireEnum::bySpelling(std::string_view name, Generation g) const {
    for (const auto& v : values)
        if (v.spelledAs(name, g)) return &v;
    return nullptr;
}

// Takes no generation, so a caller must still check that the value exists in its own, through
// number() or printed().
const WireEnumValue* WireEnum::byCanonical(std::string_view name) const {
    for (const auto& v : values)
        if (name == v.canonical()) return &v;
    return nullptr;
}

const WireMessage& WireSchema::message(std::string_view name) {
    for (const auto& m : messages())
        if (name == m.name) return m;
    throw std::logic_error("no message " + std::string(name) + " in the wire tables");
}

const WireEnum& WireSchema::enumeration(std::string_view name) {
    for (const auto& e : enums())
        if (name == e.name) return e;
    throw std::logic_error("no enum " + std::string(name) + " in the wire tables");
}

const WireCommand* WireSchema::command(int id) {
    for (const auto& c : commands())
        if (c.id == id) return &c;
    return nullptr;
}

} // namespace standin::wire
