#include "Kadro2PanelUI/Core/Services/Audio/AudioOutputDeviceList.h"

#include "KadroShared/Core/Async/Executor.h"
#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Utils/WorkerPool.h"
#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"

#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <atomic>

namespace kadro {

// The reads and the server's change notices, serialised on a strand of the worker pool. The list object
// is reached only on the main thread and only while `released` is false.
class AudioOutputDeviceList::Watch : public std::enable_shared_from_this<Watch> {
public:
    Watch(AudioOutputDeviceList& owner, Reader reader)
        : owner_(owner), reader_(std::move(reader)), strand_(asio::make_strand(WorkerPool::shared())) {}

    void start(bool listens) {
        asio::post(strand_, [self = shared_from_this(), listens] {
            if (listens) self->listen(); // before the first read, so no change falls between them
            self->refresh();
        });
    }

    // Main thread: from now on no read starts and no result reaches the list.
    void release() {
        released_.store(true);
        asio::post(strand_, [self = shared_from_this()] { self->backend_.reset(); });
    }

private:
    void listen() {
        if (released_.load()) return;
        backend_ = std::make_unique<norvi::editor::PulseOutputBackend>(Executor(strand_));
        backend_->setDeviceListChangeHandler([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->refresh();
        });
    }

    void refresh() {
        if (released_.load()) return;
        std::vector<AudioOutputDevice> devices;
        try {
            devices = reader_();
        } catch (...) {
            // A failed read lists no device, as a server that does not answer.
        }
        asio::post(MainExecutor::get(), [self = shared_from_this(), devices = std::move(devices)]() mutable {
            if (!self->released_.load()) self->owner_.publish(std::move(devices));
        });
    }

    AudioOutputDeviceList& owner_;
    const Reader reader_;
    Strand strand_;
    std::atomic<bool> released_{false};
    std::unique_ptr<norvi::editor::PulseOutputBackend> backend_; // strand only
};

AudioOutputDeviceList::AudioOutputDeviceList(Reader reader, bool listens)
    : watch_(std::make_shared<Watch>(*this, std::move(reader))) {
    MainExecutor::require("AudioOutputDeviceList");
    watch_->start(listens);
}

AudioOutputDeviceList::~AudioOutputDeviceList() {
    watch_->release();
}

void AudioOutputDeviceList::publish(std::vector<AudioOutputDevice> devices) {
    objectWillChange();
    devices_ = std::move(devices);
}

std::vector<AudioOutputDevice> AudioOutputDeviceList::readOutputDevices() {
    asio::io_context unused; // the connection reports nothing here
    norvi::editor::PulseOutputBackend server(unused.get_executor());
    std::vector<AudioOutputDevice> devices;
    for (auto& device : server.devices())
        devices.push_back({std::move(device.id), std::move(device.name)});
    return devices;
}

} // namespace kadro
