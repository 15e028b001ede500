/*
 * Describes an unusable daemon location as a kind, its data and a ready-made message. The
 * factories fill in what each kind needs and leave the rest empty: field and value for
 * unsafeComponent, location for the other two. The constructor then composes the text that what()
 * returns.
 */
#pragma once
#include <exception>
#include <filesystem>
#include <string>

namespace quillon {

// A daemon location that is unsafe or cannot be used.
class PanelPathError : public std::exception {
public:
    enum class Case { unsafeComponent, pathOutsideRoot, socketPathTooLong };

    static PanelPathError unsafeComponent(std::string field, std::string value) {
        return {Case::unsafeComponent, std::move(field), std::move(value), {}};
    }
    static PanelPathError pathOutsideRoot(std::filesystem::path location) {
        return {Case::pathOutsideRoot, {}, {}, std::move(location)};
    }
    // Carries the fallback socket's path.
    static PanelPathError socketPathTooLong(std::filesystem::path fallback) {
        return {Case::socketPathTooLong, {}, {}, std::move(fallback)};
    }

    Case kind() const { return kind_; }
    const std::string& field() const { return field_; }
    const std::string& value() const { return value_; }
    const std::filesystem::path& location() const { return location_; }

    // The pointer refers to this object's own string, so it is valid only while the exception
    // lives.
    const char* what() const noexcept override { return text_.c_str(); }
    // Leaves out text_, which is derived entirely from the four members compared.
    friend bool operator==(const PanelPathError& a, const PanelPathError& b) {
        return a.kind_ == b.kind_ && a.field_ == b.field_ && a.value_ == b.value_ &&
               a.location_ == b.location_;
    }

private:
    PanelPathError(Case kind, std::string field, std::string value, std::filesystem::path location);

    Case kind_;
    std::string field_;
    std::string value_;
    std::filesystem::path location_;
    std::string text_;
};

} // namespace quillon
