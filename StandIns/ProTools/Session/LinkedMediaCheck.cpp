/*
 * Tells whether media linked from an AAF is absent from disk: anyMissing walks the locators of the
 * mobs, and pathOf turns each link into the path that is looked up.
 */
#include "StandIns/ProTools/Session/LinkedMediaCheck.h"

#include "StandIns/ProTools/AAF/PropertyIds.h"

#include <cctype>
#include <filesystem>

namespace standin {

namespace {

namespace ids = aaf::ids;

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

bool onDisk(const std::string& link) {
    // With an error code the lookup does not throw; a path that cannot be examined counts as not
    // on disk.
    std::error_code error;
    return std::filesystem::is_regular_file(LinkedMediaCheck::pathOf(link), error);
}

} // namespace

std::string LinkedMediaCheck::pathOf(const std::string& link) {
    const std::string scheme = "file://";
    if (!link.starts_with(scheme)) return link;
    std::string out;
    for (std::size_t i = scheme.size(); i < link.size(); ++i) {
        // For "%20" high is 2 and low is 0, giving 2 * 16 + 0 = 32, a space. A percent sign
        // without two hex digits after it stays as text.
        const int high = link[i] == '%' && i + 2 < link.size() ? hexDigit(link[i + 1]) : -1;
        const int low = high >= 0 ? hexDigit(link[i + 2]) : -1;
        if (low < 0) {
            out += link[i];
            continue;
        }
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool LinkedMediaCheck::anyMissing(const aaf::StoredObject& header) {
    const auto content = header.child(ids::headerContent);
    // One embedded essence entry is enough to skip the links.
    if (!content || !content->children(ids::contentEssenceData).empty()) return false;
    for (const auto& mob : content->children(ids::contentMobs)) {
        const auto descriptor = mob.child(ids::sourceMobDescriptor);
        if (!descriptor) continue;
        for (const auto& locator : descriptor->children(ids::descriptorLocators)) {
            const auto url = locator.text(ids::networkLocatorURL);
            if (url && !onDisk(*url)) return true;
        }
    }
    return false;
}

} // namespace standin
