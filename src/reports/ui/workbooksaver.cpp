/*
 * Saves a built workbook where the user picks, then hands the written path to a replaceable opener
 * that by default asks the desktop to open it. save runs its steps in a fixed order (dialog,
 * suffix, replace question, write, open), and each cancel or failure returns false before any
 * later step. The opener lives in one static that both save and setOpener reach.
 */
#include "reports/ui/workbooksaver.h"

#include "common/ui/dialogs.h"
#include "reports/ui/workbooktexts.h"
#include "spreadsheet/savexlsx.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace normativ {

namespace {

bool openOnDesktop(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// A function-local static, so the desktop opener is set on first use and a replacement lasts for
// every later save in the process.
WorkbookSaver::Opener& opener() {
    static WorkbookSaver::Opener current = openOnDesktop;
    return current;
}

QString withSuffix(const QString& path) {
    const QString& suffix = workbookWindowTexts().workbookSuffix;
    // Compared case-insensitively: "a.XLSX" is kept as it is, while "a" becomes "a.xlsx".
    if (path.endsWith(suffix, Qt::CaseInsensitive)) return path;
    return path + suffix;
}

}  // namespace

QString WorkbookSaver::documentsFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

QString WorkbookSaver::proposedPath(const QString& defaultFileName) {
    return QDir(documentsFolder()).filePath(defaultFileName);
}

bool WorkbookSaver::save(QWidget* parent, const Workbook& workbook, const QString& dialogTitle,
                         const QString& defaultFileName) {
    const WorkbookWindowTexts& texts = workbookWindowTexts();
    const QString chosen = Dialogs::saveFileName(parent, dialogTitle, proposedPath(defaultFileName),
                                                 texts.workbookFilter);
    if (chosen.isEmpty()) return false;
    const QString path = withSuffix(chosen);
    // Asked only when the suffix was added. The dialog already asked about the name the user
    // typed, but not about the longer name.
    if (path != chosen && QFileInfo::exists(path) &&
        Dialogs::question(parent, dialogTitle,
                          texts.replaceExisting.arg(QDir::toNativeSeparators(path))) !=
            QMessageBox::Yes) {
        return false;
    }

    const Status saved = saveWorkbook(workbook, path);
    if (!saved) {
        Dialogs::warning(parent, texts.notSavedTitle,
                         saved.error() + QLatin1Char(' ') + texts.tryAgain);
        return false;
    }
    // A failed open still returns true, because the file was written and saving need not be
    // offered again.
    if (!opener()(path)) {
        // No spreadsheet program on this desktop: the file is there all the same.
        Dialogs::information(parent, texts.savedTitle,
                             texts.savedNotOpened.arg(QDir::toNativeSeparators(path)));
    }
    return true;
}

void WorkbookSaver::setOpener(Opener newOpener) {
    // An empty function is replaced by the desktop opener, so opener() never holds an empty
    // std::function, which would throw when called.
    opener() = newOpener ? std::move(newOpener) : Opener(openOnDesktop);
}

}  // namespace normativ
