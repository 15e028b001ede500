#pragma once
// The maker as the check report names it: trading name, web domain and the address its links open.
namespace kadro {

struct AAFReportMaker {
    static constexpr const char* tradingName = "NORVI AI";
    static constexpr const char* productLine = "  \u00b7  DUR Ozuruze";
    static constexpr const char* domain = "norvi.example";
    static constexpr const char* link = "https://norvi.example/";
};

} // namespace kadro
