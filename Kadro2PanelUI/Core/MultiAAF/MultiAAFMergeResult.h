#pragma once
// Several AAF projects merged onto one timeline, with what each AAF's import needs to replay the merge.
#include "KadroShared/Core/Coding/Coding.h"
#include "KadroShared/Models/MultiAAF/MultiAAFTrackPlacement.h"
#include "KadroShared/Models/Project/Clip.h"
#include "KadroShared/Models/Project/EntityID.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kadro {

struct MultiAAFMergeResult {
    // One merged AAF: its clip ids in the merged project and where each of its tracks went.
    struct EntryDraft {
        std::unordered_map<EntityID<Clip>, EntityID<Clip>> idMap; // equal ids where a clip kept its own
        std::vector<MultiAAFTrackPlacement> placements;          // one per track, in track order

        bool operator==(const EntryDraft&) const = default;
    };

    Project project;
    std::vector<EntryDraft> drafts; // one per merged entry, in order
    std::int64_t rebaseBaseSamples = 0; // the target-rate position that became sample 0

    bool operator==(const MultiAAFMergeResult&) const = default;
};

template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFMergeResult::EntryDraft>& r);
template <class Fields> void fields(Fields& f, FieldsOf<Fields, MultiAAFMergeResult>& r);

} // namespace kadro
