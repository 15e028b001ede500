#pragma once
// An absolute web address taken apart (scheme, host, query) and formed again.
#include <optional>
#include <string>
#include <string_view>

namespace kadro {

class WebAddress {
public:
    // None when the text is not an absolute URL.
    static std::optional<WebAddress> parse(std::string_view text);

    const std::string& text() const { return text_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& host() const { return host_; }
    // https, or http to a loopback host.
    bool isSecureOrLoopback() const;
    // The address with "name=value" (percent-encoded) after the query items it already has.
    std::optional<WebAddress> appendingQueryItem(std::string_view name, std::string_view value) const;

private:
    std::string text_;
    std::string scheme_;
    std::string host_;
};

} // namespace kadro
