/*
 * Pages a pupil distribution table held in `store_.distribution`, one record at a time, where each
 * record is three kind choices and a pupil count. The constructor builds the controls, then
 * `layOut` sizes them from measured texts, then the combo and button signals are wired. Every move
 * follows the same order: `storeControls` writes the visible controls into the current record,
 * `currentRecord` changes, and `clearControls` followed by `showRecord` load the new page while
 * `refreshCountersAndButtons` updates the counters and captions. `openOnFirstRecord` and `reopen`
 * are the ways in; both first bring the record count into range.
 */
#include "distribution/form10.h"

#include "common/ui/screenfit.h"
#include "model/distributioncheck.h"
#include "model/distributionchecktexts.h"

#include "common/ui/closeguard.h"
#include "common/ui/navigation.h"
#include "common/ui/numberhint.h"
#include "common/ui/twips.h"
#include "distribution/form10texts.h"
#include "distribution/placement.h"
#include "model/currency.h"
#include "model/numbers.h"
#include "model/store.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <algorithm>

namespace normativ {

namespace {

// The text defaults to empty for labels that are filled later, such as the echoes, the counters
// and the message.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text = {}) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The list is read-only and starts with no item chosen (index -1), so an unanswered question shows
// blank. The popup may list every item at once and is widened to the longest item text.
QComboBox* makeCombo(QWidget* parent, const char* name, Kind kind) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(false);
    combo->addItems(kindItemTexts(kind));
    combo->setCurrentIndex(-1);
    combo->setMaxVisibleItems(kindItemTexts(kind).size());
    placement::widenPopupToItems(combo);
    return combo;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

}  // namespace

// The controls must exist before `layOut`, because it measures their fonts, size hints and texts.
Form10::Form10(Store& store, Navigator& navigator, QWidget* parent)
    : QWidget(parent, Qt::Window), store_(store), navigator_(navigator) {
    setObjectName(QStringLiteral("Form10"));
    setWindowTitle(form10Texts().caption);
    createControls();
    layOut();

    // Each choice is echoed in full into its label: Combo1 to Label8, Combo2 to Label9 and Combo3
    // to Label7.
    connect(combo1_, &QComboBox::currentTextChanged, this, &Form10::onCombo1TextChanged);
    connect(combo2_, &QComboBox::currentTextChanged, this, &Form10::onCombo2TextChanged);
    connect(combo3_, &QComboBox::currentTextChanged, this, &Form10::onCombo3TextChanged);
    connect(command1_, &QPushButton::clicked, this, &Form10::onCommand1Clicked);
    connect(command2_, &QPushButton::clicked, this, &Form10::onCommand2Clicked);
    connect(command3_, &QPushButton::clicked, this, &Form10::onCommand3Clicked);
    connect(command6_, &QPushButton::clicked, this, &Form10::onCommand6Clicked);
}

void Form10::createControls() {
    const Form10Texts& texts = form10Texts();
    // Created in reading order, which is also the keyboard order.
    label1_ = makeLabel(this, "Label1", texts.agePrompt);
    combo1_ = makeCombo(this, "Combo1", Kind::AgeClass);
    label2_ = makeLabel(this, "Label2", texts.stayModePrompt);
    combo2_ = makeCombo(this, "Combo2", Kind::StayMode);
    label3_ = makeLabel(this, "Label3", texts.orientationPrompt);
    combo3_ = makeCombo(this, "Combo3", Kind::Orientation);
    label8_ = makeLabel(this, "Label8");
    label9_ = makeLabel(this, "Label9");
    label7_ = makeLabel(this, "Label7");
    label4_ = makeLabel(this, "Label4", texts.pupilsPrompt);
    text1_ = new QLineEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    label18_ = makeLabel(this, "Label18");
    // The lambda captures the locale by value, so the check keeps the locale the store had at
    // construction. Text counts only if it parses as a number and `Currency::fromTypedNumber`
    // accepts that number.
    attachNumberHint(text1_, label18_, store_.locale,
                     [locale = store_.locale](const QString& text) {
                         // An empty or unparsable text yields no number, and the `&&` then rejects
                         // it without consulting Currency.
                         const auto number = parseNumber(text, locale);
                         return number && Currency::fromTypedNumber(*number);
                     });
    label17_ = makeLabel(this, "Label17");
    label5_ = makeLabel(this, "Label5");
    command3_ = makeButton(this, "Command3", texts.backToParametersButton);
    command6_ = makeButton(this, "Command6", texts.deleteButton);
    command2_ = makeButton(this, "Command2", texts.createButton);
    command1_ = makeButton(this, "Command1", texts.finishButtonAtDesign);
    label6_ = makeLabel(this, "Label6");
    // The prompts name the controls for a screen reader.
    for (const auto& [control, prompt] : {std::pair<QWidget*, QString>{combo1_, texts.agePrompt},
                                          {combo2_, texts.stayModePrompt},
                                          {combo3_, texts.orientationPrompt},
                                          {text1_, texts.pupilsPrompt}})
        control->setAccessibleName(prompt.simplified());

    // The echo labels show the chosen texts whole, however long.
    for (QLabel* echo : {label8_, label9_, label7_, label4_, label17_}) echo->setWordWrap(true);
    // These labels can take several lines, so their text starts at the top of the box instead of
    // being centred in it.
    for (QLabel* top : {label7_, label4_, label17_}) {
        top->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // Label17 is the red message line and stays hidden until `showMessage`.
    QPalette red = label17_->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    label17_->setPalette(red);
    label17_->hide();

    // Label5 and Label6 are the bold counters beside the buttons.
    QFont bold = label5_->font();
    bold.setBold(true);
    label5_->setFont(bold);
    label6_->setFont(bold);
}

// The designed positions are kept wherever the texts fit; a control whose text needs
// more room pushes the ones after it right (buttons) or down (rows), and the window
// grows to hold them, so that nothing is ever cut off.
void Form10::layOut() {
    using placement::kGap;
    // Every row and the window itself are placed in pixels here. Buttons are first placed at y 0,
    // and only their widths and lefts count at this point.
    const Form10Texts& texts = form10Texts();

    // The button row decides the width of the window.
    const int buttonHeight = std::max(twips(495), command1_->sizeHint().height());
    // `captions` lists every text the button can show, so that its width fits the longest one and
    // never needs a new layout when `refreshCountersAndButtons` changes it.
    struct ButtonPlace {
        QPushButton* button;
        int left;
        QStringList captions;
        int minimumWidth;
    };
    const ButtonPlace buttons[] = {
        {command3_, twips(1080), {texts.backButton, texts.backToParametersButton}, twips(2415)},
        {command6_, twips(3720), {texts.deleteButton}, twips(1695)},
        {command2_, twips(5520), {texts.createButton}, twips(1935)},
        // The design caption is replaced before the window is ever shown.
        {command1_, twips(7800), {texts.nextButton, texts.finishButton}, twips(2415)},
    };
    // Each button starts at its designed left or kGap past the previous button's right, whichever
    // is further. For example, if Command3 ends past the designed left of Command6 less kGap,
    // Command6 and every later button shift right.
    int right = 0;
    for (const ButtonPlace& place : buttons) {
        const int left = std::max(place.left, right + kGap);
        const int width = placement::buttonWidth(place.button, place.captions, place.minimumWidth);
        place.button->setGeometry(left, 0, width, buttonHeight);
        right = left + width;
    }
    // The counters are sized for two digits plus 4 pixels.
    const QStringList counters{QStringLiteral("00")};
    const int counterWidth = label6_->fontMetrics().horizontalAdvance(counters.first()) + 4;
    const int label6Left = std::max(twips(10440), right + 2 * kGap);
    const int margin = twips(720);
    // The width is the designed width unless the shifted button row and Label6 with its margin
    // need more.
    const int windowWidth = std::max(twips(11520), label6Left + counterWidth + margin);

    // Rows from top to bottom, each at its designed top or below the previous row.
    int bottom = 0;
    // With `bottom` at 100 and a designed top of 80, the row starts at 100 + kGap. With `bottom`
    // at 60, it starts at 80.
    auto rowTop = [&bottom](int designedTop) { return std::max(designedTop, bottom + kGap); };
    // Rects are given relative to the row top, and `bottom` becomes the lowest edge placed so far.
    auto placeRow = [&bottom](int top, std::initializer_list<std::pair<QWidget*, QRect>> items) {
        for (const auto& [widget, rect] : items) {
            widget->setGeometry(rect.translated(0, top));
            bottom = std::max(bottom, top + rect.height());
        }
    };
    // The prompt fills the space from the margin to kGap before the combo. Its height is the
    // larger of the combo's height and the wrapped prompt's height, so a long prompt pushes the
    // next row down.
    auto choiceRow = [&](int designedTop, QLabel* label, QComboBox* combo, int comboLeft,
                         int comboWidth) {
        const int top = rowTop(designedTop);
        const int labelWidth = comboLeft - kGap - margin;
        const int comboHeight = combo->sizeHint().height();
        placeRow(top,
                 {{label, QRect(margin, 0, labelWidth,
                                std::max(comboHeight, placement::labelHeight(label, labelWidth)))},
                  {combo, QRect(comboLeft, 0, comboWidth, comboHeight)}});
    };
    choiceRow(twips(720), label1_, combo1_, twips(6720), twips(3375));
    choiceRow(twips(1200), label2_, combo2_, twips(4680), twips(5415));
    choiceRow(twips(1680), label3_, combo3_, twips(4680), twips(5415));

    // The height fits the tallest of all item texts of the kind, so any later choice fits without
    // a new layout. `minimumLines` keeps that many lines even when every item is short.
    auto echoRow = [&](int designedTop, QLabel* label, int left, Kind kind, int minimumLines) {
        const int top = rowTop(designedTop);
        const int width = windowWidth - left - margin;
        const int height = std::max(minimumLines * label->fontMetrics().lineSpacing(),
                                    placement::labelHeight(label, width, kindItemTexts(kind)));
        placeRow(top, {{label, QRect(left, 0, width, height)}});
    };
    echoRow(twips(2280), label8_, twips(1680), Kind::AgeClass, 1);
    echoRow(twips(2640), label9_, twips(840), Kind::StayMode, 1);
    echoRow(twips(3000), label7_, twips(840), Kind::Orientation, 2);

    {
        // The pupils row: the prompt runs from its designed left to kGap before the input box.
        const int top = rowTop(twips(3840));
        const int textLeft = twips(7080);
        const int labelLeft = twips(2160);
        const int labelWidth = textLeft - kGap - labelLeft;
        placeRow(top, {{label4_, QRect(labelLeft, 0, labelWidth,
                                       placement::labelHeight(label4_, labelWidth))},
                       {text1_, QRect(textLeft, 0, twips(1215), text1_->sizeHint().height())}});
    }
    {
        // Under the pupils' box: why a typed text will not count.
        const int top = rowTop(twips(4260));
        // The hint under the box spans the full width between the margins.
        const int width = windowWidth - 2 * margin;
        placeRow(top,
                 {{label18_, QRect(margin, 0, width, placement::labelHeight(label18_, width))}});
    }
    {
        // The message line is sized for the tallest of every message Form10 can show in it.
        const int top = rowTop(twips(4560));
        const int width = windowWidth - 2 * margin;
        const DistributionCheckTexts& checks = distributionCheckTexts();
        const QStringList messages{checks.incompleteRecord, texts.limitReachedMessage,
                                   checks.totalAbovePupilCount, checks.totalBelowPupilCount,
                                   checks.pupilCountNotEntered};
        placeRow(top, {{label17_, QRect(margin, 0, width,
                                        placement::labelHeight(label17_, width, messages))}});
    }
    {
        // The button row is moved down to its row top. Their lefts from the first pass stay.
        const int top = rowTop(twips(5520));
        for (const ButtonPlace& place : buttons) place.button->move(place.button->x(), top);
        bottom = std::max(bottom, top + buttonHeight);
        // The counters sit level with the middle of the buttons.
        const int counterHeight = label5_->sizeHint().height();
        // For example, with buttons 33 pixels high and a counter 17 high, the counters sit 8
        // pixels below the row top.
        const int counterTop = top + (buttonHeight - counterHeight) / 2;
        label5_->setGeometry(twips(240), counterTop, command3_->x() - kGap - twips(240),
                             counterHeight);
        label6_->setGeometry(label6Left, counterTop, counterWidth, counterHeight);
    }
    // The window's designed size goes to the screen fitter. It fixes the window at that size, or
    // moves the controls into a scroll area when the screen is too small.
    setDesignedSize(this, QSize(windowWidth, bottom + margin));
}

// Closing this window does not hide it. It accepts the close and calls `endProgram`.
void Form10::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

// The count is corrected before `currentRecord` is set and the counters refreshed, because both
// read it. The record is loaded before `show`, so the window appears already filled.
void Form10::openOnFirstRecord() {
    keepRecordCountInRange();
    store_.distribution.currentRecord = 1;
    hideMessage();
    refreshCountersAndButtons();
    showRecord();
    show();
    activateWindow();
    // The record starts with its age class.
    combo1_->setFocus();
}

// A valid current record is shown as it was left. The controls still hold its texts and are not
// reloaded from the table.
void Form10::reopen() {
    keepRecordCountInRange();
    const int current = store_.distribution.currentRecord;
    if (current < 1 || current > recordCount()) {
        // Never opened, or the records it showed are gone: start at the first one.
        openOnFirstRecord();
        return;
    }
    show();
    activateWindow();
}

void Form10::onCombo1TextChanged(const QString& text) {
    label8_->setText(text);
}

void Form10::onCombo2TextChanged(const QString& text) {
    label9_->setText(text);
}

void Form10::onCombo3TextChanged(const QString& text) {
    label7_->setText(text);
}

// On the last record the button reads as finish, so it finishes. Otherwise the record must be
// complete before moving on. For example, with 3 records on record 2, a complete record 2 leads to
// record 3, whose button then reads as finish.
void Form10::onCommand1Clicked() {
    DistributionTable& table = store_.distribution;
    if (table.currentRecord >= recordCount()) {
        finish();
        return;
    }
    storeControls();
    if (!table.isComplete(table.currentRecord)) {
        showMessage(distributionCheckTexts().incompleteRecord);
        return;
    }
    ++table.currentRecord;
    hideMessage();
    clearControls();
    refreshCountersAndButtons();
    showRecord();
}

// Two checks run in order: the current record must be complete, then `distributedTotalProblem`
// checks the whole store. The first problem found is shown, and the window stays open. The window
// hides even when no main window is wired.
void Form10::finish() {
    const DistributionTable& table = store_.distribution;
    storeControls();
    if (!table.isComplete(table.currentRecord)) {
        showMessage(distributionCheckTexts().incompleteRecord);
        return;
    }
    if (const auto problem = distributedTotalProblem(store_)) {
        showMessage(*problem);
        return;
    }
    hideMessage();
    if (navigator_.main) navigator_.main->widget()->show();
    hide();
}

// The limit is checked before anything is stored, so at the limit the controls' values are not
// written. Command2 shows only on the last record, so after both increments `currentRecord` equals
// the new count.
void Form10::onCommand2Clicked() {
    DistributionTable& table = store_.distribution;
    if (recordCount() >= kMaxDistributionRecords) {
        showMessage(form10Texts().limitReachedMessage);
        return;
    }
    storeControls();
    if (!table.isComplete(table.currentRecord)) {
        showMessage(distributionCheckTexts().incompleteRecord);
        return;
    }
    setRecordCount(recordCount() + 1);
    ++table.currentRecord;
    hideMessage();
    clearControls();
    refreshCountersAndButtons();
    showRecord();
}

// On record 1 the button returns to the parameters in the main window. Otherwise it steps back one
// record without checking completeness.
void Form10::onCommand3Clicked() {
    DistributionTable& table = store_.distribution;
    // Leaving backwards keeps whatever was entered, complete or not.
    storeControls();
    if (table.currentRecord <= 1) {
        backToMainWindow();
        return;
    }
    --table.currentRecord;
    hideMessage();
    clearControls();
    refreshCountersAndButtons();
    showRecord();
}

// The controls are not stored first, so edits to the removed record are dropped. For example, with
// 3 records on record 3: record 3 is cleared, the count becomes 2 and record 2 is shown, which is
// now the last record.
void Form10::onCommand6Clicked() {
    DistributionTable& table = store_.distribution;
    // Only the last record can go, and never the first.
    if (table.currentRecord <= 1 || table.currentRecord != recordCount()) return;
    table.clearRecord(table.currentRecord);
    setRecordCount(recordCount() - 1);
    --table.currentRecord;
    hideMessage();
    clearControls();
    refreshCountersAndButtons();
    showRecord();
}

// The main window is switched to its kind step before it is shown again.
void Form10::backToMainWindow() {
    hideMessage();
    if (MainWindowPort* main = navigator_.main) {
        main->returnToKindStep();
        main->widget()->show();
    }
    hide();
}

// A combo with no choice gives an empty text, which is stored as well. The pupil text goes to the
// table with the store's locale.
void Form10::storeControls() {
    DistributionTable& table = store_.distribution;
    const int record = table.currentRecord;
    table.storeKindText(record, Kind::AgeClass, combo1_->currentText());
    table.storeKindText(record, Kind::StayMode, combo2_->currentText());
    table.storeKindText(record, Kind::Orientation, combo3_->currentText());
    table.storePupilText(record, text1_->text(), store_.locale);
}

// A combo is set only when the record has a text for that kind. Callers therefore run
// `clearControls` first, so a missing kind shows blank. `findText` returns -1 for a text not among
// the items, which also leaves the combo blank.
void Form10::showRecord() {
    const DistributionTable& table = store_.distribution;
    const int record = table.currentRecord;
    const std::pair<QComboBox*, Kind> choices[] = {
        {combo1_, Kind::AgeClass}, {combo2_, Kind::StayMode}, {combo3_, Kind::Orientation}};
    for (const auto& [combo, kind] : choices) {
        if (const auto text = table.kindText(record, kind)) {
            combo->setCurrentIndex(combo->findText(*text));
        }
    }
    // A count that was never given shows as an empty box, as every unanswered
    // question does; the record stays incomplete all the same.
    text1_->setText(table.pupilsNotEntered(record) ? QString()
                                                   : table.pupilText(record, store_.locale));
}

// Setting index -1 emits `currentTextChanged` with an empty text when a choice was shown, which
// also empties the echo labels.
void Form10::clearControls() {
    for (QComboBox* combo : {combo1_, combo2_, combo3_}) combo->setCurrentIndex(-1);
    text1_->clear();
}

// Label5 counts the records before the current one, and Label6 counts the records after it. For
// example, with 4 records on record 2 they show 1 and 2, Command1 reads next, and create and
// delete are hidden. Record 1 always offers the return to the parameters and never delete.
void Form10::refreshCountersAndButtons() {
    const int current = store_.distribution.currentRecord;
    const int count = recordCount();
    label5_->setText(QString::number(current - 1));
    label6_->setText(QString::number(count - current));
    const bool last = current == count;
    command2_->setVisible(last);
    command6_->setVisible(last);
    const Form10Texts& texts = form10Texts();
    command3_->setText(texts.backButton);
    command1_->setText(last ? texts.finishButton : texts.nextButton);
    if (current == 1) {
        command3_->setText(texts.backToParametersButton);
        command6_->setVisible(false);
    }
}

void Form10::showMessage(const QString& text) {
    label17_->setText(text);
    label17_->show();
}

void Form10::hideMessage() {
    label17_->hide();
}

// The count comes from the table's `usedRecords`, not straight from the `recordCount` field.
int Form10::recordCount() const {
    return store_.distribution.usedRecords();
}

void Form10::setRecordCount(int count) {
    store_.distribution.recordCount = FieldValue::integer(count);
}

// The editor works on 1 to 42 records. A count that is missing (a start that skipped
// setting it) or out of range (a damaged workbook) would let the pages run past the
// table, so it is brought into range before the records are shown.
void Form10::keepRecordCountInRange() {
    // At least one record is always edited. For example, if `recordCount()` gives 0, `used`
    // becomes 1.
    const int used = std::max(1, recordCount());
    // The field is read as a number in the C locale and rewritten only when it differs from
    // `used`.
    if (store_.distribution.recordCount.toDouble(QLocale::c()) != used) setRecordCount(used);
}

}  // namespace normativ
