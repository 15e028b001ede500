/*
 * Describes one template track as a plain value with its coded form. Equality covers every member,
 * and the hash lets tracks serve as keys in unordered containers.
 */
#pragma once
// One track of a template session.
#include "KadroShared/Core/Coding/Coding.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kadro {

struct TemplateTrack {
    enum class Kind { audio, folder, other };

    std::string name;
    std::optional<std::uint32_t> colorARGB;
    Kind kind = Kind::audio;
    std::optional<std::string> parentFolder; // the folder track that directly holds it

    bool operator==(const TemplateTrack&) const = default;
};

// The texts that stand for the kinds in coded records; a new kind needs its entry here too.
template <> struct EnumTexts<TemplateTrack::Kind> {
    static constexpr auto table = textTable<TemplateTrack::Kind>({{TemplateTrack::Kind::audio, "audio"},
                                                                  {TemplateTrack::Kind::folder, "folder"},
                                                                  {TemplateTrack::Kind::other, "other"}});
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, TemplateTrack>& r);

} // namespace kadro

// Must agree with operator==: tracks that compare equal have to hash alike.
template <> struct std::hash<kadro::TemplateTrack> {
    std::size_t operator()(const kadro::TemplateTrack& t) const noexcept;
};
