#pragma once
// Progress of one long command: the producer never waits, only the newest undelivered snapshot is
// kept, and a forwarding task hands each to the request's progress callback as 0 of 1 with the
// snapshot's own encoding (empty when it cannot be encoded). close() delivers what is left first.
#include "NorviQuillonKit/QuillonDaemon/PanelDaemonRouter.h"
#include "NorviQuillonKit/QuillonWire/PanelCodec.h"

#include "KadroShared/Core/Async/AsyncQueue.h"
#include "KadroShared/Core/Async/OneShot.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <memory>

namespace kadro {

template <class T> class NewestProgress {
public:
    using Callback = quillon::PanelDaemonRouter::Progress;

    NewestProgress(Executor executor, Callback callback) {
        auto [promise, future] = OneShot<bool>::make();
        forwarded_.emplace(std::move(future));
        spawn(executor, forward(std::move(queue_), std::move(callback), std::move(promise)),
              "progress forwarding");
    }

    void publish(T snapshot) const { producer_.replace(std::move(snapshot)); }

    // Ends the stream and returns once every snapshot in it went to the callback.
    asio::awaitable<void> close() {
        producer_.finish();
        if (!forwarded_) co_return;
        auto future = std::move(*forwarded_);
        forwarded_.reset();
        co_await future.wait();
    }

    static quillon::PanelProgress report(const T& snapshot) {
        quillon::PanelProgress progress{0, 1, {}};
        try {
            progress.detail = quillon::PanelCodec::encode(snapshot);
        } catch (const std::exception&) {
            progress.detail.clear();
        }
        return progress;
    }

private:
    static asio::awaitable<void> forward(AsyncQueue<T> queue, Callback callback,
                                         OneShot<bool>::Promise done) {
        for (;;) {
            auto snapshot = co_await queue.next();
            if (!snapshot) break;
            auto sending = callback(report(*snapshot));
            try {
                co_await std::move(sending);
            } catch (const std::exception&) {
                // A report the server cannot send changes nothing for the command.
            }
        }
        done.resume(true);
    }

    AsyncQueue<T> queue_;
    typename AsyncQueue<T>::Producer producer_ = queue_.producer();
    std::optional<typename OneShot<bool>::Future> forwarded_;
};

} // namespace kadro
