// ServicesStandIn: the outside services' test double as a program (see README.md).
#include "StandIns/Services/ServicesStandIn.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <pthread.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <thread>

namespace {

using standin::services::ServicesOptions;

constexpr std::string_view usage =
    "Usage: ServicesStandIn --folder DIR --anon-key KEY [options]\n"
    "\n"
    "A test double of the outside services the panel and daemon call, not those services: the account\n"
    "back end (sign-up with an e-mailed code, password, browser and refresh sign-in, the user and its\n"
    "metadata, sign-out, the browser sign-in's configuration), the product-analytics service and the\n"
    "maker's web service (onboarding page, notifications, update information, manual), on 127.0.0.1.\n"
    "No mail is sent: the code a mail would carry is written to the log. The first line on standard\n"
    "output names the address.\n"
    "\n"
    "  --folder DIR         its folder (made, mode 0700): state.json (accounts, sessions), services.log\n"
    "                       (one line per request and per mail) and analytics-events.jsonl\n"
    "  --anon-key KEY       the key every account request must carry as \"apikey\"\n"
    "  --port N             the port to listen on (default 0: a free one)\n"
    "  --account EMAIL      a confirmed account made at start, its password taken from the environment\n"
    "                       variable KADRO_SERVICES_ACCOUNT_PASSWORD\n"
    "  --token-lifetime S   how long an access token lives (default 3600 s)\n"
    "  --help               this text\n"
    "\n"
    "SIGINT or SIGTERM stops it. Bad flags or values exit with 2.\n";

[[noreturn]] void refuse(const std::string& message) {
    std::cerr << "ServicesStandIn: " << message << "\n" << usage;
    std::exit(2);
}

long number(const std::string& text, long low, long high, const char* flag) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end || value < low || value > high) refuse(std::string(flag) + " takes a number from " +
                                                                    std::to_string(low) + " to " + std::to_string(high));
    return value;
}

ServicesOptions parse(int argc, char** argv) {
    ServicesOptions options;
    bool keyed = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view flag = argv[i];
        if (flag == "--help") {
            std::cout << usage;
            std::exit(0);
        }
        if (i + 1 >= argc) refuse("unknown flag or missing value: " + std::string(flag));
        const std::string value = argv[++i];
        if (flag == "--folder") options.folder = value;
        else if (flag == "--anon-key") options.anonKey = value, keyed = !value.empty();
        else if (flag == "--port") options.port = int(number(value, 0, 65535, "--port"));
        else if (flag == "--token-lifetime") options.tokenLifetimeSeconds = number(value, 1, 86400 * 365, "--token-lifetime");
        else if (flag == "--account") {
            const char* password = std::getenv("KADRO_SERVICES_ACCOUNT_PASSWORD");
            if (!password || std::string_view(password).size() < 6)
                refuse("--account needs KADRO_SERVICES_ACCOUNT_PASSWORD (6 characters or more)");
            options.account.emplace(value, password);
        } else refuse("unknown flag: " + std::string(flag));
    }
    if (options.folder.empty()) refuse("--folder is required");
    if (!keyed) refuse("--anon-key is required");
    return options;
}

} // namespace

int main(int argc, char** argv) {
    auto options = parse(argc, argv);
    std::error_code ec;
    std::filesystem::create_directories(options.folder, ec);
    ::chmod(options.folder.c_str(), 0700);
    sigset_t stopping;
    sigemptyset(&stopping);
    sigaddset(&stopping, SIGINT);
    sigaddset(&stopping, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopping, nullptr);
    try {
        standin::services::ServicesStandIn services(std::move(options));
        std::cout << "ServicesStandIn (a test double, not the real services) listening on " << services.url()
                  << std::endl;
        std::thread watcher([&] {
            int signal = 0;
            sigwait(&stopping, &signal);
            services.stop();
        });
        services.serve();
        pthread_kill(watcher.native_handle(), SIGTERM);
        watcher.join();
    } catch (const std::exception& error) {
        std::cerr << "ServicesStandIn: " << error.what() << std::endl;
        return 1;
    }
    return 0;
}
