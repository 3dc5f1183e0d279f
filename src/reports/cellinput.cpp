/*
 * Converts between record fields, typed text and spreadsheet cells in both directions, and builds
 * names for generated workbook files. Text passes through parseNumber with the caller's locale, so
 * text becomes a number only when it reads as one there. fieldCellValue reuses typedCellValue for
 * text fields, and workbookFileName ends in safeFileName, so every name it builds has the
 * forbidden characters replaced.
 */
#include "reports/cellinput.h"

#include "model/numbers.h"

#include <QStringList>

namespace normativ {

CellValue typedCellValue(const QString& text, const QLocale& locale) {
    if (text.isEmpty()) return CellValue();
    // A text that parses as a number in the locale becomes a numeric cell; any other non-empty
    // text is kept as it stands.
    if (const auto number = parseNumber(text, locale)) return CellValue::number(*number);
    return CellValue::text(text);
}

CellValue fieldCellValue(const FieldValue& value, const QLocale& locale) {
    switch (value.kind()) {
        case FieldValue::Kind::Empty:
            return CellValue();
        case FieldValue::Kind::Text:
            return typedCellValue(value.textValue(), locale);
        case FieldValue::Kind::Integer:
        case FieldValue::Kind::Single:
        case FieldValue::Kind::Double:
            return CellValue::number(value.toDouble(locale));
    }
    // Reached only for a kind outside the listed enumerators; such a field gives a blank cell.
    return CellValue();
}

FieldValue fieldFromCell(const CellValue& cell) {
    switch (cell.kind()) {
        case CellValue::Kind::Empty:
            return FieldValue();
        case CellValue::Kind::Number:
            return FieldValue::number(cell.toNumber());
        case CellValue::Kind::Text:
            return FieldValue::text(cell.toText());
        case CellValue::Kind::Bool:
            // Booleans come back as the Integers 1 and 0, not as Doubles.
            return FieldValue::integer(cell.toBool() ? 1 : 0);
    }
    return FieldValue();
}

std::optional<double> cellNumber(const CellValue& cell, const QLocale& locale) {
    if (cell.isNumber()) return cell.toNumber();
    if (cell.isText()) return parseNumber(cell.toText(), locale);
    return std::nullopt;
}

QString safeFileName(const QString& name) {
    QString out = name;
    for (QChar& ch : out) {
        // Control characters are found by category, so all of them are replaced, not just a fixed
        // list.
        if (QStringView(u"/\\:*?\"<>|").contains(ch) || ch.category() == QChar::Other_Control) {
            ch = u'_';
        }
    }
    return out;
}

QString workbookFileName(const QString& title, const Store& store) {
    // File names hold at most 255 bytes; the title, the year and the extension need few.
    constexpr int kMaxNameCharacters = 100;
    QStringList parts{title};
    QString institution = store.record.institutionName.displayText(store.locale).simplified();
    // Truncating to 100 UTF-16 units can split a surrogate pair; dropping a trailing high
    // surrogate keeps the text valid, so the name may end up 99 units long.
    if (institution.size() > kMaxNameCharacters) {
        institution.truncate(kMaxNameCharacters);
        if (institution.back().isHighSurrogate()) institution.chop(1);
    }
    const QString year = store.record.planningYear.displayText(store.locale).simplified();
    // An empty institution or year is skipped, so the join never puts two spaces together: a title
    // and a year alone give "<title> <year>.xlsx".
    for (const QString& part : {institution, year}) {
        if (!part.isEmpty()) parts << part;
    }
    return safeFileName(parts.join(u' ') + QStringLiteral(".xlsx"));
}

}  // namespace normativ
