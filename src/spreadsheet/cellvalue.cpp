/*
 * Renders a cell value as a short string tagged with its kind, for test messages. Numbers use 17
 * significant digits, so any double prints in a form that reads back as the same value.
 */
#include "spreadsheet/cellvalue.h"

namespace normativ {

QString CellValue::debugString() const {
    switch (kind()) {
        case Kind::Empty:
            return QStringLiteral("Empty");
        case Kind::Number:
            return QStringLiteral("Number(%1)").arg(toNumber(), 0, 'g', 17);
        case Kind::Text:
            return QStringLiteral("Text(\"%1\")").arg(toText());
        case Kind::Bool:
            return toBool() ? QStringLiteral("Bool(true)") : QStringLiteral("Bool(false)");
    }
    return {};
}

}  // namespace normativ
