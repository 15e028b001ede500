#pragma once
// The panel library as the plug-in host loads it: opened once per path for the process (RTLD_LOCAL |
// RTLD_NOW, never closed: its widgets and tasks may outlive any caller), its exports looked up by name.
// Every failure is a text the host shows in the panel's place.
#include "NorviQuillonKit/Quillon/QuillonABI.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

class QWidget;

namespace standin {

class HostedPanelLibrary {
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // "Contents/Frameworks/libKadro2PanelUI.so" of a plug-in bundle.
    static std::filesystem::path libraryOf(const std::filesystem::path& bundle);

    // The library at `path`, loaded on the first call for that path; throws Failure with dlerror's text.
    static HostedPanelLibrary& load(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }

    // The manifest JSON; throws Failure with the export's error text or a missing export's.
    std::string manifest() const;
    // A new panel view for the instance, owned by the caller (delete it on the main thread).
    QWidget* createView(std::uint32_t instanceID) const;
    // The task contract for `version`, or null (no handler); throws Failure on the export's error.
    const QuillonTaskHandlerContractV1* taskHandler(std::uint32_t version) const;

    // The export's error text as it reported it; none on success. For the tests of the exports.
    static std::optional<std::string> takeError(char* error);

private:
    HostedPanelLibrary(std::filesystem::path path, void* handle);
    template <class F> F exported(const char* name) const;

    std::filesystem::path path_;
    void* handle_;
};

} // namespace standin
