#pragma once
// A dotted numeric version ("2.4.0", "v3.1", "2.4b3" is 2.4), compared part by part with missing parts
// read as 0: 1.2 and 1.2.0 are neither less nor greater than each other.
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace kadro {

class PanelVersionNumber {
public:
    // None when the text is not a version: after trimming horizontal space and any leading "v" or "V",
    // its first part must be ASCII digits within 64 bits.
    static std::optional<PanelVersionNumber> parse(const QString& text);

    const std::vector<std::int64_t>& parts() const { return parts_; }

    friend bool operator<(const PanelVersionNumber& a, const PanelVersionNumber& b);

private:
    explicit PanelVersionNumber(std::vector<std::int64_t> parts) : parts_(std::move(parts)) {}
    std::vector<std::int64_t> parts_; // never empty
};

} // namespace kadro
