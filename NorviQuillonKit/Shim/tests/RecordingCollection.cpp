#include "RecordingCollection.h"

namespace kadro::shim::testing {

namespace {

class RecordingMap : public HostPropertyMap {
public:
    RecordingMap(RecordingCollection& owner, std::string name, std::map<std::string, int32_t>& into)
        : owner_(owner), name_(std::move(name)), into_(into) {}
    HostResult AddProperty(uint32_t property, int32_t value) override {
        into_[std::to_string(property)] = value;
        return owner_.record(name_ + ".AddProperty", std::to_string(property));
    }

private:
    RecordingCollection& owner_;
    std::string name_;
    std::map<std::string, int32_t>& into_;
};

class RecordingComponent : public HostComponentDescriptor {
public:
    explicit RecordingComponent(RecordingCollection& owner) : owner_(owner) {}
    HostResult AddAudioIn(uint32_t i) override { return owner_.record("Component.AddAudioIn", std::to_string(i)); }
    HostResult AddAudioOut(uint32_t i) override { return owner_.record("Component.AddAudioOut", std::to_string(i)); }
    HostResult AddAudioBufferLength(uint32_t i) override {
        return owner_.record("Component.AddAudioBufferLength", std::to_string(i));
    }
    HostResult AddPrivateData(uint32_t i, int32_t bytes, uint32_t options) override {
        return owner_.record("Component.AddPrivateData",
                             std::to_string(i) + "," + std::to_string(bytes) + "," + std::to_string(options));
    }
    HostPropertyMap* NewPropertyMap() override {
        owner_.record("Component.NewPropertyMap");
        map_ = std::make_unique<RecordingMap>(owner_, "ComponentMap", owner_.componentProperties);
        return map_.get();
    }
    HostResult AddProcessProcNative(HostProcessProc proc, HostPropertyMap*) override {
        owner_.processProc = proc;
        return owner_.record("Component.AddProcessProcNative");
    }

private:
    RecordingCollection& owner_;
    std::unique_ptr<HostPropertyMap> map_;
};

class RecordingDescriptor : public HostEffectDescriptor {
public:
    explicit RecordingDescriptor(RecordingCollection& owner) : owner_(owner) {}
    HostComponentDescriptor* NewComponentDescriptor() override {
        owner_.record("Effect.NewComponentDescriptor");
        component_ = std::make_unique<RecordingComponent>(owner_);
        return component_.get();
    }
    HostResult AddName(const char* name) override { return owner_.record("Effect.AddName", name); }
    HostResult AddCategory(uint32_t c) override { return owner_.record("Effect.AddCategory", std::to_string(c)); }
    HostResult SetRole(uint32_t role) override { return owner_.record("Effect.SetRole", std::to_string(role)); }
    HostResult AddComponent(HostComponentDescriptor*) override { return owner_.record("Effect.AddComponent"); }
    HostResult AddProcPtr(HostCreationProc proc, uint32_t id) override {
        owner_.procs.emplace_back(proc, id);
        return owner_.record("Effect.AddProcPtr", std::to_string(id));
    }
    HostResult AddResourceInfo(uint32_t type, const char* file) override {
        return owner_.record("Effect.AddResourceInfo", std::to_string(type) + "," + file);
    }
    HostPropertyMap* NewPropertyMap() override {
        owner_.record("Effect.NewPropertyMap");
        map_ = std::make_unique<RecordingMap>(owner_, "EffectMap", owner_.effectProperties);
        return map_.get();
    }
    HostResult SetProperties(HostPropertyMap*) override { return owner_.record("Effect.SetProperties"); }

private:
    RecordingCollection& owner_;
    std::unique_ptr<HostComponentDescriptor> component_;
    std::unique_ptr<HostPropertyMap> map_;
};

class RecordingFeature : public HostFeatureInfo {
public:
    explicit RecordingFeature(RecordingCollection& owner) : owner_(owner) {}
    HostResult SupportLevel(int32_t* level) override {
        *level = owner_.supportLevel;
        owner_.record("Feature.SupportLevel");
        return owner_.supportLevelRead;
    }
    void Release() override {
        ++owner_.featureReleases;
        delete this;
    }

private:
    RecordingCollection& owner_;
};

class RecordingHost : public HostDescriptionHost {
public:
    explicit RecordingHost(RecordingCollection& owner) : owner_(owner) {}
    HostFeatureInfo* AcquireFeatureProperties(const char* feature) override {
        owner_.record("Host.AcquireFeatureProperties", feature);
        return owner_.hasFeatureInfo ? new RecordingFeature(owner_) : nullptr;
    }

private:
    RecordingCollection& owner_;
};

}  // namespace

HostResult RecordingCollection::record(const std::string& call, const std::string& arguments) {
    calls.push_back(arguments.empty() ? call : call + "(" + arguments + ")");
    const int n = ++counts_[call];
    for (const Scripted& failure : failures)
        if (failure.call == call && failure.occurrence == n) return failure.code;
    return 0;
}

HostEffectDescriptor* RecordingCollection::NewDescriptor() {
    record("Collection.NewDescriptor");
    if (refuseDescriptors) return nullptr;
    descriptors_.push_back(std::make_unique<RecordingDescriptor>(*this));
    return descriptors_.back().get();
}

HostResult RecordingCollection::AddEffect(const char* effectID, HostEffectDescriptor*) {
    return record("Collection.AddEffect", effectID);
}

HostDescriptionHost* RecordingCollection::DescriptionHost() {
    record("Collection.DescriptionHost");
    if (!hasDescriptionHost) return nullptr;
    if (!host_) host_ = std::make_unique<RecordingHost>(*this);
    return host_.get();
}

HostResult RecordingCollection::SetManufacturerName(const char* name) {
    return record("Collection.SetManufacturerName", name);
}
HostResult RecordingCollection::AddPackageName(const char* name) { return record("Collection.AddPackageName", name); }
HostResult RecordingCollection::SetPackageVersion(uint32_t v) {
    return record("Collection.SetPackageVersion", std::to_string(v));
}

}  // namespace kadro::shim::testing
