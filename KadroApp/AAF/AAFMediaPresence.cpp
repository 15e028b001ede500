/*
 * Answers from the object model alone where an AAF's media is, through a chain of early returns.
 * Any doubt on the way, an exception included, ends in mayBeMissing.
 */
#include "KadroApp/AAF/AAFMediaPresence.h"

#include "Morvane/Domain/MediaHandling.h"
#include "Morvane/ObjectModel/AAFFile.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"

namespace kadro {

AAFMediaPresence::Kind AAFMediaPresence::of(const std::filesystem::path& aaf) noexcept {
    try {
        const auto file = morvane::AAFFile::open(aaf);
        if (!file.hasAAFContent()) return Kind::mayBeMissing;
        const auto content = file.header()->strongRefChild(morvane::pid::headerContent);
        if (!content) return Kind::mayBeMissing;
        // Essence in the file decides at once: the links are then not looked at, even if some of
        // them lead nowhere.
        if (!content->refChildren(morvane::pid::contentStorageEssenceData).empty()) return Kind::embedded;
        const auto locators = morvane::MediaHandling::collectLocatorURLs(
            content->refChildren(morvane::pid::contentStorageMobs));
        if (locators.empty()) return Kind::mayBeMissing;
        // Pro Tools looks at each link's own path: a file found only by name beside the AAF may be asked for.
        using Place = morvane::MediaHandling::LinkPlace;
        // One link that is not at its own path settles the answer for the whole file.
        for (const auto& locator : locators)
            if (morvane::MediaHandling::linkPlace(locator, aaf.parent_path()) != Place::atLinkedPath)
                return Kind::mayBeMissing;
        return Kind::linkedFound;
    } catch (...) {
        return Kind::mayBeMissing;
    }
}

} // namespace kadro
