/*
 * Turns the bytes of a workbook into the store's institution record and distribution table, or
 * refuses with a reason. loadWorkbookFileIntoStore reads the file under a size cap and passes the
 * bytes to loadWorkbookIntoStore. That function opens the workbook, recognises its kind by a
 * marker number on the first sheet and lets a Reader fill copies of the record and the
 * distribution. A Reader read method stops at the first bad cell. Only after a read succeeds does
 * commit copy the results into the store, so a refused load leaves the store unchanged.
 */
#include "reports/workbookloader.h"

#include "model/numbers.h"
#include "reports/cellinput.h"
#include "reports/loadertexts.h"
#include "reports/savedreport.h"
#include "spreadsheet/celladdress.h"
#include "spreadsheet/loadedworkbook.h"
#include "spreadsheet/openworkbook.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cmath>
#include <optional>

namespace normativ {

namespace {

// The least number of sheets requireSheets accepts for each kind; extra sheets are allowed.
constexpr int kStatisticalSheets = 6;
constexpr int kSavedReportSheets = 2;

/// The columns of a statistical form's record rows (sheet 2, record i at row i + 6).
constexpr int kFormFirstRecordRow = 7;
constexpr int kFormAgeColumn = 2;           // B
constexpr int kFormStayColumn = 28;         // AB
constexpr int kFormOrientationColumn = 58;  // BF
constexpr int kFormPupilsColumn = 99;       // CU

// Names a cell in refusal messages by sheet number and an address such as "B7".
QString where(int sheet, int row, int column) {
    return loaderTexts().cell.arg(sheet).arg(cellAddress(row, column));
}

// A text cell holding only whitespace counts as nothing entered, the same as an empty cell.
bool isBlankText(const CellValue& cell) {
    return cell.isText() && cell.toText().trimmed().isEmpty();
}

/// Reads one workbook into copies of the record and the distribution.
class Reader {
  public:
    // The record and the distribution are held by value, so reading never touches the store. The
    // locale is used for every number conversion and for shown().
    Reader(const LoadedWorkbook& book, const Store& store)
        : book_(book),
          locale_(store.locale),
          record_(store.record),
          distribution_(store.distribution) {}

    // Reads the choices, name and year, then the answers, then the record count in A4 of sheet 2,
    // then each record row. An early return leaves the copies half filled, which does no harm
    // because commit is not called after it.
    [[nodiscard]] Status readStatisticalForm() {
        if (Status s = requireSheets(kStatisticalSheets); !s) return s;
        readFormChoices();
        record_.institutionName = fieldFromCell(cell(1, u"L17"));
        record_.planningYear = fieldFromCell(cell(1, u"BI9"));
        for (const AnswerDescriptor& info : answerTable()) {
            const auto ref = parseCellRef(std::string_view(info.formCell.address));
            if (Status s = readAnswer(info, info.formCell.sheet, ref->row, ref->column); !s)
                return s;
        }
        const Result<int> count = recordCount(2, 4, 1);  // A4
        if (!count) return Status::failure(count.error());
        for (int r = 1; r <= count.value(); ++r) {
            // Record 1 is at row 7 and record 3 at row 9.
            const int row = kFormFirstRecordRow + r - 1;
            readFormKind(r, Kind::AgeClass, row, kFormAgeColumn);
            readFormKind(r, Kind::StayMode, row, kFormStayColumn);
            readFormKind(r, Kind::Orientation, row, kFormOrientationColumn);
            if (Status s = readPupils(r, 2, row, kFormPupilsColumn); !s) return s;
        }
        distribution_.recordCount = FieldValue::integer(count.value());
        return Status::success();
    }

    // A saved report keeps choices, name, year, answers and the record count on sheet 1, and the
    // records on sheet 2, one per row from kFirstRecordRow.
    [[nodiscard]] Status readSavedReport() {
        using namespace savedreport;
        if (Status s = requireSheets(kSavedReportSheets); !s) return s;
        for (const ChoiceDescriptor& choice : choiceTable()) {
            const CellValue value = cell(1, choice.reportRow, 2);
            // Here a flag matches only by its exact report text; a statistical form also accepts
            // the flag's code.
            readChoice(choice, [&](const FlagDescriptor& flag) {
                return value == CellValue::text(flag.reportText.toString());
            });
        }
        record_.institutionName = fieldFromCell(cell(1, kNameRow, 2));
        record_.planningYear = fieldFromCell(cell(1, kYearRow, 2));
        for (const AnswerDescriptor& info : answerTable()) {
            if (Status s = readAnswer(info, 1, info.reportRow, 2); !s) return s;
        }
        const Result<int> count = recordCount(1, kRecordCountRow, kMarkerColumn);
        if (!count) return Status::failure(count.error());
        for (int r = 1; r <= count.value(); ++r) {
            const int row = kFirstRecordRow + r - 1;
            // Columns B, C and D hold the three item texts, and the loop leaves column at 5, where
            // the pupil count is read.
            int column = 2;
            for (Kind k : {Kind::AgeClass, Kind::StayMode, Kind::Orientation}) {
                // A saved report holds the item texts only.
                const CellValue value = cell(2, row, column++);
                if (value.isText()) distribution_.storeKindText(r, k, value.toText());
            }
            if (Status s = readPupils(r, 2, row, column); !s) return s;
        }
        distribution_.recordCount = FieldValue::integer(count.value());
        return Status::success();
    }

