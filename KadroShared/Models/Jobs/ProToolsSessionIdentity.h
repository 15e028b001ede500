#pragma once
// Which Pro Tools session a job targets or Pro Tools has open.
#include "KadroShared/Core/Coding/Coding.h"

#include <functional>
#include <string>
#include <string_view>

namespace kadro {

struct ProToolsSessionIdentity {
    std::string name;
    std::string path; // as Pro Tools reports it; may be empty
    // The path could not be read: such an identity names no session for certain and never matches.
    bool pathUnreadable = false;

    // Texts compare as Unicode texts: canonically equivalent texts are equal.
    bool operator==(const ProToolsSessionIdentity& other) const;

    // Same location (normalised paths), or the same name when either path is empty.
    bool isSameSession(const ProToolsSessionIdentity& as) const;
    // The path without trailing "/" (a lone "/" stays).
    static std::string normalized(std::string_view path);
};

// Keys "name" and "path", both required; "pathUnreadable" is written only when true.
template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsSessionIdentity>& id);

} // namespace kadro

template <> struct std::hash<kadro::ProToolsSessionIdentity> {
    std::size_t operator()(const kadro::ProToolsSessionIdentity& id) const;
};
