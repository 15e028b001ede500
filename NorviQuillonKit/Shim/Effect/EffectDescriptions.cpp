/*
 * Describes the plug-in to the host: an insert effect, a panel effect where panels are supported,
 * and the manufacturer and package names. GetEffectDescriptions is the entry point. Each variant
 * and the names run in a block of their own, which turns a failed host call into a result code so
 * that the next block still runs. Both variants pass through DescribeEffect, which describes the
 * audio component first and then adds the creation procedures and properties.
 */
#include "NorviQuillonKit/Shim/Effect/EffectDescriptions.h"

#include "NorviQuillonKit/Shim/Effect/QuillonAlgorithm.h"
#include "NorviQuillonKit/Shim/Effect/Quillon_Parameters.h"
#include "NorviQuillonKit/Shim/Gui/Quillon_GUI.h"
#include "NorviQuillonKit/Shim/Host/HostTrace.h"
#include "NorviQuillonKit/Shim/Tasks/Quillon_TaskAgent.h"

namespace kadro::shim {

using namespace effect_values;

namespace {

// Turns a null from a host call into the same exception type as a failed result. The file and line
// it carries are those of this helper, not of the caller.
template <class T>
T* required(T* object) {
    if (!object) throw HostResultError(kHostErrorNullObject, __FILE__, __LINE__);
    return object;
}

// Runs one block of the description; a failed host call is traced and its code returned.
template <class Block>
HostResult describeBlock(Block&& block) {
    // Only HostResultError stops here. Another exception passes through to GetEffectDescriptions
    // and ends the whole description, including the blocks not yet run.
    try {
        return block();
    } catch (const HostResultError& error) {
        hostTrace("%s line %d (%s) exception caught: %s (captured)", error.file(), error.line(),
                  "DescribeCollection", error.what());
        return error.code();
    }
}

void describeComponent(HostEffectDescriptor* descriptor, const EffectVariant& variant) {
    HostComponentDescriptor* component = required(descriptor->NewComponentDescriptor());
    for (int32_t i = 0; i < variant.nameCount; ++i) KADRO_HOST_CHECKED(descriptor->AddName(variant.names[i]));
    KADRO_HOST_CHECKED(descriptor->AddCategory(0));
    if (variant.isPanel) KADRO_HOST_CHECKED(descriptor->SetRole(kPanelRole));
    // Indexes 0 to 3 must match the field order of SQuillon_Alg_Context, because the process
    // function reads its slots through that struct: inputs, outputs, block length, private data.
    KADRO_HOST_CHECKED(component->AddAudioIn(0));
    KADRO_HOST_CHECKED(component->AddAudioOut(1));
    KADRO_HOST_CHECKED(component->AddAudioBufferLength(2));
    KADRO_HOST_CHECKED(component->AddPrivateData(3, 4, 0));
    HostPropertyMap* properties = required(component->NewPropertyMap());
    KADRO_HOST_CHECKED(properties->AddProperty(kPropertyManufacturerID, int32_t(fourCharCode("AVID"))));
    // Each four-character code starts with an ASCII letter, so the top bit is clear and the signed
    // value stays positive: KD2I becomes 0x4B443249.
    KADRO_HOST_CHECKED(properties->AddProperty(kPropertyProductID, int32_t(variant.productID)));
    KADRO_HOST_CHECKED(properties->AddProperty(kPropertyNativePluginID, int32_t(variant.nativePluginID)));
    KADRO_HOST_CHECKED(properties->AddProperty(kPropertyStemFormat, kStemFormatStereo));
    KADRO_HOST_CHECKED(component->AddProcessProcNative(Quillon_AlgorithmProcessFunction, properties));
    KADRO_HOST_CHECKED(descriptor->AddComponent(component));
}

HostResult describeVariant(HostCollection* collection, const EffectVariant& variant, const char* refusal) {
    return describeBlock([&] {
        HostEffectDescriptor* descriptor = collection->NewDescriptor();
        if (!descriptor) {
            hostTrace("%s", refusal);
            return kHostErrorNullObject;
        }
        KADRO_HOST_CHECKED(DescribeEffect(descriptor, variant));
        // Reached only when DescribeEffect has succeeded, so a failure partway leaves this effect
        // out of the collection.
        KADRO_HOST_CHECKED(collection->AddEffect(variant.effectID, descriptor));
        return kHostSuccess;
    });
}

bool hostSupportsPanels(HostCollection* collection) {
    HostDescriptionHost* host = collection->DescriptionHost();
    if (!host) return false;
    HostFeatureInfo* info = host->AcquireFeatureProperties(kHostClientFeaturePanel);
    if (!info) return false;
    int32_t level = 0;
    // The result is kept so that Release runs before it is judged, whether the read worked or not.
    // Only a successful read of exactly kPanelSupported counts; a higher level does not.
    const HostResult read = info->SupportLevel(&level);
    info->Release();
    return read == kHostSuccess && level == kPanelSupported;
}

HostResult describeNames(HostCollection* collection) {
    return describeBlock([&] {
        KADRO_HOST_CHECKED(collection->SetManufacturerName("Norvi AI"));
        KADRO_HOST_CHECKED(collection->AddPackageName("Kadro Panel"));
        KADRO_HOST_CHECKED(collection->AddPackageName("Kadro"));
        KADRO_HOST_CHECKED(collection->AddPackageName("Kdro"));
        KADRO_HOST_CHECKED(collection->SetPackageVersion(1));
        return kHostSuccess;
    });
}

HostResult describeCollection(HostCollection* collection) {
    // A failed insert does not stop the panel or the names, and the latest failure wins. If the
    // insert fails with A and the rest succeed, A is returned; if the names then fail with B, B is
    // returned and A shows only in the trace.
    HostResult result = describeVariant(collection, cVariantInsert,
                                        "Quillon: the collection refused a descriptor for the Insert twin");
    if (hostSupportsPanels(collection)) {
        const HostResult panel =
            describeVariant(collection, cVariantPanel, "Quillon: the collection refused a descriptor for the panel");
        if (panel != kHostSuccess) result = panel;
    }
    const HostResult names = describeNames(collection);
    return names != kHostSuccess ? names : result;
}

}  // namespace

HostResult DescribeEffect(HostEffectDescriptor* descriptor, const EffectVariant& variant) {
    describeComponent(descriptor, variant);
    // Both variants share these three creation procedures; they differ in IDs, names, role and tab
    // icon.
    KADRO_HOST_CHECKED(descriptor->AddProcPtr(Quillon_Parameters::Create, kProcEffectParameters));
    KADRO_HOST_CHECKED(descriptor->AddProcPtr(Quillon_GUI::Create, kProcEffectGUI));
    KADRO_HOST_CHECKED(descriptor->AddProcPtr(Quillon_TaskAgent::Create, kProcTaskAgent));
    if (variant.isPanel) KADRO_HOST_CHECKED(descriptor->AddResourceInfo(kResourceTypeTabIcon, kTabIconFile));
    HostPropertyMap* properties = required(descriptor->NewPropertyMap());
    KADRO_HOST_CHECKED(properties->AddProperty(kEffectProperty1152, 1));
    KADRO_HOST_CHECKED(properties->AddProperty(kEffectProperty351, 1));
    KADRO_HOST_CHECKED(descriptor->SetProperties(properties));
    return kHostSuccess;
}

HostResult GetEffectDescriptions(HostCollection* collection) {
    if (!collection) return kHostErrorNullObject;
    try {
        // Failures inside the blocks arrive as codes. The handlers below catch what is raised
        // outside a block, as in hostSupportsPanels, and exceptions that describeBlock lets
        // through.
        return describeCollection(collection);
    } catch (const HostResultError& error) {
        hostTrace("Quillon: GetEffectDescriptions caught %s", error.what());
        // An exception that carries the success code is reported as unknown, so a caught error
        // cannot read as success.
        return error.code() != kHostSuccess ? error.code() : kHostErrorUnknownException;
    } catch (...) {
        hostTrace("Quillon: GetEffectDescriptions caught an exception it cannot describe");
        return kHostErrorUnknownException;
    }
}

}  // namespace kadro::shim
