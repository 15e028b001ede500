#pragma once
// The plug-in as the host loads it: Contents/Info.plist names its executable, which is opened from
// Contents/Linux/ once per path; the host asks it for its effects through a scripted collection (panel
// support level, host calls that fail) and runs one instance of the first effect: its parameters, its
// GUI in a host container, its task agent, and its process procedure on two-channel blocks on an audio
// thread.
#include "NorviQuillonKit/Shim/Host/HostCollection.h"
#include "NorviQuillonKit/Shim/Host/HostEffectGUI.h"
#include "NorviQuillonKit/Shim/Host/HostEffectParameters.h"
#include "NorviQuillonKit/Shim/Host/HostTaskAgent.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

class QWidget;

namespace standin {

class HostedPlugin {
public:
    struct Failure : std::runtime_error {
        using std::runtime_error::runtime_error;
    };

    // One effect the plug-in published.
    struct Effect {
        std::string id;
        std::vector<std::string> names;
        std::vector<std::pair<kadro::shim::HostCreationProc, uint32_t>> procs;
        kadro::shim::HostProcessProc process = nullptr;
    };

    // How the host answers the plug-in's description calls.
    struct Script {
        int32_t panelSupport = 2;
        // Host calls that fail, by name ("NewDescriptor", "AddEffect", "SupportLevel", ...), with their
        // result; a call that hands out an object hands out none.
        std::map<std::string, int32_t> refusals;
    };

    // "Contents/Linux/" + CFBundleExecutable + ".so"; throws Failure when the bundle names none.
    static std::filesystem::path executableOf(const std::filesystem::path& bundle);

    // Opens the plug-in and asks it for its effects with panels at `panelSupport`; throws Failure.
    HostedPlugin(const std::filesystem::path& bundle, const Script& script);
    HostedPlugin(const std::filesystem::path& bundle, int32_t panelSupport)
        : HostedPlugin(bundle, Script{panelSupport, {}}) {}
    ~HostedPlugin();

    int32_t describeResult() const { return describeResult_; }
    const std::vector<Effect>& effects() const { return effects_; }

    // Makes the first effect's instance and gives its GUI `container`; no ID means the host has none.
    void open(QWidget* container, std::optional<uint32_t> instanceID);
    // Takes the container away and deletes the GUI (main thread).
    void close();

    // Hands the instance's task agent a task; its answer. Throws Failure when the effect has no agent.
    int32_t sendTask(kadro::shim::HostTask* task);
    // The host cancels every task of the instance, or those with the task ID.
    void cancelTasks(std::optional<uint64_t> taskID = std::nullopt);

    void startAudio();
    void stopAudio();
    // Blocks processed whose outputs matched their inputs, and those that did not.
    uint64_t passedBlocks() const { return passed_; }
    uint64_t alteredBlocks() const { return altered_; }

private:
    void* create(uint32_t procID) const;
    void runAudio();

    void* handle_ = nullptr;
    int32_t describeResult_ = 0;
    std::vector<Effect> effects_;
    std::unique_ptr<kadro::shim::HostEffectParameters> parameters_;
    std::unique_ptr<kadro::shim::HostEffectGUI> gui_;
    std::unique_ptr<kadro::shim::HostTaskAgent> agent_;
    std::unique_ptr<kadro::shim::HostEffectController> controller_;
    std::unique_ptr<kadro::shim::HostViewContainer> container_;
    std::thread audio_;
    std::atomic<bool> running_{false};
    std::atomic<uint64_t> passed_{0}, altered_{0};
};

} // namespace standin
