#include "NorviEditorEngine/Views/Components/MaterializeFade.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace norvi::editor {

namespace {

// Starts the fade on the widget's first show, then removes itself.
class FirstShowFade final : public QObject {
public:
    explicit FirstShowFade(QWidget& content) : QObject(&content), content_(content) {
        setObjectName("MaterializeFade");
        content.installEventFilter(this);
        if (content.isVisible()) start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &content_ && event->type() == QEvent::Show && !didAppear_) start();
        return false;
    }

private:
    void start() {
        didAppear_ = true;
        content_.removeEventFilter(this);
        auto* effect = new QGraphicsOpacityEffect(&content_);
        effect->setOpacity(0);
        content_.setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        fade->setDuration(MaterializeFade::durationMs);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutQuad);
        QObject::connect(fade, &QPropertyAnimation::finished, &content_, [content = &content_, effect] {
            if (content->graphicsEffect() == effect) content->setGraphicsEffect(nullptr);
        });
        fade->start();
    }

    QWidget& content_;
    bool didAppear_ = false;
};

} // namespace

void MaterializeFade::apply(QWidget& content, bool isEnabled) {
    if (!isEnabled || content.findChild<QObject*>("MaterializeFade", Qt::FindDirectChildrenOnly)) return;
    new FirstShowFade(content);
}

bool MaterializeFade::isFading(const QWidget& content) {
    return qobject_cast<QGraphicsOpacityEffect*>(content.graphicsEffect()) != nullptr;
}

} // namespace norvi::editor
