#pragma once
// Configuration values (hosted services' addresses and client keys): the process environment first,
// then the string entries of "Secrets.plist" beside the program or in its resources folder
// (<prefix>/share/kadro). An empty value counts as absent in both places.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kadro {

class AppConfig {
public:
    using Values = std::map<std::string, std::string, std::less<>>;

    // The product's name in the browser sign-in address ("{appname}").
    static constexpr std::string_view webLoginAppName = "kadro";

    static std::optional<std::string> resolve(std::string_view key, const Values& environment, const Values& bundled);

    // The value from the environment or bundledSecrets(); without one, writes "Missing required secret
    // '<key>'. Set it in the environment or in Kadro2/Secrets.plist." to standard error and exits
    // with a failure status. A value of a secret-named key is masked in every later log line.
    static std::string require(std::string_view key);

    // The string entries of the first Secrets.plist found, read once per process.
    static const Values& bundledSecrets();

    // Where Secrets.plist is looked for, in order.
    static std::vector<std::filesystem::path> secretsLocations();

    // The string entries of a property-list dictionary file; empty when it is missing, unreadable,
    // malformed or not a dictionary. Entries of any other type are left out.
    static Values readSecrets(const std::filesystem::path& file);
};

} // namespace kadro
