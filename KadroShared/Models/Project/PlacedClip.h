#pragma once
// A clip of the project's clip table placed on a track at a timeline sample.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Project/EntityID.h"

#include <cstddef>
#include <cstdint>

namespace kadro {

struct Clip;

struct PlacedClip {
    EntityID<Clip> clipID;
    std::int64_t startSample = 0;

    bool operator==(const PlacedClip&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, PlacedClip>& r);

} // namespace kadro

template <> struct std::hash<kadro::PlacedClip> {
    std::size_t operator()(const kadro::PlacedClip& p) const noexcept;
};
