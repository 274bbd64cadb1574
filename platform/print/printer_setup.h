#pragma once
// The set-up of a printer (paper, orientation, and for the PDF printer its
// folder and resolution), kept in WIN.INI [<printer name>], and the drivers'
// own set-up dialog, the stand-in for a printer driver's set-up entry.

#include "platform/gdi/gdi_types.h"
#include "platform/kernel/handles.h"

#include <string>
#include <string_view>

namespace plat {

enum class PaperSize { Letter, Legal, A4, Statement }; // Statement: 5.5 x 8.5 in
enum class PaperOrientation { Portrait, Landscape };

struct PrinterSetup {
    PaperSize paper = PaperSize::Letter;
    PaperOrientation orientation = PaperOrientation::Portrait;
    int dpi = 300;                          // 300 or 600 (PDF); the queues print at 300
    std::string directory = "C:\\PRINTOUT"; // PDF: where the files go
    bool patternRects = true;               // PDF: the pattern-rectangle escape is there
};

// Built-in driver names (compare without regard to case).
inline constexpr std::string_view kPdfDriver = "PDF";
inline constexpr std::string_view kQueueDriver = "CUPS";

// The set-up of a printer; defaults for keys that are missing or wrong.
PrinterSetup ReadPrinterSetup(std::string_view driver, std::string_view name);
// Writes it to WIN.INI [<name>]; false when WIN.INI could not be saved.
bool WritePrinterSetup(std::string_view driver, std::string_view name, const PrinterSetup& setup);
// The paper in device pixels at the set-up's resolution, oriented.
Size PagePixels(const PrinterSetup& setup);
// The paper in millimetres, oriented.
Size PageMillimetres(const PrinterSetup& setup);

// Template number of the drivers' set-up dialog (its template lives here).
inline constexpr int kPrinterSetupTemplate = 6110;
// Control ids of that dialog.
enum PrinterSetupControl : int {
    kSetupPaper = 101,    // combo box: the four paper sizes
    kSetupPortrait = 110, // radio buttons
    kSetupLandscape = 111,
    kSetupDirectory = 120, // PDF: edit, the folder
    kSetup300 = 130,       // PDF: radio buttons, the resolution
    kSetup600 = 131,
};

// Shows the driver's own set-up dialog for the printer and keeps what the
// user chose. False when the driver is not built in (nothing is shown) or the
// user cancelled.
bool RunPrinterSetupDialog(HWnd owner, std::string_view driver, std::string_view name,
                           std::string_view port);

} // namespace plat
