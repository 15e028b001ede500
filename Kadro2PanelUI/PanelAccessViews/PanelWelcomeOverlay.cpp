/*
 * Lays a child widget over the panel and keeps mouse presses and keys from reaching what is
 * beneath. The content block is in no layout of the cover: setEntrance places it, sizes it and
 * sets its opacity from one progress value. The show animation drives that value from 0 to 1, and
 * a resize applies the current one again, so the block stays centred even in the middle of the
 * animation.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelWelcomeOverlay.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/PanelAccessViews/PanelAppIcon.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include "NorviEditorEngine/Views/Motion/ReduceMotion.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kadro {

PanelWelcomeOverlay::PanelWelcomeOverlay(QWidget& panel, std::function<void()> onStart)
    : QWidget(&panel), onStart_(std::move(onStart)), content_(new QWidget(this)) {
    ResizeWatch::cover(*this, panel);
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = BoxLayouts::column(content_, {32, 32, 32, 32}, 11);
    auto* icon = new QLabel(content_);
    icon->setPixmap(PanelAppIcon::image().scaled(60, 60, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    icon->setFixedSize(60, 60);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    auto* heading = AccountWidgets::text(title, TextStyle::title2, AccountWidgets::Ink::primary, QFont::Medium, content_);
    QFont font = heading->font();
    font.setPointSize(PanelFont::pointSize(TextStyle::title2) + 8);
    font.setLetterSpacing(QFont::AbsoluteSpacing, -0.4);
    heading->setFont(font);
    heading->setAlignment(Qt::AlignHCenter);
    layout->addWidget(heading);
    auto* line = AccountWidgets::text(text, TextStyle::body, AccountWidgets::Ink::secondary, QFont::Normal, content_);
    line->setAlignment(Qt::AlignHCenter);
    layout->addWidget(line);
    layout->addSpacing(14);
    start_ = new KadroCTAButton("Start", KadroCTAStyle{true, false}, content_);
    layout->addWidget(start_, 0, Qt::AlignHCenter);
    QObject::connect(start_, &QAbstractButton::clicked, this, [this] {
        if (onStart_) onStart_();
    });
    // The effect has to be in place before the first setEntrance, which casts the content's effect
    // without checking it.
    content_->setGraphicsEffect(new QGraphicsOpacityEffect(content_));
    setEntrance(0);
}

void PanelWelcomeOverlay::setEntrance(double value) {
    entrance_ = value;
    const QSize size = content_->sizeHint();
    const double scale = 0.985 + 0.015 * value; // drawn smaller by the layout's centre, rising 8 pt
    const QSize scaled(int(size.width() * scale), int(size.height() * scale));
    // For 400 x 200 content in an 800 x 600 cover, value 0 gives 394 x 197 at (203, 209), and
    // value 1 gives the full size at (200, 200).
    content_->setGeometry((width() - scaled.width()) / 2, (height() - scaled.height()) / 2 + int(8 * (1 - value)),
                          scaled.width(), scaled.height());
    static_cast<QGraphicsOpacityEffect*>(content_->graphicsEffect())->setOpacity(value);
}

void PanelWelcomeOverlay::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    raise();
    // Without the focus, Return would go to whatever widget of the panel had it before.
    setFocus(Qt::OtherFocusReason);
    // Under Reduce Motion the end state is set directly; otherwise the content would stay at the
    // transparent value 0 from the constructor.
    if (norvi::editor::ReduceMotion::isOn()) {
        setEntrance(1);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(380);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    QObject::connect(animation, &QVariantAnimation::valueChanged, this,
                     [this](const QVariant& v) { setEntrance(v.toDouble()); });
    // The animation deletes itself when it ends, so a later show can start a new one without old
    // ones piling up under the cover.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void PanelWelcomeOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), PanelColors::withOpacity(palette().color(QPalette::Window), 0.72));
    // The two fills multiply: 28% of the panel passes the first and 76% of that passes the second,
    // so about 21% shows through.
    painter.fillRect(rect(), PanelColors::black(0.24));
}

void PanelWelcomeOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Uses the stored progress, not 1, so a resize during the entrance doesn't make it jump to its
    // end.
    setEntrance(entrance_);
}

// An ignored press would be passed on to the parent, which is the panel itself.
void PanelWelcomeOverlay::mousePressEvent(QMouseEvent* event) { event->accept(); }

void PanelWelcomeOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Goes through the button, so Return and a click take the same path to onStart_.
        start_->click();
        return;
    }
    event->accept(); // keys stop here: the panel underneath is covered
}

} // namespace kadro
