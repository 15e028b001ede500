/*
 * Turns the rows computed by SessionDataColumnModel into settings widgets and keeps both in step.
 * A model change leads to refresh(), which computes the rows again and compares their shape with
 * the one on screen. On a match each row goes to its stored updater; otherwise rebuild() replaces
 * all blocks. rowView() and valueRowView() create a widget and at the same time append the closure
 * that updates it later, so applies_ runs parallel to the rows across all blocks. Row callbacks
 * are wired at creation, and an update touches only values and enabled states.
 */
#include "Kadro2PanelUI/Views/SessionData/SessionDataColumn.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Views/SessionData/HandleSizeField.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsBlock.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsCheckboxRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsDivider.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsDropdownRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsNoteRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsRadioRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsToggleRow.h"
#include "Kadro2PanelUI/Views/SessionData/SettingsKit/SettingsValueRow.h"
#include "Kadro2PanelUI/Views/SessionData/TimecodeField.h"

#include <QVBoxLayout>

namespace kadro {
namespace {

// Lists what an in-place update cannot change: block titles and each row's kind, trailing field,
// divider and label. Values and enabled states are left out, so flipping a toggle keeps the
// widgets. The sample rate is part of a label, so going from 48000 to 44100 Hz gives another shape
// and a rebuild.
QStringList columnShape(const std::vector<SessionDataColumnModel::Block>& blocks) {
    QStringList shape;
    for (const auto& b : blocks) {
        shape << QStringLiteral("block ") + b.title;
        for (const auto& r : b.rows)
            shape << QStringLiteral("%1 %2 %3 %4").arg(int(r.kind)).arg(int(r.trailing)).arg(r.dividerBefore).arg(r.label);
    }
    return shape;
}

} // namespace

SessionDataColumn::SessionDataColumn(SessionDataViewModel& model, QWidget* parent)
    : QWidget(parent), model_(model), refresh_(model, this, [this] { refresh(); }) {
    // The layout must exist before the first refresh(): shape_ is still empty then, so that pass
    // goes through rebuild(), which casts layout().
    BoxLayouts::column(this, {}, 0);
    refresh();
}

SettingsBlock* SessionDataColumn::block(const QString& title) const {
    for (auto* b : blocks_)
        if (b->title() == title) return b;
    return nullptr;
}

void SessionDataColumn::refresh() {
    const auto blocks = SessionDataColumnModel::blocks(model_);
    if (columnShape(blocks) != shape_) {
        rebuild(blocks);
        return;
    }
    // One counter runs across all blocks: with two rows in the first block, the second block
    // starts at applies_[2]. Equal shapes mean equal row counts, which keeps the index in range.
    std::size_t i = 0;
    for (const auto& b : blocks)
        for (const auto& r : b.rows)
            applies_[i++](r);
}

void SessionDataColumn::rebuild(const std::vector<SessionDataColumnModel::Block>& blocks) {
    for (auto* b : blocks_)
        delete b;
    // The updaters and the two field pointers refer to widgets of the old blocks, so they are
    // dropped before new rows are made.
    blocks_.clear();
    applies_.clear();
    handleSize_ = nullptr;
    timecode_ = nullptr;
    shape_ = columnShape(blocks);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Deleted widgets leave the layout by themselves, but the stretch of the last build stays and
    // would pile up with each rebuild.
    while (auto* item = column->takeAt(0))
        delete item;
    for (const auto& b : blocks) {
        std::vector<QWidget*> rows;
        for (const auto& r : b.rows) {
            if (r.dividerBefore) rows.push_back(new SettingsDivider);
            rows.push_back(rowView(r, applies_));
        }
        auto* view = new SettingsBlock(b.title, rows, this);
        column->addWidget(view);
        blocks_.push_back(view);
    }
    column->addStretch(1);
}

QWidget* SessionDataColumn::rowView(const Row& r, std::vector<Apply>& applies) {
    switch (r.kind) {
    case Row::Kind::toggle: {
        auto* row = new SettingsToggleRow(r.label, std::nullopt, r.isOn, r.isEnabled, r.onChange);
        row->setToolTip(r.help);
        applies.push_back([row](const Row& now) {
            row->setOn(now.isOn);
            row->setRowEnabled(now.isEnabled);
        });
        return row;
    }
    case Row::Kind::checkbox: {
        auto* row = new SettingsCheckboxRow(r.label, std::nullopt, r.isOn, r.isEnabled, r.isEnabled ? r.onChange : nullptr);
        applies.push_back([row](const Row& now) {
            row->setOn(now.isOn);
            row->setRowEnabled(now.isEnabled);
        });
        return row;
    }
    case Row::Kind::radio: {
        auto* row = new SettingsRadioRow(r.label, r.isOn, r.isEnabled, r.action);
        applies.push_back([row](const Row& now) {
            row->setSelected(now.isOn);
            row->setRowEnabled(now.isEnabled);
        });
        return row;
    }
    case Row::Kind::dropdown: {
        auto* row = new SettingsDropdownRow(r.label, std::nullopt, r.value, r.options, r.isEnabled, r.onSelect);
        applies.push_back([row](const Row& now) {
            row->setValue(now.value);
            row->setRowEnabled(now.isEnabled);
        });
        return row;
    }
    case Row::Kind::value: return valueRowView(r, applies);
    // A note has nothing to update, yet it needs an empty updater, or the rows after it would be
    // matched with the wrong closures.
    case Row::Kind::note: applies.push_back([](const Row&) {}); return new SettingsNoteRow(r.label);
    }
    return nullptr;
}

QWidget* SessionDataColumn::valueRowView(const Row& r, std::vector<Apply>& applies) {
    QWidget* trailing = nullptr;
    SessionDataViewModel& m = model_;
    if (r.trailing == Row::Trailing::handleSize) {
        handleSize_ = new HandleSizeField(m.sessionData().handleSizeMilliseconds,
                                          [&m](const QString& text) { return m.commitHandleSize(text.toStdString()); });
        trailing = handleSize_;
    } else if (r.trailing == Row::Trailing::timecode) {
        timecode_ = new TimecodeField(QString::fromStdString(m.sessionData().mappedStartTimecode),
                                      [&m](std::vector<std::int64_t> numbers) { m.commitMappedStart(numbers); });
        trailing = timecode_;
    }
    auto* row = new SettingsValueRow(r.label, r.isEnabled, trailing);
    // The trailing kind is copied because the row passed in does not outlive the build. A row
    // without a trailing field, such as the sample rate, only follows its enabled state.
    applies.push_back([this, row, kind = r.trailing](const Row& now) {
        row->setRowEnabled(now.isEnabled);
        const auto& d = model_.sessionData();
        if (kind == Row::Trailing::handleSize) handleSize_->setValue(d.handleSizeMilliseconds);
        if (kind == Row::Trailing::timecode) timecode_->setValue(QString::fromStdString(d.mappedStartTimecode));
    });
    return row;
}

} // namespace kadro
