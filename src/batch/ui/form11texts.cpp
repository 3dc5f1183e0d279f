/*
 * Holds the summary window's fixed Russian texts in one function-local static. The static is built
 * on the first call and returned by reference, so every caller shares the same strings.
 */
#include "batch/ui/form11texts.h"

namespace normativ {

const Form11Texts& form11Texts() {
    // Callers fill %1 and %2 with QString::arg. progressFormat relies on QProgressBar replacing %v
    // with the value and %m with the maximum. workbookFilter separates its filters with ";;", as
    // Qt file dialogs expect.
    static const Form11Texts texts{
        .caption = QStringLiteral("Сводный расчет по учреждениям"),
        .addFilesButton = QStringLiteral("Добавить файлы…"),
        .addFolderButton = QStringLiteral("Добавить папку…"),
        .clearButton = QStringLiteral("Очистить список"),
        .calculateButton = QStringLiteral("Рассчитать"),
        .stopButton = QStringLiteral("Остановить"),
        .saveButton = QStringLiteral("Сохранить сводку…"),
        .closeButton = QStringLiteral("Закрыть"),
        .addFilesTitle = QStringLiteral("Добавить файлы"),
        .addFolderTitle = QStringLiteral("Добавить папку"),
        .workbookFilter = QStringLiteral("Книги Excel (*.xlsx *.xls);;Все файлы (*)"),
        .noWorkbooksInFolder = QStringLiteral("В папке «%1» нет файлов .xlsx и .xls."),
        .resultLine = QStringLiteral("рассчитано: %1 из %2; субсидии всего: %3 руб."),
        .progressFormat = QStringLiteral("%v из %m"),
        .saveTitle = QStringLiteral("Сохранить сводку"),
        .summaryFileName = QStringLiteral("Сводный расчет по учреждениям.xlsx"),
    };
    return texts;
}

}  // namespace normativ
