#pragma once
// The whole-number settings the toolkit keeps in the preferences store. The engine's
// key-value store backs this once it exists; until then an in-memory store stands in, which
// keeps values for the life of the process only.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace Halvex {

class IntPreferences {
public:
    virtual ~IntPreferences() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    // Not flushed here; the store decides when values reach the disk.
    virtual void SetInt(const std::string& key, int value) = 0;

    // The store in use; the in-memory one until another is installed.
    static IntPreferences& Current();
    static void Use(std::shared_ptr<IntPreferences> store);
    // Test-only: a fresh in-memory store.
    static void ResetForTests();
};

class MemoryIntPreferences final : public IntPreferences {
public:
    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;

private:
    mutable std::mutex _mutex;
    std::map<std::string, int> _values;
};

}  // namespace Halvex
