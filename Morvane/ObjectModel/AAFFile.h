#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AAFObject.h"
#include "Morvane/ObjectModel/AAFObjectStore.h"
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The AAF object graph over an opened container: root, header, the mobs of the content storage
// and a few facts about the file. Building it never fails.
class AAFFile {
public:
    explicit AAFFile(std::shared_ptr<const CFBFile> cfb);
    // Opens the container at `url` (its errors are the reader's) and builds the graph.
    static AAFFile open(const std::filesystem::path& url, CFBFile::CancellationCheck checkCancelled = {});

    const CFBFile& cfb() const { return *cfb_; }
    const std::shared_ptr<const CFBFile>& sharedCFB() const { return cfb_; }
    const std::shared_ptr<AAFObjectStore>& store() const { return store_; }
    const AAFObject& root() const { return root_; }
    const std::optional<AAFObject>& header() const { return header_; }
    // Whether the file holds AAF content: true with a header; false for a compound file of another
    // kind. Throws `corruptDirectory` when the root holds an object graph whose header cannot be
    // read, when a header is there but the container's chains do not hold its streams whole, or when
    // a mob's class is neither the format's nor one the file declares: a damaged AAF, never mistaken
    // for another kind of file nor read as less than it holds.
    bool hasAAFContent() const;

    // The content storage's mob storages ("Mobs-..."), ordered by the key in their names.
    std::vector<AAFObject> mobsInStorageOrder() const;
    // "<product> <version>" of the first identification, or the product alone.
    std::optional<std::string> creatorApplication() const;
    // "AAF <major>.<minor>".
    std::optional<std::string> formatVersion() const;
    // "YYYY-MM-DD hh:mm:ss" of the mob's creation time, or of the header's when no mob is given
    // or it has none.
    std::optional<std::string> creationDate(const std::optional<AAFObject>& compositionMob) const;

private:
    void requireWholeGraph() const;
    void requireKnownMobClasses() const;

    std::shared_ptr<const CFBFile> cfb_;
    std::shared_ptr<AAFObjectStore> store_;
    AAFObject root_;
    std::optional<AAFObject> header_;
};

} // namespace morvane
