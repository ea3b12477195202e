#pragma once
// The programs' per-user settings ("profile"): sections of named integer, text and binary values.
// Desktop programs store them in an INI file through Qt; tests and headless runs use memory.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace pellora {

class ProfileStore {
public:
    virtual ~ProfileStore() = default;
    virtual int GetInt(const std::string& section, const std::string& key, int defaultValue) = 0;
    virtual bool WriteInt(const std::string& section, const std::string& key, int value) = 0;
    virtual std::string GetString(const std::string& section, const std::string& key,
                                  const std::string& defaultValue) = 0;
    virtual bool WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // Binary values (window placement, bar state); false when the key is missing.
    virtual bool GetBinary(const std::string& section, const std::string& key,
                           std::vector<unsigned char>& value) = 0;
    virtual bool WriteBinary(const std::string& section, const std::string& key,
                             const std::vector<unsigned char>& value) = 0;
};

class MemoryProfileStore : public ProfileStore {
public:
    int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
    bool WriteInt(const std::string& section, const std::string& key, int value) override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    bool GetBinary(const std::string& section, const std::string& key,
                   std::vector<unsigned char>& value) override;
    bool WriteBinary(const std::string& section, const std::string& key,
                     const std::vector<unsigned char>& value) override;

private:
    std::mutex mutex_;
    std::map<std::string, std::string> values_;  // "section\nkey" -> value
};

// The process-wide profile store; a MemoryProfileStore until one is installed.
std::shared_ptr<ProfileStore> CurrentProfileStore();
std::shared_ptr<ProfileStore> InstallProfileStore(std::shared_ptr<ProfileStore> store);

}  // namespace pellora
