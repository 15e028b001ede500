/*
 * Lets automation code written against three asynchronous interfaces drive one in-memory model
 * directly. Nearly every method is a coroutine that makes a single call on the shared model and
 * returns its result, so what one interface changes is there for the others to see. Nothing here
 * waits: each coroutine runs to its end once it is awaited. All state lives in the model, and this
 * class adds no locking.
 */
#pragma once
// The stand-in's user-interface model as the automation's three backends, in the test's own process.
#include "StandIns/ProTools/UI/UIModel.h"

#include "KadroShared/Core/Protocols/AccessibilityBackend.h"
#include "KadroShared/Core/Protocols/InputBackend.h"
#include "KadroShared/Core/Protocols/WorkspaceBackend.h"

#include <memory>

namespace standin {

// One object serves all three roles, so code that takes them separately can be handed the same
// instance and will work on the same model.
class InProcessUIBackends final : public kadro::AccessibilityBackend,
                                  public kadro::InputBackend,
                                  public kadro::WorkspaceBackend {
public:
    // Shares ownership, so a test can keep its own pointer to arrange and inspect the model. It
    // must not be null, as the methods use it unchecked.
    explicit InProcessUIBackends(std::shared_ptr<UIModel> model) : model_(std::move(model)) {}

    // An asio awaitable starts only when awaited, so the model is asked then and not at the call.
    // This object must still exist at that point, because the coroutine reaches the model through
    // it.
    asio::awaitable<std::optional<kadro::AXElementId>>
    applicationElement(std::int32_t processIdentifier) override {
        co_return model_->applicationElement(processIdentifier, true);
    }
    asio::awaitable<kadro::AXElementId> systemWideElement() override { co_return UIModel::systemWide; }
    // The name is taken by value and so lives in the coroutine's frame; a reference could dangle
    // before the body starts.
    asio::awaitable<kadro::AXValue> attribute(kadro::AXElementId element, std::string name) override {
        co_return model_->attribute(element, name);
    }
    asio::awaitable<bool> setAttribute(kadro::AXElementId element, std::string name,
                                       kadro::AXValue value) override {
        co_return model_->setAttributeRequest(element, name, value);
    }
    asio::awaitable<bool> performAction(kadro::AXElementId element, std::string action) override {
        co_return model_->performAction(element, action);
    }
    asio::awaitable<void> setMessagingTimeout(kadro::AXElementId element,
                                              std::chrono::nanoseconds timeout) override {
        model_->setMessagingTimeout(element, timeout);
        // The call above returns nothing to pass on, and this statement is what makes the function
        // a coroutine.
        co_return;
    }
    asio::awaitable<bool> isProcessTrusted(bool prompt) override {
        co_return model_->isProcessTrusted(prompt);
    }

    // Answered without the model, so no arrangement of the model can make a caller see a missing
    // event source.
    asio::awaitable<bool> hasEventSource() override { co_return true; }
    asio::awaitable<bool> postKey(kadro::KeyEvent event, std::optional<std::int32_t> processIdentifier) override {
        co_return model_->postKey(event, processIdentifier);
    }
    asio::awaitable<bool> postMouse(kadro::MouseEvent event) override { co_return model_->postMouse(event); }
    asio::awaitable<void> setLocalEventsFilterDuringSuppression(std::uint32_t filter) override {
        model_->setLocalEventsFilter(filter);
        co_return;
    }
    asio::awaitable<void> setLocalEventsSuppressionInterval(std::chrono::nanoseconds interval) override {
        model_->setSuppressionInterval(interval);
        co_return;
    }
    asio::awaitable<std::optional<kadro::KeyboardLayout>> currentKeyboardLayout() override {
        co_return model_->keyboardLayout();
    }

    asio::awaitable<std::optional<kadro::RunningApplication>> frontmostApplication() override {
        co_return model_->frontmostApplication();
    }
    asio::awaitable<std::vector<kadro::RunningApplication>> runningApplications(std::string bundleIdentifier) override {
        co_return model_->runningApplications(bundleIdentifier);
    }
    // The two bundle lookups go to the model's workspace object, one by bundle identifier and one
    // by process, while the other queries here ask the model itself.
    asio::awaitable<std::optional<std::filesystem::path>> applicationURL(std::string bundleIdentifier) override {
        co_return model_->workspace().installedBundle(bundleIdentifier);
    }
    asio::awaitable<std::optional<std::filesystem::path>> bundleURL(std::int32_t processIdentifier) override {
        co_return model_->workspace().bundleOfProcess(processIdentifier);
    }
    // The unnamed flag is ignored: both of its values activate the process in the same way.
    asio::awaitable<bool> activate(std::int32_t processIdentifier, bool) override {
        co_return model_->activate(processIdentifier);
    }
    asio::awaitable<std::optional<kadro::BundleInfo>> bundleInfo(std::filesystem::path url) override {
        co_return model_->bundleInfo(url);
    }
    asio::awaitable<std::vector<std::string>> preferredLanguages(std::string domain) override {
        co_return model_->preferredLanguages(domain);
    }

private:
    std::shared_ptr<UIModel> model_;
};

} // namespace standin
