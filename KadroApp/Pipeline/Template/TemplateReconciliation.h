#pragma once
// Pure decisions for importing a template into a session that may already hold some of its tracks:
// which names denote the same track, whether the template is needed and which session tracks stand in
// its way, and which of the template's fresh copies can be deleted, in what order.
#include "KadroShared/Core/Protocols/ProToolsTrackInfo.h"

#include <string>
#include <variant>
#include <vector>

namespace kadro {

struct TemplateReconciliation {
    struct Collisions {
        // Session names of the session tracks matching a template row, once each, in session order.
        std::vector<std::string> present;
        // Template rows matching no session track, in template order, repeats kept.
        std::vector<std::string> missing;
        bool operator==(const Collisions&) const = default;
    };
    struct NoRows {
        bool operator==(const NoRows&) const = default;
    };
    struct AllPresent {
        bool operator==(const AllPresent&) const = default;
    };
    struct NoCollisions {
        bool operator==(const NoCollisions&) const = default;
    };
    using Verdict = std::variant<NoRows, AllPresent, NoCollisions, Collisions>;

    struct DeletionOrder {
        std::vector<std::string> deleteNames; // tracks before folders
        std::vector<std::string> keep;
        bool operator==(const DeletionOrder&) const = default;
    };

    // Trimmed of tabs and space separators, one trailing channel-format suffix such as " (Stereo)" cut,
    // lower-cased.
    static std::string canonical(const std::string& name);
    static Verdict verdict(const std::vector<std::string>& templateRows,
                           const std::vector<ProToolsTrackInfo>& sessionTracks);
    // The tracks of `among`, in order, whose canonical name is that of one of `names`.
    static std::vector<ProToolsTrackInfo> duplicates(const std::vector<ProToolsTrackInfo>& among,
                                                     const std::vector<std::string>& names);
    // Of the tracks that are to go, those that can go (tracks before folders) and those kept: a folder
    // with a live track that is not doomed anywhere beneath it stays, with every folder above it and
    // the doomed tracks directly inside a kept folder.
    static DeletionOrder deletionOrder(const std::vector<ProToolsTrackInfo>& of,
                                       const std::vector<ProToolsTrackInfo>& liveTracks);
};

} // namespace kadro
