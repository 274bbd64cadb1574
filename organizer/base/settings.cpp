/*
 * Reads and writes the settings by literal name, string-table number or SettingKey. The last two
 * forms first resolve to a name, and every access ends in the profile functions with the file and
 * section loaded afresh from the string table.
 */
#include "organizer/base/settings.h"

#include "organizer/base/profile_access.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

std::string File() {
    return plat::LoadString(kIdsSettingsFile);
}
// The product caption is at most 12 characters.
std::string Section() {
    return plat::LoadString(kIdsProductCaption, 13);
}
std::string KeyOf(int keyId) {
    return plat::LoadString(keyId, 50);
}

// A nonzero textDefaultId wins over textDefault: Modem falls back to string 275, HangupPrefix to
// its literal "+++".
std::string DefaultText(const SettingKey& key) {
    return key.textDefaultId ? plat::LoadString(key.textDefaultId) : std::string(key.textDefault);
}

} // namespace

std::string ReadSetting(std::string_view key, std::size_t size) {
    return profile::ReadPrivate(File(), Section(), key, "", size);
}

int ReadSettingInt(std::string_view key, int fallback) {
    return profile::ReadPrivateInt(File(), Section(), key, fallback);
}

bool WriteSetting(std::string_view key, std::string_view value) {
    return profile::WritePrivate(File(), Section(), key, value);
}

std::string ReadSetting(int keyId, std::size_t size) {
    return ReadSetting(KeyOf(keyId), size);
}

int ReadSettingInt(int keyId, int fallback) {
    return ReadSettingInt(KeyOf(keyId), fallback);
}

bool WriteSetting(int keyId, std::string_view value) {
    std::string name = KeyOf(keyId);
    // An empty name returns false before anything is written.
    return !name.empty() && WriteSetting(name, value);
}

// keyId 0 selects the literal name, as for Data, which gives "DATA".
std::string KeyName(const SettingKey& key) {
    return key.keyId ? KeyOf(key.keyId) : std::string(key.name);
}

// Goes to the profile directly, since the overload by name has an empty fallback and would lose
// the key's default.
std::string ReadSetting(const SettingKey& key) {
    return profile::ReadPrivate(File(), Section(), KeyName(key), DefaultText(key), key.size);
}

int ReadSettingInt(const SettingKey& key) {
    return ReadSettingInt(KeyName(key), key.integerDefault);
}

bool WriteSetting(const SettingKey& key, std::string_view value) {
    return WriteSetting(KeyName(key), value);
}

// Stored as decimal text, so 1 is written as "1".
bool WriteSettingInt(const SettingKey& key, int value) {
    return WriteSetting(KeyName(key), std::to_string(value));
}

} // namespace qln
