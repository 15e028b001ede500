// The panel tests that make a web view, in a program of their own for the one check they run without.
#include "Kadro2PanelUI/tests/PanelTestHost.h"

#if defined(__SANITIZE_ADDRESS__)
// Qt WebEngine 6.4 frees some of its own objects with another size than it made them with, when a page
// that has loaded is torn down. AddressSanitizer's suppression files do not cover this check, so only
// this program runs without it; the other panel tests keep it.
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
#endif

int main(int argc, char** argv) { return kadro::testing::runPanelTestHost(argc, argv); }
