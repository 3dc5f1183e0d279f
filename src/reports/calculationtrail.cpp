/*
 * Produces the calculation trail: a flat list of section, subsection, value and refusal lines that
 * retraces how the education norm, the maintenance norm and the derived subsidies came from the
 * store's answers, distribution, kept coefficients and methodology constants. TrailBuilder first
 * judges each stage, then appends education, maintenance and result lines in that order. The
 * maintenance part repeats the shared figures only when education was refused.
 * addCalculationTrailSheet writes the lines as three columns under a title block and header.
 */
#include "reports/calculationtrail.h"

#include "calc/calctexts.h"
#include "calc/inputcheck.h"
#include "calc/normativecalculation.h"
#include "calc/planningyears.h"
#include "calc/weightingpass.h"
#include "methodology/methodologytexts.h"
#include "model/numbers.h"
#include "reports/savedreporttexts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string>

namespace normativ {

namespace {

const SavedReportTexts::Trail& tx() {
    return savedReportTexts().trail;
}

// Rows 1 to 3 hold the title, the methodology name and the precision note, each merged across the
// three columns. Row 4 stays empty, row 5 carries the column captions, and trail lines start at
// row 6.
constexpr int kTitleRow = 1;
constexpr int kMethodologyRow = 2;
constexpr int kPrecisionRow = 3;
constexpr int kHeaderRow = 5;
constexpr int kFirstLineRow = 6;
constexpr int kNameColumn = 1;
constexpr int kValueColumn = 2;
constexpr int kHowColumn = 3;
// Together about the width of an A4 page upright, so that a printed trail keeps its columns
// on one page.
constexpr double kNameWidth = 31;
constexpr double kValueWidth = 18;
constexpr double kHowWidth = 36;
constexpr double kFontSize = 12;
const QString kFont = QStringLiteral("Times New Roman");
// Up to 15 decimals, as many as a spreadsheet shows of a number, as the methodology sheet
// writes its values.
const QString kExactFormat = QStringLiteral("0.0##############");

/// Whether a stage has figures to show, and otherwise why not.
struct StageState {
    // True only when the stage passed its input checks and its figures were written; causes then
    // stays empty.
    bool computed = false;
    QString causes;
};

// Joins each problem's text with the trail's separator; an empty list gives an empty string.
QString joinedCauses(const std::vector<InputProblem>& problems) {
    QStringList texts;
    for (const InputProblem& p : problems) texts << p.text();
    return texts.join(tx().causesSeparator);
}

// Input problems take precedence over a missing result, so a stage refused for its inputs shows
// those causes rather than the result problem.
StageState educationState(const Store& store) {
    if (const auto problems = educationInputProblems(store); !problems.empty()) {
        return {false, joinedCauses(problems)};
    }
    // A stage that computes writes all its figures at once; none written means it refused
    // on its result.
    const KeptCoefficients& kept = store.coefficients;
    // These three figures together stand for the stage's whole output.
    if (kept.teacherAnnualCost.isEmpty() || kept.educationSupportLoadFactor.isEmpty() ||
        store.record.educationNorm.isEmpty()) {
        return {false, educationResultProblem().text()};
    }
    return {true, {}};
}

// The way answer is checked first: anything but 0 or 1 refuses the stage before its inputs are
// examined.
StageState maintenanceState(const Store& store) {
    const double way = store.record.useOwnServicesData.toDouble(store.locale);
    if (way != 0 && way != 1) return {false, maintenanceWayProblem().text()};
    if (const auto problems = maintenanceInputProblems(store); !problems.empty()) {
        return {false, joinedCauses(problems)};
    }
    const KeptCoefficients& kept = store.coefficients;
    // This figure proves the chosen way ran: the utilities term for own services data (1), or the
    // first service item's amount for the standard items (0).
    const FieldValue& wayFigure = way == 1 ? kept.utilitiesTerm : kept.serviceItemAmount[0];
    if (kept.maintenancePayrollPartA.isEmpty() || kept.parentPayment.isEmpty() ||
        wayFigure.isEmpty() || store.record.maintenanceNorm.isEmpty()) {
        return {false, maintenanceResultProblem().text()};
    }
    return {true, {}};
}

QString capitalised(QString text) {
    if (!text.isEmpty()) text[0] = text[0].toUpper();
    return text;
}

/// A methodology constant with every digit it is given with (the shortest decimal that
/// reads back to it), as the methodology sheet shows it.
template <typename T>
QString constantText(T value, const QLocale& locale) {
    // Room for every digit of the largest double written out in full.
    char buffer[400];
    // std::to_chars in fixed notation without a precision writes the shortest digits that read
    // back to the same value of T, so 0.14f appears as 0.14. If the buffer still does not suffice,
    // the value falls back to plainText.
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (error != std::errc()) return plainText(static_cast<double>(value), locale);
    return localizeDecimal(std::string(buffer, end), locale);
}

/// The weight a record takes from one kind of a weight set: that of its one chosen item, 0
/// when it has none; nothing when its cells are anything else.
template <std::size_t N>
std::optional<QString> chosenWeight(const DistributionTable& table, int record, Kind kind,
                                    const std::array<float, N>& weights, const QLocale& locale) {
    // Only a single cell whose raw value equals Currency::kScale names the chosen item; zero cells
    // are skipped. For example, cells 0, kScale, 0 give the text of weights[1], and all-zero cells
    // give "0". A second such cell, or any other non-zero value, gives nothing.
    std::optional<QString> chosen;
    for (std::size_t i = 0; i < N; ++i) {
        const std::int64_t cell = table.cell(record, kind, static_cast<int>(i) + 1).raw();
        if (cell == 0) continue;
        if (cell != Currency::kScale || chosen) return std::nullopt;
        chosen = constantText(weights[i], locale);
    }
    return chosen.value_or(QStringLiteral("0"));
}

// Collects trail lines for one store. build() moves its lines out, so each builder serves one
// call. It holds references into the store, which must outlive it.
class TrailBuilder {
  public:
    explicit TrailBuilder(const Store& store)
        : store_(store), m_(*store.methodology), kept_(store.coefficients), locale_(store.locale) {}

