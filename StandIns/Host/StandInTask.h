#pragma once
// A drop task as the plug-in host stand-in hands it to a plug-in's task agent: its type, ID and
// argument buffers, and a record of what came back (progress, result buffers, how it ended) that
// outlives the task, which the agent deletes once it is done.
#include "NorviQuillonKit/Shim/Host/HostTask.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace standin {

class StandInTaskRecord {
public:
    std::vector<float> progress() const;
    // The bytes of each result buffer the task received, by type.
    std::map<uint32_t, std::vector<uint8_t>> results() const;
    std::optional<kadro::shim::HostTaskStatus> status() const;
    bool released() const;
    // The status once the task is done, or none after `bound`.
    std::optional<kadro::shim::HostTaskStatus> waitForStatus(std::chrono::milliseconds bound) const;

    // The result files, split at their NULs.
    std::vector<std::string> files() const;

private:
    friend class StandInTask;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::vector<float> progress_;
    std::map<uint32_t, std::vector<uint8_t>> results_;
    std::optional<kadro::shim::HostTaskStatus> status_;
    bool released_ = false;
};

class StandInTask final : public kadro::shim::HostTask {
public:
    StandInTask(uint32_t type, uint64_t id, std::shared_ptr<StandInTaskRecord> record);
    ~StandInTask() override;

    // Replaces the argument of the buffer's code.
    StandInTask& argument(uint32_t code, std::unique_ptr<kadro::shim::HostDataBuffer> buffer);
    StandInTask& argument(uint32_t code, std::vector<uint8_t> bytes);
    // A text argument with its final NUL.
    StandInTask& text(uint32_t code, const std::string& text);
    template <class T>
    StandInTask& value(uint32_t code, T value) {
        const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
        return argument(code, std::vector<uint8_t>(bytes, bytes + sizeof value));
    }
    // The host refuses result buffers of that type with `result`.
    StandInTask& refuseResult(uint32_t type, kadro::shim::HostResult result);
    // The host reports no ID.
    StandInTask& withoutID();

    kadro::shim::HostResult GetType(uint32_t* type) const override;
    kadro::shim::HostResult GetID(uint64_t* id) const override;
    const kadro::shim::HostDataBuffer* GetArgumentOfType(uint32_t type) const override;
    kadro::shim::HostResult AddResult(const kadro::shim::HostDataBuffer& result) override;
    kadro::shim::HostResult SetProgress(float progress) override;
    kadro::shim::HostResult SetDone(kadro::shim::HostTaskStatus status) override;

private:
    uint32_t type_;
    uint64_t id_;
    bool reportsID_ = true;
    std::shared_ptr<StandInTaskRecord> record_;
    std::map<uint32_t, std::unique_ptr<kadro::shim::HostDataBuffer>> arguments_;
    std::map<uint32_t, kadro::shim::HostResult> refusals_;
};

} // namespace standin
