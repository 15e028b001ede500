#pragma once
#include <stdexcept>
#include <string>

namespace kadro::plist {

// A value that has no property-list form, or bytes that are not a property list we can read.
class PropertyListError : public std::runtime_error {
public:
    enum class Kind {
        notRepresentable,  // a JSON value (null, a text with NUL, an integer or date out of range) has no plist form
        malformed,         // the bytes are not a well-formed property list
        unsupportedObject, // a well-formed object with no JSON form (UID, set, integer beyond 64 bits)
    };

    // `detail` names the key path where there is one: "tracks[2].name: text holds a NUL character".
    PropertyListError(Kind kind, std::string detail);

    Kind kind() const noexcept { return kind_; }
    const std::string& detail() const noexcept { return detail_; }
    bool operator==(const PropertyListError& other) const {
        return kind_ == other.kind_ && detail_ == other.detail_;
    }

private:
    Kind kind_;
    std::string detail_;
};

} // namespace kadro::plist
