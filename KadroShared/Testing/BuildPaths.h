#pragma once
// Paths of this build, given to each test program by a source file the build generates for it
// (kadro_test_paths in cmake/KadroLibrary.cmake), so test sources compile the same in every checkout.
// A program defines sourceDir and corpusDir, and the others only where its tests use them.
namespace kadro::testing::build {

extern const char* const sourceDir;          // the repository's top folder
extern const char* const corpusDir;          // ../shared/corpus beside it
extern const char* const daemonProgram;      // the built daemon
extern const char* const standInProgram;     // the built Pro Tools stand-in
extern const char* const testPanelLibrary;   // the panel tests' own panel library
extern const char* const echoPluginLibrary;  // the panel tests' echoing plug-in
extern const char* const selfInstallHelper;  // the helper-install tests' program
extern const char* const launcherTestHelper; // the helper-launcher tests' program
extern const char* const pluginBundle;       // the laid-out Kadro2Panel.aaxplugin
extern const char* const hostProgram;        // kadro-host, the plug-in host stand-in
extern const char* const runScript;          // scripts/run
extern const char* const handlerPanel;       // a test panel library whose task handler answers by drag text
extern const char* const roadPictures;       // the folder of the road test's step pictures
extern const char* const servicesProgram;    // the built services stand-in
extern const char* const launchScript;       // scripts/launch

} // namespace kadro::testing::build
