#include "StandIns/Services/ServicesStandIn.h"

#include <httplib.h>

#include <stdexcept>

namespace standin::services {

ServicesStandIn::ServicesStandIn(ServicesOptions options)
    : options_(std::move(options)), log_(options_.folder / "services.log"),
      state_(options_.folder / "state.json", options_.tokenLifetimeSeconds),
      server_(std::make_unique<httplib::Server>()) {
    if (options_.account) state_.ensureAccount(options_.account->first, options_.account->second);
    server_->set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        log_.line(request.method + " " + request.path + " " + std::to_string(response.status));
    });
    addAccountRoutes();
    addBrowserSignIn();
    addWebRoutes();
    addAnalytics();
    port_ = options_.port == 0 ? server_->bind_to_any_port("127.0.0.1")
                               : (server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1);
    if (port_ <= 0) throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(options_.port));
    log_.line("services stand-in (a test double, not the real services) on " + url());
}

ServicesStandIn::~ServicesStandIn() = default;

void ServicesStandIn::serve() { server_->listen_after_bind(); }

void ServicesStandIn::stop() { server_->stop(); }

bool ServicesStandIn::keyed(const httplib::Request& request, httplib::Response& response) const {
    if (request.get_header_value("apikey") == options_.anonKey) return true;
    response.status = 401;
    response.set_content(R"({"message":"No API key found in request"})", "application/json");
    return false;
}

} // namespace standin::services
