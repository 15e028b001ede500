#pragma once
// The code step of sign-up: the six typed digits (decimal digits of any script, shown as typed and sent
// as ASCII), the message under the cells, one verification at a time and the resend link's 3 s pause.
#include "Kadro2PanelUI/PanelAccess/PanelAccess.h"

#include "KadroShared/Core/Managers/ObservableObject.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace kadro {

class PanelVerifyCodeModel final : public ObservableObject {
public:
    static constexpr int length = 6;
    static constexpr const char* shortCode = "Enter the 6-digit code from the email.";
    static constexpr Duration resentPause = std::chrono::seconds(3);

    PanelVerifyCodeModel(PanelAccess& access, std::string email);
    ~PanelVerifyCodeModel() override;

    const std::string& email() const { return email_; }
    // The digits as typed (UTF-8) and one cell's character, "" past the end.
    std::string code() const;
    std::string cell(int index) const;
    int count() const { return static_cast<int>(digits_.size()); }
    // The code as sent: ASCII digits.
    std::string asciiCode() const;
    const std::optional<std::string>& error() const { return error_; }
    bool isVerifying() const { return isVerifying_; }
    bool justResent() const { return justResent_; }
    bool isFocused() const { return isFocused_; }
    // The outlined cell: the next to fill, while focused and not full.
    std::optional<int> activeCell() const;
    std::string resendTitle() const { return justResent_ ? "Code resent!" : "Resend code"; }

    // A change the user made in the code field: keeps its first six decimal digits, removes a message
    // and submits at six.
    void edit(const std::string& text);
    void setFocused(bool focused);
    void submit();
    void resend();

    // The decimal digits of `text` (any script), at most `length`, as code points.
    static std::u32string digitsOf(const std::string& text);

private:
    asio::awaitable<void> verify(PanelAccess& access, std::weak_ptr<void> alive, std::string email,
                                 std::string code);
    asio::awaitable<void> sendAgain(PanelAccess& access, std::weak_ptr<void> alive, std::string email);
    template <class T> void assign(T& member, T value) {
        if (member == value) return;
        objectWillChange();
        member = std::move(value);
    }

    PanelAccess& access_;
    std::string email_;
    std::u32string digits_;
    std::optional<std::string> error_;
    bool isVerifying_ = false;
    bool justResent_ = false;
    bool isFocused_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace kadro
