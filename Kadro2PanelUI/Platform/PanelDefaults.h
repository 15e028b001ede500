#pragma once
#include <QSettings>

#include <memory>
#include <string>

namespace kadro {

// A panel's preferences suite: "<domain>.defaults.json" in the product's folder, one JSON object.
class PanelDefaults {
public:
    // A domain that is no plain file name opens the standard suite instead, without notice.
    static std::unique_ptr<QSettings> open(const std::string& domain);
    static QSettings::Format jsonFormat();
};

} // namespace kadro