    // Both states are worked out before any line is written: the maintenance part needs to know
    // whether education was shown, and the results need both.
    std::vector<TrailLine> build() {
        const StageState education = educationState(store_);
        const StageState maintenance = maintenanceState(store_);
        educationLines(education);
        maintenanceLines(maintenance, education.computed);
        resultLines(education.computed && maintenance.computed);
        return std::move(lines_);
    }

  private:
    // A refused stage gets its heading and one refusal line only. Otherwise the figures follow the
    // order they are derived in, ending with the two weighting passes and the norm built with the
    // support share.
    void educationLines(const StageState& state) {
        heading(TrailLine::Kind::Section, tx().educationSection);
        if (!state.computed) return refused(state.causes);
        yearIndexLine(kept_.planningYearIndex.toDouble(locale_));
        payrollLines(kept_.payrollAccrualFactor.toDouble(locale_));
        value(tx().teacherCost.name, kept_.teacherAnnualCost,
              tx().teacherCost.how.arg(constant(m_.salaryFactor), constant(m_.salaryAddend),
                                       constant(m_.monthlyShare)));
        const bool village = flag(Flag::SettlementIsVillage);
        value(tx().village.name, kept_.villageCoefficient,
              village ? tx().village.how : tx().notVillage);
        value(tx().villageSupport.name, kept_.villageSupportCoefficient,
              village ? tx().villageSupport.how : tx().notVillage);
        const QString& kindHow = flag(Flag::KindOther) ? tx().kindOther
                                 : ownPayroll()        ? tx().kindOwnPayroll
                                                       : tx().kind.how;
        value(tx().kind.name, kept_.institutionKindCoefficient, kindHow);
        longYearLine(kept_.longYearCoefficient.toDouble(locale_));
        value(tx().sixDayWeek.name, kept_.sixDayWeekCoefficient,
              flag(Flag::FiveDayWeek) ? tx().fiveDayWeek : tx().sixDayWeek.how);
        recordLines();
        passLines(0, m_.educationLoad, kept_.educationLoadFactor);
        passLines(1, m_.educationSupportLoad, kept_.educationSupportLoadFactor);
        value(savedReportTexts().results[0].label, store_.record.educationNorm,
              tx().educationNorm.arg(constant(m_.supportShare)));
    }

