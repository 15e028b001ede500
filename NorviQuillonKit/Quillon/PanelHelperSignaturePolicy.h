#pragma once
#include <optional>
#include <string>

namespace quillon {

// How a helper bundle's code signature is judged. `development` examines none. `release` asks for a
// signature that satisfies a designated requirement; this platform has no code signatures, so every
// bundle fails it.
class PanelHelperSignaturePolicy {
public:
    static PanelHelperSignaturePolicy development() { return PanelHelperSignaturePolicy(std::nullopt); }
    static PanelHelperSignaturePolicy release(std::string designatedRequirement) {
        return PanelHelperSignaturePolicy(std::move(designatedRequirement));
    }

    bool isRelease() const { return designatedRequirement_.has_value(); }
    // The requirement text of `release`; none for `development`.
    const std::optional<std::string>& designatedRequirement() const { return designatedRequirement_; }

    friend bool operator==(const PanelHelperSignaturePolicy&, const PanelHelperSignaturePolicy&) = default;

private:
    explicit PanelHelperSignaturePolicy(std::optional<std::string> requirement)
        : designatedRequirement_(std::move(requirement)) {}

    std::optional<std::string> designatedRequirement_;
};

} // namespace quillon
