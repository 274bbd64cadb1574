#pragma once
// The organizer's settings: section "Quillon" (the product caption) of the
// private settings file "qlnini.ini" in the Windows directory. A missing file
// or key gives the default; writing creates the file and the section.

#include <cstddef>
#include <string>
#include <string_view>

namespace qln {

// Sizes are buffer sizes: a read returns at most size - 1 characters.
std::string ReadSetting(std::string_view key, std::size_t size);
int ReadSettingInt(std::string_view key, int fallback);
bool WriteSetting(std::string_view key, std::string_view value);

// The same with the key named by a string-table entry (at most 49 characters).
std::string ReadSetting(int keyId, std::size_t size);
int ReadSettingInt(int keyId, int fallback);
bool WriteSetting(int keyId, std::string_view value);

// A key of the settings file with its default.
struct SettingKey {
    int keyId;             // string-table number of the key name, 0 when named below
    std::string_view name; // the key's name when it has no string
    bool isInteger;
    int integerDefault;
    std::string_view textDefault; // used when textDefaultId is 0
    int textDefaultId;            // string-table number of the default text
    std::size_t size;             // buffer size of a text read
};

namespace keys {
inline constexpr SettingKey Data{0, "DATA", false, 0, "", 0, 129};
inline constexpr SettingKey DefaultCardfile{1245, {}, false, 0, "", 0, 129};
inline constexpr SettingKey CardWidth{1244, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey CardHeight{1243, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey AutoTaskForward{807, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey AutoCallForward{808, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey HasModem{938, {}, true, 1, {}, 0, 0};
inline constexpr SettingKey Modem{274, {}, false, 0, {}, 275, 256};
inline constexpr SettingKey CallingCard{811, {}, false, 0, "", 0, 256};
inline constexpr SettingKey Prefix{810, {}, false, 0, "", 0, 20};
inline constexpr SettingKey Suffix{812, {}, false, 0, "", 0, 20};
inline constexpr SettingKey DialPrefix{1364, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey DialSuffix{1365, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey DialCreditCard{1366, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey Dial1{1367, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey International{1368, {}, true, 0, {}, 0, 0};
inline constexpr SettingKey HangupPrefix{1369, {}, false, 0, "+++", 0, 256};
inline constexpr SettingKey HangupSuffix{1370, {}, false, 0, "ATH", 0, 256};
inline constexpr SettingKey Music{2000, {}, true, 1, {}, 0, 0};
} // namespace keys

// The key's name as the settings file holds it.
std::string KeyName(const SettingKey& key);

// Reads a text key (its default when absent) / an integer key.
std::string ReadSetting(const SettingKey& key);
int ReadSettingInt(const SettingKey& key);
bool WriteSetting(const SettingKey& key, std::string_view value);
bool WriteSettingInt(const SettingKey& key, int value);

} // namespace qln
