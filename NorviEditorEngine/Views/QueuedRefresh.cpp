#include "NorviEditorEngine/Views/QueuedRefresh.h"

#include <QMetaObject>
#include <QPointer>

namespace norvi::editor {

QueuedRefresh::QueuedRefresh(kadro::ObservableObject& model, QObject* owner, std::function<void()> refresh)
    : model_(model) {
    token_ = model_.observe([owner = QPointer<QObject>(owner), pending = pending_, refresh = std::move(refresh)] {
        if (*pending || !owner) return;
        *pending = true;
        QMetaObject::invokeMethod(
            owner,
            [pending, refresh] {
                *pending = false;
                refresh();
            },
            Qt::QueuedConnection);
    });
}

QueuedRefresh::~QueuedRefresh() { model_.stopObserving(token_); }

} // namespace norvi::editor
