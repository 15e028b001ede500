#pragma once

#include "NorviQuillonKit/Shim/Host/HostCollection.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kadro::shim::testing {

// A host collection that records every call as "Object.Call(arguments)" and answers each with 0,
// or with the code scripted for the n-th call of that name.
class RecordingCollection : public HostCollection {
public:
    struct Scripted {
        std::string call;  // "Object.Call"
        int occurrence = 1;
        HostResult code = 0;
    };

    std::vector<std::string> calls;
    std::vector<Scripted> failures;
    bool refuseDescriptors = false;
    bool hasDescriptionHost = true;
    bool hasFeatureInfo = true;
    HostResult supportLevelRead = 0;
    int32_t supportLevel = 2;
    int featureReleases = 0;
    std::map<std::string, int32_t> effectProperties;     // of the last described effect
    std::map<std::string, int32_t> componentProperties;  // of the last described component
    std::vector<std::pair<HostCreationProc, uint32_t>> procs;
    HostProcessProc processProc = nullptr;

    HostResult record(const std::string& call, const std::string& arguments = {});

    HostEffectDescriptor* NewDescriptor() override;
    HostResult AddEffect(const char* effectID, HostEffectDescriptor* descriptor) override;
    HostDescriptionHost* DescriptionHost() override;
    HostResult SetManufacturerName(const char* name) override;
    HostResult AddPackageName(const char* name) override;
    HostResult SetPackageVersion(uint32_t version) override;

private:
    std::map<std::string, int> counts_;
    std::deque<std::unique_ptr<HostEffectDescriptor>> descriptors_;
    std::unique_ptr<HostDescriptionHost> host_;
};

}  // namespace kadro::shim::testing
