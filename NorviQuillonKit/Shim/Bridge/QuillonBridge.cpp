/*
 * Finds the panel library near the plug-in, loads it once per path, and asks its exports for a
 * drop-task handler and a widget. A view request goes from path to handle, then to handler
 * registration, then to the view factory; a failure to register the handler does not stop the
 * view. Two mutex-guarded maps keep the loaded handles and the registration outcomes. Failures
 * come back as null or false, and the optional error string can carry the reason.
 */
#include "NorviQuillonKit/Shim/Bridge/QuillonBridge.h"

#include "NorviQuillonKit/Shim/Log/ShimLog.h"

#include <QWidget>

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>

namespace kadro::shim {

namespace {

std::mutex handlesMutex;
std::map<std::string, void*> handles;  // successful loads only
std::mutex registrationsMutex;
// Keyed by handle and not by path: dlopen returns the same handle for a library that is already
// loaded, so two spellings of one path share an entry.
std::map<void*, bool> registrations;  // one attempt per loaded library

void setError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

void clearError(std::string* error) {
    if (error) error->clear();
}

// Takes over a malloc'ed error text from an export.
std::optional<std::string> takeText(char* text) {
    // Null means no error was given, while an empty text still counts as one. The buffer must come
    // from malloc, since free releases it here.
    if (!text) return std::nullopt;
    std::string copy(text);
    std::free(text);
    return copy;
}

std::optional<std::string> pluginFile() {
    Dl_info info{};
    // dladdr reports the file that holds the anchor function. Without a usable name there is no
    // path, which QuillonBridge_LibraryHandle later reports as a bundle it cannot locate.
    if (dladdr(reinterpret_cast<void*>(&QuillonBridge_Anchor), &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    return std::string(info.dli_fname);
}

}  // namespace

void QuillonBridge_Anchor() {}

std::string QuillonBridge_LibraryPathFor(const std::string& file) {
    // For /a/K/Contents/Bin/K.so the first parent is /a/K/Contents/Bin and the second
    // /a/K/Contents, which gives /a/K/Contents/Frameworks/libKadro2PanelUI.so.
    const std::filesystem::path contents = std::filesystem::path(file).parent_path().parent_path();
    return (contents / "Frameworks" / "libKadro2PanelUI.so").string();
}

QWidget* QuillonBridge_MakeViewController(uint32_t instanceID, std::string* error) {
    clearError(error);
    std::optional<std::string> path;
    if (auto file = pluginFile()) path = QuillonBridge_LibraryPathFor(*file);
    return QuillonBridge_MakeViewControllerFromLibrary(path, instanceID, error);
}

QWidget* QuillonBridge_MakeViewControllerFromLibrary(const std::optional<std::string>& path, uint32_t instanceID,
                                                     std::string* error) {
    clearError(error);
    void* handle = QuillonBridge_LibraryHandle(path, error);
    if (!handle) return nullptr;
    // The handler is registered before the view is made. No error string is passed, so a refused
    // handler cannot leave text in the caller's error when the view succeeds.
    QuillonBridge_RegisterTaskHandlerFromLibrary(path, nullptr);
    auto factory = reinterpret_cast<QuillonCreateViewControllerV1Fn>(dlsym(handle, "QuillonCreateViewControllerV1"));
    if (!factory) {
        const std::string text =
            "The interface loaded but exports no QuillonCreateViewControllerV1. Rebuild the bundle with the current "
            "kit so the export is generated.";
        bridgeLog().error("{}", text);
        setError(error, text);
        return nullptr;
    }
    return QuillonBridge_ConsumeViewControllerFactory(factory, instanceID, error);
}

void* QuillonBridge_LibraryHandle(const std::optional<std::string>& path, std::string* error) {
    clearError(error);
    if (!path || path->empty()) {
        setError(error, "Unable to locate the plug-in bundle on disk.");
        return nullptr;
    }
    // Held across dlopen so that of two threads asking for one path, the second finds the first
    // one's entry. The mutex is not recursive, so initialisers in the library must not call back
    // here.
    std::lock_guard lock(handlesMutex);
    if (auto found = handles.find(*path); found != handles.end()) return found->second;
    // RTLD_NOW resolves undefined symbols during the load, so a missing one fails here with a text
    // from dlerror and not later at a call. RTLD_LOCAL keeps the library's symbols from resolving
    // references in libraries loaded afterwards.
    void* handle = dlopen(path->c_str(), RTLD_LOCAL | RTLD_NOW);
    if (handle) {
        handles.emplace(*path, handle);
        bridgeLog().info("UI library loaded: {}", std::filesystem::path(*path).filename().string());
        return handle;
    }
    const char* reason = dlerror();
    const std::string text = std::string("Unable to load the interface.\n") + (reason ? reason : "unknown dyld error");
    bridgeLog().error("UI library unavailable: {}", text);
    setError(error, text);
    return nullptr;
}

bool QuillonBridge_RegisterTaskHandlerFromLibrary(const std::optional<std::string>& path, std::string* error) {
    clearError(error);
    void* handle = QuillonBridge_LibraryHandle(path, error);
    if (!handle) return false;
    {
        std::lock_guard lock(registrationsMutex);
        if (auto found = registrations.find(handle); found != registrations.end()) return found->second;
    }
    bool outcome = false;
    if (auto factory = reinterpret_cast<QuillonTaskHandlerV1Fn>(dlsym(handle, "QuillonTaskHandlerV1")))
        outcome = QuillonBridge_ConsumeTaskHandlerFactory(factory, error);
    else
        bridgeLog().info("the interface exports no QuillonTaskHandlerV1; drop tasks will be refused by the task agent");
    std::lock_guard lock(registrationsMutex);
    // emplace keeps an outcome that is already stored, and the stored one is returned. False is
    // stored too, so a refused or absent handler is not asked for again on this handle.
    return registrations.emplace(handle, outcome).first->second;
}

bool QuillonBridge_ConsumeTaskHandlerFactory(QuillonTaskHandlerV1Fn factory, std::string* error) {
    clearError(error);
    if (!factory) return false;
    char* rawError = nullptr;
    const QuillonTaskHandlerContractV1* contract = factory(QUILLON_TASK_CONTRACT_VERSION, &rawError);
    const std::optional<std::string> errorText = takeText(rawError);
    // A contract that comes with an error text is logged but still installed; only a missing
    // contract counts as refusal.
    if (contract && errorText) bridgeLog().error("the task-handler export returned a handler AND an error");
    if (!contract) {
        if (errorText) {
            setError(error, *errorText);
            bridgeLog().error("the panel refused to install a task handler: {}", *errorText);
        }
        return false;
    }
    if (const int32_t result = QuillonTask_SetHandlerV1(contract); result != 0) {
        const std::string text = "The panel's task handler was refused by the task agent (" + std::to_string(result) +
                                 "). Rebuild the bundle and the plug-in from the same kit.";
        setError(error, text);
        bridgeLog().error("{}", text);
        return false;
    }
    bridgeLog().info("the panel's drop-task handler is installed");
    return true;
}

QWidget* QuillonBridge_ConsumeViewControllerFactory(QuillonCreateViewControllerV1Fn factory, uint32_t instanceID,
                                                    std::string* error) {
    clearError(error);
    if (!factory) {
        setError(error, "The interface exports no panel factory.");
        return nullptr;
    }
    char* rawError = nullptr;
    // The export must have made its void pointer from a QObject pointer, because static_cast
    // checks nothing. qobject_cast then tests for a widget and passes null through as null.
    auto* object = static_cast<QObject*>(factory(instanceID, &rawError));
    const std::optional<std::string> errorText = takeText(rawError);
    if (auto* view = qobject_cast<QWidget*>(object)) {
        if (errorText) bridgeLog().error("the panel factory returned a controller AND an error");
        bridgeLog().info("created the panel view controller for instance {}", instanceID);
        return view;
    }
    std::string text;
    if (errorText)
        text = *errorText;
    else if (object)
        text = std::string("The panel factory returned a ") + object->metaObject()->className() + ", not a QWidget.";
    else
        text = "The panel factory returned nothing and gave no reason.";
    // An object that is not a widget is owned here, so it is deleted, but only after className has
    // been read for the text. Deleting null does nothing.
    delete object;
    bridgeLog().error("{}", text);
    setError(error, text);
    return nullptr;
}

}  // namespace kadro::shim
