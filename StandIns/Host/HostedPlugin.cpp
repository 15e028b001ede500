/*
 * Plays the host's side of the plug-in interface. The constructor opens the executable and lets it
 * describe its effects to a StandInCollection, whose answers come from the script; the effects
 * copied out of it are what later calls use. open() then builds one instance from the first
 * effect's creation procedures, and startAudio() runs its process procedure on a thread of its
 * own. Teardown stops that thread first, then takes the container from the GUI, then deletes the
 * objects.
 */
#include "StandIns/Host/HostedPlugin.h"

#include "NorviQuillonKit/Shim/Host/HostViewContainer.h"

#include <QFile>
#include <QRegularExpression>
#include <QWidget>

#include <dlfcn.h>

#include <chrono>
#include <deque>
#include <map>

namespace standin {

using namespace kadro::shim;

namespace {

using DescribeFn = int32_t (*)(HostCollection*);
using Script = HostedPlugin::Script;

// The scripted result of one host call: 0 unless the script refuses it.
HostResult answer(const Script& script, const char* call) {
    // Calls are matched by exact text, so a name no description call uses refuses nothing. An
    // entry whose result is 0 acts as if it were absent.
    const auto found = script.refusals.find(call);
    return found == script.refusals.end() ? 0 : found->second;
}

// The object a host call hands out, or none when the script refuses the call.
template <class T>
T* handOut(const Script& script, const char* call, T* object) {
    return answer(script, call) == 0 ? object : nullptr;
}

class StandInMap : public HostPropertyMap {
public:
    explicit StandInMap(const Script& script) : script_(script) {}
    HostResult AddProperty(uint32_t, int32_t) override { return answer(script_, "AddProperty"); }

private:
    const Script& script_;
};

class StandInComponent : public HostComponentDescriptor {
public:
    // The effect belongs to the StandInDescriptor that made this component, so what is recorded
    // here lands directly in that descriptor's effect.
    StandInComponent(const Script& script, HostedPlugin::Effect& effect) : script_(script), effect_(effect), map_(script) {}
    HostResult AddAudioIn(uint32_t) override { return answer(script_, "AddAudioIn"); }
    HostResult AddAudioOut(uint32_t) override { return answer(script_, "AddAudioOut"); }
    HostResult AddAudioBufferLength(uint32_t) override { return answer(script_, "AddAudioBufferLength"); }
    HostResult AddPrivateData(uint32_t, int32_t, uint32_t) override { return answer(script_, "AddPrivateData"); }
    HostPropertyMap* NewPropertyMap() override { return handOut(script_, "Component.NewPropertyMap", &map_); }
    HostResult AddProcessProcNative(HostProcessProc proc, HostPropertyMap*) override {
        // Recorded before the answer, so a refused call still leaves the procedure in the effect.
        // AddName and AddProcPtr do the same.
        effect_.process = proc;
        return answer(script_, "AddProcessProcNative");
    }

private:
    const Script& script_;
    HostedPlugin::Effect& effect_;
    StandInMap map_;
};

class StandInDescriptor : public HostEffectDescriptor {
public:
    explicit StandInDescriptor(const Script& script) : script_(script), map_(script) {}
    HostedPlugin::Effect effect;
    HostComponentDescriptor* NewComponentDescriptor() override {
        // One component is kept per descriptor: a second call destroys the first, and a pointer
        // the plug-in still holds to it dangles. The component is made even when the script then
        // refuses to hand it out.
        component_ = std::make_unique<StandInComponent>(script_, effect);
        return handOut(script_, "NewComponentDescriptor", component_.get());
    }
    HostResult AddName(const char* name) override {
        effect.names.emplace_back(name);
        return answer(script_, "AddName");
    }
    HostResult AddCategory(uint32_t) override { return answer(script_, "AddCategory"); }
    HostResult SetRole(uint32_t) override { return answer(script_, "SetRole"); }
    HostResult AddComponent(HostComponentDescriptor*) override { return answer(script_, "AddComponent"); }
    HostResult AddProcPtr(HostCreationProc proc, uint32_t id) override {
        effect.procs.emplace_back(proc, id);
        return answer(script_, "AddProcPtr");
    }
    HostResult AddResourceInfo(uint32_t, const char*) override { return answer(script_, "AddResourceInfo"); }
    HostPropertyMap* NewPropertyMap() override { return handOut(script_, "Effect.NewPropertyMap", &map_); }
    HostResult SetProperties(HostPropertyMap*) override { return answer(script_, "SetProperties"); }

private:
    const Script& script_;
    std::unique_ptr<HostComponentDescriptor> component_;
    StandInMap map_;
};

class StandInFeature : public HostFeatureInfo {
public:
    explicit StandInFeature(const Script& script) : script_(script) {}
    HostResult SupportLevel(int32_t* level) override {
        *level = script_.panelSupport;
        return answer(script_, "SupportLevel");
    }
    // The object deletes itself, so it must come from new, as AcquireFeatureProperties makes it,
    // and must not be touched after this call.
    void Release() override { delete this; }

private:
    const Script& script_;
};

class StandInCollection : public HostCollection, public HostDescriptionHost {
public:
    explicit StandInCollection(const Script& script) : script_(script) {}
    std::vector<HostedPlugin::Effect> effects;

