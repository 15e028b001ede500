#pragma once
// Test-only: whether this process has loaded the panel tests' echoing plug-in. A loaded library stays
// and the drag payload's entry point is looked up once per process, so a case that needs a process
// without the plug-in skips after another case loaded it (ctest runs every case in a process of its own).
#include "KadroShared/Testing/BuildPaths.h"

#include <dlfcn.h>

namespace kadro::testing {

inline bool echoPluginLoaded() {
    void* handle = ::dlopen(build::echoPluginLibrary, RTLD_NOW | RTLD_NOLOAD);
    if (handle) ::dlclose(handle); // drops only the reference taken here
    return handle != nullptr;
}

} // namespace kadro::testing
