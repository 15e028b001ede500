#include "NorviEditorEngine/Views/ControlBar/LCD/LogicTimecodeLCD.h"

#include "NorviEditorEngine/Views/ControlBar/PanelSurface.h"
#include "NorviEditorEngine/Views/Ink/LinkCursor.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>

namespace norvi::editor {

namespace {

// The badge's text face: bold 9 points, tracked 0.5, at 60 % of the foreground, on a white 12 % fill.
void styleBadge(QPushButton& badge) {
    QFont font = badge.font();
    font.setPointSizeF(9);
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    badge.setFont(font);
    badge.setFlat(true);
    badge.setStyleSheet("QPushButton { padding: 3px 6px; border: none; border-radius: 5px;"
                        " background: rgba(255, 255, 255, 31); color: palette(window-text); }");
    badge.setCheckable(true);
    badge.setFocusPolicy(Qt::NoFocus);
}

} // namespace

LogicTimecodeLCD::LogicTimecodeLCD(MultiTrackEngine& engine, Binding<TimecodeFormat> format, QWidget* parent,
                                   const TimecodeDisplayEnvironment& environment)
    : QWidget(parent), model_(engine, std::move(format)),
      digits_(new TimecodeReadoutView(configuration(), this, environment)), badge_(new QPushButton(this)),
      refresh_(engine, this, [this] { refresh(); }) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 5, 12, 5);
    row->setSpacing(10);
    row->addWidget(digits_, 0, Qt::AlignVCenter);
    styleBadge(*badge_);
    badge_->setToolTip(LogicTimecodeLCDModel::badgeHelp);
    badge_->setAccessibleName(LogicTimecodeLCDModel::badgeAccessibilityLabel);
    linkCursor(*badge_);
    QObject::connect(badge_, &QPushButton::clicked, this, [this] { model_.toggleUnit(); });
    row->addWidget(badge_, 0, Qt::AlignVCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    refresh();
}

TimecodeReadoutView::Configuration LogicTimecodeLCD::configuration() const {
    TimecodeReadoutView::Configuration out = model_.readout();
    out.color = palette().color(QPalette::WindowText);
    return out;
}

void LogicTimecodeLCD::refresh() {
    digits_->apply(configuration());
    const QString text = QString::fromStdString(model_.badgeText());
    badge_->setText(text);
    badge_->setChecked(model_.isMusical());
    badge_->setAccessibleDescription(QString::fromStdString(model_.badgeAccessibilityValue()));
    badge_->setFixedWidth(badge_->fontMetrics().horizontalAdvance(text) + 14);
}

void LogicTimecodeLCD::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor primary = palette().color(QPalette::WindowText);
    paintPanelSurface(painter, QRectF(rect()), 8, tinted(primary, 0.06), tinted(Qt::white, 0.12));
}

} // namespace norvi::editor