    // When education was refused, the year index and long-year coefficient are derived afresh from
    // the methodology and the answers. The accrual factor and the records are still shown, the
    // factor taken from the kept figures.
    void maintenanceLines(const StageState& state, bool educationShown) {
        heading(TrailLine::Kind::Section, tx().maintenanceSection);
        if (!state.computed) return refused(state.causes);
        if (!educationShown) {
            // The figures both stages use are otherwise shown with the education stage; the
            // maintenance stage derives them from the answers the same way.
            yearIndexLine(planningYearIndex(m_, year()).toDouble(locale_));
            payrollLines(kept_.payrollAccrualFactor.toDouble(locale_));
            longYearLine(
                longYearCoefficient(m_, answer(Answer::MonthsOfOperation)).toDouble(locale_));
            recordLines();
        }
        // Above kGroupCountLines groups, the explanation names the flat many-groups coefficient:
        // the same cut groupCountCoefficient makes.
        const double groups = answer(Answer::GroupCount);
        value(tx().groupCount.name, kept_.groupCountCoefficient,
              groups > kGroupCountLines
                  ? tx().manyGroups.arg(plain(groups), QString::number(kGroupCountLines))
                  : tx().groupCount.how.arg(plain(groups)));
        value(tx().staffWeek.name, kept_.staffWeekCoefficient,
              flag(Flag::FiveDayWeek) ? tx().fiveDayWeek : tx().staffWeek.how);
        passLines(2, m_.maintenanceLoadA, kept_.maintenanceLoadFactorA);
        passLines(3, m_.maintenanceLoadB, kept_.maintenanceLoadFactorB);
        value(tx().payrollPartB.name, kept_.maintenancePayrollPartB,
              tx().payrollPartB.how.arg(constant(m_.payrollShareB), constant(m_.salaryFactor)));
        value(tx().payrollPartA.name, kept_.maintenancePayrollPartA,
              tx().payrollPartA.how.arg(constant(m_.payrollShareA), constant(m_.salaryFactor)));
        const QString& normName = savedReportTexts().results[1].label;
        // Own services data (1) shows the utilities, indexed costs, parent payment and taxes
        // terms; any other way gets the standard service items. maintenanceState has already
        // refused every way but 0 and 1.
        if (store_.record.useOwnServicesData.toDouble(locale_) == 1) {
            value(tx().staffCostIndex.name, kept_.serviceStaffCostIndex, tx().staffCostIndex.how);
            value(tx().utilities.name, kept_.utilitiesTerm,
                  tx().utilities.how.arg(constant(m_.heatShare), constant(m_.electricityShare),
                                         constant(m_.repairAreaShare)));
            value(tx().indexedCosts.name, kept_.indexedCostsTerm, tx().indexedCosts.how);
            value(tx().parentPayment.name, kept_.parentPayment, tx().parentPayment.how);
            value(tx().taxes.name, kept_.taxesTerm,
                  tx().taxes.how.arg(constant(m_.heatShare), constant(m_.electricityTaxShare)));
            value(normName, store_.record.maintenanceNorm,
                  tx().ownMaintenanceNorm.arg(constant(m_.taxTermFactor)));
        } else {
            // Every item runs the same pass; its figures are shown once.
            passLines(4, m_.serviceItemLoad, kept_.serviceItemLoadFactor[0]);
            for (int k = 0; k < kServiceItemCount; ++k) {
                value(methodologyTexts().serviceItems[k], kept_.serviceItemAmount[k],
                      tx().serviceItem.arg(constant(m_.serviceItemBase[k])));
            }
            value(tx().parentPayment.name, kept_.parentPayment, tx().parentPayment.how);
            value(normName, store_.record.maintenanceNorm, tx().standardMaintenanceNorm);
        }
    }

