/*
 * Prints documents by recording each page as a picture and playing it into an output, either a PDF
 * file or a system print queue. PrinterDC owns the page being drawn, the DC that draws on it and
 * the PrinterOutput behind them. StartDoc opens the output, each NewFrame plays the current page
 * and starts a fresh one, and EndDoc finishes the output; a failure or an abort on the way goes
 * through Drop, which discards it. The painter on the output must end before that output is
 * finished or discarded, since both destroy the device it paints on.
 */
#include "platform/print/printer.h"

#include "platform/gdi/logfont.h"
#include "platform/gdi/qt_bridge.h"
#include "platform/kernel/char_case.h"
#include "platform/kernel/dos_path.h"
#include "platform/kernel/profile.h"
#include "platform/print/printer_setup.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

namespace plat {

// Where the pages of a document go: a PDF file or a print queue. The device
// is painted on only from the first page on, so a document without pages
// leaves nothing behind.
class PrinterOutput {
public:
    virtual ~PrinterOutput() = default;
    // Prepares the document; false when it cannot be started.
    virtual bool Open(const QString& title) = 0;
    virtual QPagedPaintDevice* Device() = 0;
    // True once a write went wrong.
    virtual bool Failed() = 0;
    // After the last page (the painter has ended): puts the output in place.
    virtual bool Finish(bool anyPage) = 0;
    // Drops everything written.
    virtual void Discard() = 0;

