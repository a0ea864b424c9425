#pragma once
// The whole-number settings the toolkit keeps in the preferences store: by default the
// engine's main key-value store, which the game shares.
#include <memory>
#include <string>

namespace Halvex {

class IntPreferences {
public:
    virtual ~IntPreferences() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    // Not flushed here; the store decides when values reach the disk.
    virtual void SetInt(const std::string& key, int value) = 0;

    // The store in use; the engine's main store until another is installed.
    static IntPreferences& Current();
    static void Use(std::shared_ptr<IntPreferences> store);
    // Test-only: back to the engine's main store.
    static void ResetForTests();
};

// Forwards to engine::KeyValueStore::Main(), looked up on each call so that a mode switch
// of the main store is followed.
class KeyValueIntPreferences final : public IntPreferences {
public:
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
};

}  // namespace Halvex
