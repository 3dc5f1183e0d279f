/*
 * Tests the window where pupils are spread over group records, driving it as a user would and
 * checking both what it shows and what it stores in the store's distribution table. Each test gets
 * a fresh DistributionRig in init() and drops it in cleanup(), so no records or main-window calls
 * carry over from one test to the next. openEditor() reaches the editor through the introduction
 * window's Command1, then the tests pick list items from the keyboard, retype the pupils box and
 * click buttons. In this window Command1 is finish or next, Command2 creates a record, Command3
 * goes back, Command6 deletes a record, and Label17 shows the red error.
 */
#include "common/ui/closeguard.h"
#include "distribution/distributionwindows.h"
#include "distribution/form10.h"
#include "distribution/form9.h"
#include "distributiontesting.h"
#include "model/numbers.h"
#include "model/store.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

using namespace normativ;
using namespace normativ::test;

namespace {

// Texts Label17 is expected to show, one for each reason the editor refuses to move on.
const QString kIncomplete = QStringLiteral("Проверьте правильность и полноту ввода данных");
const QString kLimit =
    QStringLiteral("Достигнуто предельное количество записей, обратитесь к разработчику");
const QString kTotalAbove = QStringLiteral(
    "Общее количество воспитанников, указанное ранее, меньше суммарного количества "
    "воспитанников по группам");
const QString kTotalBelow = QStringLiteral(
    "Общее количество воспитанников, указанное ранее, больше суммарного количества "
    "воспитанников по группам");
const QString kNoPupilCount = QStringLiteral(
    "Не введено общее количество воспитанников ДОУ, необходимо вернуться на первый шаг");
// Captions Command3 and Command1 switch between, depending on the position of the current record.
const QString kBack = QStringLiteral("Назад");
const QString kBackToParameters = QStringLiteral("Вернуться к параметрам ДОУ");
const QString kNext = QStringLiteral("Далее");
const QString kFinish = QStringLiteral("Закончить распределение по группам");

// Gives the text of item `index` (0-based) of a kind's list; firstOfOneRecord checks that the
// choice boxes offer exactly these texts, so comparing a box's text with item() shows which item
// is chosen.
QString item(Kind kind, int index) {
    return kindItemTexts(kind).at(index);
}

}  // namespace

class TestForm10 : public QObject {
    Q_OBJECT

  private slots:
    // Each slot is defined below; those with a _data partner run once per row of its table.
    void init();
    void cleanup();
    void firstOfOneRecord();
    void countersAndButtonsFollowTheRecord_data();
    void countersAndButtonsFollowTheRecord();
    void echoLabelsShowWholeTexts();
    void incompleteRecordIsRefused_data();
    void incompleteRecordIsRefused();
    void atMost42Records();
    void deletingTheLastRecord();
    void finishChecksTheTotal_data();
    void finishChecksTheTotal();
    void leavingBackwardsKeepsAnIncompleteRecord();
    void firstRecordBackReturnsToKindQuestion();
    void reopenShowsTheEditorAsLeft();
    void recordCountKeptInRange_data();
    void recordCountKeptInRange();
    void nothingIsCutOff();
    void closeBoxEndsTheProgram();
    void notANumberHint();

