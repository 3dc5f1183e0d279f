/*
 * Stores the pupil distribution as a flat array of currency cells addressed by 1-based record,
 * kind and item, and maps the editor's list texts to those cells and back. A choice kind holds 1
 * in its chosen item and 0 in the others; the pupil count lives in item 1 of GroupPupilCount and
 * holds a fixed marker when the typed text is not a usable number. The record walk and the pupil
 * total go through usedRecords, which reads the recordCount field.
 */
#include "model/distributiontable.h"

#include "model/numbers.h"

#include <cmath>

namespace normativ {

const QStringList& kindItemTexts(Kind kind) {
    static const QStringList age{
        QStringLiteral("от 2-х месяцев до 1-го года"),
        QStringLiteral("от 1-го года до 3-х лет"),
        QStringLiteral("старше 3-х лет"),
    };
    static const QStringList stay{
        QStringLiteral("краткосрочные группы (до 3-х часов)"),
        QStringLiteral("краткосрочные группы (до 4-х часов)"),
        QStringLiteral("краткосрочные группы (до 5-ти часов)"),
        QStringLiteral("краткосрочные группы (до 6-ти часов)"),
        QStringLiteral("группы с 8-ми часовым режимом пребывания"),
        QStringLiteral("группы с 10-ю часовым режимом пребывания"),
        QStringLiteral("группы с 12-ю часовым режимом пребывания"),
        QStringLiteral("группы с 14-ю часовым режимом пребывания"),
        QStringLiteral("группы круглосуточного пребывания"),
    };
    static const QStringList orientation{
        QStringLiteral("общеразвивающие группы"),
        QStringLiteral("группы с оздоровительной направленностью, в том числе для детей с "
                       "туберкулезной интоксикацией"),
        QStringLiteral("группы для детей с нарушением речи, зрения (кроме слепых), задержками "
                       "психического развития, умственной отсталостью легкой степени"),
        QStringLiteral("группы для детей с нарушением слуха (слабослышащих), опорно \u2013 "
                       "двигательного аппарата, с умственной отсталостью средней и тяжелой "
                       "степени"),
        QStringLiteral("группы для слепых, глухих детей"),
        QStringLiteral("группы для детей со сложным дефектом (2 и более дефекта), аутизмом"),
    };
    static const QStringList none;
    switch (kind) {
        case Kind::AgeClass:
            return age;
        case Kind::StayMode:
            return stay;
        case Kind::Orientation:
            return orientation;
        case Kind::GroupPupilCount:
            // GroupPupilCount has no item texts; the trailing return covers a value outside the
            // enumerators.
            return none;
    }
    return none;
}

int usedItemCount(Kind kind) {
    // The pupil count uses item 1 only, even though its list is empty.
    return kind == Kind::GroupPupilCount ? 1 : static_cast<int>(kindItemTexts(kind).size());
}

int DistributionTable::index(int record, Kind kind, int item) {
    Q_ASSERT(record >= 1 && record <= kMaxDistributionRecords);
    Q_ASSERT(item >= 1 && item <= kItemCount);
    // Record-major layout, then kind, then item: record 2, StayMode, item 3 lands at ((1×4)+1)×9+2
    // = 47.
    return ((record - 1) * kKindCount + (static_cast<int>(kind) - 1)) * kItemCount + (item - 1);
}

Currency DistributionTable::cell(int record, Kind kind, int item) const {
    return cells_[index(record, kind, item)];
}

void DistributionTable::setCell(int record, Kind kind, int item, Currency value) {
    cells_[index(record, kind, item)] = value;
}

Currency DistributionTable::notEnteredPupils() {
    // The not-entered marker, compared exactly by pupilsNotEntered and so by isComplete.
    return Currency::fromWhole(79265830346LL);
}

bool DistributionTable::storeKindText(int record, Kind kind, const QString& text) {
    const QStringList& items = kindItemTexts(kind);
    const auto found = items.indexOf(text);
    if (found < 0) return false;
    // indexOf is zero-based and items one-based, hence found + 1; cells beyond the kind's list are
    // left as they are.
    for (int i = 1; i <= items.size(); ++i) {
        setCell(record, kind, i, Currency::fromWhole(i == found + 1 ? 1 : 0));
    }
    return true;
}

void DistributionTable::storePupilText(int record, const QString& text, const QLocale& locale) {
    const auto number = parseNumber(text, locale);
    const auto value = number ? Currency::fromTypedNumber(*number) : std::nullopt;
    // Both an unparsable text and a number that fromTypedNumber rejects store the marker.
    setCell(record, Kind::GroupPupilCount, 1, value.value_or(notEnteredPupils()));
}

bool DistributionTable::pupilsNotEntered(int record) const {
    return pupils(record) == notEnteredPupils();
}

bool DistributionTable::isComplete(int record) const {
    std::int64_t sum = 0;
    for (Kind kind : {Kind::AgeClass, Kind::StayMode, Kind::Orientation}) {
        // A chosen item holds 1, so one chosen item in each of the three kinds sums to 3 × kScale
        // raw.
        for (int i = 1; i <= kItemCount; ++i) sum += cell(record, kind, i).raw();
    }
    return sum == 3 * Currency::kScale && !pupilsNotEntered(record);
}

std::optional<QString> DistributionTable::kindText(int record, Kind kind) const {
    std::optional<QString> text;
    const QStringList& items = kindItemTexts(kind);
    for (int i = 1; i <= items.size(); ++i) {
        // The loop does not stop at a match, so the highest-numbered cell equal to 1 wins.
        if (cell(record, kind, i) == Currency::fromWhole(1)) text = items[i - 1];
    }
    return text;
}

QString DistributionTable::pupilText(int record, const QLocale& locale) const {
    return pupils(record).toText(locale);
}

void DistributionTable::clearRecord(int record) {
    for (Kind kind : {Kind::AgeClass, Kind::StayMode, Kind::Orientation, Kind::GroupPupilCount}) {
        for (int i = 1; i <= usedItemCount(kind); ++i) setCell(record, kind, i, Currency());
    }
}

int DistributionTable::usedRecords() const {
    const double n = recordCount.toDouble(QLocale::c());
    // Written as !(n >= 1) so that NaN as well as values below 1 give 0; a fraction is truncated,
    // so 3.7 gives 3.
    if (!(n >= 1)) return 0;
    return n >= kMaxDistributionRecords ? kMaxDistributionRecords : static_cast<int>(n);
}

std::optional<Currency> DistributionTable::distributedPupilTotal() const {
    Currency total;
    for (int r = 1; r <= usedRecords(); ++r) {
        const auto next = total.plus(pupils(r));
        // The first overflow ends the walk, and distributedTotalProblem then adds the counts in
        // double precision.
        if (!next) return std::nullopt;
        total = *next;
    }
    return total;
}

}  // namespace normativ
