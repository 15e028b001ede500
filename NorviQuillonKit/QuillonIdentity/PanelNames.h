#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <optional>
#include <string>
#include <vector>

namespace quillon {

// A name in several lengths, longest first. Always holds at least one name; each is 1-31 UTF-8
// bytes without NUL; the last is at most 4 bytes when there are several; neighbours differ.
class PanelNames {
public:
    // A medium name (1-8 bytes) is required exactly when the full name exceeds 8 bytes; the
    // short name is 1-4 bytes. None when a length does not fit or the list rules fail.
    static std::optional<PanelNames> make(const std::string& full, const std::string& shortName,
                                          const std::optional<std::string>& medium = std::nullopt);
    static std::optional<PanelNames> make(std::vector<std::string> ordered);

    const std::vector<std::string>& ordered() const { return ordered_; }
    const std::string& full() const { return ordered_.front(); }
    const std::string& shortName() const { return ordered_.back(); }
    std::optional<std::string> medium() const;

    // {"ordered": [...], "full": ..., "medium": ... (when present), "short": ...}
    kadro::Json toJson() const;
    static PanelNames fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelNames&, const PanelNames&) = default;

private:
    explicit PanelNames(std::vector<std::string> ordered) : ordered_(std::move(ordered)) {}

    std::vector<std::string> ordered_;
};

} // namespace quillon
