/*
 * Compares, hashes and codes session identities. Equality and the hash both go through the
 * canonical field helpers, while isSameSession is a separate, looser match.
 */
#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include "KadroShared/Core/Utils/UnicodeText.h"
#include "KadroShared/Models/Project/CanonicalFields.h"

namespace kadro {

bool ProToolsSessionIdentity::operator==(const ProToolsSessionIdentity& other) const {
    return canonicallyEqualFields(*this, other);
}

// Not transitive, so no substitute for == in a keyed container: an identity with an empty path
// matches two sessions of its name whose paths differ. Two unreadable identities don't match even
// each other.
bool ProToolsSessionIdentity::isSameSession(const ProToolsSessionIdentity& as) const {
    if (pathUnreadable || as.pathUnreadable) return false;
    if (!path.empty() && !as.path.empty())
        return UnicodeText::canonicallyEqual(normalized(path), normalized(as.path));
    return UnicodeText::canonicallyEqual(name, as.name);
}

// "/a/b//" gives "/a/b"; an empty path stays empty.
std::string ProToolsSessionIdentity::normalized(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return std::string(path);
}

template <class Fields> void fields(Fields& f, FieldsOf<Fields, ProToolsSessionIdentity>& id) {
    f.required("name", id.name);
    f.required("path", id.path);
    f.flag("pathUnreadable", id.pathUnreadable);
}
KADRO_RECORD_FIELDS(ProToolsSessionIdentity);

} // namespace kadro

std::size_t
std::hash<kadro::ProToolsSessionIdentity>::operator()(const kadro::ProToolsSessionIdentity& id) const {
    return kadro::canonicalFieldsHash(id);
}
