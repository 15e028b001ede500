#pragma once

#include <QObject>

#include <functional>

namespace norvi::editor {

// One call of an action on a later turn of the Qt loop, however often it is asked for before then.
// A member of `context`: Qt drops the queued call with its context.
class CoalescedCall {
public:
    CoalescedCall(QObject& context, std::function<void()> action)
        : context_(context), action_(std::move(action)) {}

    void request() {
        if (pending_) return;
        pending_ = true;
        QMetaObject::invokeMethod(
            &context_,
            [this] {
                pending_ = false;
                action_();
            },
            Qt::QueuedConnection);
    }

private:
    QObject& context_;
    std::function<void()> action_;
    bool pending_ = false;
};

} // namespace norvi::editor
