#pragma once
// The recently opened AAF files as the panel's views see them.
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/RecentAAF.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace kadro {

class RecentAAFsManaging : public ObservableObject {
public:
    virtual const std::vector<RecentAAF>& recents() const = 0;
    // Notes that the AAF at `file` was opened, with its track count.
    virtual void record(const std::filesystem::path& file, std::int64_t trackCount) = 0;
};

} // namespace kadro
