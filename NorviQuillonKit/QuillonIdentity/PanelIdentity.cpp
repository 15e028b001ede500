#include "NorviQuillonKit/QuillonIdentity/PanelIdentity.h"

#include "NorviQuillonKit/QuillonIdentity/PanelIdentityDomainValidator.h"

namespace quillon {

using Json = kadro::Json;

PanelIdentity::PanelIdentity(PanelNames names, Manufacturer manufacturer, Product product,
                             std::string bundleID, std::optional<InsertTwin> insert,
                             std::optional<PanelNames> packageNames, std::optional<std::string> logSubsystem,
                             std::optional<std::string> preferencesDomain)
    : names(names), manufacturer(std::move(manufacturer)), product(product), bundleID(bundleID),
      insert(std::move(insert)), packageNames(packageNames.value_or(names)),
      logSubsystem(logSubsystem.value_or(bundleID)), preferencesDomain(preferencesDomain.value_or(bundleID)) {
}

void PanelIdentity::validatedForBuild() const {
    PanelIdentityDomainValidator::validate(*this);
}

Json PanelIdentity::Manufacturer::toJson() const {
    return {{"id", kadro::encode(id)}, {"name", name}};
}

PanelIdentity::Manufacturer PanelIdentity::Manufacturer::fromJson(const Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return {d.required<FourCharID>("id"), d.required<std::string>("name")};
}

Json PanelIdentity::Product::toJson() const {
    return {{"id", kadro::encode(id)}, {"native", kadro::encode(native)}};
}

PanelIdentity::Product PanelIdentity::Product::fromJson(const Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return {d.required<FourCharID>("id"), d.required<FourCharID>("native")};
}

Json PanelIdentity::InsertTwin::toJson() const {
    return {{"product", kadro::encode(product)}, {"name", kadro::encode(name)}};
}

PanelIdentity::InsertTwin PanelIdentity::InsertTwin::fromJson(const Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return {d.required<Product>("product"), d.required<PanelNames>("name")};
}

Json PanelIdentity::toJson() const {
    kadro::KeyedEncoder e;
    e("names", names);
    e("manufacturer", manufacturer);
    e("product", product);
    e("bundleID", bundleID);
    e.optional("insert", insert);
    e("packageNames", packageNames);
    e("logSubsystem", logSubsystem);
    e("preferencesDomain", preferencesDomain);
    return std::move(e.json());
}

// Every key but "insert" is required: the constructor's defaults do not apply when decoding.
PanelIdentity PanelIdentity::fromJson(const Json& json, const std::string& path) {
    kadro::KeyedDecoder d(json, path);
    return PanelIdentity(d.required<PanelNames>("names"), d.required<Manufacturer>("manufacturer"),
                         d.required<Product>("product"), d.required<std::string>("bundleID"),
                         d.optional<InsertTwin>("insert"), d.required<PanelNames>("packageNames"),
                         d.required<std::string>("logSubsystem"),
                         d.required<std::string>("preferencesDomain"));
}

} // namespace quillon
