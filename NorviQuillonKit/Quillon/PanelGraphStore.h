#pragma once
#include "KadroShared/Core/Async/Clock.h"
#include "KadroShared/Core/Async/TaskHandle.h"
#include "NorviQuillonKit/Quillon/Panel.h"
#include "NorviQuillonKit/Quillon/PanelContext.h"

#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <typeindex>

namespace quillon {

// Keeps one graph per panel instance and drops it only when no hosting widget of that instance has
// existed for the panel type's grace period, so that a quick close and reopen reuses it. Bound to the
// main thread; the delayed drops sleep on the store's clock and drop on the main executor.
class PanelGraphStore {
public:
    struct Key {
        std::type_index type;
        std::uint32_t instance;
        friend bool operator==(const Key&, const Key&) = default;
        friend bool operator<(const Key& a, const Key& b) {
            return a.type != b.type ? a.type < b.type : a.instance < b.instance;
        }
    };
    template <Panel P> static Key key(std::uint32_t instance) {
        return {std::type_index(typeid(P)), instance};
    }

    static PanelGraphStore& shared();
    PanelGraphStore();
    ~PanelGraphStore();
    PanelGraphStore(const PanelGraphStore&) = delete;
    PanelGraphStore& operator=(const PanelGraphStore&) = delete;

    // The continuous clock unless told otherwise (tests pass a manual one).
    void useClock(std::shared_ptr<kadro::Clock> clock);

    // P's graph for the instance, made on first use whether or not a widget holds the instance.
    template <Panel P> std::shared_ptr<typename P::Graph> graph(std::uint32_t instance) {
        const auto k = key<P>(instance);
        if (auto existing = std::dynamic_pointer_cast<typename P::Graph>(find(k))) return existing;
        auto made = panelMakeGraph<P>();
        store(k, made);
        return made;
    }
    template <Panel P> void retain(std::uint32_t instance) { retain(key<P>(instance)); }
    template <Panel P> void release(std::uint32_t instance) {
        release(key<P>(instance), panelGracePeriodOf<P>());
    }

    void retain(const Key& key);
    void release(const Key& key, kadro::Duration gracePeriod);
    int holders(const Key& key) const;
    bool hasGraph(const Key& key) const { return find(key) != nullptr; }
    bool hasPendingDrop(const Key& key) const { return pendingDrops_.contains(key); }

private:
    struct PendingDrop {
        std::uint64_t id;
        kadro::TaskHandle task;
    };

    std::shared_ptr<PanelGraph> find(const Key& key) const;
    void store(const Key& key, std::shared_ptr<PanelGraph> graph);
    void drop(const Key& key);
    void dropIfStillPending(const Key& key, std::uint64_t id);
    static void requireMain();

    std::map<Key, std::shared_ptr<PanelGraph>> graphs_;
    std::map<Key, int> holders_;
    std::map<Key, PendingDrop> pendingDrops_;
    std::shared_ptr<kadro::Clock> clock_;
    std::uint64_t nextDropID_ = 1;
    std::shared_ptr<PanelGraphStore*> self_; // the pending drops hold it weakly
};

// The panel type's graph for the instance a context describes.
template <Panel P> std::shared_ptr<typename P::Graph> panelGraph(const PanelContext& context) {
    return PanelGraphStore::shared().graph<P>(context.instanceID);
}

} // namespace quillon
