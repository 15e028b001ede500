/*
 * Plays through a PulseAudio server, whose threaded main loop runs the callbacks on its own thread
 * with the loop lock held. The constructor connects and binds a sink; start opens a stream on it,
 * and onWrite then pulls audio from the render block whenever the server asks for more. Calls from
 * outside take the lock and turn asynchronous requests into blocking ones by waiting for a
 * callback to signal. Sink removals and stream ends travel the other way, posted to the main
 * executor.
 */
#include "NorviEditorEngine/Core/Audio/Output/PulseOutputBackend.h"

#include <algorithm>
#include <asio/post.hpp>
#include <pulse/pulseaudio.h>

namespace norvi::editor {
namespace {

// Holds the main loop's lock for a scope.
class LoopLock {
public:
    // Not for use inside loop callbacks, which already run with this lock held.
    explicit LoopLock(pa_threaded_mainloop* loop) : loop_(loop) { pa_threaded_mainloop_lock(loop_); }
    ~LoopLock() { pa_threaded_mainloop_unlock(loop_); }
    LoopLock(const LoopLock&) = delete;
    LoopLock& operator=(const LoopLock&) = delete;

private:
    pa_threaded_mainloop* loop_;
};

// Waiting for ready alone would hang when a connection fails, so the end states count too. A
// template, because contexts and streams have separate state enums.
template <class State> bool settled(State state, State ready, State failed, State terminated) {
    return state == ready || state == failed || state == terminated;
}

} // namespace

PulseOutputBackend::PulseOutputBackend(kadro::Executor mainExecutor, std::optional<std::string> server)
    : main_(std::move(mainExecutor)) {
    loop_ = pa_threaded_mainloop_new();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(loop_), "Kadro");
    // Wakes the wait in connect() at each state change.
    pa_context_set_state_callback(
        context_, [](pa_context*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        loop_);
    if (pa_context_connect(context_, server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) return;
    pa_threaded_mainloop_start(loop_);
    connect();
    bind(std::nullopt); // the default sink until told otherwise
}

void PulseOutputBackend::connect() {
    LoopLock lock(loop_);
    // The wait gives up the lock while it sleeps. The state is tested with the lock held, so a
    // change cannot slip in between test and wait, and it is tested again after every signal.
    while (!settled(pa_context_get_state(context_), PA_CONTEXT_READY, PA_CONTEXT_FAILED, PA_CONTEXT_TERMINATED))
        pa_threaded_mainloop_wait(loop_);
    connected_ = pa_context_get_state(context_) == PA_CONTEXT_READY;
    if (!connected_) return;
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context*, pa_subscription_event_type_t event, std::uint32_t index, void* self) {
            auto& backend = *static_cast<PulseOutputBackend*>(self);
            // An event packs facility and type into one value, hence the two masks.
            if ((event & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SINK) return;
            const auto type = event & PA_SUBSCRIPTION_EVENT_TYPE_MASK;
            // Losing the bound sink reports both a configuration change and a list change; losing
            // another sink reports only the latter.
            if (type == PA_SUBSCRIPTION_EVENT_REMOVE && index == backend.boundIndex_.load()) backend.reportChange();
            if (type == PA_SUBSCRIPTION_EVENT_NEW || type == PA_SUBSCRIPTION_EVENT_REMOVE)
                backend.reportDeviceListChange();
        },
        this);
    if (auto* op = pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SINK, nullptr, nullptr)) pa_operation_unref(op);
}

PulseOutputBackend::~PulseOutputBackend() {
    stop();
    if (connected_ || pa_context_get_state(context_) != PA_CONTEXT_UNCONNECTED) {
        {
            LoopLock lock(loop_);
            // Cleared under the lock, so no event reaches the object while it is being destroyed.
            pa_context_set_subscribe_callback(context_, nullptr, nullptr);
            pa_context_disconnect(context_);
        }
        // Called after the lock is released: it waits for the loop thread to finish, and that
        // thread may need the lock.
        pa_threaded_mainloop_stop(loop_);
    }
    pa_context_unref(context_);
    pa_threaded_mainloop_free(loop_);
}