    // A single refusal line replaces the results when either stage was refused, since the totals
    // need both norms.
    void resultLines(bool bothComputed) {
        heading(TrailLine::Kind::Section, tx().resultsSection);
        if (!bothComputed) {
            lines_.push_back({TrailLine::Kind::Refused, tx().resultsRefused.name, std::nullopt,
                              tx().resultsRefused.how});
            return;
        }
        // The same amounts as the results of the first sheet.
        const DerivedAmounts derived = derivedAmounts(store_);
        const auto& results = savedReportTexts().results;
        value(results[2].label, derived.totalNorm, tx().totalNorm);
        value(results[3].label, derived.educationSubsidy, tx().educationSubsidy);
        value(results[4].label, derived.maintenanceSubsidy, tx().maintenanceSubsidy);
        value(results[5].label, derived.totalSubsidy, tx().totalSubsidy);
    }

    // When the planning year is not listed, the explanation names both the year asked for and the
    // year planningYearFor falls back to, for example 2015 and 2012 with the example methodology.
    void yearIndexLine(double index) {
        const double year = this->year();
        const PlanningYear& used = m_.planningYearFor(year);
        const QString how = used.year == year
                                ? tx().yearIndex.how.arg(plain(year))
                                : tx().yearNotListed.arg(plain(year), QString::number(used.year));
        value(tx().yearIndex.name, index, how);
    }

    /// The funds the accrual factor comes from, the factor, and the salary it multiplies.
    void payrollLines(double accrualFactor) {
        // One source text marks the three funds and the minimum salary as either own payroll data
        // or defaults.
        const QString& source = ownPayroll() ? tx().ownPayroll : tx().payrollDefault;
        for (Answer a : {Answer::TeacherPayrollFund, Answer::TeacherCompensationFund,
                         Answer::TeacherIncentiveFund}) {
            value(capitalised(answerShortName(a)), answer(a), source);
        }
        value(tx().accrualFactor.name, accrualFactor, tx().accrualFactor.how);
        value(capitalised(answerShortName(Answer::MinTeacherSalary)),
              answer(Answer::MinTeacherSalary), source);
    }

    // Months above longYearMonths count as a long year: with the example's 11, twelve months take
    // the long-year explanation and eleven do not. Both texts receive the months and the limit.
    void longYearLine(double coefficient) {
        const double months = answer(Answer::MonthsOfOperation);
        const QString& how = months > m_.longYearMonths ? tx().longYear.how : tx().notLongYear;
        value(tx().longYear.name, coefficient, how.arg(plain(months), constant(m_.longYearMonths)));
    }

    /// The pupil count and each record's pupils, which every weighting pass reads.
    void recordLines() {
        heading(TrailLine::Kind::Subsection, tx().recordsSection);
        value(capitalised(answerShortName(Answer::PupilCount)), answer(Answer::PupilCount),
              tx().input);
        const DistributionTable& table = store_.distribution;
        // Records are numbered from 1 to usedRecords(). Each line shows the record's pupils and
        // its three kind texts, with a placeholder for a kind it lacks.
        for (int r = 1; r <= table.usedRecords(); ++r) {
            QStringList kinds;
            for (Kind kind : {Kind::AgeClass, Kind::StayMode, Kind::Orientation}) {
                kinds << table.kindText(r, kind).value_or(tx().noKind);
            }
            value(tx().recordPupils.arg(r), table.pupils(r).toDouble(),
                  kinds.join(tx().kindsSeparator));
        }
    }

    /// One weighting pass: each record's group weight and the load factor.
    void passLines(int pass, const WeightSet& set, const FieldValue& loadFactor) {
        heading(TrailLine::Kind::Subsection, methodologyTexts().weightTitles[pass]);
        // The stage keeps only its last pass's weights: the pass runs again for its own.
        GroupWeights weights{};
        if (weightingPass(store_, set, weights)) {
            for (int r = 1; r <= store_.distribution.usedRecords(); ++r) {
                value(tx().groupWeight.arg(r), weights[static_cast<std::size_t>(r - 1)].toDouble(),
                      groupWeightHow(r, set));
            }
        }
        // pass indexes both the titles and the load-factor names: 0 and 1 for education, 2 and 3
        // for maintenance, 4 for the service items.
        value(tx().loadFactors[pass], loadFactor, tx().loadFactorHow);
    }

