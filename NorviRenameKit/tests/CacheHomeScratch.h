#pragma once
// A scratch folder with the user's cache home pointed into it for the test's length.
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

namespace norvi::rename::testing {

class CacheHomeScratch : public kadro::testing::ScratchFolder {
public:
    std::filesystem::path cacheHome() const { return path() / "cache"; }

private:
    kadro::testing::ScopedEnvironment cacheHome_{"XDG_CACHE_HOME", (path() / "cache").c_str()};
};

} // namespace norvi::rename::testing
