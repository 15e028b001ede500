/*
 * Builds a rename dialog whose controls write straight into the sheet's members, from which rule()
 * makes the naming rule and finalNames() the resulting names. Every edit ends in changed(), which
 * redraws the preview and the Rename button's look. Changing the method or a placement also
 * rebuilds the field rows, because their menus are made for one fixed choice. Nothing computed is
 * stored: the preview, the button and the commit each call finalNames() again, so they agree as
 * long as the members do.
 */
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/BatchRenameSheet.h"

#include "Kadro2PanelUI/Components/Layout/BoxLayouts.h"
#include "Kadro2PanelUI/Components/Scrolling/ClearScrollArea.h"
#include "Kadro2PanelUI/Components/Scrolling/CompactScrollers.h"
#include "Kadro2PanelUI/Components/Support/SymbolLabel.h"
#include "Kadro2PanelUI/Style/PanelFont.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/DialogButtons.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormBox.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormDivider.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormField.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormLook.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormMenu.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/FormRow.h"
#include "Kadro2PanelUI/Views/Visualizer/TrackMenu/TrackDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kadro {
namespace {

QLabel* batchPreviewName(const std::string& text, QFont font, const QColor& colour) {
    auto* label = new QLabel(QString::fromStdString(text));
    label->setFont(font);
    label_ink::tint(*label, colour);
    // Track names are shown literally; otherwise a name containing markup such as <b> could be
    // taken for rich text.
    label->setTextFormat(Qt::PlainText);
    // Ignored lets the row disregard the text's width: a long name is cut off instead of widening
    // the dialog, and both names share the row equally.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

QWidget* batchPreviewRow(const std::string& current, const std::string& final) {
    auto* row = new QWidget;
    auto* line = BoxLayouts::row(row, {0, 3, 0, 3}, 8);
    line->addWidget(batchPreviewName(current, PanelFont::of(TextStyle::callout), form_look::tertiary()), 1);
    line->addSpacing(4);
    line->addWidget(new SymbolLabel("arrow.right", 10, form_look::tertiary()));
    line->addSpacing(4);
    QFont font = PanelFont::of(TextStyle::body);
    font.setPixelSize(12);
    // A name that stays the same is shown dim and in normal weight, so the tracks that really
    // change stand out in white.
    const bool same = current == final;
    font.setWeight(same ? QFont::Normal : QFont::Medium);
    auto* shown = batchPreviewName(final, font, same ? PanelColors::tertiaryInk() : PanelColors::white(1));
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(shown, 1);
    return row;
}

} // namespace

// The base class is built before the members, so it gets its copy of onCancel before the parameter
// is moved into onCancel_.
BatchRenameSheet::BatchRenameSheet(TrackActions::BatchRename request, OnRename onRename, std::function<void()> onCancel,
                                   QWidget* parent)
    : VisualizerSheet(parent, onCancel), request_(std::move(request)), onRename_(std::move(onRename)),
      onCancel_(std::move(onCancel)) {
    auto* dialog = new TrackDialog("Rename " + QString::number(request_.trackIDs.size()) + " Tracks", 480);
    auto* boxes = new QWidget;
    auto* stack = BoxLayouts::column(boxes, {}, 10);

    auto* methodBox = new FormBox;
    methodMenu_ = FormMenu<Method>::make(
        method_, {{Method::replace, "Replace Text"}, {Method::add, "Add Text"}, {Method::format, "Format"}}, {},
        [this](Method m) { setMethod(m); });
    methodBox->add(new FormRow("Method", 44, methodMenu_));
    stack->addWidget(methodBox);

    auto* holder = new QWidget;
    fieldsHolder_ = new QVBoxLayout(holder);
    fieldsHolder_->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(holder);

    auto* previewBox = new FormBox;
    preview_ = new QScrollArea;
    preview_->setWidgetResizable(true);
    preview_->setFrameShape(QFrame::NoFrame);
    preview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    preview_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ClearScrollArea::apply(*preview_);
    preview_->setMaximumHeight(150);
    CompactScrollers::apply(*preview_);
    previewBox->add(preview_);
    stack->addWidget(previewBox);
    dialog->add(boxes);

    buttons_ = new DialogButtons("Rename", false, [this] { renameTracks(); }, onCancel_);
    buttons_->layout()->setContentsMargins(0, 8, 0, 0);
    dialog->add(buttons_);
    // These two calls need fieldsHolder_, preview_ and buttons_, so they come after all three have
    // been created.
    showFields();
    changed();
    setBody(dialog);
}

// Each method reads its own members, so text typed for one method is still there after switching
// to another and back.
TrackBatchRename::Method BatchRenameSheet::rule() const {
    switch (method_) {
    case Method::replace: return TrackBatchRename::Replace{find_, replacement_};
    case Method::add: return TrackBatchRename::Add{addition_, addBefore_};
    case Method::format: return TrackBatchRename::Format{counter_, customName_, startAt_, numberBefore_};
    }
    return TrackBatchRename::Replace{};
}

std::vector<std::string> BatchRenameSheet::finalNames() const {
    // The proposals are made first and then kept unique against request_.others, so a clash that
    // the rule itself creates is also resolved.
    return TrackBatchRename::uniquified(TrackBatchRename::proposed(request_.names, rule()), request_.others);
}

void BatchRenameSheet::renameTracks() const {
    const auto names = finalNames();
    // The check is needed although the button looks disabled: the dimmed look does not stop clicks
    // from arriving.
    if (isChanged(names) && onRename_) onRename_(names);
}

void BatchRenameSheet::submit() const {
    const auto names = finalNames();
    if (isChanged(names)) {
        if (onRename_) onRename_(names);
    } else if (onCancel_) {
        onCancel_();
    }
}

void BatchRenameSheet::setMethod(Method to) {
    method_ = to;
    auto* menu = FormMenu<Method>::make(
        method_, {{Method::replace, "Replace Text"}, {Method::add, "Add Text"}, {Method::format, "Format"}}, {},
        [this](Method m) { setMethod(m); });
    // The cast relies on the menu's direct parent being the FormRow that holds it. methodMenu_
    // must then take the new menu, as the next switch starts from its parent.
    static_cast<FormRow*>(methodMenu_->parentWidget())->setControl(menu);
    methodMenu_ = menu;
    showFields();
    changed();
}

// The lambdas bind to the member passed as text, not to the parameter, so it must live as long as
// the field. Typing calls changed() alone; rebuilding the rows here would remove the field being
// typed in.
QWidget* BatchRenameSheet::textRow(const QString& label, const QString& placeholder, std::string& text, bool digitsOnly) {
    auto* field = new FormField(placeholder,
                                {[&text] { return text; },
                                 [this, &text](std::string now) {
                                     text = std::move(now);
                                     changed();
                                 }},
                                TrackActions::nameLimit, digitsOnly, [this] { submit(); });
    return new FormRow(label, 44, field);
}

QWidget* BatchRenameSheet::placementRow(const QString& label, bool& before, const std::string& after,
                                        const std::string& beforeTitle) {
    auto* menu = FormMenu<bool>::make(before, {{false, after}, {true, beforeTitle}}, {}, [this, &before](bool now) {
        before = now;
        // Replaces the very menu whose callback is running; showFields() defers the deletion, so
        // the menu outlives this call.
        showFields();
        changed();
    });
    return new FormRow(label, 44, menu);
}

FormBox* BatchRenameSheet::makeFields() {
    auto* box = new FormBox;
    std::vector<QWidget*> rows;
    switch (method_) {
    case Method::replace:
        rows = {textRow("Find", "text to find", find_, false), textRow("Replace with", "replacement", replacement_, false)};
        break;
    case Method::add:
        rows = {textRow("Text", "text to add", addition_, false),
                placementRow("Placement", addBefore_, "after name", "before name")};
        break;
    case Method::format:
        rows = {placementRow("Name format", counter_, "Name and Index", "Name and Counter"),
                textRow("Custom name", "empty = keep current names", customName_, false),
                textRow("Start numbers at", "", startAt_, true),
                placementRow("Number goes", numberBefore_, "after name", "before name")};
        break;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Dividers go between rows only: the four rows of the format method get three, the two
        // rows of the others get one.
        if (i > 0) box->add(new FormDivider);
        box->add(rows[i]);
    }
    return box;
}

void BatchRenameSheet::showFields() {
    if (fields_) {
        // Hidden at once because deleteLater() waits for the event loop, and until then old and
        // new rows would both take up room.
        fields_->hide();
        fields_->deleteLater();
    }
    fields_ = makeFields();
    fieldsHolder_->addWidget(fields_);
}

void BatchRenameSheet::showPreview() {
    const auto names = finalNames();
    auto* list = new QWidget;
    auto* stack = BoxLayouts::column(list, {16, 10, 16, 10}, 0);
    for (std::size_t i = 0; i < request_.names.size(); ++i)
        stack->addWidget(batchPreviewRow(request_.names[i], i < names.size() ? names[i] : request_.names[i]));
    stack->addStretch(1);
    // takeWidget() hands the old list to the caller, which must delete it; on the first call it
    // returns null, and deleting null does nothing.
    delete preview_->takeWidget();
    preview_->setWidget(list);
    // The area grows with its list up to the cap: a list 90 high gets 90, one 400 high gets 150
    // and scrolls.
    preview_->setMinimumHeight(std::min(150, list->sizeHint().height()));
}

void BatchRenameSheet::changed() {
    showPreview();
    buttons_->setEnabledLook(isChanged(finalNames()));
}

} // namespace kadro
