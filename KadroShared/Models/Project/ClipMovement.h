#pragma once
// One clip that changes tracks when the edited project is applied to the session.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Track.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kadro {

struct ClipMovement {
    EntityID<Clip> clipID;
    std::string clipName;
    std::int64_t startSample = 0;
    EntityID<Track> sourceTrackID;
    std::string sourceTrackName;
    EntityID<Track> targetTrackID;
    std::string targetTrackName;

    bool operator==(const ClipMovement&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ClipMovement>& r);

} // namespace kadro

template <> struct std::hash<kadro::ClipMovement> {
    std::size_t operator()(const kadro::ClipMovement& m) const noexcept;
};