    /// The record's weights of the set that make its group weight.
    QString groupWeightHow(int record, const WeightSet& set) const {
        const DistributionTable& table = store_.distribution;
        const QStringList& words = tx().kindWeights;
        // A kind whose cells give no single chosen item is described by its generic word instead
        // of a number.
        const QString age =
            chosenWeight(table, record, Kind::AgeClass, set.age, locale_).value_or(words[0]);
        const QString orientation =
            chosenWeight(table, record, Kind::Orientation, set.orientation, locale_)
                .value_or(words[2]);
        // Sets without stay-mode weights, such as the example's education support load and
        // maintenance load B, use the two-part explanation.
        if (!set.stay) return tx().groupWeightNoStay.arg(age, orientation);
        const QString stay =
            chosenWeight(table, record, Kind::StayMode, *set.stay, locale_).value_or(words[1]);
        return tx().groupWeightWithStay.arg(age, stay, orientation);
    }

    void heading(TrailLine::Kind kind, const QString& name) {
        lines_.push_back({kind, name, std::nullopt, QString()});
    }
    void refused(const QString& causes) {
        lines_.push_back({TrailLine::Kind::Refused, tx().refused.name, std::nullopt,
                          tx().refused.how.arg(causes)});
    }
    void value(const QString& name, double v, const QString& how) {
        lines_.push_back({TrailLine::Kind::Value, name, v, how});
    }
    void value(const QString& name, const FieldValue& v, const QString& how) {
        value(name, v.toDouble(locale_), how);
    }

    double answer(Answer a) const { return store_.record[a].toDouble(locale_); }
    // A flag is set only when its field reads exactly 1 in the store's locale.
    bool flag(Flag f) const { return store_.record[f].toDouble(locale_) == 1; }
    bool ownPayroll() const { return store_.record.useOwnPayrollData.toDouble(locale_) == 1; }
    double year() const { return store_.record.planningYear.toDouble(locale_); }
    QString plain(double v) const { return plainText(v, locale_); }
    template <typename T>
    QString constant(T v) const {
        return constantText(v, locale_);
    }

