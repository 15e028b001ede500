#pragma once
// A single-line field of a track dialog: plain, trailing-aligned text written into the caller's binding,
// cut to a number of user-perceived characters and optionally to numeric characters only.
#include "Kadro2PanelUI/Components/Support/Binding.h"

#include <QLineEdit>

#include <cstddef>
#include <functional>
#include <string>

namespace kadro {

class FormField final : public QLineEdit {
public:
    FormField(const QString& placeholder, Binding<std::string> text, std::size_t limit, bool digitsOnly,
              std::function<void()> onSubmit, QWidget* parent = nullptr);

    // `text` with only its numeric characters when `digitsOnly`, then its first `limit` characters.
    static std::string cleaned(const std::string& text, std::size_t limit, bool digitsOnly);

private:
    void changed(const QString& now);

    Binding<std::string> text_;
    std::size_t limit_;
    bool digitsOnly_;
};

} // namespace kadro
