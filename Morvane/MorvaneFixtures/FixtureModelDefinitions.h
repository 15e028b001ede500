#pragma once
// The definitions, as the format gives them, of every property the fixtures store and of every type
// those properties (and the types themselves) use: what the file's meta dictionary lists beside its classes.
#include "Morvane/ObjectModel/AUID.h"

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace morvane::fixtures {

struct FixtureModelDefinitions {
    struct Property {
        std::uint16_t pid;
        AUID owner; // the class that defines it
        AUID id;
        const char* name;
        AUID type;
        bool isOptional;
        bool isUniqueIdentifier;
    };

    // One property of a type definition: a stored value, a reference to a class or a type, or a list of types.
    struct Value {
        std::uint16_t pid;
        std::string hex; // kind raw: the stored bytes in base 16
        std::vector<AUID> targets;
        enum class Kind { raw, classReference, typeReference, typeReferences } kind = Kind::raw;
    };

    struct Type {
        AUID id;
        const char* name;
        std::uint8_t metaClass; // the number of its type definition class
        std::vector<Value> values;
    };

    static const std::vector<Property>& properties();
    static const std::vector<Type>& types();
    // None when neither table holds the pid or the id.
    static const Property* property(std::uint16_t pid);
    static const Type* type(const AUID& id);
};

} // namespace morvane::fixtures
