#pragma once
// Test-only: a scratch folder as the user's home, data and temporary folders (an empty runtime folder
// variable, so the panel's socket lies under the temporary one), with a daemon that stops after 2 s idle.
// The runtime folder is emptied rather than unset: restoring an unset variable adds it back, which
// moves the environment while the panel library's threads may be reading it.
#include "KadroShared/Testing/ScopedEnvironment.h"
#include "KadroShared/Testing/ScratchFolder.h"

namespace standin::testing {

struct PrivateFolders {
    kadro::testing::ScratchFolder folder;
    kadro::testing::ScopedEnvironment home{"HOME", folder.path().c_str()};
    kadro::testing::ScopedEnvironment data{"XDG_DATA_HOME", (folder / "support").c_str()};
    kadro::testing::ScopedEnvironment temporary{"TMPDIR", folder.path().c_str()};
    kadro::testing::ScopedEnvironment runtime{"XDG_RUNTIME_DIR", ""};
    kadro::testing::ScopedEnvironment idle{"KADRO_IDLE_TIMEOUT_S", "2"};
};

} // namespace standin::testing
