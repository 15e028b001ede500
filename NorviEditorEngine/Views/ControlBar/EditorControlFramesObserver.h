#pragma once

#include "NorviEditorEngine/Views/ControlBar/EditorControlFrames.h"
#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QObject>
#include <QPointer>

#include <functional>

namespace norvi::editor {

// Tells a consumer the frames of the reporting controls below `ancestor` whenever they change: a
// reporting control is added, removed, shown, hidden, renamed, moved or resized, or a widget between
// it and the window moves. Changes in one event-loop turn are merged into one call, made only when the
// dictionary differs from the last one told. Main thread only.
class EditorControlFramesObserver : public QObject {
public:
    using Handler = std::function<void(const EditorControlFramesKey::Value&)>;

    EditorControlFramesObserver(QWidget& ancestor, Handler onChange);

    const EditorControlFramesKey::Value& frames() const noexcept { return frames_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QWidget& widget);
    void refresh();

    QPointer<QWidget> ancestor_;
    Handler onChange_;
    EditorControlFramesKey::Value frames_;
    QueuedRefresh refreshSoon_{this, [this] { refresh(); }};
    bool childrenChanged_ = false; // widgets may have joined since the last walk
};

} // namespace norvi::editor
