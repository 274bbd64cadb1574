#pragma once
// Printer device contexts with their escapes, over Qt PrintSupport. A printer
// is (driver, printer name, port) as WIN.INI names it; the drivers are built
// in and a name read from a settings file only selects one:
//   "PDF"  - numbered PDF files ("QLN00001.PDF", ...) in the folder of the
//            printer's set-up (default C:\PRINTOUT), written through a
//            temporary file that end-document renames into place;
//   "CUPS" - a print queue of the system, through QPrinter's native format.
// Drawing of a page goes to the DC; the page reaches the document only at the
// new-page escape, so a page never ended is dropped, an aborted document
// leaves no output and a document with no page writes no file.

#include "platform/gdi/dc.h"
#include "platform/gdi/gdi_types.h"
#include "platform/kernel/file.h"

#include <QIODevice>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace plat {

// Results of the page and document escapes: positive on success, else one of
// these. The not-yet-reported bit is set in all of them as they are returned
// (no one has told the user); a caller that reports one clears it.
inline constexpr int kSpoolError = -1;       // general error
inline constexpr int kSpoolAppAbort = -2;    // the abort procedure said stop
inline constexpr int kSpoolUserAbort = -3;   // the user ended the job in the spooler
inline constexpr int kSpoolOutOfDisk = -4;   // the output could not be written
inline constexpr int kSpoolOutOfMemory = -5; // no memory for the page
inline constexpr int kSpoolNotReported = 0x4000;

// The escapes a printer DC carries out (numbers as on the original platform).
enum class PrinterEscape : int {
    NewFrame = 1,
    AbortDoc = 2,
    QueryEscSupport = 8,
    SetAbortProc = 9,
    StartDoc = 10,
    EndDoc = 11,
    DrawPatternRect = 25,
};

// Styles of the pattern rectangle.
enum class PatternStyle : int { Black = 0, Gray = 1 };

// Called at every page step with 0 while the page goes out; it may dispatch
// messages. False stops the job (the document is then aborted).
using AbortProc = std::function<bool(int code)>;

class PrinterOutput;
struct PrinterDocument;

class PrinterDC {
public:
    // A DC for the printer with the set-up kept in WIN.INI [<name>]; nullptr
    // when the driver is not built in or the printer cannot be had.
    static std::unique_ptr<PrinterDC> Create(std::string_view driver, std::string_view name,
                                             std::string_view port);
    // A document still open is aborted: it leaves no output.
    ~PrinterDC();
    PrinterDC(const PrinterDC&) = delete;
    PrinterDC& operator=(const PrinterDC&) = delete;

    // Where the current page is drawn, in device pixels (the text mapping mode).
    DC& Dc() { return *dc_; }

    // ---- escapes ----
    int SetAbortProc(AbortProc proc);
    // Starts the document; its name is the PDF's title or the queue's job name.
    int StartDoc(std::string_view documentName);
    // Ends the page: it goes into the document, then the abort procedure runs.
    int NewFrame();
    // Ends the document; a page not ended is dropped.
    int EndDoc();
    // Drops the document: nothing is printed, no file remains.
    int AbortDoc();
    bool QueryEscSupport(PrinterEscape escape) const;
    // Fills a rectangle (device pixels) black or with a gray of `percent` (10:
    // a light gray), as the printer itself does. Refused (kSpoolError) when the
    // escape is not supported.
    int DrawPatternRect(const Rect& rect, PatternStyle style, int percent);

    // The file the last document went to (PDF printer), as a DOS name; empty before.
    const std::string& OutputName() const;
    bool DocumentOpen() const;

private:
    PrinterDC() = default;
    // A fresh page for the DC to draw on; the one it had is dropped.
    void StartPage();
    // Ends the document without output.
    void Drop();
    std::unique_ptr<PrinterOutput> out_;
    std::unique_ptr<QPaintDevice> page_;
    std::unique_ptr<DC> dc_;
    std::unique_ptr<PrinterDocument> doc_;
    AbortProc abort_;
    int pagesEnded_ = 0;
};

// An information context for the printer: its device caps and default font,
// no drawing. nullptr when the driver is not built in.
std::unique_ptr<DC> CreatePrinterInformation(std::string_view driver, std::string_view name,
                                             std::string_view port);

// Whether a driver name (any case) is one of the built-in drivers.
bool HasPrinterDriver(std::string_view driver);

// Adds the system's print queues that WIN.INI [devices] lacks, as
// "<queue>=CUPS,CUPS:"; nothing is removed. Call once at start-up.
void AddSystemPrintQueues();

// ---- the PDF printer's file ----

// What the PDF printer's bytes go through on their way to the file. Write
// failures are kept: the printer looks at Failed() at every page step, since
// the PDF writer itself does not report them.
class PrintFileDevice : public QIODevice {
public:
    explicit PrintFileDevice(File file);
    ~PrintFileDevice() override;
    bool Failed() const { return failed_; }
    File& Output() { return file_; }
    bool isSequential() const override { return true; }

protected:
    // Writes to the file; the count written, short on a failure.
    virtual std::size_t WriteToFile(const char* data, std::size_t size);

private:
    qint64 readData(char* data, qint64 maxSize) final;
    qint64 writeData(const char* data, qint64 size) final;
    File file_;
    bool failed_ = false;
};

// Makes the device for the PDF printer's temporary file; tests put in one that
// fails part way, as a full disk does. Returns the previous factory (none: the
// plain device).
using PrintFileDeviceFactory = std::function<std::unique_ptr<PrintFileDevice>(File file)>;
PrintFileDeviceFactory SetPrintFileDeviceFactory(PrintFileDeviceFactory factory);

// The testing part's seam: called at every page step with the page's number
// in its document (1, 2, ...) before the abort procedure runs. Returns the
// previous hook.
using PageStepHook = std::function<void(int page)>;
PageStepHook SetPageStepHook(PageStepHook hook);

} // namespace plat
