#pragma once
// The per-user profile in an INI file through QSettings: organisation "Morvane", one file per program
// named by the program's application name. Sections become INI groups.

#include <memory>
#include <mutex>
#include <string>

#include "platform/core/ProfileStore.h"

class QSettings;

namespace pellora {

inline constexpr const char* kProfileOrganization = "Morvane";

class QSettingsProfileStore : public ProfileStore {
public:
    // The user's profile of `applicationName`. With `folder`, the file is
    // <folder>/Morvane/<applicationName>.ini instead of the user's configuration folder (tests).
    explicit QSettingsProfileStore(const std::string& applicationName, const std::string& folder = {});
    ~QSettingsProfileStore() override;

    int GetInt(const std::string& section, const std::string& key, int defaultValue) override;
    bool WriteInt(const std::string& section, const std::string& key, int value) override;
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) override;
    bool WriteString(const std::string& section, const std::string& key, const std::string& value) override;
    bool GetBinary(const std::string& section, const std::string& key,
                   std::vector<unsigned char>& value) override;
    bool WriteBinary(const std::string& section, const std::string& key,
                     const std::vector<unsigned char>& value) override;

    std::string FilePath() const;

private:
    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

}  // namespace pellora
