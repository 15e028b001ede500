#include "Morvane/ObjectModel/AAFFile.h"

#include "Morvane/CFB/CFBStrictCheck.h"
#include "Morvane/Models/AAFParseError.h"
#include "Morvane/ObjectModel/AAFPropertyIDs.h"
#include "Morvane/ObjectModel/AAFWellKnownIDs.h"
#include "Morvane/ObjectModel/StorageName.h"
#include "Morvane/ObjectModel/StoredForm.h"

#include "KadroShared/Core/Utils/ByteOrder.h"

#include <algorithm>
#include <cstdio>

namespace morvane {

namespace {

AAFObject rootObject(const std::shared_ptr<AAFObjectStore>& store) {
    if (auto root = store->object(0)) return *root;
    return AAFObject(store, 0, AAFObjectStore::emptyPayload());
}

} // namespace

AAFFile::AAFFile(std::shared_ptr<const CFBFile> cfb)
    : cfb_(std::move(cfb)), store_(AAFObjectStore::make(cfb_)), root_(rootObject(store_)),
      header_(root_.strongRefChild(pid::rootHeader)) {}

AAFFile AAFFile::open(const std::filesystem::path& url, CFBFile::CancellationCheck checkCancelled) {
    return AAFFile(CFBFile::open(url, std::move(checkCancelled)));
}

bool AAFFile::hasAAFContent() const {
    if (header_) {
        CFBStrictCheck::requireWhole(*cfb_);
        requireWholeGraph();
        requireKnownMobClasses();
        return true;
    }
    if (cfb_->child(0, "properties")) throw morvane::AAFParseError::corruptDirectory();
    return false;
}

// Every object the header reaches through strong references, each loaded once: a reference to a
// storage the file lacks, or a properties stream that does not parse, throws here, so that every
// reader of the file meets the same verdict whichever objects it reads. The store keeps what is
// loaded. The meta dictionary is left out: it describes the classes, and its one reader, which
// names extension properties, reads it as far as it can.
void AAFFile::requireWholeGraph() const {
    std::vector<bool> reached(cfb_->entries().size(), false);
    std::vector<AAFObject> pending{*header_};
    while (!pending.empty()) {
        const auto object = std::move(pending.back());
        pending.pop_back();
        for (const auto& record : object.properties().records()) {
            const auto follow = [&](const AAFObject& child) {
                const auto at = static_cast<std::size_t>(child.dirIndex());
                if (at < reached.size() && !reached[at]) reached[at] = true, pending.push_back(child);
            };
            if (record.format == storedForm::strongReference) {
                if (const auto child = object.strongRefChild(record.pid)) follow(*child);
            } else if (record.format == storedForm::strongReferenceSet ||
                       record.format == storedForm::strongReferenceVector) {
                object.forEachRefChild(record.pid, follow);
            }
        }
    }
}

// A mob whose storage names a class the format lacks and the meta dictionary does not declare: its
// class was damaged, and the timeline it holds would read as missing. The corpus's mobs are all of the
// format's three classes; a writer's own mob class is declared in the meta dictionary.
void AAFFile::requireKnownMobClasses() const {
    std::optional<std::vector<AUID>> declared;
    for (const auto& mob : mobsInStorageOrder()) {
        const auto id = mob.classID();
        if (id == AAFWellKnownIDs::compositionMob || id == AAFWellKnownIDs::masterMob || id == AAFWellKnownIDs::sourceMob)
            continue;
        if (!declared) {
            declared.emplace();
            if (const auto meta = root_.strongRefChild(pid::rootMetaDictionary))
                for (const auto& definition : meta->refChildren(pid::metaDictionaryClassDefinitions))
                    if (const auto value = definition.properties().view(pid::metaDefinitionIdentification);
                        value && value->size() >= 16)
                        declared->push_back(AUID(value->first(16)));
        }
        if (std::find(declared->begin(), declared->end(), id) == declared->end())
            throw morvane::AAFParseError::corruptDirectory();
    }
}

std::vector<AAFObject> AAFFile::mobsInStorageOrder() const {
    if (!header_) return {};
    const auto content = header_->strongRefChild(pid::headerContent);
    if (!content) return {};
    std::vector<std::pair<std::uint64_t, AAFObject>> keyed;
    for (const auto& storage : store_->childStorages(content->dirIndex())) {
        if (!storage.name.starts_with("Mobs-")) continue;
        if (auto mob = store_->object(storage.index, store_)) keyed.emplace_back(StorageName::braceKey(storage.name), std::move(*mob));
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<AAFObject> mobs;
    mobs.reserve(keyed.size());
    for (auto& [key, mob] : keyed) mobs.push_back(std::move(mob));
    return mobs;
}

std::optional<std::string> AAFFile::creatorApplication() const {
    if (!header_) return std::nullopt;
    const auto identifications = header_->refChildren(pid::headerIdentificationList);
    if (identifications.empty()) return std::nullopt;
    const auto& identification = identifications.front();
    auto name = identification.string(pid::identificationProductName);
    if (!name) return std::nullopt;
    const auto version = identification.string(pid::identificationProductVersionString);
    if (version && !version->empty() && *version != "Unknown version") return *name + " " + *version;
    return name;
}

std::optional<std::string> AAFFile::formatVersion() const {
    if (!header_) return std::nullopt;
    const auto value = header_->properties().view(pid::headerVersion);
    if (!value || value->size() < 2) return std::nullopt;
    return "AAF " + std::to_string((*value)[0]) + "." + std::to_string((*value)[1]);
}

std::optional<std::string> AAFFile::creationDate(const std::optional<AAFObject>& compositionMob) const {
    std::optional<std::span<const std::uint8_t>> stamp;
    if (compositionMob && compositionMob->has(pid::mobCreationTime))
        stamp = compositionMob->properties().view(pid::mobCreationTime);
    else if (header_)
        stamp = header_->properties().view(pid::headerLastModified);
    if (!stamp || stamp->size() < 7) return std::nullopt;
    const auto& b = *stamp;
    char text[64];
    const unsigned year = kadro::loadLE<std::uint16_t>(b.data());
    std::snprintf(text, sizeof text, "%04u-%02d-%02d %02d:%02d:%02d", year, b[2], b[3], b[4], b[5], b[6]);
    return std::string(text);
}

} // namespace morvane