    // Replaces the store's record and distribution as wholes and sets the wizard step; called only
    // after a read succeeded.
    void commit(Store& store) {
        store.record = record_;
        store.distribution = distribution_;
        store.record.wizardStep = Step::kPupils;
    }

  private:
    CellValue cell(int sheet, int row, int column) const { return book_.cell(sheet, row, column); }
    CellValue cell(int sheet, QStringView address) const { return book_.cell(sheet, address); }

    [[nodiscard]] Status requireSheets(int count) const {
        if (book_.sheetCount() >= count) return Status::success();
        // For example, a workbook with 4 sheets checked against 6 is refused, and both numbers
        // appear in the message.
        return Status::failure(loaderTexts().tooFewSheets.arg(book_.sheetCount()).arg(count));
    }

    // A cell matches a choice by its text or by its number.
    bool matches(const CellValue& value, const QString& text, double number) const {
        if (value.isText() && value.toText() == text) return true;
        // For choices the number is the flag's code. For kinds it is the item's 1-based position,
        // so a cell holding 2 selects the second item.
        const auto n = cellNumber(value, locale_);
        return n && *n == number;
    }

    // A form's choice cell matches a flag by its saved-report text or by its code.
    void readFormChoices() {
        for (const ChoiceDescriptor& choice : choiceTable()) {
            const CellValue value =
                cell(choice.formCell.sheet, QString::fromLatin1(choice.formCell.address));
            readChoice(choice, [&](const FlagDescriptor& flag) {
                return matches(value, flag.reportText.toString(), flag.formCode);
            });
        }
    }

    // The first flag of the group that the cell matches is chosen; the last flag when none
    // of the others does.
    template <typename Matches>
    void readChoice(const ChoiceDescriptor& choice, Matches matchesFlag) {
        const auto flags = flagsOfStep(choice.step);
        // The last flag is never tested. A cell that matches only the last flag gives the same
        // result as one that matches nothing, an empty cell included.
        for (const FlagDescriptor& flag : flags.first(flags.size() - 1)) {
            if (matchesFlag(flag)) {
                record_.setChoice(flag.flag);
                return;
            }
        }
        record_.setChoice(flags.back().flag);
    }

    void readFormKind(int record, Kind kind, int row, int column) {
        const CellValue value = cell(2, row, column);
        const QStringList& items = kindItemTexts(kind);
        // A cell that matches no item leaves that kind as it was in the copy, so the text the
        // store held before remains.
        for (int k = 1; k <= items.size(); ++k) {
            if (matches(value, items[k - 1], k)) {
                distribution_.storeKindText(record, kind, items[k - 1]);
                return;
            }
        }
    }

    [[nodiscard]] Status readAnswer(const AnswerDescriptor& info, int sheet, int row, int column) {
        const CellValue value = cell(sheet, row, column);
        // Empty and blank cells pass and are stored through fieldFromCell. Only a non-blank value
        // that cellNumber can't read is refused, and only for an answer that must be a number.
        if (info.mustBeNumber && !value.isEmpty() && !isBlankText(value) &&
            !cellNumber(value, locale_)) {
            return Status::failure(loaderTexts().notANumber.arg(
                where(sheet, row, column), info.shortName.toString(), shown(value)));
        }
        record_[info.answer] = fieldFromCell(value);
        return Status::success();
    }

    [[nodiscard]] Result<int> recordCount(int sheet, int row, int column) const {
        const CellValue value = cell(sheet, row, column);
        const auto n = cellNumber(value, locale_);
        // Only whole numbers from 1 to kMaxDistributionRecords pass. For example, 3 is accepted,
        // while 2.5, 0 and text that isn't a number are refused.
        if (!n || *n != std::floor(*n) || *n < 1 || *n > kMaxDistributionRecords) {
            return Result<int>::failure(
                loaderTexts()
                    .recordCount.arg(where(sheet, row, column), shown(value))
                    .arg(kMaxDistributionRecords));
        }
        return Result<int>::success(static_cast<int>(*n));
    }