  private:
    // The window belongs to the rig's DistributionWindows, so the pointer is valid only until
    // cleanup() resets the rig.
    QWidget* form10() { return &rig_->windows.form10(); }
    // Tries a label, then a line edit, then a choice box (its current text), and falls back to a
    // push button, so one helper reads any named control whatever its type.
    QString text(const char* name) {
        if (auto* label = form10()->findChild<QLabel*>(QLatin1String(name))) return label->text();
        if (auto* box = form10()->findChild<QLineEdit*>(QLatin1String(name))) return box->text();
        if (auto* combo = form10()->findChild<QComboBox*>(QLatin1String(name))) {
            return combo->currentText();
        }
        return control<QPushButton>(form10(), name)->text();
    }
    // The 1-based number of the record the editor shows; the tests expect values from 1 to 42.
    int current() const { return rig_->store.distribution.currentRecord; }
    // The number of records in use; recordCountKeptInRange shows that a stored count of 50 gives
    // 42, 2.5 gives 2 and an unset count gives 1.
    int count() const { return rig_->store.distribution.usedRecords(); }
    /// From the institution-kind question through the introduction into the editor.
    void openEditor();
    // A negative list index leaves that choice box as it is, which is how rows build records with
    // a kind missing; the pupils box is always retyped.
    void fillRecord(int age, int stay, int orientation, const QString& pupils);
    /// Fills the shown (last) record and presses "Создать запись".
    void addRecord(int age, int stay, int orientation, const QString& pupils);

    // Held by pointer so that each test can build a new rig in init() and destroy it in cleanup().
    std::unique_ptr<DistributionRig> rig_;
};

void TestForm10::init() {
    // Sets the counter back to zero so that closeBoxEndsTheProgram sees only the request made by
    // its own close.
    resetEndProgramRequests();
    rig_ = std::make_unique<DistributionRig>();
}

void TestForm10::cleanup() {
    rig_.reset();
}

void TestForm10::openEditor() {
    rig_->windows.openIntroduction();
    click(&rig_->windows.form9(), "Command1");
    QVERIFY(form10()->isVisible());
    // Clearing the recorded calls here means the tests see only what the editor asks of the main
    // window after it opened.
    rig_->main.calls.clear();
}

void TestForm10::fillRecord(int age, int stay, int orientation, const QString& pupils) {
    if (age >= 0) choose(form10(), "Combo1", age);
    if (stay >= 0) choose(form10(), "Combo2", stay);
    if (orientation >= 0) choose(form10(), "Combo3", orientation);
    retype(control<QLineEdit>(form10(), "Text1"), pupils);
}

void TestForm10::addRecord(int age, int stay, int orientation, const QString& pupils) {
    fillRecord(age, stay, orientation, pupils);
    click(form10(), "Command2");
}

// With the rig's single record, record 1 is also the last one: creating is offered, deleting is
// not, and both counters read 0.
void TestForm10::firstOfOneRecord() {
    openEditor();
    QWidget* w = form10();
    QCOMPARE(w->windowTitle(),
             QStringLiteral("Количество воспитанников в соответствующих группах"));
    QCOMPARE(text("Label1"), QStringLiteral("Укажите возраст воспитанников"));
    QCOMPARE(text("Label2"), QStringLiteral("Укажите режим работы групп"));
    QCOMPARE(text("Label3"), QStringLiteral("Укажите направленность групп"));
    QCOMPARE(text("Label4"),
             QStringLiteral("Укажите общее количество воспитанников, обучающихся в группах"));

    QCOMPARE(text("Command3"), kBackToParameters);
    QCOMPARE(text("Command1"), kFinish);
    QCOMPARE(text("Command2"), QStringLiteral("Создать запись"));
    QCOMPARE(text("Command6"), QStringLiteral("Удалить запись"));
    QVERIFY(shown(w, "Command2"));
    QVERIFY(!shown(w, "Command6"));
    QCOMPARE(text("Label5"), QStringLiteral("0"));
    QCOMPARE(text("Label6"), QStringLiteral("0"));
    QVERIFY(control<QLabel>(w, "Label5")->font().bold());
    QVERIFY(control<QLabel>(w, "Label6")->font().bold());
    QVERIFY(!shown(w, "Label17"));
    // The error label is hidden at first but already coloured red, so every later message shows in
    // red.
    QCOMPARE(control<QLabel>(w, "Label17")->palette().color(QPalette::WindowText), QColor(Qt::red));

    // A fresh record: nothing chosen, no pupils.
    for (const char* combo : {"Combo1", "Combo2", "Combo3"}) {
        QCOMPARE(control<QComboBox>(w, combo)->currentIndex(), -1);
    }
    QCOMPARE(text("Text1"), QStringLiteral("0"));
    for (const char* echo : {"Label7", "Label8", "Label9"}) QCOMPARE(text(echo), QString());

    // The lists offer exactly the table's item texts, and only those.
    const std::pair<const char*, Kind> lists[] = {
        {"Combo1", Kind::AgeClass}, {"Combo2", Kind::StayMode}, {"Combo3", Kind::Orientation}};
    // The boxes are not editable, so a kind can only be one of the table's item texts.
    for (const auto& [name, kind] : lists) {
        auto* combo = control<QComboBox>(w, name);
        QVERIFY(!combo->isEditable());
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        QCOMPARE(items, kindItemTexts(kind));
    }
}

