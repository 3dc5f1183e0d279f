/*
 * Builds workbooks from the store and hands them to WorkbookSaver: the saved report, the estimates
 * and a methodology sample each pass through prepare, which turns an exception into a warning
 * dialog instead of a save. loadMethodology reads a chosen file and replaces the store's
 * methodology. Dialogs hang on the main window when the navigator has one.
 */
#include "reports/ui/workbookexports.h"

#include "common/ui/dialogs.h"
#include "methodology/methodologyworkbook.h"
#include "model/store.h"
#include "reports/estimateworkbook.h"
#include "reports/savedreport.h"
#include "reports/ui/workbooksaver.h"
#include "reports/ui/workbooktexts.h"
#include "spreadsheet/workbook.h"

#include <QFileInfo>

#include <exception>
#include <new>
#include <optional>

namespace normativ {

namespace {

/// Builds a workbook; a failure is told to the user instead of leaving the click.
template <typename Build>
std::optional<Workbook> prepare(QWidget* parent, Build build) {
    // Only std::exception and what derives from it is caught; std::bad_alloc is caught first, as
    // it derives from std::exception too, so it gets the out-of-memory text instead of its what().
    const WorkbookWindowTexts& texts = workbookWindowTexts();
    QString reason;
    try {
        return build();
    } catch (const std::bad_alloc&) {
        reason = texts.outOfMemory;
    } catch (const std::exception& e) {
        // The exception's text is decoded as local 8-bit.
        reason = QString::fromLocal8Bit(e.what());
    }
    Dialogs::warning(parent, texts.notPreparedTitle, texts.notPrepared.arg(reason));
    return std::nullopt;
}

}  // namespace

WorkbookExports::WorkbookExports(Store& store, Navigator& navigator)
    : store_(store), navigator_(navigator) {}

// True only when the report was built and WorkbookSaver::save returned true.
bool WorkbookExports::createReport() {
    QWidget* parent = navigator_.main ? navigator_.main->widget() : nullptr;
    std::optional<Workbook> report = prepare(parent, [this] { return buildSavedReport(store_); });
    return report && WorkbookSaver::save(parent, *report, workbookWindowTexts().reportDialogTitle,
                                         defaultReportFileName(store_));
}

bool WorkbookExports::exportEstimates(QWidget* parent) {
    std::optional<Workbook> estimates =
        prepare(parent, [this] { return buildEstimateWorkbook(store_); });
    return estimates &&
           WorkbookSaver::save(parent, *estimates, workbookWindowTexts().estimateDialogTitle,
                               defaultEstimateFileName(store_));
}

// Returns an empty string when the dialog is cancelled or the file is read, and the reading's
// error text otherwise; in both of the first two cases nothing else is reported.
QString WorkbookExports::loadMethodology() {
    QWidget* parent = navigator_.main ? navigator_.main->widget() : nullptr;
    const WorkbookWindowTexts& texts = workbookWindowTexts();
    const QString path = Dialogs::openFileName(
        parent, texts.methodologyLoadTitle,
        QFileInfo(WorkbookSaver::proposedPath(texts.methodologyFileName)).path(),
        texts.workbookFilter);
    if (path.isEmpty()) return QString();
    Result<Methodology> read = readMethodologyFile(path);
    if (!read) return read.error();
    // Holders of the old shared pointer keep the old methodology; the store now holds the new one.
    store_.methodology = std::make_shared<const Methodology>(std::move(read.value()));
    return QString();
}

// Needs store_.methodology to be set, since it is dereferenced; the result of saving is not passed
// on.
void WorkbookExports::saveMethodologySample() {
    QWidget* parent = navigator_.main ? navigator_.main->widget() : nullptr;
    std::optional<Workbook> sample =
        prepare(parent, [this] { return buildMethodologyWorkbook(*store_.methodology); });
    if (sample) {
        WorkbookSaver::save(parent, *sample, workbookWindowTexts().methodologySaveTitle,
                            workbookWindowTexts().methodologyFileName);
    }
}

}  // namespace normativ
