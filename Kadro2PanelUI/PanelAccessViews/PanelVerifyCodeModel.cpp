/*
 * Keeps the typed code as code points, filters each edit down to digits and submits as soon as the
 * sixth is in. Verifying and resending run as coroutines on the main executor and report back
 * through assign, which announces a change only when the value differs. They carry a weak
 * reference to life_, so a reply that arrives after the model is gone is dropped. PanelAccess is
 * held by reference and must outlive the model and its running calls.
 */
#include "Kadro2PanelUI/PanelAccessViews/PanelVerifyCodeModel.h"

#include "Kadro2PanelUI/PanelAccessViews/AccountText.h"

#include "KadroShared/Core/Async/MainExecutor.h"
#include "KadroShared/Core/Async/TaskHandle.h"

#include <QString>

#include <unicode/uchar.h>

namespace kadro {

namespace {

std::string utf8(const std::u32string& text) {
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

} // namespace

PanelVerifyCodeModel::PanelVerifyCodeModel(PanelAccess& access, std::string email)
    : access_(access), email_(std::move(email)) {}

PanelVerifyCodeModel::~PanelVerifyCodeModel() = default;

std::u32string PanelVerifyCodeModel::digitsOf(const std::string& text) {
    std::u32string digits;
    for (char32_t c : QString::fromStdString(text).toStdU32String()) {
        // Superscripts and fractions are numeric but not decimal, so they are dropped along with
        // letters and spaces: "1²a 34" gives "134".
        if (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_NUMERIC_TYPE) != U_NT_DECIMAL) continue;
        digits.push_back(c);
        if (static_cast<int>(digits.size()) == length) break;
    }
    return digits;
}

std::string PanelVerifyCodeModel::code() const { return utf8(digits_); }

std::string PanelVerifyCodeModel::cell(int index) const {
    if (index < 0 || index >= count()) return "";
    return utf8(std::u32string(1, digits_[static_cast<std::size_t>(index)]));
}

std::string PanelVerifyCodeModel::asciiCode() const {
    std::string ascii;
    // Digits are mapped by value: the Arabic-Indic three, U+0663, has digit value 3 and becomes
    // '3'.
    for (char32_t c : digits_)
        ascii.push_back(static_cast<char>('0' + u_charDigitValue(static_cast<UChar32>(c))));
    return ascii;
}

std::optional<int> PanelVerifyCodeModel::activeCell() const {
    if (!isFocused_ || count() >= length) return std::nullopt;
    // The count is also the index of the first empty cell: with two digits typed, cell 2, the
    // third one, is active.
    return count();
}

void PanelVerifyCodeModel::setFocused(bool focused) { assign(isFocused_, focused); }

void PanelVerifyCodeModel::edit(const std::string& text) {
    // The field always shows the kept digits, so a refused character is a change to redraw.
    objectWillChange();
    digits_ = digitsOf(text);
    error_.reset();
    if (count() == length) submit();
}

void PanelVerifyCodeModel::submit() {
    if (isVerifying_) return;
    if (count() != length) {
        assign(error_, std::optional<std::string>(shortCode));
        return;
    }
    // Set before the task starts, so that a second submit, by Return or by the button, ends at the
    // check above.
    assign(isVerifying_, true);
    spawn(MainExecutor::get(), verify(access_, life_, email_, asciiCode()), "code verification");
}

asio::awaitable<void> PanelVerifyCodeModel::verify(PanelAccess& access, std::weak_ptr<void> alive,
                                                   std::string email, std::string code) {
    std::optional<std::string> failure;
    try {
        auto verifying = access.verifySignUpCode(std::move(email), std::move(code));
        co_await std::move(verifying);
    } catch (...) {
        failure = AccountText::describe(std::current_exception());
    }
    // The await may outlast the model. Until this check the coroutine may use only its parameters
    // and locals, which is why the email and the code are passed by value.
    if (alive.expired()) co_return;
    if (failure) {
        assign(error_, failure);
        // Cleared through assign, since edit would also remove the message just set.
        assign(digits_, std::u32string());
    }
    assign(isVerifying_, false);
}

void PanelVerifyCodeModel::resend() {
    spawn(MainExecutor::get(), sendAgain(access_, life_, email_), "code resend");
}

asio::awaitable<void> PanelVerifyCodeModel::sendAgain(PanelAccess& access, std::weak_ptr<void> alive,
                                                      std::string email) {
    std::optional<std::string> failure;
    try {
        auto resending = access.resendSignUpCode(std::move(email));
        co_await std::move(resending);
    } catch (...) {
        failure = AccountText::describe(std::current_exception());
    }
    if (alive.expired()) co_return;
    if (failure) {
        assign(error_, failure);
        co_return;
    }
    assign(justResent_, true);
    auto clock = access.clock();
    auto sleeping = clock->sleep(resentPause);
    co_await std::move(sleeping);
    // The model can go away during the pause too, so the check is repeated before the title is put
    // back.
    if (!alive.expired()) assign(justResent_, false);
}

} // namespace kadro
