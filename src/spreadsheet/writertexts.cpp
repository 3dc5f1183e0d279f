/*
 * Keeps, in one place, every message and fixed text used while building and saving a workbook, and
 * hands them out through writerTexts(). The strings are built once and shared by reference, so
 * callers never copy or rebuild them. Callers fill the %1 and %2 placeholders with QString::arg,
 * and the page-number text uses the spreadsheet's footer codes (&P the page, &N the pages), so it
 * must not pass through footerLiteral.
 */
#include "spreadsheet/writertexts.h"

namespace normativ {

const WriterTexts& writerTexts() {
    // A function-local static is initialised once, on the first call, and that initialisation is
    // thread-safe in C++11 and later. Designated initialisers must follow the order in which
    // WriterTexts declares its members, so a new text must go into both places at the same
    // position.
    static const WriterTexts texts{
        .notSaved = QStringLiteral("Не удалось сохранить файл «%1»: %2."),
        .noFolder = QStringLiteral("папка не существует"),
        .fileInPath = QStringLiteral("в пути к файлу вместо папки указан файл"),
        .noPermission = QStringLiteral("нет прав на запись"),
        .readOnlyDisk = QStringLiteral("диск доступен только для чтения"),
        .diskFull = QStringLiteral("недостаточно места на диске"),
        .nameTooLong = QStringLiteral("слишком длинное имя файла"),
        .folderAtPath = QStringLiteral("по этому пути находится папка"),
        .writeError = QStringLiteral("ошибка записи (код %1)"),
        .noSheets = QStringLiteral("в книге нет листов"),
        .twoSheetsNamed = QStringLiteral("два листа с именем «%1»"),
        .numberFormatFailed = QStringLiteral("не удалось выбрать формат чисел"),
        .outOfMemory = QStringLiteral("недостаточно памяти"),
        .bookWriteError = QStringLiteral("ошибка записи книги (%1)"),
        .numbersWriteError = QStringLiteral("ошибка записи чисел книги"),
        .onSheet = QStringLiteral("лист «%1»: %2"),
        .cellOutsideSheet = QStringLiteral("ячейка за пределами листа (строка %1, столбец %2)"),
        .badRange = QStringLiteral("неверный диапазон ячеек"),
        .numberDoesNotFit = QStringLiteral("число в ячейке %1 не помещается в книгу"),
        .textTooLong = QStringLiteral("текст ячейки %1 длиннее %2 знаков"),
        .badAddress = QStringLiteral("неверный адрес ячейки «%1»"),
        .tooManyRowsToFormat = QStringLiteral("слишком много строк для форматирования"),
        .rangeTooLargeToFormat = QStringLiteral("слишком большой диапазон для форматирования"),
        .badNamedRange = QStringLiteral("неверный диапазон «%1»"),
        .rangeTooLargeForBorders = QStringLiteral("слишком большой диапазон для линий"),
        .badColumnWidth = QStringLiteral("неверная ширина столбца"),
        .badRowHeight = QStringLiteral("неверная высота строки"),
        .badPageSetup = QStringLiteral("неверные параметры печати"),
        .pageNumbers = QStringLiteral("Стр. &P из &N"),
        .defaultSheetName = QStringLiteral("Лист%1"),
        .badSheetName = QStringLiteral("недопустимое имя листа «%1»"),
    };
    // The reference stays valid until the program ends, so callers may keep it.
    return texts;
}

}  // namespace normativ
