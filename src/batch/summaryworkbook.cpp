/*
 * Lays out and fills the batch summary sheet in one of two ways. buildSummaryWorkbook builds it
 * all at once in memory; SummaryWriter writes it row by row through a SheetStreamWriter. Both use
 * the same helpers, so both produce the same layout. The order is fixed: column formats, header,
 * one row per input, totals row, then the methodology line with the page setup. A Totals value is
 * threaded through every writeInput call and read once by writeTotals.
 */
#include "batch/summaryworkbook.h"

#include "batch/batchtexts.h"
#include "methodology/methodologyfingerprint.h"
#include "spreadsheet/savexlsx.h"

#include <algorithm>
#include <array>
#include <optional>

namespace normativ {

namespace {

using namespace summary;

constexpr double kFontSize = 12;
const QString kFont = QStringLiteral("Times New Roman");

/// The columns' widths, in characters.
constexpr std::array<double, kColumns> kWidths{28, 46, 11, 15, 10, 18, 18, 18, 19, 19, 19, 60};

// Columns are numbered from 1 and the array from 0, so width(1) is 28 and width(12) is 60.
double width(int column) {
    return kWidths[static_cast<std::size_t>(column - 1)];
}

// The year as a number when it is a whole number, so that a spreadsheet sorts and
// filters it as one; otherwise the text the record holds.
CellValue yearValue(const QString& year) {
    // toInt accepts only a whole number in int range. Any other text, such as one containing
    // letters, stays text.
    bool ok = false;
    const int number = year.toInt(&ok);
    return ok ? CellValue::number(number) : CellValue::text(year);
}

// The height a row needs for its wrapped texts; numbers take one line.
double rowHeight(const Sheet& sheet, int row) {
    double height = 0;
    for (int column = 1; column <= kColumns; ++column) {
        const CellValue value = sheet.value(row, column);
        // A number, or an empty cell, is measured as "0", which is one line. The row takes the
        // tallest of the twelve columns.
        const QString text = value.isText() ? value.toText() : QStringLiteral("0");
        height = std::max(height, wrappedRowHeight(text, width(column), kFontSize));
    }
    return height;
}

// The columns' widths and formats: every cell written afterwards starts from its column's.
void layOutColumns(Sheet& sheet) {
    // The font of the whole table's columns, so that cells typed in later match.
    sheet.formatRange(RangeRef{1, 1, kMaxRows, kColumns}, [](CellFormat& f) {
        f.fontName = kFont;
        f.fontSize = kFontSize;
        f.vertical = VerticalAlignment::Center;
    });
    // Columns 1 and 2 (file and institution) and column 12 (status) wrap; the figure columns do
    // not.
    const RangeRef texts[] = {{1, kFileColumn, kMaxRows, kInstitutionColumn},
                              {1, kStatusColumn, kMaxRows, kStatusColumn}};
    for (const RangeRef& range : texts) {
        sheet.formatRange(range, [](CellFormat& f) { f.wrap = true; });
    }
    sheet.formatRange(RangeRef{1, kYearColumn, kMaxRows, kGroupsColumn},
                      [](CellFormat& f) { f.horizontal = HorizontalAlignment::Center; });
    // Columns 6 through 11 show two decimals, while the stored values keep full precision.
    sheet.formatRange(RangeRef{1, kEducationNormColumn, kMaxRows, kTotalSubsidyColumn},
                      [](CellFormat& f) { f.numberFormat = QStringLiteral("0.00"); });
    for (int column = 1; column <= kColumns; ++column) {
        sheet.setColumnWidth(column, column, width(column));
    }
    sheet.freezePanes(2, 1);
}

// Thin borders around every cell of a row of the table, and the height of its texts.
void finishTableRow(Sheet& sheet, int row) {
    // Must be called after all of a row's cells are set, because rowHeight reads them back.
    sheet.setBorders(RangeRef{row, 1, row, kColumns}, BorderStyle::Thin, BorderStyle::Thin);
    sheet.setRowHeight(row, rowHeight(sheet, row));
}

void writeHeader(Sheet& sheet) {
    for (int column = 1; column <= kColumns; ++column) {
        sheet.setText(1, column, batchTexts().summaryHeader[column - 1]);
    }
    sheet.formatRange(RangeRef{1, 1, 1, kColumns}, [](CellFormat& f) {
        f.bold = true;
        f.wrap = true;
        f.horizontal = HorizontalAlignment::Center;
    });
    finishTableRow(sheet, 1);
}

// What the totals row sums up, in input order.
struct Totals {
    // Only pupils, groups and the three subsidies are summed, so the normatives' cells stay blank
    // in the totals row.
    SummaryRow::Figures sums;
    int computed = 0;
    int inputs = 0;
};

void writeInput(Sheet& sheet, int row, const SummaryRow& input, Totals& totals) {
    sheet.setText(row, kFileColumn, input.fileName);
    if (!input.institution.isEmpty()) sheet.setText(row, kInstitutionColumn, input.institution);
    if (!input.year.isEmpty()) sheet.setValue(row, kYearColumn, yearValue(input.year));
    // A row that was not computed has no figures. Its figure cells stay blank, and it counts in
    // inputs but not in computed.
    if (const auto& f = input.figures) {
        const std::pair<int, double> figures[] = {
            {kPupilsColumn, f->pupils},
            {kGroupsColumn, f->groups},
            {kEducationNormColumn, f->educationNorm},
            {kMaintenanceNormColumn, f->maintenanceNorm},
            {kTotalNormColumn, f->totalNorm},
            {kEducationSubsidyColumn, f->educationSubsidy},
            {kMaintenanceSubsidyColumn, f->maintenanceSubsidy},
            {kTotalSubsidyColumn, f->totalSubsidy},
        };
        for (const auto& [column, value] : figures) sheet.setNumber(row, column, value);
        totals.sums.pupils += f->pupils;
        totals.sums.groups += f->groups;
        totals.sums.educationSubsidy += f->educationSubsidy;
        totals.sums.maintenanceSubsidy += f->maintenanceSubsidy;
        totals.sums.totalSubsidy += f->totalSubsidy;
        ++totals.computed;
    }
    sheet.setText(row, kStatusColumn, input.status);
    ++totals.inputs;
    finishTableRow(sheet, row);
}

void writeTotals(Sheet& sheet, int row, const Totals& totals) {
    sheet.setText(row, kFileColumn, batchTexts().totals);
    sheet.setNumber(row, kPupilsColumn, totals.sums.pupils);
    sheet.setNumber(row, kGroupsColumn, totals.sums.groups);
    sheet.setNumber(row, kEducationSubsidyColumn, totals.sums.educationSubsidy);
    sheet.setNumber(row, kMaintenanceSubsidyColumn, totals.sums.maintenanceSubsidy);
    sheet.setNumber(row, kTotalSubsidyColumn, totals.sums.totalSubsidy);
    // Example: five inputs with three computed fills the template with the computed label, 3 and
    // 5.
    sheet.setText(
        row, kStatusColumn,
        batchTexts().computedOf.arg(batchTexts().computed).arg(totals.computed).arg(totals.inputs));
    sheet.formatRange(RangeRef{row, 1, row, kColumns}, [](CellFormat& f) { f.bold = true; });
    finishTableRow(sheet, row);
}

// Which methodology the figures come from, two rows under the table on one line; then
// the page setup, which prints down to it.
void writeMethodology(Sheet& sheet, int totalsRow, const QString& line) {
    // Leaves one blank row between the totals and this line, so totals on row 7 put it on row 9.
    const int row = totalsRow + 2;
    sheet.setText(row, kFileColumn, line);
    // Wrapping is turned off for this one cell, so the long line runs across the columns instead
    // of making the row tall.
    sheet.formatRange(RangeRef{row, kFileColumn, row, kFileColumn},
                      [](CellFormat& f) { f.wrap = false; });

    // Landscape across one page, the captions on every page.
    PageSetup print;
    print.paper = PageSetup::Paper::A4;
    print.landscape = true;
    print.fit = PageSetup::Fit{1, 0};
    print.margins = PageSetup::Margins{0.4, 0.4, 0.6, 0.75};
    // The print area ends at the methodology line, so that line is printed together with the
    // table.
    print.printArea = RangeRef{1, 1, row, kColumns};
    print.repeatedRows = PageSetup::Rows{1, 1};
    print.footer = printFooter({batchTexts().summarySheet});
    sheet.setPageSetup(print);
}

}  // namespace

// With n inputs, the header is on row 1, the inputs on rows 2 to n+1, the totals on n+2 and the
// methodology on n+4. With no rows, the totals sit on row 2 with zero sums and "0 of 0" computed.
Workbook buildSummaryWorkbook(const std::vector<SummaryRow>& rows, const Methodology& methodology) {
    Workbook book;
    Sheet& sheet = book.addSheet(batchTexts().summarySheet);
    layOutColumns(sheet);
    writeHeader(sheet);
    Totals totals;
    int row = kFirstInputRow;
    for (const SummaryRow& input : rows) writeInput(sheet, row++, input, totals);
    writeTotals(sheet, row, totals);
    writeMethodology(sheet, row, methodologyLine(methodology));
    return book;
}

struct SummaryWriter::Private {
    // The rows not written yet, over the summary's columns.
    Workbook rows;
    // Opened in open() on the rows workbook; add() and finish() both write through it.
    std::unique_ptr<SheetStreamWriter> writer;
    // The methodology line, worked out once in open() and written only by finish().
    QString methodology;
    Totals totals;
    // Where the next input's row goes; finish() puts the totals row here.
    int nextRow = kFirstInputRow;
};

SummaryWriter::SummaryWriter() : d_(std::make_unique<Private>()) {}

SummaryWriter::~SummaryWriter() = default;

Result<std::unique_ptr<SummaryWriter>> SummaryWriter::open(const QString& path,
                                                           const Methodology& methodology) {
    using R = Result<std::unique_ptr<SummaryWriter>>;
    // Built with new because the constructor is private.
    std::unique_ptr<SummaryWriter> summary(new SummaryWriter);
    Private& d = *summary->d_;
    d.methodology = methodologyLine(methodology);
    layOutColumns(d.rows.addSheet(batchTexts().summarySheet));
    auto writer = SheetStreamWriter::open(d.rows, path);
    // On failure the SummaryWriter being built is destroyed along with summary.
    if (!writer) return R::failure(writer.error());
    d.writer = std::move(*writer);
    writeHeader(d.rows.sheet(1));
    // The header is written and flushed right away, so the file holds it before any input arrives.
    if (Status written = d.writer->writeRows(d.rows); !written) {
        return R::failure(written.error());
    }
    return R::success(std::move(summary));
}

// Needs a successful open(). Each call places one row in call order and updates the running totals
// at the same time.
Status SummaryWriter::add(const SummaryRow& row) {
    writeInput(d_->rows.sheet(1), d_->nextRow++, row, d_->totals);
    return d_->writer->writeRows(d_->rows);
}

// Call once, after the last add(). The totals row lands just after the last input and the
// methodology two rows lower, as in buildSummaryWorkbook.
Status SummaryWriter::finish() {
    Sheet& sheet = d_->rows.sheet(1);
    writeTotals(sheet, d_->nextRow, d_->totals);
    writeMethodology(sheet, d_->nextRow, d_->methodology);
    return d_->writer->finish(d_->rows);
}

}  // namespace normativ