    // Filled in by OutputFor before anyone calls Open, which takes the resolution, paper and
    // folder from it.
    PrinterSetup setup;
    // The finished file's DOS name, set by PdfOutput once the file has its final name. It stays
    // empty for a print queue.
    std::string outputName;
};

namespace {

PrintFileDeviceFactory& DeviceFactory() {
    static PrintFileDeviceFactory factory;
    return factory;
}

PageStepHook& StepHook() {
    static PageStepHook hook;
    return hook;
}

QPageLayout LayoutOf(const PrinterSetup& s) {
    // Indexed by the value of s.paper, so the order here has to follow that enumeration.
    static constexpr QPageSize::PageSizeId kIds[] = {QPageSize::Letter, QPageSize::Legal,
                                                     QPageSize::A4, QPageSize::Statement};
    return QPageLayout(QPageSize(kIds[static_cast<int>(s.paper)]),
                       s.orientation == PaperOrientation::Landscape ? QPageLayout::Landscape
                                                                    : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// One page being drawn: a recording with the printer's size and resolution,
// played into the document when the page is ended.
class PagePicture final : public QPicture {
public:
    explicit PagePicture(const PrinterSetup& s)
        : px_(PagePixels(s)), mm_(PageMillimetres(s)), dpi_(s.dpi) {}

protected:
    // The DC's painter asks the picture for its size and resolution, so answering with the
    // printer's values lets callers lay out a page in printer pixels. Pixels and millimetres must
    // describe the same sheet as dpi_.
    int metric(PaintDeviceMetric m) const override {
        switch (m) {
        case PdmWidth:
            return px_.cx;
        case PdmHeight:
            return px_.cy;
        case PdmWidthMM:
            return mm_.cx;
        case PdmHeightMM:
            return mm_.cy;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return dpi_;
        case PdmDepth:
            return 24;
        default:
            return QPicture::metric(m);
        }
    }

private:
    Size px_, mm_;
    int dpi_;
};

// ---- the PDF printer ----

constexpr int kMaxFileNumber = 99999;

std::string InFolder(const std::string& folder, std::string_view file) {
    std::string name = folder;
    // A root such as "C:\" already ends in a backslash and must not get a second one.
    if (!name.empty() && name.back() != '\\') name += '\\';
    name += file;
    return name;
}

// Makes the folder and whatever of its parents is missing.
bool MakeFolder(const std::string& folder) {
    if (DirectoryExists(folder)) return true;
    const std::optional<std::string> q = QualifyDosName(folder);
    if (!q) return false;
    // The search starts at index 3, past "C:\". For "C:\A\B" it makes "C:\A" first; then find
    // gives npos, substr takes the whole name, and the loop ends after "C:\A\B".
    for (std::size_t at = q->find('\\', 3);; at = q->find('\\', at + 1)) {
        const std::string part = q->substr(0, at);
        if (!DirectoryExists(part) && MakeDirectory(part) != FileError::None) return false;
        if (at == std::string::npos) break;
    }
    return DirectoryExists(folder);
}

// "QLN00001.PDF": the number one above the highest there.
std::string NextPdfName(const std::string& folder) {
    int highest = 0;
    if (auto list = ListDirectory(InFolder(folder, "QLN?????.PDF")))
        for (const DirEntry& e : *list) {
            int n = 0;
            // Upper-casing lets "qln00041.pdf" count as well, and names without a number are
            // passed over. With 41 as the highest, the result is "QLN00042.PDF"; gaps lower down
            // are not filled.
            if (std::sscanf(AnsiUpper(e.name).c_str(), "QLN%5d.PDF", &n) == 1)
                highest = std::max(highest, n);
        }
    char name[32];
    std::snprintf(name, sizeof name, "QLN%05d.PDF", std::min(highest + 1, kMaxFileNumber));
    return name;
}

// Writes the PDF under a temporary name in the target folder and renames it at the end, so a
// half-written document does not appear under a QLN name. A non-empty temp_ means that file exists
// and belongs to this object; whoever renames or deletes it must clear temp_, or Discard would
// delete it again.
class PdfOutput final : public PrinterOutput {
public:
    ~PdfOutput() override { Discard(); }

    bool Open(const QString& title) override {
        if (!MakeFolder(setup.directory)) return false;
        File file;
        // Tries "~QLN0000.TMP" up to "~QLN9999.TMP" and takes the first name that is free and can
        // be created. A name that fails to open is passed over like one in use.
        for (int n = 0; n < 10000 && !file.IsOpen(); ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "~QLN%04d.TMP", n);
            const std::string candidate = InFolder(setup.directory, name);
            if (FileExists(candidate)) continue;
            file = File::Open(candidate, OpenMode::Create);
            if (file.IsOpen()) temp_ = candidate;
        }
        if (!file.IsOpen()) return false;
        // The file moves into the device, which owns it from here on; temp_ keeps just the name.
        // An installed factory may return null, which is handled like a device that does not open.
        device_ = DeviceFactory() ? DeviceFactory()(std::move(file))
                                  : std::make_unique<PrintFileDevice>(std::move(file));
        if (!device_ || !device_->open(QIODevice::WriteOnly)) {
            device_.reset();
            DeleteFile(temp_);
            temp_.clear();
            return false;
        }
        writer_ = std::make_unique<QPdfWriter>(device_.get());
        writer_->setTitle(title);
        writer_->setCreator(QString());
        writer_->setResolution(setup.dpi);
        writer_->setPageLayout(LayoutOf(setup));
        return true;
    }

    QPagedPaintDevice* Device() override { return writer_.get(); }
    bool Failed() override { return device_ && device_->Failed(); }

    bool Finish(bool anyPage) override {
        // The writer holds a plain pointer to the device, so it has to go first.
        writer_.reset();
        if (!device_) return false;
        // Data is synced and the file closed before the rename, so that the final name stands for
        // complete contents. A failed write, sync or close leads to Discard instead.
        const bool written = !device_->Failed() && device_->Output().Sync();
        device_->close();
        const bool closed = device_->Output().Close();
        device_.reset();
        if (!anyPage || !written || !closed) {
            Discard();
            // A document without pages leaves no file but still counts as a success, provided the
            // writes went well.
            return !anyPage && written;
        }
        // The number is worked out again on each try, because another program may take the name
        // between the listing and the rename.
        for (int tries = 0; tries < 100; ++tries) {
            const std::string name = InFolder(setup.directory, NextPdfName(setup.directory));
            if (RenameFile(temp_, name) == FileError::None) {
                outputName = name;
                temp_.clear();
                return true;
            }
        }
        Discard();
        return false;
    }

    void Discard() override {
        writer_.reset();
        device_.reset();
        // Comes after the device is gone, so the file is no longer held open when it is deleted.
        // With temp_ already empty nothing happens, which lets the destructor run this after a
        // successful Finish.
        if (!temp_.empty()) DeleteFile(temp_);
        temp_.clear();
    }

private:
    std::unique_ptr<PrintFileDevice> device_;
    std::unique_ptr<QPdfWriter> writer_;
    std::string temp_;
};

// ---- the system's print queues ----

class QueueOutput final : public PrinterOutput {
public:
    explicit QueueOutput(std::string queue) : queue_(std::move(queue)) {}

    // The queue name has to be set before isValid, which answers for the printer chosen. A false
    // return leaves printer_ set, but no document is open, and the next Open replaces it.
    bool Open(const QString& title) override {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer_->setPrinterName(ToQt(queue_));
        if (!printer_->isValid()) return false;
        printer_->setOutputFormat(QPrinter::NativeFormat);
        printer_->setResolution(setup.dpi);
        printer_->setFullPage(true);
        printer_->setPageLayout(LayoutOf(setup));
        printer_->setDocName(title);
        return true;
    }
    QPagedPaintDevice* Device() override { return printer_.get(); }
    bool Failed() override { return printer_ && printer_->printerState() == QPrinter::Error; }
    bool Finish(bool) override {
        // Read before the printer is released, since Failed reports false once there is none.
        const bool ok = !Failed();
        printer_.reset();
        return ok;
    }
    void Discard() override {
        if (printer_) printer_->abort();
        printer_.reset();
    }

private:
    std::string queue_;
    std::unique_ptr<QPrinter> printer_;
};

// Gives null for a driver name that is neither of the two known ones. Nothing is opened yet, so
// this also serves callers that just need the setup.
std::unique_ptr<PrinterOutput> OutputFor(std::string_view driver, std::string_view name) {
    std::unique_ptr<PrinterOutput> out;
    if (EqualNoCase(driver, kPdfDriver))
        out = std::make_unique<PdfOutput>();
    else if (EqualNoCase(driver, kQueueDriver))
        out = std::make_unique<QueueOutput>(std::string(name));
    else
        return nullptr;
    out->setup = ReadPrinterSetup(driver, name);
    return out;
}

// The printer's own font: Courier, 12 points (10 characters an inch).
Font DefaultPrinterFont(int dpi) {
    LogFont lf;
    lf.face = "Courier";
    // Adding 36, half of 72, rounds to the nearest pixel: at 100 dpi, 1236 / 72 gives 17 where the
    // exact height is 16.67. The negative sign asks for character height rather than cell height,
    // as in a Windows LOGFONT.
    lf.height = -(12 * dpi + 36) / 72;
    lf.pitchAndFamily = pitchfamily::kFixedPitch | pitchfamily::kModern;
    return Font::Create(lf);
}

} // namespace

// ---- the printer DC ----

struct PrinterDocument {
    QPainter painter; // on the output device, from the first page on
    bool open = false;
};

std::unique_ptr<PrinterDC> PrinterDC::Create(std::string_view driver, std::string_view name,
                                             std::string_view port) {
    if (name.empty() || port.empty()) return nullptr;
    std::unique_ptr<PrinterOutput> out = OutputFor(driver, name);
    if (!out) return nullptr;
    // A queue that the system no longer lists is refused here, before any DC exists; the PDF
    // printer needs no such check.
    if (EqualNoCase(driver, kQueueDriver) &&
        !QPrinterInfo::availablePrinterNames().contains(ToQt(name)))
        return nullptr;
    std::unique_ptr<PrinterDC> dc(new PrinterDC);
    dc->page_ = std::make_unique<PagePicture>(out->setup);
    // The DC paints on the picture through a plain pointer, so page_ has to stay alive until the
    // DC is moved to another one.
    dc->dc_ = std::make_unique<DC>(dc->page_.get());
    dc->dc_->SelectObject(DefaultPrinterFont(out->setup.dpi));
    dc->out_ = std::move(out);
    return dc;
}

PrinterDC::~PrinterDC() {
    // A document still open is dropped, so forgetting EndDoc leaves no partial output.
    if (DocumentOpen()) AbortDoc();
}

bool PrinterDC::DocumentOpen() const {
    return doc_ && doc_->open;
}

const std::string& PrinterDC::OutputName() const {
    return out_->outputName;
}

// NewFrame calls the procedure after each page, and a false answer from it cancels the document.
// An empty one turns the check off.
int PrinterDC::SetAbortProc(AbortProc proc) {
    abort_ = std::move(proc);
    return 1;
}

int PrinterDC::StartDoc(std::string_view documentName) {
    if (DocumentOpen()) return kSpoolError;
    // Cleared first, so that a failed document does not show the name of the one before.
    out_->outputName.clear();
    if (!out_->Open(ToQt(documentName))) return kSpoolError;
    doc_ = std::make_unique<PrinterDocument>();
    doc_->open = true;
    pagesEnded_ = 0;
    // Gives the document a clean first page; whatever was drawn on the DC before StartDoc is lost.
    StartPage();
    return 1;
}

void PrinterDC::StartPage() {
    auto next = std::make_unique<PagePicture>(out_->setup);
    // The DC must move to the new picture before the assignment below destroys the old one.
    dc_->ContinueOn(next.get());
    page_ = std::move(next);
}

int PrinterDC::NewFrame() {
    if (!DocumentOpen()) return kSpoolError;
    // The page drawn so far goes into the document; a fresh one takes its place.
    std::unique_ptr<QPaintDevice> finished = std::move(page_);
    // Moves the DC off the finished picture before that picture is played; the local pointer keeps
    // it alive until then.
    StartPage();
    QPainter& p = doc_->painter;
    // The painter is begun on the first page only, and later pages advance the same device with
    // newPage.
    bool ok = pagesEnded_ == 0 ? p.begin(out_->Device()) : out_->Device()->newPage();
    if (ok) {
        // Saving and restoring keeps the scale from building up from page to page.
        p.save();
        // Playing scales a picture from the default resolution to the
        // device's; this page was drawn in the device's own pixels already.
        const QPicture plain;
        const QPaintDevice* device = out_->Device();
        // With a default of 96 and a device of 600 dpi this is 0.16, which cancels the factor 600
        // / 96 that play applies.
        p.scale(qreal(plain.logicalDpiX()) / device->logicalDpiX(),
                qreal(plain.logicalDpiY()) / device->logicalDpiY());
        static_cast<QPicture*>(finished.get())->play(&p);
        p.restore();
    }
    ++pagesEnded_;
    // Tested before ok, because a write error can also make the page change fail, and the caller
    // should then hear of the disk rather than a general error.
    if (out_->Failed()) {
        Drop();
        return kSpoolOutOfDisk;
    }
    if (!ok) {
        Drop();
        return kSpoolError;
    }
    // Runs before the abort procedure and gets the number of pages ended so far, 1 after the
    // first.
    if (StepHook()) StepHook()(pagesEnded_);
    if (abort_ && !abort_(0)) {
        Drop();
        return kSpoolAppAbort;
    }
    return 1;
}

int PrinterDC::EndDoc() {
    if (!DocumentOpen()) return kSpoolError;
    if (doc_->painter.isActive()) doc_->painter.end();
    // Asked after the painter has ended, so that errors in its last writes are seen, and before
    // Finish, which destroys the device that remembers them.
    const bool failed = out_->Failed();
    const bool ok = out_->Finish(pagesEnded_ > 0) && !failed;
    doc_.reset();
    StartPage(); // the page not ended is gone
    if (ok) return 1;
    return failed ? kSpoolOutOfDisk : kSpoolError;
}

int PrinterDC::AbortDoc() {
    if (!DocumentOpen()) return kSpoolError;
    Drop();
    return 1;
}

// Ends the painter first, because Discard destroys the device under it. The fresh page at the end
// leaves the DC usable, so a new StartDoc can follow.
void PrinterDC::Drop() {
    if (doc_ && doc_->painter.isActive()) doc_->painter.end();
    out_->Discard();
    doc_.reset();
    StartPage();
}

bool PrinterDC::QueryEscSupport(PrinterEscape escape) const {
    switch (escape) {
    case PrinterEscape::NewFrame:
    case PrinterEscape::AbortDoc:
    case PrinterEscape::QueryEscSupport:
    case PrinterEscape::SetAbortProc:
    case PrinterEscape::StartDoc:
    case PrinterEscape::EndDoc:
        return true;
    case PrinterEscape::DrawPatternRect:
        return out_->setup.patternRects;
    }
    return false;
}

int PrinterDC::DrawPatternRect(const Rect& rect, PatternStyle style, int percent) {
    if (!QueryEscSupport(PrinterEscape::DrawPatternRect)) return kSpoolError;
    // Turns a percentage of black into a grey level: 0 gives 255 (white), 25 gives 255 - 63 = 192
    // and 100 gives 0 (black). Values outside 0 to 100 are clamped, and the Black style ignores
    // the percentage.
    const int level = 255 - 255 * std::clamp(percent, 0, 100) / 100;
    const QColor colour =
        style == PatternStyle::Black ? QColor(Qt::black) : QColor(level, level, level);
    dc_->Painter().fillRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()), colour);
    return 1;
}