// Each row names the record to look at, the counts of records before (Label5) and after (Label6)
// it, the captions of Command3 and Command1, whether create and delete are shown, and the pupils
// text the record should show.
void TestForm10::countersAndButtonsFollowTheRecord_data() {
    QTest::addColumn<int>("record");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("command3");
    QTest::addColumn<QString>("command1");
    QTest::addColumn<bool>("createShown");
    QTest::addColumn<bool>("deleteShown");
    QTest::addColumn<QString>("pupils");

    // Only the last record offers creating and deleting; the first goes back to the institution
    // parameters, while the others go back one record.
    QTest::newRow("last of three") << 3 << "2"
                                   << "0" << kBack << kFinish << true << true << "7";
    QTest::newRow("middle of three") << 2 << "1"
                                     << "1" << kBack << kNext << false << false << "12,5";
    QTest::newRow("first of three") << 1 << "0"
                                    << "2" << kBackToParameters << kNext << false << false << "10";
}

void TestForm10::countersAndButtonsFollowTheRecord() {
    QFETCH(int, record);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, command3);
    QFETCH(QString, command1);
    QFETCH(bool, createShown);
    QFETCH(bool, deleteShown);
    QFETCH(QString, pupils);

    // The list indices of the three records, in the order they are built below, so row `record` is
    // checked against choices[record - 1].
    const int choices[3][3] = {{0, 0, 0}, {1, 4, 2}, {2, 8, 5}};
    openEditor();
    addRecord(0, 0, 0, QStringLiteral("10"));
    addRecord(1, 4, 2, QStringLiteral("12,5"));
    // The third record is only filled, not created; the editor already holds three records because
    // each Command2 click added one after the record it filled.
    fillRecord(2, 8, 5, QStringLiteral("7"));
    // Clicks back once per record past the one wanted, e.g. twice for record 1: 3 → 2 → 1.
    for (int r = 3; r > record; --r) click(form10(), "Command3");

    QCOMPARE(current(), record);
    QCOMPARE(count(), 3);
    QCOMPARE(text("Label5"), before);
    QCOMPARE(text("Label6"), after);
    QCOMPARE(text("Command3"), command3);
    QCOMPARE(text("Command1"), command1);
    QCOMPARE(shown(form10(), "Command2"), createShown);
    QCOMPARE(shown(form10(), "Command6"), deleteShown);
    // The record shown is the one stored, echoes included.
    const int* chosen = choices[record - 1];
    QCOMPARE(text("Combo1"), item(Kind::AgeClass, chosen[0]));
    QCOMPARE(text("Combo2"), item(Kind::StayMode, chosen[1]));
    QCOMPARE(text("Combo3"), item(Kind::Orientation, chosen[2]));
    // The echo labels do not follow the boxes' order: Label8 repeats the age, Label9 the stay and
    // Label7 the orientation.
    QCOMPARE(text("Label8"), item(Kind::AgeClass, chosen[0]));
    QCOMPARE(text("Label9"), item(Kind::StayMode, chosen[1]));
    QCOMPARE(text("Label7"), item(Kind::Orientation, chosen[2]));
    QCOMPARE(text("Text1"), pupils);
}

