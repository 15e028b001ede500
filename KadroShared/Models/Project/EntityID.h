#pragma once
// A UUID tagged with the kind of entity it names, so a track id never stands for a clip id.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace kadro {

template <class Entity> struct EntityID {
    Uuid rawValue;

    bool operator==(const EntityID&) const = default;
};

// A single string: the upper-case 36-character UUID text.
template <class Entity> struct Coder<EntityID<Entity>> {
    static Json encode(const EntityID<Entity>& id) { return Coder<Uuid>::encode(id.rawValue); }
    static EntityID<Entity> decode(const Json& j, const std::string& path) {
        return EntityID<Entity>{Coder<Uuid>::decode(j, path)};
    }
};

// Maps keyed by ids code as dictionaries keyed by the id texts.
template <class Entity> struct MapKey<EntityID<Entity>> {
    static std::string toKey(const EntityID<Entity>& id) { return id.rawValue.text(); }
    static std::optional<EntityID<Entity>> fromKey(const std::string& key) {
        auto u = Uuid::parse(key);
        if (!u) return std::nullopt;
        return EntityID<Entity>{*u};
    }
};

} // namespace kadro

template <class Entity> struct std::hash<kadro::EntityID<Entity>> {
    std::size_t operator()(const kadro::EntityID<Entity>& id) const noexcept {
        return std::hash<kadro::Uuid>{}(id.rawValue);
    }
};