// Builds a DC for measuring with the printer's size, resolution and default font, and opens no
// output. Unlike PrinterDC::Create, it does not ask the system whether the queue exists.
std::unique_ptr<DC> CreatePrinterInformation(std::string_view driver, std::string_view name,
                                             std::string_view port) {
    if (name.empty() || port.empty()) return nullptr;
    std::unique_ptr<PrinterOutput> out = OutputFor(driver, name);
    if (!out) return nullptr;
    PagePicture reference(out->setup);
    std::unique_ptr<DC> dc = DC::CreateInformation(&reference);
    dc->SelectObject(DefaultPrinterFont(out->setup.dpi));
    return dc;
}

bool HasPrinterDriver(std::string_view driver) {
    return EqualNoCase(driver, kPdfDriver) || EqualNoCase(driver, kQueueDriver);
}

void AddSystemPrintQueues() {
    const std::vector<std::string> known = ProfileKeys("devices");
    for (const QString& queue : QPrinterInfo::availablePrinterNames()) {
        const std::string name = FromQt(queue);
        // An '=' or a line break cannot be part of a key in a settings file, so queues with such
        // names, or with square brackets, are left out.
        if (name.empty() || name.find_first_of("=[]\r\n") != std::string::npos) continue;
        const bool listed = std::any_of(known.begin(), known.end(),
                                        [&](const std::string& k) { return EqualNoCase(k, name); });
        // Entries already there are not rewritten, so a changed value for a queue is kept.
        if (!listed) WriteProfileString("devices", name, "CUPS,CUPS:");
    }
}