void TestForm10::echoLabelsShowWholeTexts() {
    openEditor();
    // The longest texts of each list; the orientation one carries an en dash.
    choose(form10(), "Combo1", 0);
    choose(form10(), "Combo2", 5);
    choose(form10(), "Combo3", 3);
    QCOMPARE(text("Label8"), QStringLiteral("от 2-х месяцев до 1-го года"));
    QCOMPARE(text("Label9"), QStringLiteral("группы с 10-ю часовым режимом пребывания"));
    QCOMPARE(text("Label7"),
             QStringLiteral("группы для детей с нарушением слуха (слабослышащих), опорно \u2013 "
                            "двигательного аппарата, с умственной отсталостью средней и "
                            "тяжелой степени"));
    // The drop-down list shows every item whole, wider than the closed box.
    auto* combo3 = control<QComboBox>(form10(), "Combo3");
    // The list view must be open for its viewport to have a width; each orientation text must fit
    // in it without being cut.
    combo3->showPopup();
    const QFontMetrics metrics = combo3->view()->fontMetrics();
    for (const QString& text : kindItemTexts(Kind::Orientation)) {
        QVERIFY2(combo3->view()->viewport()->width() > metrics.horizontalAdvance(text),
                 qPrintable(text));
    }
    // Keeps a picture of the open list for a person to look at; the test itself does not compare
    // it.
    saveShot(combo3->view()->window(), QStringLiteral("form10-list"));
    combo3->hidePopup();
    // Choosing shows but does not store.
    QVERIFY(!rig_->store.distribution.kindText(1, Kind::Orientation).has_value());
    const QString fault = layoutFault(form10());
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// Each row names the button to press, the number of records (with two, Command1 means next; with
// one, it means finish), the list indices for record 1 (-1 leaves that kind unset) and the pupils
// text to type.
void TestForm10::incompleteRecordIsRefused_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("age");
    QTest::addColumn<int>("stay");
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QString>("pupils");

    QTest::newRow("next without age") << "Command1" << 2 << -1 << 0 << 0 << "5";
    QTest::newRow("next without stay") << "Command1" << 2 << 0 << -1 << 0 << "5";
    QTest::newRow("next without orientation") << "Command1" << 2 << 0 << 0 << -1 << "5";
    QTest::newRow("next with no pupils typed") << "Command1" << 2 << 0 << 0 << 0 << "";
    QTest::newRow("next with words for pupils") << "Command1" << 2 << 0 << 0 << 0 << "пять";
    QTest::newRow("create without stay") << "Command2" << 1 << 0 << -1 << 0 << "5";
    QTest::newRow("create with no pupils typed") << "Command2" << 1 << 2 << 8 << 5 << "";
    QTest::newRow("finish without orientation") << "Command1" << 1 << 1 << 1 << -1 << "100";
    QTest::newRow("finish with words for pupils") << "Command1" << 1 << 1 << 1 << 1 << "abc";
}

