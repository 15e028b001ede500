/*
 * Plays the host's side of one drop task. The chained setters store argument buffers by code and
 * the refusals to act out, the getters answer from them, and whatever the receiver reports goes
 * into a record held by shared_ptr, so it can still be read after the task is deleted. The
 * record's data is read and written under its own mutex. Arguments and refusals have no lock, so
 * finish the setters before handing the task to another thread.
 */
#include "StandIns/Host/StandInTask.h"

namespace standin {

using namespace kadro::shim;

std::vector<float> StandInTaskRecord::progress() const {
    std::lock_guard lock(mutex_);
    return progress_;
}

std::map<uint32_t, std::vector<uint8_t>> StandInTaskRecord::results() const {
    std::lock_guard lock(mutex_);
    return results_;
}

std::optional<HostTaskStatus> StandInTaskRecord::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

bool StandInTaskRecord::released() const {
    std::lock_guard lock(mutex_);
    return released_;
}

// Only a status ends the wait early. A task deleted without SetDone also wakes the waiter, but the
// predicate stays false, so the call runs to its bound and returns none.
std::optional<HostTaskStatus> StandInTaskRecord::waitForStatus(std::chrono::milliseconds bound) const {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, bound, [&] { return status_.has_value(); });
    return status_;
}

// Splits a copy, so the lock is not held meanwhile. The bytes "a\0b\0" give {"a", "b"}; a last
// name without its NUL is dropped.
std::vector<std::string> StandInTaskRecord::files() const {
    const auto all = results();
    std::vector<std::string> files;
    const auto found = all.find(0x66706174); // 'fpat'
    if (found == all.end()) return files;
    std::string current;
    for (const uint8_t byte : found->second) {
        if (byte) {
            current += static_cast<char>(byte);
            continue;
        }
        files.push_back(current);
        current.clear();
    }
    return files;
}

StandInTask::StandInTask(uint32_t type, uint64_t id, std::shared_ptr<StandInTaskRecord> record)
    : type_(type), id_(id), record_(std::move(record)) {}

StandInTask::~StandInTask() {
    std::lock_guard lock(record_->mutex_);
    record_->released_ = true;
    record_->changed_.notify_all();
}

// The task owns the buffer. Replacing one deletes the old buffer, so a pointer GetArgumentOfType
// gave out for that code dies with it.
StandInTask& StandInTask::argument(uint32_t code, std::unique_ptr<HostDataBuffer> buffer) {
    arguments_[code] = std::move(buffer);
    return *this;
}

StandInTask& StandInTask::argument(uint32_t code, std::vector<uint8_t> bytes) {
    return argument(code, std::make_unique<HostByteBuffer>(code, std::move(bytes)));
}

StandInTask& StandInTask::text(uint32_t code, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    return argument(code, std::move(bytes));
}

StandInTask& StandInTask::refuseResult(uint32_t type, HostResult result) {
    refusals_[type] = result;
    return *this;
}

StandInTask& StandInTask::withoutID() {
    reportsID_ = false;
    return *this;
}

HostResult StandInTask::GetType(uint32_t* type) const {
    *type = type_;
    return kHostSuccess;
}

HostResult StandInTask::GetID(uint64_t* id) const {
    if (!reportsID_) return -20001;
    *id = id_;
    return kHostSuccess;
}

const HostDataBuffer* StandInTask::GetArgumentOfType(uint32_t type) const {
    const auto found = arguments_.find(type);
    return found == arguments_.end() ? nullptr : found->second.get();
}

// A refusal is looked up before the record is touched, so a refused buffer leaves no trace.
// Accepted bytes are copied, and a second result of the same type replaces the first.
HostResult StandInTask::AddResult(const HostDataBuffer& result) {
    uint32_t type = 0;
    int32_t size = 0;
    const void* data = nullptr;
    if (result.Type(&type) || result.Size(&size) || result.Data(&data)) return kHostErrorNullArgument;
    if (const auto refusal = refusals_.find(type); refusal != refusals_.end()) return refusal->second;
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::lock_guard lock(record_->mutex_);
    record_->results_[type].assign(bytes, bytes + size);
    return kHostSuccess;
}

HostResult StandInTask::SetProgress(float progress) {
    std::lock_guard lock(record_->mutex_);
    record_->progress_.push_back(progress);
    return kHostSuccess;
}

// Sets the status before notifying under the same lock, so a woken waitForStatus finds it.
HostResult StandInTask::SetDone(HostTaskStatus status) {
    std::lock_guard lock(record_->mutex_);
    record_->status_ = status;
    record_->changed_.notify_all();
    return kHostSuccess;
}

} // namespace standin
