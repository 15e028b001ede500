/*
 * Creates column and row boxes through one shared helper.
 */
#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"

namespace kadro {
namespace {

template <class Box>
Box* setUp(Box* box, QMargins margins, int spacing) {
    // Set explicitly, because Qt would otherwise take margins and spacing from the style.
    box->setContentsMargins(margins);
    box->setSpacing(spacing);
    return box;
}

} // namespace

QVBoxLayout* BoxLayouts::column(QWidget* owner, QMargins margins, int spacing) {
    return setUp(new QVBoxLayout(owner), margins, spacing);
}

QHBoxLayout* BoxLayouts::row(QWidget* owner, QMargins margins, int spacing) {
    return setUp(new QHBoxLayout(owner), margins, spacing);
}

} // namespace kadro