void TestForm10::incompleteRecordIsRefused() {
    QFETCH(QString, button);
    QFETCH(int, records);
    QFETCH(int, age);
    QFETCH(int, stay);
    QFETCH(int, orientation);
    QFETCH(QString, pupils);

    // Record 1 as a loaded workbook may leave it, with kinds missing; record 2 complete.
    DistributionTable& table = rig_->store.distribution;
    // The table is filled before the editor opens, so record 1 shows up as the loaded workbook
    // left it.
    table.recordCount = FieldValue::integer(records);
    const std::pair<Kind, int> kinds[] = {
        {Kind::AgeClass, age}, {Kind::StayMode, stay}, {Kind::Orientation, orientation}};
    for (const auto& [kind, index] : kinds) {
        // Record 1 gets only the kinds whose index is not negative; record 2 gets item 0 of each
        // kind and 50 pupils, so it is complete.
        if (index >= 0) table.storeKindText(1, kind, item(kind, index));
        table.storeKindText(2, kind, item(kind, 0));
    }
    table.storePupilText(2, QStringLiteral("50"), rig_->store.locale);

    openEditor();
    // Only the pupils box is retyped; the choice boxes show what is stored for record 1.
    retype(control<QLineEdit>(form10(), "Text1"), pupils);
    click(form10(), button.toLatin1().constData());

    // On refusal the editor stays on record 1 with the record count unchanged, and the main window
    // stays hidden.
    QVERIFY(shown(form10(), "Label17"));
    QCOMPARE(text("Label17"), kIncomplete);
    QCOMPARE(current(), 1);
    QCOMPARE(count(), records);
    QVERIFY(form10()->isVisible());
    QVERIFY(!rig_->main.isVisible());
    // What was entered stays stored: the choices shown and the count as typed.
    for (const auto& [kind, index] : kinds) {
        QCOMPARE(table.kindText(1, kind).has_value(), index >= 0);
    }
    // The typed text is read as the Russian locale reads it: "", "пять" and "abc" give no number,
    // so the count must be stored as not entered; "5" or "100" must be stored as that number.
    const auto typed = parseNumber(pupils, rig_->store.locale);
    QCOMPARE(table.pupilsNotEntered(1), !typed.has_value());
    if (typed) QCOMPARE(table.pupils(1).toDouble(), *typed);
}

void TestForm10::atMost42Records() {
    openEditor();
    // kMaxDistributionRecords is 42: starting from one record, 41 creations fill records 1 to 41
    // and leave record 42 shown. The indices r % 3, r % 9 and r % 6 cycle through the lists, and
    // record r gets r pupils, so record 41 holds 41.
    for (int r = 1; r < kMaxDistributionRecords; ++r) {
        addRecord(r % 3, r % 9, r % 6, QString::number(r));
    }
    QCOMPARE(count(), 42);
    QCOMPARE(current(), 42);
    QCOMPARE(text("Label5"), QStringLiteral("41"));
    QCOMPARE(text("Label6"), QStringLiteral("0"));
    QVERIFY(!shown(form10(), "Label17"));

    // A 43rd record would pass the limit, so creating is refused with kLimit and the editor stays
    // on record 42.
    fillRecord(0, 0, 0, QStringLiteral("7"));
    click(form10(), "Command2");
    QVERIFY(shown(form10(), "Label17"));
    QCOMPARE(text("Label17"), kLimit);
    QCOMPARE(count(), 42);
    QCOMPARE(current(), 42);
    // Nothing of the shown record was stored.
    QVERIFY(!rig_->store.distribution.isComplete(42));
    QCOMPARE(rig_->store.distribution.pupils(42), Currency());
    QCOMPARE(rig_->store.distribution.pupils(41), Currency::fromWhole(41));
}

// Record 2 is given only an age, so finishing is refused first; deleting it must still work, and
// it clears the error.
void TestForm10::deletingTheLastRecord() {
    openEditor();
    addRecord(0, 0, 0, QStringLiteral("60"));
    fillRecord(1, -1, -1, QStringLiteral("40"));
    click(form10(), "Command1");
    QCOMPARE(text("Label17"), kIncomplete);

    // Deleting the last record shows record 1 again with its own values and the single-record
    // buttons: create offered, finish, and back to the parameters.
    click(form10(), "Command6");
    QCOMPARE(current(), 1);
    QCOMPARE(count(), 1);
    QVERIFY(!shown(form10(), "Label17"));
    QVERIFY(shown(form10(), "Command2"));
    QVERIFY(!shown(form10(), "Command6"));
    QCOMPARE(text("Command3"), kBackToParameters);
    QCOMPARE(text("Command1"), kFinish);
    QCOMPARE(text("Label6"), QStringLiteral("0"));
    QCOMPARE(text("Combo1"), item(Kind::AgeClass, 0));
    QCOMPARE(text("Text1"), QStringLiteral("60"));
    // The deleted record is cleared, the pupil count to 0 and not to the marker.
    for (Kind kind : {Kind::AgeClass, Kind::StayMode, Kind::Orientation, Kind::GroupPupilCount}) {
        // Every item cell, from 1 to kItemCount, of each of the four kinds of record 2 must read a
        // zero Currency.
        for (int i = 1; i <= kItemCount; ++i) {
            QCOMPARE(rig_->store.distribution.cell(2, kind, i), Currency());
        }
    }

    // A record created again in the deleted record's place starts blank, so nothing of the deleted
    // record comes back.
    click(form10(), "Command2");
    QCOMPARE(current(), 2);
    for (const char* combo : {"Combo1", "Combo2", "Combo3"}) QCOMPARE(text(combo), QString());
    for (const char* echo : {"Label7", "Label8", "Label9"}) QCOMPARE(text(echo), QString());
    QCOMPARE(text("Text1"), QStringLiteral("0"));
}

