#pragma once
// The sheet that renames one subcategory: its name field (the catalogue name, or "Subcategory name", as
// placeholder), "Reset" for a catalogue subcategory, "Cancel" and "Save". It hands the text over as
// typed, or the empty text for a reset; its caller applies it and closes the sheet.
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QLineEdit;

namespace kadro {

class DialogTextButton;

class RenameSubcategorySheet final : public QWidget {
public:
    static constexpr int sheetWidth = 320;

    RenameSubcategorySheet(std::optional<std::string> catalogName, std::function<void(const std::string&)> onRename,
                           std::function<void()> onCancel, const std::string& name, QWidget* parent = nullptr);

    QLineEdit* nameField() const { return name_; }
    DialogTextButton* resetButton() const { return reset_; } // null for a subcategory the user created
    DialogTextButton* cancelButton() const { return cancel_; }
    DialogTextButton* saveButton() const { return save_; }
    void save();
    void cancel();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const std::string&)> onRename_;
    std::function<void()> onCancel_;
    QLineEdit* name_;
    DialogTextButton* reset_ = nullptr;
    DialogTextButton* cancel_;
    DialogTextButton* save_;
};

} // namespace kadro
