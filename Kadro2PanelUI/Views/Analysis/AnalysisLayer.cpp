/*
 * Stacks the layer as veil, scroll area, holder and dialog, and passes the viewport's height to
 * the dialog as its room. Each widget ends up owned by the one around it, so deleting the veil
 * deletes the dialog too.
 */
#include "Kadro2PanelUI/Views/Analysis/AnalysisLayer.h"

#include "Kadro2PanelUI/Components/Support/ResizeWatch.h"
#include "Kadro2PanelUI/Style/PanelColors.h"
#include "Kadro2PanelUI/Views/Analysis/AnalysisDialog.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace kadro {

QWidget* AnalysisLayer::make(AnalysisDialog* dialog, QWidget* parent) {
    auto* veil = new QWidget(parent);
    veil->setObjectName("kadro.analysisVeil");
    veil->setAutoFillBackground(true);
    QPalette palette = veil->palette();
    palette.setColor(QPalette::Window, PanelColors::black(0.6));
    veil->setPalette(palette);
    auto* scroll = new QScrollArea(veil);
    // Lets the holder grow with the viewport; without it the dialog would be centred only in the
    // holder's own width.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // An unfilled viewport lets the veil's black show through.
    scroll->viewport()->setAutoFillBackground(false);
    auto* holder = new QWidget;
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, padding, 0, padding);
    holderLayout->addWidget(dialog, 0, Qt::AlignHCenter);
    scroll->setWidget(holder);
    // The dialog gets the height of the scroll view less the padding above and below it.
    QWidget* view = scroll->viewport();
    // A view 600 high gives the dialog 552. Below 48 the subtraction would turn negative, so the
    // room stops at 0.
    ResizeWatch::follow(*view, *dialog,
                        [dialog, view] { dialog->setRoom(std::max(0, view->height() - 2 * padding)); });
    auto* veilLayout = new QVBoxLayout(veil);
    veilLayout->setContentsMargins(0, 0, 0, 0);
    veilLayout->addWidget(scroll);
    return veil;
}

} // namespace kadro