void TestForm10::finishChecksTheTotal_data() {
    // Each row gives the institution's pupil count, the pupil counts of the records (the last one
    // only filled before finishing), and the message expected.
    QTest::addColumn<QString>("pupilCount");  // "marker" for a count never given
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("message");  // empty when finishing succeeds

    QTest::newRow("60 and 40 of 100") << "100" << QStringList{"60", "40"} << QString();
    QTest::newRow("60 and 50 of 100") << "100" << QStringList{"60", "50"} << kTotalAbove;
    QTest::newRow("60 and 30 of 100") << "100" << QStringList{"60", "30"} << kTotalBelow;
    QTest::newRow("pupil count not entered")
        << "marker" << QStringList{"60", "40"} << kNoPupilCount;
    // 60,25 + 40,25 = 100,5 exactly, so fractional counts that add up are accepted.
    QTest::newRow("fractions add up") << "100,5" << QStringList{"60,25", "40,25"} << QString();
    // 120 + (-20) = 100, so a negative record count is not refused on its own; only the total is
    // checked.
    QTest::newRow("a negative count offsets") << "100" << QStringList{"120", "-20"} << QString();
    // The two counts add up to 1 800 000 000 000 000, which must still be reported as above the
    // count of 100.
    QTest::newRow("total beyond the currency range")
        << "100" << QStringList{"900000000000000", "900000000000000"} << kTotalAbove;
}

void TestForm10::finishChecksTheTotal() {
    QFETCH(QString, pupilCount);
    QFETCH(QStringList, records);
    QFETCH(QString, message);

    rig_->store.record[Answer::PupilCount] = pupilCount == QLatin1String("marker")
                                                 ? FieldValue::notEntered()
                                                 : FieldValue::text(pupilCount);
    // Finishing must leave the wizard step as it was, so it is set to a value that can be checked
    // afterwards.
    rig_->store.record.wizardStep = 25;
    openEditor();
    // All records but the last are created; the last is only filled and then finished, so the
    // editor is on record records.size() when it checks.
    for (qsizetype i = 0; i + 1 < records.size(); ++i) addRecord(0, 1, 2, records[i]);
    fillRecord(2, 1, 0, records.last());
    click(form10(), "Command1");

    // Success hides the editor and shows the main window, with no call on it and the step
    // unchanged.
    if (message.isEmpty()) {
        QVERIFY(rig_->main.isVisible());
        QVERIFY(!form10()->isVisible());
        QVERIFY(!shown(form10(), "Label17"));
        // The main window was prepared before; finishing only shows it.
        QVERIFY(rig_->main.calls.isEmpty());
        QCOMPARE(rig_->store.record.wizardStep, 25);
    } else {
        QVERIFY(!rig_->main.isVisible());
        QVERIFY(form10()->isVisible());
        QVERIFY(shown(form10(), "Label17"));
        QCOMPARE(text("Label17"), message);
        // On failure the editor stays on the last record, showing the message.
        QCOMPARE(current(), static_cast<int>(records.size()));
    }
}

