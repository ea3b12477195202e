/*
 * Stores profile values by section and key in an INI file through QSettings. The constructor picks
 * the file, and each later access holds one mutex around the shared settings object. Writes are
 * synchronised at once and report the resulting status, while reads fall back to the caller's
 * default or report absence. The mutex is not recursive, so a method holding it must not call
 * another that locks it.
 */
#include "platform/qt/QSettingsProfileStore.h"

#include <QDir>
#include <QSettings>
#include <QStringList>

namespace pellora {

namespace {
// The slash makes the section an INI group: section View and key Zoom become Zoom under [View].
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

// A value typed by hand with a comma in it reads back as a list; the programs see the text.
QString AsText(const QVariant& value) {
    // QSettings splits unquoted INI text at commas; joining the list again turns 1,5 back into 1,5
    // instead of an empty string.
    if (value.typeId() == QMetaType::QStringList) return value.toStringList().join(QLatin1Char(','));
    return value.toString();
}
}  // namespace

QSettingsProfileStore::QSettingsProfileStore(const std::string& applicationName, const std::string& folder) {
    QString app = QString::fromStdString(applicationName);
    // Without a folder QSettings chooses the user's own settings location; with one, the file is
    // the application's .ini in an organisation subfolder of it.
    if (folder.empty()) {
        settings_ = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                                QString::fromLatin1(kProfileOrganization), app);
    } else {
        QString path = QDir(QString::fromStdString(folder))
                           .filePath(QString::fromLatin1(kProfileOrganization) + QLatin1Char('/') + app +
                                     QLatin1String(".ini"));
        settings_ = std::make_unique<QSettings>(path, QSettings::IniFormat);
    }
}

QSettingsProfileStore::~QSettingsProfileStore() = default;

std::string QSettingsProfileStore::FilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return settings_->fileName().toStdString();
}

int QSettingsProfileStore::GetInt(const std::string& section, const std::string& key, int defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    QVariant value = settings_->value(Key(section, key));
    // An invalid value means the key is absent, which is different from a stored empty text.
    if (!value.isValid()) return defaultValue;
    bool ok = false;
    // Values read from an INI file arrive as text, so the number is parsed here. Blanks around it
    // are accepted; text such as 1,5 or 12px fails and gives the default.
    int v = AsText(value).trimmed().toInt(&ok);
    return ok ? v : defaultValue;
}

bool QSettingsProfileStore::WriteInt(const std::string& section, const std::string& key, int value) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_->setValue(Key(section, key), value);
    // sync writes the change to the file now, so the status below covers the write as well; it
    // also picks up changes made by other programs.
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

std::string QSettingsProfileStore::GetString(const std::string& section, const std::string& key,
                                             const std::string& defaultValue) {
    std::lock_guard<std::mutex> lock(mutex_);
    QVariant value = settings_->value(Key(section, key));
    // Only an absent key gives the default; a stored empty text is returned as empty.
    if (!value.isValid()) return defaultValue;
    return AsText(value).toStdString();
}

bool QSettingsProfileStore::WriteString(const std::string& section, const std::string& key,
                                        const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    settings_->setValue(Key(section, key), QString::fromStdString(value));
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

bool QSettingsProfileStore::GetBinary(const std::string& section, const std::string& key,
                                      std::vector<unsigned char>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    QVariant stored = settings_->value(Key(section, key));
    // An absent key leaves the caller's vector untouched; otherwise its whole content is replaced.
    if (!stored.isValid()) return false;
    QByteArray bytes = stored.toByteArray();
    value.assign(bytes.begin(), bytes.end());
    return true;
}

bool QSettingsProfileStore::WriteBinary(const std::string& section, const std::string& key,
                                        const std::vector<unsigned char>& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The constructor with a length copies exactly that many bytes, so zero bytes inside the data
    // are kept.
    QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    settings_->setValue(Key(section, key), bytes);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

}  // namespace pellora
