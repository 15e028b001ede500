/*
 * Makes the message of a property-list error by putting a phrase for its kind before the detail.
 * The base keeps the bare detail as payload, so detail() returns it without that phrase.
 */
#include "KadroShared/Core/Coding/PropertyListError.h"

namespace kadro::plist {

namespace {
std::string describe(PropertyListFailure kind, const std::string& detail) {
    switch (kind) {
    case PropertyListFailure::notRepresentable: return "no property-list form: " + detail;
    case PropertyListFailure::malformed: return "malformed property list: " + detail;
    case PropertyListFailure::unsupportedObject: return "unsupported property-list object: " + detail;
    }
    return detail;
}
} // namespace

PropertyListError::PropertyListError(Kind kind, std::string detail)
    : CodedError(kind, detail, describe(kind, detail)) {}

} // namespace kadro::plist
