#pragma once
#include "NorviQuillonKit/QuillonIdentity/SelfCoded.h"

#include <optional>
#include <string>
#include <string_view>

namespace quillon {

// A URL as the panel kit passes it around: a scheme and the rest. File URLs carry a plain path,
// which is taken as given (neither resolved nor standardised).
class PanelURL {
public:
    static PanelURL file(std::string path) { return PanelURL("file", std::move(path)); }
    // "file:///a/b" gives a file URL with path "/a/b"; "https://x/y" scheme "https"; text without a
    // scheme gives none.
    static std::optional<PanelURL> parse(std::string_view text);

    PanelURL(std::string scheme, std::string rest) : scheme_(std::move(scheme)), rest_(std::move(rest)) {}

    const std::string& scheme() const { return scheme_; }
    bool isFileURL() const { return scheme_ == "file"; }
    // For a file URL, its path; otherwise what follows the scheme's colon.
    const std::string& path() const { return rest_; }
    bool hasAbsolutePath() const { return !rest_.empty() && rest_.front() == '/'; }
    // "file:///a/b", "file:rel/dir", "https://x/y"
    std::string text() const;

    // {"relative": text}, as a URL encodes itself.
    kadro::Json toJson() const;
    static PanelURL fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelURL&, const PanelURL&) = default;

private:
    std::string scheme_;
    std::string rest_;
};

} // namespace quillon
