#pragma once
// A row's name, edited in place: Return or losing the focus commits the trimmed text, Escape puts the
// shown name back. A blank text reverts; an unchanged one does nothing. A new name from the settings
// replaces the text only when it differs from the last one shown, so typing survives other changes.
#include <QLineEdit>

#include <functional>
#include <optional>
#include <string>

namespace kadro {

class InlineNameField final : public QLineEdit {
public:
    using Commit = std::function<void(const std::string&)>;

    InlineNameField(const std::string& name, bool isProminent, Commit onCommit, QWidget* parent = nullptr);

    const std::string& name() const { return name_; }
    void setName(const std::string& name);
    // What a commit of `text` hands over when the stored name is `name`; none when nothing happens.
    static std::optional<std::string> committed(const std::string& text, const std::string& name);
    void commit();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::string name_;
    Commit onCommit_;
};

} // namespace kadro
