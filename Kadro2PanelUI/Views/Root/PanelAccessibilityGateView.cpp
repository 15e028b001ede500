#include "Kadro2PanelUI/Views/Root/PanelAccessibilityGateView.h"

#include "Kadro2PanelUI/Components/Buttons/KadroCTAButton.h"
#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Support/ActivitySpinner.h"
#include "Kadro2PanelUI/PanelAccessViews/AccountWidgets.h"
#include "Kadro2PanelUI/Style/PanelColors.h"

#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kadro {

namespace {

using Ink = AccountWidgets::Ink;

// The header's symbol: 25 points on a 47-point rounded tile of the tertiary colour at 0.18.
class GateSymbol final : public QWidget {
public:
    explicit GateSymbol(QWidget* parent) : QWidget(parent) { setFixedSize(47, 47); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        CardPainting::fillRounded(painter, rect(), 10,
                                  PanelColors::withOpacity(CardPainting::tertiaryLabel(*this), 0.18));
        norvi::editor::EditorIcons::paint(painter, "accessibility", QRectF(11, 11, 25, 25), PanelColors::label(*this));
    }
};

// A step's number, centred in a 20-point circle of the tertiary colour at 0.18.
class StepNumber final : public QWidget {
public:
    StepNumber(int number, QWidget* parent) : QWidget(parent), number_(number) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(PanelColors::withOpacity(CardPainting::tertiaryLabel(*this), 0.18));
        painter.drawEllipse(rect());
        painter.setPen(PanelColors::secondaryLabel(*this));
        painter.setFont(PanelFont::of(TextStyle::footnote, QFont::DemiBold));
        painter.drawText(rect(), Qt::AlignCenter, QString::number(number_));
    }

private:
    int number_;
};

// The steps' card: one flat fill, corner radius 20.
class FlatCard final : public QWidget {
public:
    explicit FlatCard(QWidget* parent) : QWidget(parent) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        CardPainting::fillRounded(painter, rect(), 20, PanelColors::neutralFill(*this));
    }
};

QWidget* stepRow(int number, const char* text, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = BoxLayouts::row(row, {}, 10);
    layout->addWidget(new StepNumber(number, row), 0, Qt::AlignTop);
    auto* label = AccountWidgets::text(QString::fromUtf8(text), TextStyle::subheadline, Ink::primary, QFont::Normal, row);
    label->setWordWrap(true);
    label->setContentsMargins(0, 1, 0, 0); // a point lower than the number
    layout->addWidget(label, 1, Qt::AlignTop);
    return row;
}

} // namespace

PanelAccessibilityGateView::PanelAccessibilityGateView(std::shared_ptr<PermissionsService> permissions,
                                                       PanelAccessibilityGateModel::Opener open, QWidget* parent)
    : QWidget(parent), model_(std::move(permissions), std::move(open)) {
    auto* box = new QWidget(this);
    box->setFixedSize(boxWidth, boxHeight);
    auto* column = BoxLayouts::column(box, {23, 23, 23, 23}, 20);
    column->addWidget(header());
    column->addWidget(card());
    column->addStretch(1);
    column->addWidget(waiting());

    auto* centre = new QVBoxLayout(this);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(box, 0, Qt::AlignCenter);
}

QWidget* PanelAccessibilityGateView::header() {
    auto* header = new QWidget(this);
    auto* row = BoxLayouts::row(header, {}, 12);
    row->addWidget(new GateSymbol(header), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(4);
    titles->addWidget(AccountWidgets::text(PanelAccessibilityGateModel::title, TextStyle::largeTitle, Ink::primary,
                                           QFont::Bold, header));
    auto* subtitle = AccountWidgets::text(PanelAccessibilityGateModel::subtitle, TextStyle::subheadline,
                                          Ink::secondary, QFont::Normal, header);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    return header;
}

QWidget* PanelAccessibilityGateView::card() {
    auto* card = new FlatCard(this);
    auto* column = BoxLayouts::column(card, {20, 20, 20, 20}, 14);
    int number = 0;
    for (const char* step : PanelAccessibilityGateModel::steps) column->addWidget(stepRow(++number, step, card));
    button_ = new KadroCTAButton(PanelAccessibilityGateModel::buttonTitle, KadroCTAStyle{true, false}, card);
    QObject::connect(button_, &QAbstractButton::clicked, this, [this] { model_.openSystemSettings(); });
    column->addWidget(button_, 0, Qt::AlignLeft);
    return card;
}

QWidget* PanelAccessibilityGateView::waiting() {
    auto* line = new QWidget(this);
    auto* row = BoxLayouts::row(line, {}, 8);
    row->addWidget(new ActivitySpinner(14, line));
    auto* text = AccountWidgets::text(QString::fromUtf8(PanelAccessibilityGateModel::waitingText), TextStyle::footnote,
                                      Ink::secondary, QFont::Normal, line);
    text->setWordWrap(false);
    row->addWidget(text);
    row->addStretch(1);
    return line;
}

void PanelAccessibilityGateView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appeared();
}

} // namespace kadro
