// The report file's table decoder on arbitrary bytes: it must refuse or
// accept without reading past the input; what it accepts encodes back to the
// same tables, and every row text and shown cell lies inside the input.
#include "organizer/reports/report_file.h"
#include "organizer/reports/report_numbers.h"
#include "organizer/reports/report_state.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    qln::ReportTables t;
    if (qln::DecodeReportTables(bytes, size, t) != qln::ReportCheck::Ok) return 0;
    // The tables encoded again, with the rest of the input behind them, read the same.
    const std::string head = qln::EncodeReportTables(t);
    if (head.size() != qln::ReportTablesEnd(t.StoredColumns(), t.StoredRows())) std::abort();
    std::vector<std::uint8_t> again(head.begin(), head.end());
    again.insert(again.end(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size()),
                 bytes.end());
    qln::ReportTables decoded;
    if (qln::DecodeReportTables(again, again.size(), decoded) != qln::ReportCheck::Ok ||
        !(decoded == t))
        std::abort();
    if (t.header.size() > qln::kReportHeaderMax) std::abort();

    qln::ReportState s;
    s.path = "X";
    s.table = t;
    // At most a bounded number of rows and columns per input.
    const int rows = std::min(qln::ReportRowCount(s), 64);
    const int columns = std::min(qln::ReportColumnCount(s), 64);
    for (int r = 0; r < rows; ++r) {
        std::string_view text;
        if (r < static_cast<int>(t.rows.size())) {
            const qln::ReportRow& row = t.rows[static_cast<std::size_t>(r)];
            if (static_cast<std::uint64_t>(row.offset) + row.length > size) std::abort();
            text = std::string_view(reinterpret_cast<const char*>(data) + row.offset, row.length);
        }
        for (int c = 0; c < columns; ++c) {
            std::string cell = qln::ShownCell(s, r, c, text);
            qln::NumericTally tally;
            tally.Add(cell);
            if (tally.numeric) (void)qln::FormatReportNumber(tally.sum);
        }
    }
    (void)qln::HeaderLinesOf(t.header);
    (void)qln::HeaderFieldsOf(t.header);
    return 0;
}
