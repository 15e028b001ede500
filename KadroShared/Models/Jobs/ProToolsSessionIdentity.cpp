#include "KadroShared/Models/Jobs/ProToolsSessionIdentity.h"

#include "KadroShared/Core/Utils/UnicodeText.h"

namespace kadro {

bool ProToolsSessionIdentity::operator==(const ProToolsSessionIdentity& other) const {
    return pathUnreadable == other.pathUnreadable && UnicodeText::canonicallyEqual(name, other.name) &&
           UnicodeText::canonicallyEqual(path, other.path);
}

bool ProToolsSessionIdentity::isSameSession(const ProToolsSessionIdentity& as) const {
    if (pathUnreadable || as.pathUnreadable) return false;
    if (!path.empty() && !as.path.empty())
        return UnicodeText::canonicallyEqual(normalized(path), normalized(as.path));
    return UnicodeText::canonicallyEqual(name, as.name);
}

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
    std::hash<std::string> text;
    std::size_t h = text(kadro::UnicodeText::normalized(id.name));
    h ^= text(kadro::UnicodeText::normalized(id.path)) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h ^ static_cast<std::size_t>(id.pathUnreadable);
}