// Record 3 is given only an age and an empty pupils box before going back; going back stores it
// without refusing it.
void TestForm10::leavingBackwardsKeepsAnIncompleteRecord() {
    openEditor();
    addRecord(0, 0, 0, QStringLiteral("50"));
    addRecord(1, 1, 1, QStringLiteral("30"));
    choose(form10(), "Combo1", 2);
    retype(control<QLineEdit>(form10(), "Text1"), QString());

    click(form10(), "Command3");
    QCOMPARE(current(), 2);
    QVERIFY(!shown(form10(), "Label17"));
    QCOMPARE(rig_->store.distribution.kindText(3, Kind::AgeClass), item(Kind::AgeClass, 2));
    QVERIFY(rig_->store.distribution.pupilsNotEntered(3));

    // Command1 on record 2 means next, which shows record 3 just as it was left: the age chosen
    // and the stay not.
    click(form10(), "Command1");
    QCOMPARE(current(), 3);
    QCOMPARE(text("Combo1"), item(Kind::AgeClass, 2));
    QCOMPARE(text("Combo2"), QString());
    // A count never given shows as an empty box, not as the marker's digits.
    QCOMPARE(text("Text1"), QString());

    // On the last record Command1 means finish, and the incomplete record 3 is refused now.
    click(form10(), "Command1");
    QCOMPARE(text("Label17"), kIncomplete);
    QVERIFY(shown(form10(), "Label17"));
    QCOMPARE(current(), 3);
    QVERIFY(!rig_->main.isVisible());
}

// The stay is picked and "abc" typed so that the record is incomplete and an error is shown before
// going back.
void TestForm10::firstRecordBackReturnsToKindQuestion() {
    openEditor();
    choose(form10(), "Combo2", 3);
    retype(control<QLineEdit>(form10(), "Text1"), QStringLiteral("abc"));
    click(form10(), "Command1");
    QCOMPARE(text("Label17"), kIncomplete);

    // Back from record 1 asks the main window for the kind question and hides the editor; what was
    // entered stays stored ("abc" as not entered) and the error is cleared.
    click(form10(), "Command3");
    QCOMPARE(rig_->main.calls, QStringList{QStringLiteral("returnToKindStep")});
    QVERIFY(rig_->main.isVisible());
    QVERIFY(!form10()->isVisible());
    QCOMPARE(current(), 1);
    QCOMPARE(rig_->store.distribution.kindText(1, Kind::StayMode), item(Kind::StayMode, 3));
    QVERIFY(rig_->store.distribution.pupilsNotEntered(1));
    QVERIFY(!shown(form10(), "Label17"));
}

// Finishing with 60 + 40 of the rig's 100 pupils succeeds, which puts the main window back on
// screen before the editor is reopened.
void TestForm10::reopenShowsTheEditorAsLeft() {
    openEditor();
    addRecord(0, 4, 0, QStringLiteral("60"));
    fillRecord(2, 6, 5, QStringLiteral("40"));
    click(form10(), "Command1");
    QVERIFY(rig_->main.isVisible());

    // The wizard steps back from the question after the distribution.
    rig_->windows.reopenEditor();
    // Reopening shows the last record as it was left, with one record before it and finish
    // offered.
    QVERIFY(form10()->isVisible());
    QVERIFY(!rig_->main.isVisible());
    QCOMPARE(current(), 2);
    QCOMPARE(text("Combo2"), item(Kind::StayMode, 6));
    QCOMPARE(text("Label9"), item(Kind::StayMode, 6));
    QCOMPARE(text("Text1"), QStringLiteral("40"));
    QCOMPARE(text("Label5"), QStringLiteral("1"));
    QCOMPARE(text("Command1"), kFinish);

    click(form10(), "Command1");
    QVERIFY(rig_->main.isVisible());
    QVERIFY(!form10()->isVisible());
}

