/*
 * Converts lists of predefined texts to and from their counted, TAB-separated file form. Parsing
 * and building work on bytes alone, while the read and write functions add file access and
 * messages. Damage does not stop a read: the parser keeps what it can and sets a flag, which the
 * reader turns into a warning.
 */
#include "organizer/schedule/predefined.h"

#include "organizer/base/messages.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/file.h"
#include "platform/kernel/message_box.h"

#include <algorithm>

namespace qln {

PredefinedList ParsePredefinedList(std::span<const std::uint8_t> bytes) {
    PredefinedList list;
    if (bytes.size() < 2) {
        // An empty file is a valid empty list; a single byte is half a count word and so damage.
        list.damaged = !bytes.empty();
        return list;
    }
    // The low byte comes first: 0x2C 0x01 gives 44 + 256 = 300.
    std::size_t count = bytes[0] | (static_cast<std::size_t>(bytes[1]) << 8);
    const std::size_t available = bytes.size() - 2;
    if (count > kPredefinedMaxCount || count > available) list.damaged = true;
    count = std::min({count, kPredefinedMaxCount, available});

    std::string item;
    auto finish = [&] {
        if (!item.empty()) list.items.push_back(item);
        item.clear();
    };
    for (std::size_t i = 0; i < count; ++i) {
        const char c = static_cast<char>(bytes[2 + i]);
        if (c == '\t') {
            finish();
        } else if (c == '\0') {
            // A NUL ends the text early, but the item collected so far is still kept by the
            // finish() after the loop.
            break;
        } else if (item.size() < kPredefinedItemMax) {
            item.push_back(c);
        }
    }
    finish();
    return list;
}

std::vector<std::uint8_t> BuildPredefinedList(const std::vector<std::string>& items) {
    std::string text;
    for (const auto& item : items) {
        // The 1 is the item's TAB. With 1000 bytes so far, an item of 16 fits (1017) and one of 17
        // ends the list (1018).
        if (text.size() + item.size() + 1 >= kPredefinedTextLimit) break;
        text += item;
        text += '\t';
    }
    const std::size_t count = std::min(text.size(), kPredefinedMaxCount);
    std::vector<std::uint8_t> bytes;
    bytes.reserve(2 + text.size());
    bytes.push_back(static_cast<std::uint8_t>(count & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(count >> 8));
    bytes.insert(bytes.end(), text.begin(), text.end());
    return bytes;
}

std::vector<std::string> ReadPredefinedList(std::string_view path) {
    // Tested first so that a missing file gives no damage warning.
    if (!plat::FileExists(path)) return {};
    // A sound file holds at most 2 + 1019 bytes; read a little more so that a
    // longer file is still read (and reported) rather than dropped.
    auto bytes = plat::ReadWholeFile(path, 64 * 1024);
    PredefinedList list;
    if (bytes)
        list = ParsePredefinedList(std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()));
    else
        list.damaged = true;
    if (list.damaged)
        ShowMessage(kIdsPredefinedListDamaged, path, plat::MbOk | plat::MbIconWarning);
    return list.items;
}

bool WritePredefinedList(std::string_view path, const std::vector<std::string>& items) {
    const auto bytes = BuildPredefinedList(items);
    if (plat::SaveFileSafely(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())))
        return true;
    ShowMessage(kIdsYearFileNotCreated, path, plat::MbOk | plat::MbIconWarning);
    return false;
}

} // namespace qln