// The caller must hold the lock, and the operation's callback must signal the loop. A null
// operation, one that could not be issued, returns at once and leaves the caller's result empty.
void PulseOutputBackend::awaitOperation(pa_operation* operation) {
    if (!operation) return;
    while (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_threaded_mainloop_wait(loop_);
    pa_operation_unref(operation);
}

std::vector<PulseOutputBackend::SinkEntry> PulseOutputBackend::sinks() {
    std::vector<SinkEntry> found;
    if (!connected_) return found;
    // Carries the results through the C callback's data pointer. It can live on the stack because
    // awaitOperation returns only when the operation is no longer running.
    struct Query {
        pa_threaded_mainloop* loop;
        std::vector<SinkEntry>* found;
    } query{loop_, &found};
    LoopLock lock(loop_);
    awaitOperation(pa_context_get_sink_info_list(
        context_,
        [](pa_context*, const pa_sink_info* info, int eol, void* data) {
            auto& q = *static_cast<Query*>(data);
            // The callback comes once per sink with eol 0, then once with a nonzero eol for the
            // end or an error; only that last call signals. The strings are copied because info is
            // valid only during the call.
            if (eol == 0 && info)
                q.found->push_back({{info->name, info->description ? info->description : info->name,
                                     double(info->sample_spec.rate)},
                                    info->index});
            if (eol != 0) pa_threaded_mainloop_signal(q.loop, 0);
        },
        &query));
    return found;
}

std::optional<std::string> PulseOutputBackend::defaultSinkName() {
    if (!connected_) return std::nullopt;
    struct Query {
        pa_threaded_mainloop* loop;
        std::optional<std::string> name;
    } query{loop_, std::nullopt};
    LoopLock lock(loop_);
    awaitOperation(pa_context_get_server_info(
        context_,
        [](pa_context*, const pa_server_info* info, void* data) {
            auto& q = *static_cast<Query*>(data);
            if (info && info->default_sink_name) q.name = info->default_sink_name;
            pa_threaded_mainloop_signal(q.loop, 0);
        },
        &query));
    return query.name;
}

std::vector<OutputDevice> PulseOutputBackend::devices() {
    std::vector<OutputDevice> out;
    for (auto& sink : sinks()) out.push_back(std::move(sink.device));
    return out;
}

void PulseOutputBackend::bind(const std::optional<std::string>& id) {
    const auto list = sinks();
    const auto find = [&](const std::optional<std::string>& name) {
        return std::find_if(list.begin(), list.end(), [&](const SinkEntry& s) { return name && s.device.id == *name; });
    };
    auto chosen = find(id);
    // The server is asked for its default only when the requested id is absent or not listed.
    if (chosen == list.end()) chosen = find(defaultSinkName());
    if (chosen == list.end()) return;
    // The name is what start connects to; the index is what removal events carry, so both are
    // updated together.
    bound_ = chosen->device.id;
    boundIndex_.store(chosen->index);
}

double PulseOutputBackend::deviceRate() {
    // Asks the server afresh, so a sink that has vanished since bind gives 0.
    for (const auto& sink : sinks())
        if (bound_ && sink.device.id == *bound_) return sink.device.sampleRate;
    return 0;
}

// Runs on the loop thread. The server may hand out less buffer than requested: for 7680 bytes of
// stereo float, 8 bytes a frame, a 4096-byte buffer takes 512 frames and the next round the
// remaining 448.
void PulseOutputBackend::onWrite(pa_stream* stream, std::size_t bytes, void* self) {
    auto& backend = *static_cast<PulseOutputBackend*>(self);
    const std::size_t frameBytes = sizeof(float) * std::size_t(backend.channels_);
    while (bytes >= frameBytes) {
        void* data = nullptr;
        std::size_t size = bytes;
        if (pa_stream_begin_write(stream, &data, &size) < 0 || !data) return;
        // The buffer may also be larger than requested, so the request caps it; a partial frame is
        // left off.
        const std::size_t frames = std::min(size, bytes) / frameBytes;
        if (frames == 0) {
            // Gives back the buffer begun above; returning also keeps the loop from spinning
            // without progress.
            pa_stream_cancel_write(stream);
            return;
        }
        backend.render_(static_cast<float*>(data), std::int64_t(frames));
        pa_stream_write(stream, data, frames * frameBytes, nullptr, 0, PA_SEEK_RELATIVE);
        bytes -= frames * frameBytes;
    }
}

std::optional<std::string> PulseOutputBackend::start(double sampleRate, int channels, RenderBlock render) {
    if (!connected_) return std::string("no sound server");
    // Before the lock, since stop() takes it itself. From here on the previous stream is gone,
    // even if this start fails.
    stop();
    LoopLock lock(loop_);
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, std::uint32_t(sampleRate), std::uint8_t(channels)};
    if (!pa_sample_spec_valid(&spec)) return std::string("invalid sample format");
    // Set before the stream connects, because onWrite uses both as soon as data is requested.
    render_ = std::move(render);
    channels_ = channels;
    stream_ = pa_stream_new(context_, "Kadro playback", &spec, nullptr);
    if (!stream_) return std::string(pa_strerror(pa_context_errno(context_)));
    pa_stream_set_state_callback(
        stream_, [](pa_stream*, void* loop) { pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(loop), 0); },
        loop_);
    pa_stream_set_write_callback(stream_, &PulseOutputBackend::onWrite, this);
    // About 20 ms of buffered audio.
    pa_buffer_attr attributes{};
    attributes.maxlength = ~0u;
    // At 48000 Hz in stereo, 20000 microseconds are 960 frames of 8 bytes, so 7680 bytes.
    attributes.tlength = std::uint32_t(pa_usec_to_bytes(20000, &spec));
    attributes.prebuf = 0; // start at once; an underrun does not pause the stream
    attributes.minreq = ~0u;
    attributes.fragsize = ~0u;
    // DONT_MOVE keeps the server from shifting the stream to another sink, so losing the sink ends
    // the stream and the state callback below reports it.
    const auto flags = pa_stream_flags_t(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    if (pa_stream_connect_playback(stream_, bound_ ? bound_->c_str() : nullptr, &attributes, flags, nullptr, nullptr) < 0) {
        const std::string error = pa_strerror(pa_context_errno(context_));
        pa_stream_unref(stream_);
        // Cleared so that a later stop() does not touch the released stream.
        stream_ = nullptr;
        return error;
    }
    // The wait gives up the lock, so the render block may already be called before start returns.
    while (!settled(pa_stream_get_state(stream_), PA_STREAM_READY, PA_STREAM_FAILED, PA_STREAM_TERMINATED))
        pa_threaded_mainloop_wait(loop_);
    if (pa_stream_get_state(stream_) != PA_STREAM_READY) {
        const std::string error = pa_strerror(pa_context_errno(context_));
        // The library can hold its own reference to the stream, so the callback is detached before
        // ours is dropped.
        pa_stream_set_write_callback(stream_, nullptr, nullptr);
        pa_stream_unref(stream_);
        stream_ = nullptr;
        return error;
    }
    // A stream the server ends (its sink went away) is a configuration change.
    pa_stream_set_state_callback(
        stream_,
        [](pa_stream* stream, void* self) {
            const auto state = pa_stream_get_state(stream);
            if (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED)
                static_cast<PulseOutputBackend*>(self)->reportChange();
        },
        this);
    running_.store(true, std::memory_order_release);
    return std::nullopt;
}

