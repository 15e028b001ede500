#pragma once
// A track a multi-AAF entry was imported under, and what becomes of it once the clips have moved.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace kadro {

struct MultiAAFStagingTrack {
    // Coded as an object with exactly one of the members "move" ({"to": name}), "delete" or "keep".
    struct Action {
        enum class Kind { move, remove, keep }; // `remove` is coded "delete"

        Kind kind = Kind::keep;
        std::string to; // the receiving track; empty unless `move`

        static Action move(std::string to) { return {Kind::move, std::move(to)}; }
        static Action remove() { return {Kind::remove, {}}; }
        static Action keep() { return {Kind::keep, {}}; }

        bool operator==(const Action&) const = default;
    };

    std::string name;
    std::int64_t entryIndex = 0;
    Action action;

    bool operator==(const MultiAAFStagingTrack&) const = default;
};

void encodeFields(KeyedEncoder& e, const MultiAAFStagingTrack::Action& a);
void decodeFields(const KeyedDecoder& d, MultiAAFStagingTrack::Action& a);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFStagingTrack>& r);

} // namespace kadro

template <> struct std::hash<kadro::MultiAAFStagingTrack::Action> {
    std::size_t operator()(const kadro::MultiAAFStagingTrack::Action& a) const noexcept;
};
template <> struct std::hash<kadro::MultiAAFStagingTrack> {
    std::size_t operator()(const kadro::MultiAAFStagingTrack& t) const noexcept;
};
