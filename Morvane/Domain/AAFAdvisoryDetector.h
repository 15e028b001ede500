#pragma once
#include "Morvane/CFB/CFBFile.h"
#include "Morvane/ObjectModel/AUID.h"
#include "Morvane/ObjectModel/PropertyTable.h"

#include <cstdint>
#include <memory>
#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace morvane {

// Looks through an AAF's directory tree, by storage names, for clip gain, level automation, rendered
// effects and time-warp or speed effects. Never fails; what cannot be read is passed over. One thread at a time.
class AAFAdvisoryDetector {
public:
    struct Facts {
        std::string clipGain;
        std::string levelAutomation;
        std::string renderedEffects;
        // Empty when the AAF holds none; else how many and their names.
        std::string timeWarps;
        bool operator==(const Facts&) const = default;
    };

    explicit AAFAdvisoryDetector(std::shared_ptr<const CFBFile> cfb);

    Facts detect();

    // The built-in name of a well-known operation identifier, or nothing.
    static std::optional<std::string> identifyOperation(const AUID& id);
    // UTF-16LE up to the first NUL unit; ill-formed units become U+FFFD.
    static std::string utf16(std::span<const std::uint8_t> bytes);

private:
    struct Accumulator;
    struct Flags {
        bool underSlots = false;
        bool underComponents = false;
        bool underTransition = false;
        bool parentPan = false;
        int depth = 0;
    };

    void walk(std::int32_t index, const std::string& name, Flags flags, Accumulator& into);
    void detectClipGainAndEffects(const std::vector<CFBFile::Child>& children,
                                  const std::optional<std::string>& op, Accumulator& into);
    std::optional<std::string> operationName(std::int32_t ofIndex);
    std::optional<double> constantValue(std::int32_t ofIndex);
    const std::optional<PropertyTable>& props(std::int32_t ofIndex);
    std::vector<CFBFile::Child> storageChildren(std::int32_t ofIndex) const;
    void readOperationDefinition(std::int32_t index);

    std::shared_ptr<const CFBFile> cfb_;
    std::vector<std::int32_t> compMobIndices_;
    std::unordered_map<AUID, std::string> opDefMap_;
    std::pmr::monotonic_buffer_resource propsMemory_; // the cached tables' storage
    std::unordered_map<std::int32_t, std::optional<PropertyTable>> propsCache_;
};

} // namespace morvane
