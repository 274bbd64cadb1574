#pragma once
// The print-job frame every printing operation runs in, its logic part: the
// job's state, the default-printer setting taken apart, the message a spooler
// result gets, and the printer list of the printer set-up dialog.

#include "platform/kernel/handles.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qln {

struct PrintJobState {
    bool PrintAborted = false; // Cancel in the abort box; printing stops at its next page step
    bool errorFlag = false;    // set by ReportPrintError; the document is then not ended
    int PrintLineHeight = 0;   // device units, from the printer's font
    int PrintCharWidth = 0;
    plat::HWnd AbortBox = nullptr; // while a job runs
};

PrintJobState& PrintJob();

// WIN.INI [windows] device: "printer name,driver,port".
struct DeviceSetting {
    std::string name;   // at most 31 characters
    std::string driver; // at most 31
    std::string port;   // the rest, at most 32
};
inline constexpr std::size_t kMaxPrinterName = 31;
inline constexpr std::size_t kMaxDriverName = 31;
inline constexpr std::size_t kMaxPortName = 32;

DeviceSetting SplitDevice(std::string_view device);
// The default printer as WIN.INI names it (fields empty when there is none).
DeviceSetting ReadDefaultPrinter();

// The message of a spooler result: 114, 115 or 99 for a result the user has
// not been told of yet (the not-reported bit set), 0 for the aborts and for
// results already reported.
int PrintErrorMessage(int code);

// ---- the printer set-up dialog's list ----

// The [devices] names as the dialog reads them, in a 545-byte buffer.
inline constexpr std::size_t kPrinterNamesBuffer = 545;
// Each [devices] value is read into 110 bytes.
inline constexpr std::size_t kDevicesValueBuffer = 110;

struct PrinterNames {
    std::vector<std::string> names; // the complete names only
    bool truncated = false;         // the list filled the buffer
};
// The printer names of a buffer of NUL-ended names holding `buffer`;
// truncated when it is full (size - 2 characters), the last name then dropped.
PrinterNames PrinterNamesOf(std::string_view buffer, std::size_t bufferSize);
PrinterNames ReadPrinterNames();

struct PrinterEntry {
    std::string text;   // "<name> on <port>"
    std::string name;   // the printer
    std::string driver; // from its [devices] value
    std::string port;
};
// "name on port" for every port of every printer ([devices] values read with
// `valueOf`), in the order of the names.
std::vector<PrinterEntry> PrinterEntriesOf(const std::vector<std::string>& names,
                                           std::string (*valueOf)(const std::string& name));
std::vector<PrinterEntry> ReadPrinterEntries(const std::vector<std::string>& names);
// The entry that the current setting names (name and port, ignoring case), or -1.
int CurrentEntry(const std::vector<PrinterEntry>& entries, const DeviceSetting& current);

// What OK takes from a list line: the name before its last " on " (at most 32
// characters) and the port after its last space.
struct EntryChoice {
    std::string name, port;
};
EntryChoice ChoiceOfEntry(std::string_view text);
// The driver of a [devices] value: the text up to its first comma.
std::string DriverOfDevicesValue(std::string_view value);
// The "device" value written for a choice.
std::string DeviceValue(const EntryChoice& choice, std::string_view driver);

} // namespace qln
