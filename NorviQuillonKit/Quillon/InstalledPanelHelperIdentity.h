#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace quillon {

// What makes two helper bundles the same helper: dates, sizes and short versions play no part.
struct InstalledPanelHelperIdentity {
    std::string bundleIdentifier;                    // CFBundleIdentifier
    std::string bundleVersion;                       // CFBundleVersion
    std::array<std::uint8_t, 32> executableSHA256{}; // digest of the daemon executable's contents

    friend bool operator==(const InstalledPanelHelperIdentity&,
                           const InstalledPanelHelperIdentity&) = default;
};

} // namespace quillon