    // All four are references into the store handed to the constructor; lines_ is the only state
    // the builder owns.
    const Store& store_;
    const Methodology& m_;
    const KeptCoefficients& kept_;
    const QLocale& locale_;
    std::vector<TrailLine> lines_;
};

// Estimates a row's height from its tallest wrapping cell. A merged row's text is measured against
// the combined width of 85. Other rows take the tallest of their non-empty cells, and a row with
// nothing in it gives 0.
double rowHeight(const Sheet& sheet, int row, bool merged) {
    if (merged) {
        return wrappedRowHeight(sheet.value(row, kNameColumn).toText(),
                                kNameWidth + kValueWidth + kHowWidth, kFontSize);
    }
    double height = 0;
    for (const auto& [column, width] :
         {std::pair{kNameColumn, kNameWidth}, std::pair{kValueColumn, kValueWidth},
          std::pair{kHowColumn, kHowWidth}}) {
        const CellValue v = sheet.value(row, column);
        if (v.isEmpty()) continue;
        // Numbers are measured as the single-character text "0".
        const QString text = v.isText() ? v.toText() : QStringLiteral("0");
        height = std::max(height, wrappedRowHeight(text, width, kFontSize));
    }
    return height;
}

}  // namespace

std::vector<TrailLine> calculationTrail(const Store& store) {
    return TrailBuilder(store).build();
}

// Fills one new sheet in a fixed order: whole-sheet format, column widths, title block and header,
// then one row per trail line from row 6. Borders, frozen panes, row heights and page setup
// follow, all bounded by the last row written.
void addCalculationTrailSheet(Workbook& book, const Store& store) {
    const SavedReportTexts::Trail& t = tx();
    Sheet& sheet = book.addSheet(t.sheet);
    sheet.formatRange(RangeRef{1, 1, kMaxRows, kMaxColumns}, [](CellFormat& f) {
        f.fontName = kFont;
        f.fontSize = kFontSize;
        f.wrap = true;
        f.vertical = VerticalAlignment::Top;
    });
    sheet.setColumnWidth(kNameColumn, kNameColumn, kNameWidth);
    sheet.setColumnWidth(kValueColumn, kValueColumn, kValueWidth);
    sheet.setColumnWidth(kHowColumn, kHowColumn, kHowWidth);

    const auto bold = [](CellFormat& f) { f.bold = true; };
    std::vector<int> mergedRows;
    // Writes a text in the name column, merges it across to the explanation column and records the
    // row, so the height pass measures it at the merged width.
    const auto wideText = [&](int row, const QString& text) {
        sheet.setText(row, kNameColumn, text);
        (void)sheet.mergeCells(RangeRef{row, kNameColumn, row, kHowColumn});
        mergedRows.push_back(row);
    };
    wideText(kTitleRow, t.title);
    sheet.formatRange(RangeRef{kTitleRow, kNameColumn, kTitleRow, kNameColumn}, bold);
    wideText(kMethodologyRow, t.methodology.arg(store.methodology->name));
    wideText(kPrecisionRow, t.precision);
    for (int c = 0; c < t.header.size(); ++c) {
        sheet.setText(kHeaderRow, kNameColumn + c, t.header[c]);
    }
    sheet.formatRange(RangeRef{kHeaderRow, kNameColumn, kHeaderRow, kHowColumn}, [](CellFormat& f) {
        f.bold = true;
        f.horizontal = HorizontalAlignment::Center;
    });

    int row = kFirstLineRow;
    for (const TrailLine& line : calculationTrail(store)) {
        const RangeRef name{row, kNameColumn, row, kNameColumn};
        // Sections and subsections span all three columns in bold, subsections also in italic.
        // Values carry a number shown with up to 15 decimals. Refusals show the invalid-input text
        // in the value column.
        switch (line.kind) {
            case TrailLine::Kind::Section:
            case TrailLine::Kind::Subsection:
                wideText(row, line.name);
                sheet.formatRange(name, [&line](CellFormat& f) {
                    f.bold = true;
                    f.italic = line.kind == TrailLine::Kind::Subsection;
                });
                break;
            case TrailLine::Kind::Value:
                sheet.setText(row, kNameColumn, line.name);
                // Value lines are made only by value(), which always sets the number.
                sheet.setNumber(row, kValueColumn, *line.value);
                sheet.formatRange(RangeRef{row, kValueColumn, row, kValueColumn},
                                  [](CellFormat& f) {
                                      f.numberFormat = kExactFormat;
                                      f.horizontal = HorizontalAlignment::Right;
                                  });
                sheet.setText(row, kHowColumn, line.how);
                break;
            case TrailLine::Kind::Refused:
                sheet.setText(row, kNameColumn, line.name);
                sheet.setText(row, kValueColumn, calcTexts().invalidInput);
                sheet.setText(row, kHowColumn, line.how);
                break;
        }
        ++row;
    }
    // build always adds at least the three section headings, so the bordered table extends below
    // the header row.
    const int lastRow = row - 1;
    sheet.setBorders(RangeRef{kHeaderRow, kNameColumn, lastRow, kHowColumn}, BorderStyle::Thin,
                     BorderStyle::Thin);
    sheet.freezePanes(kFirstLineRow, 1);
    for (int r = kTitleRow; r <= lastRow; ++r) {
        const bool merged = std::ranges::find(mergedRows, r) != mergedRows.end();
        // The empty row 4 estimates to 0 and keeps the sheet's default height.
        if (const double height = rowHeight(sheet, r, merged); height > 0) {
            sheet.setRowHeight(r, height);
        }
    }

    // Across one page, the column captions on every page.
    PageSetup print;
    print.paper = PageSetup::Paper::A4;
    print.fit = PageSetup::Fit{1, 0};
    print.margins = PageSetup::Margins{0.6, 0.5, 0.6, 0.75};
    print.printArea = RangeRef{kTitleRow, kNameColumn, lastRow, kHowColumn};
    print.repeatedRows = PageSetup::Rows{kHeaderRow, kHeaderRow};
    sheet.setPageSetup(print);
}

}  // namespace normativ
