#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <optional>
#include <string>

namespace quillon {

// A bundle identifier that passed the reverse-DNS rule. Compared exactly, letter case included.
class PanelBundleIdentifier {
public:
    static std::optional<PanelBundleIdentifier> make(std::string text);
    static bool isValid(std::string_view text);

    const std::string& rawValue() const { return rawValue_; }

    kadro::Json toJson() const { return rawValue_; }
    // Invalid text fails with "Invalid bundle identifier".
    static PanelBundleIdentifier fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelBundleIdentifier&, const PanelBundleIdentifier&) = default;

private:
    explicit PanelBundleIdentifier(std::string text) : rawValue_(std::move(text)) {}

    std::string rawValue_;
};

} // namespace quillon
