#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"

#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kadro {

namespace {

// Gives the dialog the height of the scroll view less the padding above and below it, as the view resizes.
class FitsToView final : public QObject {
public:
    FitsToView(AnalysisDialog* dialog, QWidget* view) : QObject(dialog), dialog_(dialog) {
        view->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize)
            dialog_->setRoom(std::max(0, static_cast<QWidget*>(watched)->height() - 2 * AnalysisLayer::padding));
        return false;
    }

private:
    AnalysisDialog* dialog_;
};

} // namespace

QWidget* AnalysisLayer::make(AnalysisDialog* dialog, QWidget* parent) {
    auto* veil = new QWidget(parent);
    veil->setObjectName("kadro.analysisVeil");
    veil->setAutoFillBackground(true);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, PanelColors::black(0.6));
    veil->setPalette(palette);
    auto* scroll = new QScrollArea(veil);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, padding, 0, padding);
    holderLayout->addWidget(dialog, 0, Qt::AlignHCenter);
    scroll->setWidget(holder);
    new FitsToView(dialog, scroll->viewport());
    auto* veilLayout = new QVBoxLayout(veil);
    veilLayout->setContentsMargins(0, 0, 0, 0);
    veilLayout->addWidget(scroll);
    return veil;
}

} // namespace kadro
