#pragma once
// An application event filter sees an unaccepted event again for each parent that Qt hands it on to
// (mouse events as copies): this keeps the decision made at its first delivery for those. A later
// delivery counts as the same event when it matches in type, time, place, button and modifiers and goes
// to an ancestor of the view that had it last.
#include <QEvent>
#include <QInputEvent>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace kadro {

class RoutedEvent {
public:
    bool decide(QWidget& receiver, const QEvent& event, const std::function<bool()>& first) {
        Key key{int(event.type()), 0, {}, 0};
        if (const auto* input = dynamic_cast<const QInputEvent*>(&event)) {
            key.timestamp = input->timestamp();
            key.detail = int(input->modifiers());
        }
        if (const auto* pointer = dynamic_cast<const QSinglePointEvent*>(&event)) {
            key.global = pointer->globalPosition().toPoint();
            key.detail ^= int(pointer->button()) << 1;
        }
        const bool again = last_ == key && lastReceiver_ && receiver.isAncestorOf(lastReceiver_);
        lastReceiver_ = &receiver;
        if (again) return decision_;
        last_ = key;
        decision_ = first();
        return decision_;
    }

private:
    struct Key {
        int type = 0;
        quint64 timestamp = 0;
        QPointF global;
        int detail = 0; // modifiers and button
        bool operator==(const Key&) const = default;
    };
    std::optional<Key> last_;
    QPointer<QWidget> lastReceiver_;
    bool decision_ = false;
};

} // namespace kadro
