/*
 * Puts a self-painted button at the end of a row frame and opens a freshly built menu under it. A
 * click on the face goes to `openMenu()`, and a chosen item passes its value to `onSelect_` and
 * leaves `value_` as it is. The face and the checks change only after the owner calls `setValue`,
 * since both are worked out from `value_` and `options_`.
 */
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsDropdownRow.h"

#include "Kadro2PanelUI/Components/Cards/CardPainting.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsKitLook.h"
#include "NorviEditorEngine/Views/Icons/EditorIcons.h"

#include <QAbstractButton>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>

#include <cmath>

namespace kadro {
namespace {

constexpr int chevronSide = 10;

// The face of the menu: the current title and an up-down chevron on a faint rounded field, at its
// ideal size. The title is measured as it is drawn, in fractional widths, so the field holds it whole.
class DropdownFace final : public QAbstractButton {
public:
    explicit DropdownFace(const QString& label) {
        setFont(PanelFont::of(TextStyle::body));
        setToolTip(label);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override {
        const double title = QFontMetricsF(font()).horizontalAdvance(text());
        // Rounds up because the cast would cut the fraction off. A title 61.3 wide needs 10 + 61.3
        // + 32 = 103.3, so the face asks for 104 and leaves 62 for the text; at 103 only 61 would
        // be left and the title would be elided.
        return {static_cast<int>(std::ceil(leading + title + trailing)), fontMetrics().height() + 8};
    }
    // The title as drawn at the face's width.
    QString shownText() const {
        return QFontMetricsF(font()).elidedText(text(), Qt::ElideRight, textRect().width());
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = rect();
        CardPainting::fillRounded(p, r, 6, settings_kit_look::fieldFill());
        CardPainting::strokeInside(p, r, 6, 1, settings_kit_look::fieldBorder());
        const QColor ink = PanelColors::label(*this);
        CardPainting::drawLine(p, textRect(), text(), font(), ink, Qt::ElideRight);
        // The chevron ends 10 before the right edge: in a face 104 wide it spans 84 to 94, and the
        // text stops at 72.
        norvi::editor::EditorIcons::paint(p, QStringLiteral("chevron.up.chevron.down"),
                                          QRectF(r.right() - 10 - chevronSide, r.center().y() - chevronSide / 2.0,
                                                 chevronSide, chevronSide),
                                          ink);
    }

private:
    // `trailing` is the gap of 12 after the text, the chevron, and the margin of 10 at the right
    // edge. `sizeHint()` and `textRect()` both use these numbers, so the measured and the drawn
    // width agree.
    static constexpr double leading = 10, trailing = 12 + chevronSide + 10;
    QRectF textRect() const { return QRectF(rect()).adjusted(leading, 0, -trailing, 0); }
};

} // namespace

// The base class is built first and stores the new face, so `trailing()` already returns it when
// `face_` is set.
SettingsDropdownRow::SettingsDropdownRow(const QString& label, std::optional<QString> hint, int value, Options options,
                                         bool isEnabled, std::function<void(int)> onSelect, QWidget* parent)
    : SettingsRowFrame(label, std::move(hint), 30, new DropdownFace(label), parent), value_(value),
      options_(std::move(options)), onSelect_(std::move(onSelect)), face_(static_cast<QAbstractButton*>(trailing())) {
    face_->setText(title(value_, options_));
    connect(face_, &QAbstractButton::clicked, this, [this] { openMenu(); });
    setRowEnabled(isEnabled);
}

QString SettingsDropdownRow::shownTitle() const {
    // The cast holds because `face_` is set only in the constructor, to a `DropdownFace`.
    return static_cast<const DropdownFace*>(face_)->shownText();
}

QString SettingsDropdownRow::title(int value, const Options& options) {
    for (const auto& [v, t] : options)
        if (v == value) return t;
    return {};
}

// Doesn't call `onSelect_`, so an owner can call it from that callback without a loop. A value
// that no option has is kept, and the face goes blank.
void SettingsDropdownRow::setValue(int value) {
    value_ = value;
    face_->setText(title(value_, options_));
    // The face has a fixed size policy and its width comes from the title, so the layout has to
    // ask for the size again.
    face_->updateGeometry();
    face_->update();
}

QMenu* SettingsDropdownRow::menu(QWidget* parent) {
    auto* m = new QMenu(parent);
    for (const auto& [v, t] : options_) {
        auto* item = m->addAction(t);
        item->setCheckable(true);
        // Two options with the same value are both checked, though the face shows the title of the
        // first.
        item->setChecked(v == value_);
        connect(item, &QAction::triggered, this, [this, v] {
            if (onSelect_) onSelect_(v);
        });
    }
    return m;
}

void SettingsDropdownRow::openMenu() {
    auto* m = menu(this);
    // `popup()` returns at once while the menu is still open, so the menu deletes itself on
    // closing; otherwise each opening would leave one more child on the row.
    m->setAttribute(Qt::WA_DeleteOnClose);
    m->popup(face_->mapToGlobal(QPoint(0, face_->height())));
}

} // namespace kadro
