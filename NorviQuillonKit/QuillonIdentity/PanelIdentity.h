#pragma once
#include "NorviQuillonKit/QuillonIdentity/FourCharID.h"
#include "NorviQuillonKit/QuillonIdentity/PanelNames.h"

#include <optional>
#include <string>

namespace quillon {

// Who a panel plug-in is. Built unexamined; `validatedForBuild` applies the build rules.
struct PanelIdentity {
    struct Manufacturer {
        FourCharID id;
        std::string name;
        friend bool operator==(const Manufacturer&, const Manufacturer&) = default;
        kadro::Json toJson() const;
        static Manufacturer fromJson(const kadro::Json& json, const std::string& path);
    };
    struct Product {
        FourCharID id;
        FourCharID native; // the product's native-processing plug-in
        friend bool operator==(const Product&, const Product&) = default;
        kadro::Json toJson() const;
        static Product fromJson(const kadro::Json& json, const std::string& path);
    };
    // The insert effect that accompanies the panel.
    struct InsertTwin {
        Product product;
        PanelNames name;
        static InsertTwin development(Product product, PanelNames name) { return {product, std::move(name)}; }
        friend bool operator==(const InsertTwin&, const InsertTwin&) = default;
        kadro::Json toJson() const;
        static InsertTwin fromJson(const kadro::Json& json, const std::string& path);
    };

    // `packageNames` defaults to `names`; `logSubsystem` and `preferencesDomain` to `bundleID`.
    PanelIdentity(PanelNames names, Manufacturer manufacturer, Product product, std::string bundleID,
                  std::optional<InsertTwin> insert = std::nullopt,
                  std::optional<PanelNames> packageNames = std::nullopt,
                  std::optional<std::string> logSubsystem = std::nullopt,
                  std::optional<std::string> preferencesDomain = std::nullopt);

    PanelNames names;
    Manufacturer manufacturer;
    Product product;
    std::string bundleID;
    std::optional<InsertTwin> insert;
    PanelNames packageNames;
    std::string logSubsystem;
    std::string preferencesDomain;

    std::string panelEffectID() const { return bundleID + ".panel"; }
    std::string insertEffectID() const { return bundleID + ".insert"; }

    // Throws QuillonIdentityError for the first broken identity rule.
    void validatedForBuild() const;

    kadro::Json toJson() const;
    static PanelIdentity fromJson(const kadro::Json& json, const std::string& path);

    friend bool operator==(const PanelIdentity&, const PanelIdentity&) = default;
};

} // namespace quillon
