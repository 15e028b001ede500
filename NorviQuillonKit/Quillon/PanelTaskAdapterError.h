/*
 * Describes a failed conversion through three factories, each of which writes the complete message
 * when the error is made. Callers can branch on the kind and field, or show the text.
 */
#pragma once
#include <cstdint>
#include <exception>
#include <string>

namespace quillon {

// A field of the plug-in's task record that could not be turned into a request.
class PanelTaskAdapterError : public std::exception {
public:
    enum class Case { missingField, unreadableField, trackCountOutOfRange };

    // `field` is "drag_data", "track_ids", "host_edit_mode", "time_samples" or "file_directory".
    static PanelTaskAdapterError missingField(std::string field) {
        // The field is copied rather than moved, because the message beside it is built from the
        // same string.
        return {Case::missingField, field, "the task did not supply " + field};
    }
    static PanelTaskAdapterError unreadableField(std::string field) {
        return {Case::unreadableField, field, "the task's " + field + " could not be read"};
    }
    static PanelTaskAdapterError trackCountOutOfRange(std::uint32_t count) {
        // No field is named in this case, so field() is empty and the count survives only in the
        // text.
        return {Case::trackCountOutOfRange, {}, "the task named " + std::to_string(count) + " target tracks"};
    }

    Case kind() const { return kind_; }
    const std::string& field() const { return field_; }
    const char* what() const noexcept override { return text_.c_str(); }
    // Comparing the text also covers the field name and the track count, since both are written
    // into it.
    friend bool operator==(const PanelTaskAdapterError& a, const PanelTaskAdapterError& b) {
        return a.kind_ == b.kind_ && a.text_ == b.text_;
    }

private:
    PanelTaskAdapterError(Case kind, std::string field, std::string text)
        : kind_(kind), field_(std::move(field)), text_(std::move(text)) {}

    Case kind_;
    std::string field_;
    std::string text_;
};

} // namespace quillon