void TestForm10::recordCountKeptInRange_data() {
    // An empty string stands for a default FieldValue; anything else is stored as a number.
    QTest::addColumn<QString>("stored");  // empty for a count never set
    QTest::addColumn<int>("used");

    QTest::newRow("never set") << QString() << 1;
    QTest::newRow("beyond the table") << "50" << 42;
    QTest::newRow("with a fraction") << "2.5" << 2;
}

void TestForm10::recordCountKeptInRange() {
    QFETCH(QString, stored);
    QFETCH(int, used);

    // Opening the editor writes the kept-in-range count back into the table: 50 becomes 42, 2.5
    // becomes 2, and an unset count becomes 1.
    rig_->store.distribution.recordCount =
        stored.isEmpty() ? FieldValue() : FieldValue::number(stored.toDouble());
    openEditor();
    QCOMPARE(rig_->store.distribution.recordCount.toDouble(QLocale::c()), double(used));
    // Label6 counts the records after record 1, so it reads used - 1; finish is offered at once
    // only when there is a single record.
    QCOMPARE(text("Label6"), QString::number(used - 1));
    QCOMPARE(text("Command1"), used == 1 ? kFinish : kNext);
}

void TestForm10::nothingIsCutOff() {
    // Checks the layout in each state and keeps a picture of it, with the state's name leading any
    // fault found.
    auto check = [this](const char* shot) {
        const QString fault = layoutFault(form10());
        QVERIFY2(fault.isEmpty(), qPrintable(QLatin1String(shot) + QStringLiteral(": ") + fault));
        saveShot(form10(), QLatin1String(shot));
    };
    openEditor();
    // 0 pupils against the rig's 100 makes finishing fail with the "below" message, so the error
    // state can be checked.
    fillRecord(0, 5, 3, QStringLiteral("0"));
    check("form10-first");

    click(form10(), "Command1");
    QCOMPARE(text("Label17"), kTotalBelow);
    check("form10-error");

    // Record 1 is refilled with 60 and records of 50 and 10 follow, 120 in all against 100, so
    // finishing fails with the "above" message on the last record.
    addRecord(1, 6, 2, QStringLiteral("60"));
    addRecord(2, 8, 5, QStringLiteral("50"));
    fillRecord(0, 0, 0, QStringLiteral("10"));
    click(form10(), "Command1");
    QCOMPARE(text("Label17"), kTotalAbove);
    check("form10-last");

    // Going back from record 3 gives the state of a middle record.
    click(form10(), "Command3");
    check("form10-middle");
}

void TestForm10::closeBoxEndsTheProgram() {
    openEditor();
    QCOMPARE(endProgramRequests(), 0);
    // Closing the editor by its close box must send exactly one end-program request.
    form10()->close();
    QCOMPARE(endProgramRequests(), 1);
}

// The pupils' box hints while its text is no number in the Russian locale; such a text
// is still kept as not entered.
void TestForm10::notANumberHint() {
    openEditor();
    auto* hint = control<QLabel>(form10(), "Label18");
    // Each case pairs a typed text with whether the hint should show: in the Russian locale "12.5"
    // with a point is no number, "12,5" is, and an empty box gets no hint.
    const std::pair<const char*, bool> cases[] = {
        {"12.5", true}, {"12,5", false}, {"", false}, {"двадцать", true}, {"20", false}};
    for (const auto& [typed, shown] : cases) {
        fillRecord(1, 1, 1, QString::fromUtf8(typed));
        QVERIFY2(hint->isVisible() == shown, typed);
    }
    QCOMPARE(hint->text(),
             QStringLiteral("не число — ответ не будет учтен; дробную часть отделяйте запятой"));
    // A text that gives the hint is stored as not entered when the record is created.
    fillRecord(1, 1, 1, QStringLiteral("12.5"));
    click(form10(), "Command2");
    QVERIFY(rig_->store.distribution.pupilsNotEntered(1));
}

// Uses the widget application, since the tests build and show windows.
QTEST_MAIN(TestForm10)
#include "test_form10.moc"
