// The panel tests but those that make a web view (webview/), with every sanitizer check on.
#include "Kadro2PanelUI/tests/PanelTestHost.h"

int main(int argc, char** argv) { return kadro::testing::runPanelTestHost(argc, argv); }
