#include "StandIns/ProTools/AAF/AAFComposition.h"

#include "StandIns/ProTools/AAF/AAFTimecodeFacts.h"
#include "StandIns/ProTools/AAF/LittleEndian.h"
#include "StandIns/ProTools/AAF/PropertyIds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>

namespace standin::aaf {

namespace {

using Shape = AAFComposition::Component::Shape;
using Clip = AAFComposition::Clip;
constexpr int maxDepth = 16;

std::string lowerHex(std::span<const std::uint8_t> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (const auto b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string lowerASCII(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isFiller(const StoredObject& o) { return o.classByte() == ids::fillerClass; }
bool isTransition(const StoredObject& o) {
    return o.classByte() == ids::transitionClass || (o.has(ids::transitionOperation) && !o.has(ids::referenceSourceId));
}
bool isSelector(const StoredObject& o) {
    return o.classByte() == ids::selectorClass || o.has(ids::selectorSelected) || o.has(ids::selectorAlternates);
}

// A slot's segment and its parts, read with the file's mobs and operation definitions at hand.
class CompositionReader {
public:
    explicit CompositionReader(const StoredObject& header) {
        if (const auto dictionary = header.child(ids::headerDictionary))
            for (const auto& definition : dictionary->children(ids::dictionaryOperations))
                if (const auto id = definition.bytes(ids::definitionIdentification); id && id->size() == 16)
                    operations_[lowerHex(*id)] = definition.text(ids::definitionName).value_or("");
        const auto content = header.child(ids::headerContent);
        if (!content) throw std::runtime_error("the header holds no content storage");
        mobs_ = content->children(ids::contentMobs);
        for (const auto& mob : mobs_)
            if (const auto id = mob.bytes(ids::mobId); id && mob.has(ids::mobName))
                mobNames_[lowerHex(*id)] = *mob.text(ids::mobName);
    }

    // The composition mob with the most slots, the later of equals.
    std::optional<StoredObject> timeline() const {
        std::optional<StoredObject> choice;
        std::size_t most = 0;
        for (const auto& mob : mobs_) {
            if (mob.classByte() != ids::compositionMobClass) continue;
            const auto slots = mob.children(ids::mobSlots).size();
            if (!choice || slots >= most) choice = mob, most = slots;
        }
        return choice;
    }

    AAFComposition::Slot slot(const StoredObject& slot, const StoredObject& segment, std::int64_t sampleRate) const {
        AAFComposition::Slot out;
        out.name = nameOf(slot);
        out.channels = channels(segment, 0);
        out.units = unitsOf(slot, sampleRate);
        out.origin = slot.integer(ids::slotOrigin).value_or(0);
        for (const auto& component : sequenceOf(segment, 0))
            out.sequence.push_back(componentOf(component));
        if (out.sequence.empty()) out.single = clipOf(segment, 0);
        return out;
    }

    static EditUnits unitsOf(const StoredObject& slot, std::int64_t sampleRate) {
        const auto rate = slot.bytes(ids::slotEditRate);
        if (!rate || rate->size() < 8) return {0, 1, sampleRate};
        return {static_cast<std::int32_t>(u32At(*rate, 0)), static_cast<std::int32_t>(u32At(*rate, 4)), sampleRate};
    }

private:
    static std::string nameOf(const StoredObject& slot) {
        if (auto name = slot.text(ids::slotName); name && !name->empty()) return *name;
        if (!slot.has(ids::slotTrackNumber)) return "Track " + std::to_string(slot.integer(ids::slotId).value_or(0));
        return "A" + std::to_string(slot.integer(ids::slotTrackNumber).value_or(0));
    }

    // A channel combiner makes one channel of each input; the widest one met anywhere below counts.
    std::int64_t channels(const StoredObject& segment, int depth) const {
        if (depth > maxDepth) return 1;
        std::int64_t out = 1;
        const auto inputs = segment.children(ids::operationInputs);
        if (!inputs.empty() && lowerASCII(operationName(segment)) == "audio channel combiner")
            out = static_cast<std::int64_t>(inputs.size());
        for (const auto& input : inputs)
            out = std::max(out, channels(input, depth + 1));
        for (const auto& component : segment.children(ids::sequenceComponents))
            out = std::max(out, channels(component, depth + 1));
        return out;
    }

    std::string operationName(const StoredObject& group) const {
        const auto key = group.weakKey(ids::operationDefinition);
        if (!key) return "";
        const auto it = operations_.find(lowerHex(*key));
        return it == operations_.end() ? "" : it->second;
    }

    static std::vector<StoredObject> sequenceOf(const StoredObject& segment, int depth) {
        auto components = segment.children(ids::sequenceComponents);
        if (!components.empty() || depth >= maxDepth) return components;
        const auto inputs = segment.children(ids::operationInputs);
        return inputs.empty() ? components : sequenceOf(inputs.front(), depth + 1);
    }

    AAFComposition::Component componentOf(const StoredObject& component) const {
        const auto length = component.integer(ids::componentLength).value_or(0);
        if (isFiller(component)) return {Shape::filler, length, std::nullopt};
        if (isTransition(component)) return {Shape::transition, length, std::nullopt};
        return {Shape::clip, length, clipOf(component, 0)};
    }

    Clip sourceClip(const StoredObject& clip, std::int64_t length) const {
        const auto id = lowerHex(*clip.bytes(ids::referenceSourceId));
        const auto name = mobNames_.find(id);
        return {length, clip.integer(ids::clipStartTime).value_or(0), id,
                name == mobNames_.end() ? "Unknown" : name->second};
    }

    // What a component plays: a source clip itself, else the first input or selection that plays,
    // stretched to the enclosing group's length, else a nested sequence's first clip.
    std::optional<Clip> clipOf(const StoredObject& component, int depth) const {
        if (depth > maxDepth || isFiller(component) || isTransition(component)) return std::nullopt;
        const auto length = component.integer(ids::componentLength).value_or(0);
        if (component.has(ids::referenceSourceId)) return sourceClip(component, length);
        if (const auto inputs = component.children(ids::operationInputs); !inputs.empty())
            return firstPlaying(inputs, length, depth);
        if (isSelector(component)) {
            if (const auto selected = component.child(ids::selectorSelected); selected && !isFiller(*selected))
                if (auto clip = clipOf(*selected, depth + 1)) return stretched(std::move(*clip), length);
            return firstPlaying(component.children(ids::selectorAlternates), length, depth);
        }
        for (const auto& member : component.children(ids::sequenceComponents))
            if (auto clip = clipOf(member, depth + 1)) return clip;
        return std::nullopt;
    }

    std::optional<Clip> firstPlaying(const std::vector<StoredObject>& inputs, std::int64_t length, int depth) const {
        for (const auto& input : inputs) {
            if (input.has(ids::referenceSourceId))
                return sourceClip(input, length >= 1 ? length : input.integer(ids::componentLength).value_or(0));
            if (auto clip = clipOf(input, depth + 1)) return stretched(std::move(*clip), length);
        }
        return std::nullopt;
    }

    static Clip stretched(Clip clip, std::int64_t length) {
        if (length > 0) clip.length = length;
        return clip;
    }

    std::vector<StoredObject> mobs_;
    std::map<std::string, std::string> mobNames_;
    std::map<std::string, std::string> operations_;
};

} // namespace

AAFComposition AAFComposition::of(const StoredObject& header) {
    const CompositionReader reader(header);
    AAFComposition out;
    const auto timeline = reader.timeline();
    if (!timeline) return out;
    const auto slots = timeline->children(ids::mobSlots);
    const auto facts = AAFTimecodeFacts::of(slots);
    out.sampleRate = facts.sampleRate;
    out.timecodeRate = facts.timecodeRate;
    out.dropFrame = facts.dropFrame;
    out.startFrames = facts.startFrames;
    for (const auto& slot : slots) {
        const auto segment = slot.child(ids::slotSegment);
        if (segment && AAFTimecodeFacts::kindOf(*segment, true) == AAFTimecodeFacts::Kind::sound)
            out.soundSlots.push_back(reader.slot(slot, *segment, out.sampleRate));
    }
    return out;
}

} // namespace standin::aaf
