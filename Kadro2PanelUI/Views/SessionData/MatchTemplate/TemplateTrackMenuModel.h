#pragma once
// What the template-track menu lists: the first entry ("New Track"), then a failure note, the loading
// line, a note for an empty list or a search without match, or one entry per track the search keeps.
// Pure; the search filter is shared with the picker.
#include "KadroShared/Models/Template/TemplateTrack.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kadro {

struct TemplateTrackMenuModel {
    struct Entry {
        QString title;
        std::optional<std::uint32_t> dot; // none: an empty ring
        std::optional<QString> tag;
        bool isChecked = false;
        std::optional<std::string> pick; // reported on click; none for the first entry
        bool operator==(const Entry&) const = default;
    };
    enum class Body { failure, loading, entries, note };

    static constexpr std::uint32_t uncolouredDot = 0xFF888888u;

    QString firstTitle;
    std::optional<std::string> chosenName;
    std::optional<std::vector<TemplateTrack>> tracks; // none while loading
    std::optional<QString> failureText;

    Entry firstEntry() const;
    Body body(const QString& query) const;
    // The note under the rule (failure, "No tracks found" or no match), when the body is one.
    std::optional<QString> note(const QString& query) const;
    std::vector<Entry> entries(const QString& query) const;

    // The tracks whose names contain the query trimmed of spaces and tabs, ignoring letter case but not
    // accents, in their order; every track for a blank query.
    static std::vector<TemplateTrack> filtered(const std::vector<TemplateTrack>& tracks, const QString& query);
};

} // namespace kadro
