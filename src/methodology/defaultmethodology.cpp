/*
 * Finds the deployed methodology workbook in the standard configuration places and reads it.
 * Finding nothing gives the built-in example with an empty path. A workbook that fails to read
 * becomes a failure that names its path and the reader's reason.
 */
#include "methodology/defaultmethodology.h"

#include "methodology/methodologytexts.h"
#include "methodology/methodologyworkbook.h"

#include <QStandardPaths>

namespace normativ {

Result<DefaultMethodology> loadDefaultMethodology() {
    const QString path = QStandardPaths::locate(QStandardPaths::GenericConfigLocation,
                                                QStringLiteral("normativ/methodology.xlsx"));
    // QStandardPaths::locate returns an empty string when no such file exists in any configuration
    // place.
    if (path.isEmpty()) return Result<DefaultMethodology>::success({Methodology::example(), {}});
    Result<Methodology> read = readMethodologyFile(path);
    if (!read) {
        return Result<DefaultMethodology>::failure(
            methodologyTexts().deployedRefused.arg(path, read.error()));
    }
    // The read methodology is moved into a shared pointer to const, so every holder sees the same
    // values and none can change them.
    return Result<DefaultMethodology>::success(
        {std::make_shared<const Methodology>(std::move(*read)), path});
}

}  // namespace normativ
