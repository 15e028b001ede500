#include "KadroShared/Core/Coding/PropertyListError.h"

namespace kadro::plist {

namespace {
std::string describe(PropertyListError::Kind kind, const std::string& detail) {
    switch (kind) {
    case PropertyListError::Kind::notRepresentable: return "no property-list form: " + detail;
    case PropertyListError::Kind::malformed: return "malformed property list: " + detail;
    case PropertyListError::Kind::unsupportedObject: return "unsupported property-list object: " + detail;
    }
    return detail;
}
} // namespace

PropertyListError::PropertyListError(Kind kind, std::string detail)
    : std::runtime_error(describe(kind, detail)), kind_(kind), detail_(std::move(detail)) {}

} // namespace kadro::plist
