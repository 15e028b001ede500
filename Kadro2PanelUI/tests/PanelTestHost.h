#pragma once
// The panel tests' host: an offscreen application whose thread is the panel's main thread.

namespace kadro::testing {

// Makes the host and runs the program's tests in it; the program's exit status.
int runPanelTestHost(int argc, char** argv);

} // namespace kadro::testing
