#pragma once
// The test panel libraries of this build (see CMakeLists.txt).
namespace kadro::testing::build {
extern const char* const widgetPanel;       // a widget keeping its instance ID, and a task handler
extern const char* const objectPanel;       // a QTimer
extern const char* const emptyPanel;        // nothing and no reason
extern const char* const refusingPanel;     // an error text
extern const char* const factorylessPanel;  // no view factory
}  // namespace kadro::testing::build