    [[nodiscard]] Status readPupils(int record, int sheet, int row, int column) {
        const CellValue value = cell(sheet, row, column);
        // Stays default-constructed when the cell is empty or blank.
        Currency pupils;
        if (!value.isEmpty() && !isBlankText(value)) {
            const auto n = cellNumber(value, locale_);
            if (!n) {
                return Status::failure(
                    loaderTexts().recordPupils.arg(where(sheet, row, column), shown(value)));
            }
            // A number that Currency can't hold gets its own reason, separate from a cell that is
            // not a number.
            const auto amount = Currency::fromDouble(*n);
            if (!amount) {
                return Status::failure(
                    loaderTexts().pupilsTooLarge.arg(where(sheet, row, column), shown(value)));
            }
            pupils = *amount;
        }
        // Written to item 1 of GroupPupilCount for every record up to the count, blank cells
        // included.
        distribution_.setCell(record, Kind::GroupPupilCount, 1, pupils);
        return Status::success();
    }

    // How a cell appears in a refusal. Numbers are shown in the store's locale, and text is cut to
    // its first 40 characters so a long cell can't swamp the message.
    QString shown(const CellValue& value) const {
        switch (value.kind()) {
            case CellValue::Kind::Empty:
                return QString();
            case CellValue::Kind::Number:
                return plainText(value.toNumber(), locale_);
            case CellValue::Kind::Text:
                return value.toText().left(40);
            case CellValue::Kind::Bool:
                return value.toBool() ? loaderTexts().trueValue : loaderTexts().falseValue;
        }
        // Reached only for a kind outside the enum; every listed kind returns above.
        return QString();
    }

    const LoadedWorkbook& book_;
    QLocale locale_;
    InstitutionRecord record_;
    DistributionTable distribution_;
};

WorkbookLoadResult refused(const QString& reason) {
    return WorkbookLoadResult::failure(reason);
}

}  // namespace

WorkbookLoadResult loadWorkbookIntoStore(const QByteArray& fileBytes, Store& store) {
    Result<LoadedWorkbook> opened = openWorkbook(fileBytes);
    if (!opened) return refused(opened.error());
    const LoadedWorkbook& book = opened.value();

    // Reads a first-sheet cell as a number in the store's locale. A cell that is not a number
    // gives nothing, so it matches neither marker.
    const auto marker = [&](QStringView address) {
        return cellNumber(book.cell(1, address), store.locale);
    };
    LoadedWorkbookKind kind;
    // The statistical form marker is tested first, so a workbook carrying both markers loads as a
    // statistical form.
    if (marker(u"EH17") == kStatisticalFormMarker) {
        kind = LoadedWorkbookKind::StatisticalForm;
    } else if (marker(u"H124") == static_cast<double>(savedreport::kMarker)) {
        kind = LoadedWorkbookKind::SavedReport;
    } else {
        return refused(loaderTexts().noMarker);
    }
    Reader reader(book, store);
    const Status read = kind == LoadedWorkbookKind::StatisticalForm ? reader.readStatisticalForm()
                                                                    : reader.readSavedReport();
    if (!read) return refused(read.error());
    // Reached only after a successful read, so the store changes all at once.
    reader.commit(store);
    return WorkbookLoadResult::success(kind);
}

WorkbookLoadResult loadWorkbookFileIntoStore(const QString& path, Store& store) {
    const QFileInfo info(path);
    // A folder gets its own reason instead of an open error.
    if (info.isDir()) return refused(loaderTexts().folder);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return refused(loaderTexts().cannotOpen.arg(file.errorString()));
    }
    // Refused before any byte is read when the reported size already exceeds the cap.
    if (file.size() > readlimits::kMaxFileSize) {
        return refused(loaderTexts().tooLarge);
    }
    // The size may grow while reading (a device, a file being written): read one byte
    // past the cap and let the reader refuse.
    const QByteArray bytes = file.read(readlimits::kMaxFileSize + 1);
    // A read error is reported with Qt's error text. A short read without an error goes on to the
    // workbook opener.
    if (file.error() != QFileDevice::NoError) {
        return refused(loaderTexts().cannotRead.arg(file.errorString()));
    }
    return loadWorkbookIntoStore(bytes, store);
}

}  // namespace normativ
