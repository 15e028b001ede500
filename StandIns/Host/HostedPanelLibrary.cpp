/*
 * Loads the panel library once per path and turns its C exports into C++ calls that return a value
 * or throw Failure. load() is the one way to get an object, and exported() looks its symbol up
 * again on each call. Text the exports hand back is allocated with malloc, so it is copied into a
 * std::string and freed here.
 */
#include "StandIns/Host/HostedPanelLibrary.h"

#include <dlfcn.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>

namespace standin {

namespace fs = std::filesystem;

fs::path HostedPanelLibrary::libraryOf(const fs::path& bundle) {
    return bundle / "Contents" / "Frameworks" / "libKadro2PanelUI.so";
}

// The lock is held across dlopen, so two threads asking for one path cannot both load it. Entries
// are never erased, which keeps the returned reference valid.
HostedPanelLibrary& HostedPanelLibrary::load(const fs::path& path) {
    static std::mutex mutex;
    static std::map<fs::path, std::unique_ptr<HostedPanelLibrary>> loaded;
    std::lock_guard lock(mutex);
    // Two spellings of one file, such as a/../b.so and b.so, give the same key.
    const fs::path key = fs::weakly_canonical(path);
    if (auto found = loaded.find(key); found != loaded.end()) return *found->second;
    void* handle = ::dlopen(key.c_str(), RTLD_LOCAL | RTLD_NOW);
    if (!handle) {
        const char* why = ::dlerror();
        throw Failure("The panel library " + key.string() + " could not be loaded: " + (why ? why : "unknown error"));
    }
    // The entry is made only after dlopen succeeded, so a failed path is tried afresh next time.
    auto& slot = loaded[key];
    slot.reset(new HostedPanelLibrary(key, handle));
    return *slot;
}

HostedPanelLibrary::HostedPanelLibrary(fs::path path, void* handle) : path_(std::move(path)), handle_(handle) {}

template <class F> F HostedPanelLibrary::exported(const char* name) const {
    ::dlerror();
    void* symbol = ::dlsym(handle_, name);
    if (!symbol) {
        const char* why = ::dlerror();
        throw Failure(std::string("The panel library has no export ") + name + ": " + (why ? why : "not found"));
    }
    return reinterpret_cast<F>(symbol);
}

std::optional<std::string> HostedPanelLibrary::takeError(char* error) {
    // Null alone means success: an empty text still counts as an error.
    if (!error) return std::nullopt;
    std::string text(error);
    std::free(error);
    return text;
}

std::string HostedPanelLibrary::manifest() const {
    const auto copy = exported<QuillonCopyManifestV1Fn>("QuillonCopyManifestV1");
    char* error = nullptr;
    char* json = copy(&error);
    if (auto failure = takeError(error)) throw Failure(*failure);
    if (!json) throw Failure("QuillonCopyManifestV1 returned nothing");
    std::string text(json);
    std::free(json);
    return text;
}

QWidget* HostedPanelLibrary::createView(std::uint32_t instanceID) const {
    const auto create = exported<QuillonCreateViewControllerV1Fn>("QuillonCreateViewControllerV1");
    char* error = nullptr;
    void* view = create(instanceID, &error);
    if (auto failure = takeError(error)) throw Failure(*failure);
    if (!view) throw Failure("QuillonCreateViewControllerV1 returned no view");
    return static_cast<QWidget*>(view);
}

const QuillonTaskHandlerContractV1* HostedPanelLibrary::taskHandler(std::uint32_t version) const {
    const auto handler = exported<QuillonTaskHandlerV1Fn>("QuillonTaskHandlerV1");
    char* error = nullptr;
    const auto* contract = handler(version, &error);
    if (auto failure = takeError(error)) throw Failure(*failure);
    // Null passes through, since it is an answer here and not a failure.
    return contract;
}

} // namespace standin