    HostEffectDescriptor* NewDescriptor() override {
        // A deque keeps its elements in place when it grows at the end, so descriptors handed out
        // earlier stay valid; a vector would move them.
        return handOut(script_, "NewDescriptor", &descriptors_.emplace_back(script_));
    }
    HostResult AddEffect(const char* id, HostEffectDescriptor* descriptor) override {
        // The call is checked under two names, the one with the ID first. Refusing "AddEffect(a)"
        // fails effect a and lets b through, while refusing "AddEffect" fails both.
        const std::string named = std::string("AddEffect(") + id + ")";
        if (const HostResult refused = answer(script_, named.c_str())) return refused;
        if (const HostResult refused = answer(script_, "AddEffect")) return refused;
        // The cast relies on the plug-in passing back a descriptor from NewDescriptor. The effect
        // is copied as it stands, so names or procedures added to the descriptor afterwards do not
        // reach the published one.
        auto& effect = static_cast<StandInDescriptor*>(descriptor)->effect;
        effect.id = id;
        effects.push_back(effect);
        return 0;
    }
    HostDescriptionHost* DescriptionHost() override { return handOut(script_, "DescriptionHost", this); }
    HostFeatureInfo* AcquireFeatureProperties(const char*) override {
        if (answer(script_, "AcquireFeatureProperties")) return nullptr;
        return new StandInFeature(script_);
    }
    HostResult SetManufacturerName(const char*) override { return answer(script_, "SetManufacturerName"); }
    HostResult AddPackageName(const char*) override { return answer(script_, "AddPackageName"); }
    HostResult SetPackageVersion(uint32_t) override { return answer(script_, "SetPackageVersion"); }

private:
    const Script& script_;
    std::deque<StandInDescriptor> descriptors_;
};

class StandInController : public HostEffectController {
public:
    explicit StandInController(uint32_t id) : id_(id) {}
    HostResult GetInstanceID(uint32_t* id) override {
        *id = id_;
        return 0;
    }

private:
    uint32_t id_;
};

class StandInContainer : public HostViewContainer {
public:
    explicit StandInContainer(QWidget* widget) : widget_(widget) {}
    int32_t GetType() override { return kHostViewContainerTypeWidget; }
    void* GetPtr() override { return widget_; }

private:
    QWidget* widget_;
};

// The plug-in's own processing record: inputs, outputs, length, private data.
struct AlgorithmContext {
    // The process procedure gets this record as an untyped pointer, so the order and types of the
    // fields are the layout it reads and must change together with the plug-in's.
    float* const* inputs;
    float* const* outputs;
    const int32_t* length;
    void* privateData;
};

} // namespace

std::filesystem::path HostedPlugin::executableOf(const std::filesystem::path& bundle) {
    QFile file(QString::fromStdString((bundle / "Contents" / "Info.plist").string()));
    if (!file.open(QIODevice::ReadOnly)) throw Failure("The plug-in bundle has no Contents/Info.plist.");
    static const QRegularExpression executable("<key>CFBundleExecutable</key>\\s*<string>([^<]*)</string>");
    // With no match captured(1) is empty and the check below rejects it. A value of "Sample" gives
    // Contents/Linux/Sample.so.
    const QString name = executable.match(QString::fromUtf8(file.readAll())).captured(1);
    // A name, never a path: the bundle's Info.plist does not lead outside Contents/Linux.
    if (name.isEmpty() || name.contains('/') || name == "." || name == "..")
        throw Failure("The plug-in bundle's Info.plist names no usable CFBundleExecutable.");
    return bundle / "Contents" / "Linux" / (name.toStdString() + ".so");
}

HostedPlugin::HostedPlugin(const std::filesystem::path& bundle, const Script& script) {
    const std::filesystem::path path = executableOf(bundle);
    handle_ = dlopen(path.c_str(), RTLD_LOCAL | RTLD_NOW);
    if (!handle_) throw Failure(std::string("Unable to load the plug-in.\n") + dlerror());
    auto describe = reinterpret_cast<DescribeFn>(dlsym(handle_, "Kadro2Panel_GetEffectDescriptionsV1"));
    if (!describe) throw Failure("The plug-in exports no Kadro2Panel_GetEffectDescriptionsV1.");
    StandInCollection collection(script);
    describeResult_ = describe(&collection);
    effects_ = collection.effects;
    // An effect list that is not empty is enough to go on, even with a nonzero result; callers
    // read that from describeResult(). Later code takes effects_.front() without a check because
    // of this line.
    if (effects_.empty()) throw Failure("The plug-in published no effect (" + std::to_string(describeResult_) + ").");
}

HostedPlugin::~HostedPlugin() {
    // The audio thread reads effects_ and the counters, and destroying a std::thread that is still
    // joinable ends the process, so it is joined before anything goes.
    stopAudio();
    close();
}

// Runs the first creation procedure registered under the ID; null when there is none or when the
// procedure itself returns null. The caller casts the result, so the procedure must return a
// pointer to exactly the base class that open() names.
void* HostedPlugin::create(uint32_t procID) const {
    for (const auto& [proc, id] : effects_.front().procs)
        if (id == procID) return proc();
    return nullptr;
}

void HostedPlugin::open(QWidget* container, std::optional<uint32_t> instanceID) {
    // The parameters come first and must initialise before the agent or the GUI is made.
    // Parameters and agent may be missing, but without a GUI the instance cannot open.
    parameters_.reset(static_cast<HostEffectParameters*>(create(0)));
    if (parameters_ && parameters_->EffectInit() != 0) throw Failure("The plug-in's parameters did not initialise.");
    agent_.reset(static_cast<HostTaskAgent*>(create(6)));
    gui_.reset(static_cast<HostEffectGUI*>(create(1)));
    if (!gui_) throw Failure("The plug-in made no GUI.");
    if (instanceID) controller_ = std::make_unique<StandInController>(*instanceID);
    // Without an instance ID this passes null. The GUI gets the controller before the container,
    // so it can learn its ID before it has a place for its view.
    gui_->Initialize(controller_.get());
    container_ = std::make_unique<StandInContainer>(container);
    gui_->SetViewContainer(container_.get());
}

void HostedPlugin::close() {
    // The GUI lets go of the container while both still exist. Only then is the GUI deleted, and
    // after it the container object it was given. A second call finds null pointers and does
    // nothing, which the destructor relies on after an explicit close().
    if (gui_) gui_->SetViewContainer(nullptr);
    gui_.reset();
    container_.reset();
    agent_.reset();
}

// Takes over the task in either case: with no agent it is deleted here, so a caller that has
// released its pointer leaks nothing when this throws.
int32_t HostedPlugin::sendTask(HostTask* task) {
    if (!agent_) {
        delete task;
        throw Failure("The plug-in's instance has no task agent.");
    }
    return agent_->ReceiveTask(task);
}

void HostedPlugin::cancelTasks(std::optional<uint64_t> taskID) {
    if (agent_) taskID ? agent_->CancelTask(*taskID) : agent_->CancelAllTasks();
}

void HostedPlugin::startAudio() {
    // The exchange makes a second start do nothing while the thread runs; assigning to a joinable
    // std::thread would end the process.
    if (running_.exchange(true)) return;
    audio_ = std::thread([this] { runAudio(); });
}

void HostedPlugin::stopAudio() {
    // The loop sees the flag at its next test, so the join waits for at most the current block and
    // its pause. With no thread started there is nothing to join.
    running_ = false;
    if (audio_.joinable()) audio_.join();
}

void HostedPlugin::runAudio() {
    constexpr int32_t samples = 512;
    std::vector<float> in[2], out[2];
    for (int c = 0; c < 2; ++c) {
        in[c].resize(samples);
        out[c].resize(samples);
    }
    float* inputs[2] = {in[0].data(), in[1].data()};
    float* outputs[2] = {out[0].data(), out[1].data()};
    int32_t length = samples;
    uint32_t privateData = 0;
    AlgorithmContext context{inputs, outputs, &length, &privateData};
    // The process procedure takes a range of instance pointers, first and one past the last. Here
    // the range holds one.
    void* instances[] = {&context};
    for (uint64_t block = 0; running_; ++block) {
        for (int c = 0; c < 2; ++c)
            for (int32_t i = 0; i < samples; ++i) {
                // A ramp that repeats every 997 samples, with the second channel lowered by 0.5.
                // As 997 is no multiple of 512, successive blocks differ: block 0 starts at 0,
                // block 1 at 512/997 and block 2 at 27/997, since 1024 % 997 is 27.
                in[c][i] = float((block * samples + i) % 997) / 997.f - 0.5f * c;
                // Clearing the outputs makes a procedure that writes nothing count as altered,
                // rather than pass on the samples left from the block before.
                out[c][i] = 0;
            }
        effects_.front().process(instances, instances + 1);
        (in[0] == out[0] && in[1] == out[1] ? passed_ : altered_)++;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

} // namespace standin
