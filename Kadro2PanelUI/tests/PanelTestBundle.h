#pragma once
// The test panel library copied into a plug-in bundle folder and loaded by dlopen, as the plug-in would.
#include "KadroShared/Testing/ScratchFolder.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <filesystem>
#include <string>
#include "KadroShared/Testing/BuildPaths.h"

namespace kadro::testing {

class PanelTestBundle {
public:
    PanelTestBundle() {
        bundle_ = scratch_.path() / "Test Panel.aaxplugin";
        library_ = bundle_ / "Contents" / "Frameworks" / "libkadro_test_panel.so";
        std::filesystem::create_directories(library_.parent_path());
        std::filesystem::create_directories(bundle_ / "Contents" / "Linux");
        std::filesystem::copy_file(kadro::testing::build::testPanelLibrary, library_);
        ScratchFolder::write(bundle_ / "Contents" / "Info.plist",
                             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                             "<key>CFBundleExecutable</key><string>TestPlugin</string></dict></plist>\n");
        handle_ = ::dlopen(library_.c_str(), RTLD_NOW | RTLD_LOCAL);
    }
    ~PanelTestBundle() = default; // the library stays loaded: its widgets may outlive the test body

    void* handle() const { return handle_; }
    template <class F> F symbol(const char* name) const {
        return reinterpret_cast<F>(::dlsym(handle_, name));
    }
    const std::filesystem::path& bundle() const { return bundle_; }
    const std::filesystem::path& library() const { return library_; }

private:
    ScratchFolder scratch_;
    std::filesystem::path bundle_;
    std::filesystem::path library_;
    void* handle_ = nullptr;
};

} // namespace kadro::testing
