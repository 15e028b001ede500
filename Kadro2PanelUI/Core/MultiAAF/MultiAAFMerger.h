#pragma once
// Several AAF projects merged into one on a single timeline: one sample and frame rate, every clip at
// its place, tracks kept per AAF or combined across AAFs, a marker at the start of each AAF. Pure.
#include "Kadro2PanelUI/Core/MultiAAF/MultiAAFMergeResult.h"

#include "KadroShared/Models/MultiAAF/MultiAAFImportMode.h"
#include "KadroShared/Models/Project/Project.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kadro {

class MultiAAFMerger {
public:
    struct Entry {
        Project project;
        std::int64_t startSample = 0; // at the project's own rate, counted from 00:00:00:00
        std::string startTimecode = {}; // the label it starts at; empty: the start's samples read as a label
    };

    static MultiAAFMergeResult merge(const std::vector<Entry>& entries, double targetFrameRate,
                                     std::int64_t targetSampleRate, MultiAAFImportMode mode, const std::string& name);

    // The merged track a consolidated merge puts `of` on: its media, category, width and position among
    // the entry's tracks of that kind. `pairIndex` and `counters` belong to one entry.
    static std::string lane(const Track& of, std::map<std::string, std::int64_t>& pairIndex,
                            std::map<std::string, std::int64_t>& counters);
};

} // namespace kadro
