/*
 * Works out the settings, names and messages behind printing without touching a window. It splits
 * and joins the printer setting kept in WIN.INI, picks the message for a spooler result and
 * expands the [devices] section into one entry for each printer and port. ReadPrinterNames
 * supplies the names for ReadPrinterEntries, CurrentEntry finds the default printer among the
 * entries, and ChoiceOfEntry with DeviceValue turns a picked line back into a setting.
 */
#include "organizer/printing/print_job.h"

#include "organizer/base/profile_access.h"
#include "organizer/base/string_ids.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/string_table.h"

namespace qln {
namespace {

// Spooler results (as the printer's escapes return them).
constexpr int kSpoolError = -1;
constexpr int kSpoolOutOfDisk = -4;
constexpr int kSpoolOutOfMemory = -5;
constexpr int kSpoolNotReported = 0x4000;

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string Cut(std::string_view s, std::size_t max) {
    return std::string(s.substr(0, max));
}

std::string DevicesValueOf(const std::string& name) {
    return profile::ReadWinIni("devices", name, "", kDevicesValueBuffer);
}

} // namespace

// The static object is made on the first call and lives until the program ends, so all callers
// share one state, and its fields keep the values of the last job until a new job sets them.
PrintJobState& PrintJob() {
    static PrintJobState state;
    return state;
}

DeviceSetting SplitDevice(std::string_view device) {
    DeviceSetting d;
    const std::size_t first = device.find(',');
    d.name = Cut(device.substr(0, first), kMaxPrinterName);
    // A missing comma leaves the fields after it empty. Only the first two commas split, so a
    // third one stays in the port.
    if (first == std::string_view::npos) return d;
    std::string_view rest = device.substr(first + 1);
    const std::size_t second = rest.find(',');
    d.driver = Cut(rest.substr(0, second), kMaxDriverName);
    if (second == std::string_view::npos) return d;
    d.port = Cut(rest.substr(second + 1), kMaxPortName);
    return d;
}

DeviceSetting ReadDefaultPrinter() {
    return SplitDevice(profile::ReadWinIni(plat::LoadString(kIdsWinIniWindows),
                                           plat::LoadString(kIdsWinIniDevice), "", 256));
}

int PrintErrorMessage(int code) {
    // Small negative results have the bit 0x4000 set, so -1 passes and gets its message; the same
    // result with the bit cleared is -16385 and gives 0.
    if (code >= 0 || !(code & kSpoolNotReported)) return 0;
    switch (code) {
    case kSpoolOutOfMemory:
        return kIdsPrintNoMemory;
    case kSpoolOutOfDisk:
        return kIdsPrintNoDisk;
    case kSpoolError:
        return kIdsCannotPrint;
    default:
        return 0;
    }
}

PrinterNames PrinterNamesOf(std::string_view buffer, std::size_t bufferSize) {
    PrinterNames out;
    out.truncated = bufferSize >= 2 && buffer.size() >= bufferSize - 2;
    std::size_t at = 0;
    while (at < buffer.size()) {
        const std::size_t end = buffer.find('\0', at);
        if (end == std::string_view::npos) break; // cut off by the buffer's end
        if (end > at) out.names.emplace_back(buffer.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

PrinterNames ReadPrinterNames() {
    return PrinterNamesOf(profile::ReadWinIniKeys("devices", kPrinterNamesBuffer),
                          kPrinterNamesBuffer);
}

std::vector<PrinterEntry> PrinterEntriesOf(const std::vector<std::string>& names,
                                           std::string (*valueOf)(const std::string& name)) {
    std::vector<PrinterEntry> entries;
    for (const std::string& name : names) {
        const std::string value = valueOf(name);
        std::size_t at = value.find(',');
        const std::string driver = DriverOfDevicesValue(value);
        // Here at stands on the comma before a port. With "DRV,LPT1:, COM1:" the first pass takes
        // "LPT1:", the second trims " COM1:" to "COM1:", and the missing third comma ends the
        // loop. A value without a comma gives no entry.
        while (at != std::string::npos) {
            const std::size_t next = value.find(',', at + 1);
            const std::string_view port = Trimmed(std::string_view(value).substr(
                at + 1, next == std::string::npos ? next : next - at - 1));
            if (!port.empty())
                entries.push_back(
                    {name + " on " + std::string(port), name, driver, std::string(port)});
            at = next;
        }
    }
    return entries;
}

std::vector<PrinterEntry> ReadPrinterEntries(const std::vector<std::string>& names) {
    return PrinterEntriesOf(names, DevicesValueOf);
}

int CurrentEntry(const std::vector<PrinterEntry>& entries, const DeviceSetting& current) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (plat::EqualNoCase(entries[i].name, current.name) &&
            plat::EqualNoCase(entries[i].port, Trimmed(current.port)))
            return static_cast<int>(i);
    return -1;
}

EntryChoice ChoiceOfEntry(std::string_view text) {
    EntryChoice c;
    // The last " on " is the one that counts, because a printer name can hold one itself: "Desk on
    // Hall on LPT1:" gives the name "Desk on Hall" and the port "LPT1:".
    const std::size_t on = text.rfind(" on ");
    c.name = Cut(text.substr(0, on), 32);
    const std::size_t space = text.rfind(' ');
    if (space != std::string_view::npos) c.port = std::string(text.substr(space + 1));
    return c;
}

std::string DriverOfDevicesValue(std::string_view value) {
    return std::string(Trimmed(value.substr(0, value.find(','))));
}

std::string DeviceValue(const EntryChoice& choice, std::string_view driver) {
    return choice.name + "," + std::string(driver) + "," + choice.port;
}

} // namespace qln
