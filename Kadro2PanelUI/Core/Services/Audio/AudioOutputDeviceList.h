#pragma once
// The sound server's output devices (sinks, their names as UIDs), kept current while devices come and
// go. Reads run on the worker pool and their results are published on the main thread, so the main
// thread never waits on the sound server. Bound to the main thread: create and release it there.
#include "KadroShared/Core/Managers/ObservableObject.h"
#include "KadroShared/Models/Settings/AudioOutputDevice.h"

#include <functional>
#include <memory>
#include <vector>

namespace kadro {

class AudioOutputDeviceList : public ObservableObject {
public:
    // Produces the current list; may block. Runs on the worker pool.
    using Reader = std::function<std::vector<AudioOutputDevice>()>;

    // Reads the list once and, when `listens`, again whenever the server adds or removes a device.
    // `devices()` is empty until the first read is published.
    explicit AudioOutputDeviceList(Reader reader = &AudioOutputDeviceList::readOutputDevices,
                                   bool listens = true);
    ~AudioOutputDeviceList() override;
    AudioOutputDeviceList(const AudioOutputDeviceList&) = delete;
    AudioOutputDeviceList& operator=(const AudioOutputDeviceList&) = delete;

    // In the server's order.
    const std::vector<AudioOutputDevice>& devices() const { return devices_; }

    // The server's output devices now, every one with its UID; empty when no server answers. Blocks
    // while it asks the server: never call it on the main thread.
    static std::vector<AudioOutputDevice> readOutputDevices();

private:
    class Watch;
    void publish(std::vector<AudioOutputDevice> devices);

    std::shared_ptr<Watch> watch_;
    std::vector<AudioOutputDevice> devices_;
};

} // namespace kadro
