#include "NorviQuillonKit/QuillonIdentity/PanelHelper.h"

namespace quillon {

std::optional<PanelDaemonPackaging> PanelHelper::resolved(const PanelIdentity& identity) const {
    switch (kind) {
    case Case::derived:
        return PanelDaemonPackaging::derived(identity, productName, displayName);
    case Case::custom:
        return PanelDaemonPackaging(productName, displayName.value_or(""), bundleIdentifier, executableName,
                                    applicationSupportContainerName, fallbackSocketFileName);
    case Case::none:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace quillon
