#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/RenameTrackSheet.h"

#include "Kadro2PanelUI/Shell/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {
namespace {

// The rename sheet's own frame: a grey of white level 38/255.
class RenameFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), PanelColors::grey(38.0 / 255)); }
};

// The name field's plate: white at 0.04 on a rounded rectangle of radius 8.
class NamePlate final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::white(0.04));
        painter.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

RenameTrackSheet::RenameTrackSheet(const std::string& name, std::function<void(const std::string&)> onRename,
                                   std::function<void()> onCancel, QWidget* parent)
    : VisualizerSheet(parent, onCancel), name_(name), field_(nullptr), buttons_(nullptr) {
    auto* frame = new RenameFrame;
    frame->setFixedWidth(360);
    auto* stack = new QVBoxLayout(frame);
    stack->setContentsMargins(24, 20, 24, 16);
    stack->setSpacing(12);
    auto* title = new QLabel("Rename track", frame);
    title->setFont(PanelFont::of(TextStyle::title2, QFont::DemiBold));
    QPalette ink = title->palette();
    ink.setColor(QPalette::WindowText, form_look::primary());
    title->setPalette(ink);
    stack->addWidget(title);

    auto* plate = new NamePlate(frame);
    plate->setFixedSize(300, 30);
    auto* plateRow = new QVBoxLayout(plate);
    plateRow->setContentsMargins(20, 0, 20, 0);
    field_ = new QLineEdit(QString::fromStdString(name), plate);
    field_->setFrame(false);
    field_->setPlaceholderText("Track name");
    field_->setAlignment(Qt::AlignCenter);
    field_->setFont(PanelFont::of(TextStyle::body));
    QPalette fieldInk = field_->palette();
    fieldInk.setColor(QPalette::Text, form_look::secondary());
    fieldInk.setColor(QPalette::Base, Qt::transparent);
    field_->setPalette(fieldInk);
    plateRow->addWidget(field_);
    stack->addSpacing(8);
    stack->addWidget(plate);

    auto submit = [this, onRename] {
        if (onRename) onRename(name_);
    };
    connect(field_, &QLineEdit::textChanged, this, [this](const QString& text) { name_ = text.toStdString(); });
    connect(field_, &QLineEdit::returnPressed, this, submit);
    buttons_ = new DialogButtons("Ok", true, submit, onCancel, frame);
    stack->addSpacing(8);
    stack->addWidget(buttons_);
    setBody(frame);
}

void RenameTrackSheet::showEvent(QShowEvent* event) {
    VisualizerSheet::showEvent(event);
    field_->setFocus();
}

} // namespace kadro