// ---- the file device ----

PrintFileDevice::PrintFileDevice(File file) : file_(std::move(file)) {}

PrintFileDevice::~PrintFileDevice() = default;

std::size_t PrintFileDevice::WriteToFile(const char* data, std::size_t size) {
    return file_.Write(data, size);
}

qint64 PrintFileDevice::readData(char*, qint64) {
    return -1;
}

qint64 PrintFileDevice::writeData(const char* data, qint64 size) {
    // A failure is final: after one short write every later one is refused, so the file cannot go
    // on with a gap in it. Failed() reports it to the output.
    if (failed_) return -1;
    const std::size_t n = WriteToFile(data, static_cast<std::size_t>(size));
    if (n < static_cast<std::size_t>(size)) {
        failed_ = true;
        setErrorString(QStringLiteral("The printer's file could not be written."));
        return -1;
    }
    return size;
}

// Returns the factory that was in place, so a caller can put it back afterwards. An empty factory
// brings back the plain PrintFileDevice.
PrintFileDeviceFactory SetPrintFileDeviceFactory(PrintFileDeviceFactory factory) {
    return std::exchange(DeviceFactory(), std::move(factory));
}

PageStepHook SetPageStepHook(PageStepHook hook) {
    return std::exchange(StepHook(), std::move(hook));
}

} // namespace plat