void PulseOutputBackend::stop() {
    running_.store(false, std::memory_order_release);
    if (!stream_) return;
    // Taking the lock waits for a callback in progress, and the callbacks are cleared under it, so
    // the render block cannot run once this returns. Calling stop from the render block is
    // therefore not allowed.
    LoopLock lock(loop_);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    // Must come before the disconnect, or the resulting terminated state would be reported as a
    // configuration change.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseOutputBackend::setConfigurationChangeHandler(std::function<void()> handler) {
    // A change already posted runs the handler current when it arrives; none after this is cleared.
    *handler_ = std::move(handler);
}

void PulseOutputBackend::reportChange() {
    // The sink's removal and the stream's end come together: one change.
    if (changePosted_->exchange(true)) return;
    // Captures the handler and the flag rather than this, so the task does not reach into the
    // backend when it runs.
    asio::post(main_, [handler = handler_, posted = changePosted_] {
        // Cleared before the handler runs, so a change that arrives during it posts a new task.
        posted->store(false);
        if (*handler) (*handler)();
    });
}

void PulseOutputBackend::setDeviceListChangeHandler(std::function<void()> handler) {
    *deviceListHandler_ = std::move(handler);
}

void PulseOutputBackend::reportDeviceListChange() {
    // Not merged like reportChange: two sinks appearing run the handler twice.
    asio::post(main_, [handler = deviceListHandler_] {
        if (*handler) (*handler)();
    });
}

} // namespace norvi::editor
