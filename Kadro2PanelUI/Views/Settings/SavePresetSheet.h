#pragma once
// The sheet that names a new preset: a name field (cut to 40 characters as it is typed), "Cancel"
// (Escape) and "Save" (Return), the latter disabled while the trimmed name is empty. Window-modal over
// the settings window.
#include <QDialog>

#include <functional>
#include <string>

class QAbstractButton;
class QLineEdit;

namespace kadro {

class SavePresetSheet final : public QDialog {
public:
    static constexpr int nameLimit = 40; // user-perceived characters

    SavePresetSheet(std::function<void(const std::string&)> onSave, std::function<void()> onCancel,
                    QWidget* parent);

    QLineEdit* nameField() const { return name_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* cancelButton() const { return cancel_; }
    // Calls onSave with the typed name unless it is blank.
    void save();
    void reject() override;

private:
    void nameChanged();

    std::function<void(const std::string&)> onSave_;
    std::function<void()> onCancel_;
    QLineEdit* name_;
    QAbstractButton* save_;
    QAbstractButton* cancel_;
};

} // namespace kadro
