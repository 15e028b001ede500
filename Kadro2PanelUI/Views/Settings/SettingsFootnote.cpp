#include "Kadro2PanelUI/Views/Settings/SettingsFootnote.h"

#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Shell/PanelColors.h"
#include "Kadro2PanelUI/Shell/PanelFont.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kadro {
namespace {

QLabel* captionLabel(const QString& text, const QColor& colour, QFont::Weight weight) {
    auto* label = new QLabel(text);
    label->setFont(PanelFont::of(TextStyle::caption, weight));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

} // namespace

SettingsFootnote::SettingsFootnote(const QString& text, std::optional<QString> confirmation, QWidget* parent)
    : SettingsPaneItem(parent), text_(captionLabel(text, PanelColors::white(0.35), QFont::Normal)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(1);
    column->addWidget(text_);
    if (!confirmation) return;
    const QColor green(50, 215, 75);
    confirmation_ = new QWidget;
    auto* line = new QHBoxLayout(confirmation_);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    const int side = PanelFont::pointSize(TextStyle::caption) + 1;
    line->addWidget(new SymbolLabel("checkmark.circle.fill", side, green));
    line->addWidget(captionLabel(" " + *confirmation, green, QFont::DemiBold), 1);
    column->addWidget(confirmation_);
}

} // namespace kadro
