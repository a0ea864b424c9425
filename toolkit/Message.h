#pragma once
// The enum-keyed message bus. Any enum value is a key; two keys are equal only when they have
// the same enum type and the same number, so MsgType::BuyCompleted (1) and GameItem::Coin (1)
// are different keys. Send calls the key's listeners at once, in the order they were added,
// with one untyped payload. A Send works on the chain as it was when it began: listeners
// added or removed meanwhile count from the next Send. A listener that throws ends the Send.
//
// The game's bus is ::Message; the toolkit keeps its namesake Halvex::Message over a table of
// its own. Main thread only.
#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "engine/Delegate.h"

namespace Halvex {

using MessageListener = engine::Delegate<void(const std::any&)>;

template <class Table>
class BasicMessage {
public:
    template <class E>
        requires std::is_enum_v<E>
    static void Send(E key, const std::any& payload = {}) {
        auto& list = List();
        auto it = list.find(KeyOf(key));
        if (it == list.end()) return;
        // The chain stays alive through the Send even when a listener removes the key.
        std::shared_ptr<Chain> chain = it->second;
        chain->Invoke(payload);
    }

    // The same listener may be added twice; it is then called twice per Send.
    template <class E>
        requires std::is_enum_v<E>
    static void AddListener(E key, MessageListener listener) {
        if (!listener) return;
        auto& chain = List()[KeyOf(key)];
        if (!chain) chain = std::make_shared<Chain>();
        chain->Add(std::move(listener));
    }

    // Takes out the last added equal listener; the key goes when its chain is empty.
    template <class E>
        requires std::is_enum_v<E>
    static void RemoveListener(E key, const MessageListener& listener) {
        auto& list = List();
        auto it = list.find(KeyOf(key));
        if (it == list.end() || !listener) return;
        it->second->Remove(listener);
        if (it->second->Empty()) list.erase(it);
    }

    // Test-only: forgets every key.
    static void ResetForTests() { List().clear(); }

private:
    using Chain = engine::Event<const std::any&>;
    using Key = std::pair<std::type_index, std::int64_t>;

    template <class E>
    static Key KeyOf(E key) {
        return {std::type_index(typeid(E)), static_cast<std::int64_t>(static_cast<std::underlying_type_t<E>>(key))};
    }

    static std::map<Key, std::shared_ptr<Chain>>& List() {
        static std::map<Key, std::shared_ptr<Chain>> list;
        return list;
    }
};

struct ToolkitMessageTable;
using Message = BasicMessage<ToolkitMessageTable>;

}  // namespace Halvex

struct GameMessageTable;
using Message = Halvex::BasicMessage<GameMessageTable>;
