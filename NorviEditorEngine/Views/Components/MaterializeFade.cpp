/*
 * Fades a widget in once, through a helper object that is a child of the widget and waits for its
 * first Show event. From there one of two paths runs: an opacity effect animated from outside, or
 * a callback that hands each level to a widget that paints itself. The helper outlives the fade,
 * and its presence is what stops a second fade on the same widget.
 */
#include "NorviEditorEngine/Views/Components/MaterializeFade.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QWidget>

namespace norvi::editor {

namespace {

void ease(QVariantAnimation& fade) {
    fade.setDuration(MaterializeFade::durationMs);
    fade.setStartValue(0.0);
    fade.setEndValue(1.0);
    fade.setEasingCurve(QEasingCurve::OutQuad);
}

// Starts the fade on the widget's first show, then removes itself.
class FirstShowFade final : public QObject {
public:
    FirstShowFade(QWidget& content, MaterializeFade::Level paintsAt)
        : QObject(&content), content_(content), paintsAt_(std::move(paintsAt)) {
        setObjectName("MaterializeFade");
        content.installEventFilter(this);
        // A widget that is already visible may get no further Show event, so its fade starts here.
        if (content.isVisible()) start();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &content_ && event->type() == QEvent::Show && !didAppear_) start();
        return false;
    }

    bool isPainting() const { return painting_; }

private:
    void start() {
        didAppear_ = true;
        content_.removeEventFilter(this);
        if (paintsAt_) return startPainted();
        auto* effect = new QGraphicsOpacityEffect(&content_);
        // Zero is set before the effect is installed, so no frame shows the widget at full opacity
        // first.
        effect->setOpacity(0);
        content_.setGraphicsEffect(effect);
        auto* fade = new QPropertyAnimation(effect, "opacity", effect);
        ease(*fade);
        // Removing the effect deletes it, and the animation with it as its child. The comparison
        // leaves alone an effect that has since taken its place.
        QObject::connect(fade, &QPropertyAnimation::finished, &content_, [content = &content_, effect] {
            if (content->graphicsEffect() == effect) content->setGraphicsEffect(nullptr);
        });
        fade->start();
    }

    void startPainted() {
        painting_ = true;
        paintsAt_(0);
        auto* fade = new QVariantAnimation(this);
        ease(*fade);
        QObject::connect(fade, &QVariantAnimation::valueChanged, this,
                         [this](const QVariant& level) { paintsAt_(level.toDouble()); });
        QObject::connect(fade, &QVariantAnimation::finished, this, [this] {
            // The flag drops before the last call, so a widget that asks isFading from within that
            // call gets false.
            painting_ = false;
            paintsAt_(1);
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }

    QWidget& content_;
    MaterializeFade::Level paintsAt_;
    bool didAppear_ = false;
    bool painting_ = false;
};

// The class declares no Q_OBJECT, so the search goes by object name and dynamic_cast confirms the
// type. Only direct children count, which keeps a nested widget's fade from being taken for this
// one's.
const FirstShowFade* fadeOf(const QWidget& content) {
    return dynamic_cast<const FirstShowFade*>(
        content.findChild<QObject*>("MaterializeFade", Qt::FindDirectChildrenOnly));
}

} // namespace

void MaterializeFade::apply(QWidget& content, bool isEnabled) {
    // A null callback becomes an empty Level, which start() reads as the choice of the opacity
    // effect.
    apply(content, isEnabled, nullptr);
}

void MaterializeFade::apply(QWidget& content, bool isEnabled, Level paintsAt) {
    if (!isEnabled || fadeOf(content)) return;
    new FirstShowFade(content, std::move(paintsAt));
}

bool MaterializeFade::isFading(const QWidget& content) {
    if (qobject_cast<QGraphicsOpacityEffect*>(content.graphicsEffect())) return true;
    const FirstShowFade* fade = fadeOf(content);
    return fade && fade->isPainting();
}

} // namespace norvi::editor
