#pragma once

#include <QObject>

#include <functional>

class QKeyEvent;

namespace norvi::editor {

// An application-wide filter of key presses for as long as it lives: `handle` sees every press, with
// the object it is for, and swallows it by answering true.
class TimelineKeyMonitor final : public QObject {
public:
    using Handler = std::function<bool(QObject* receiver, const QKeyEvent& event)>;

    explicit TimelineKeyMonitor(Handler handle);
    ~TimelineKeyMonitor() override;

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override;

private:
    Handler handle_;
};

} // namespace norvi::editor
