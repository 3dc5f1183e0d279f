/*
 * Drives the question wizard through the Program's real windows with simulated clicks and typing,
 * then checks the Store's record (wizardStep, stored answers and flags) and which widgets are
 * visible. init builds a fresh Program for every test and clicks past the welcome window, and
 * start fills the first screen and enters step 1. The helpers next, back, answer and choose press
 * CommandButton1 or CommandButton2 on the main window. Choosing a kind at step 4 hides the main
 * window and shows Form9, whose Command1 opens the Form10 editor that distribute fills and closes.
 * The payroll and services check boxes decide which steps from 21 to 53 are asked, and
 * flowMatchesCommandLine checks that walkWizardAfterLoad visits the same steps as the window.
 */
#include "app/program.h"
#include "batch/workbookwalk.h"
#include "common/ui/closeguard.h"
#include "distribution/distributionwindows.h"
#include "guitest.h"
#include "info/infowindows.h"
#include "model/numbers.h"
#include "wizard/form0.h"
#include "wizard/steptexts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace normativ;
using namespace normativ::test;

/// Walks the question wizard through the real windows, as a user would.
class TestWizard : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void wholeWizard_data();
    void wholeWizard();
    void flowMatchesCommandLine_data();
    void flowMatchesCommandLine();
    void enterBehavesLikeNext();
    void enterDoesNothingWhereNextDoesNot();
    void choiceStepsWithoutSelectionKeepFlags();
    void backwardKeepsTypedAnswers();
    void backwardJumps_data();
    void backwardJumps();
    void distributionReturnsToKindStep();
    void help();
    void estimatesFromResults();

  private:
    // Owned by the fixture; init creates it and cleanup destroys it, so no window or store state
    // carries over from one test to the next.
    std::unique_ptr<Program> program_;
    // A reference into program_, valid only between init and cleanup.
    Store& store() { return program_->store(); }
    QWidget* form0() { return &program_->mainWindow(); }
    // Windows are found by object name among the top-level widgets; the tests check for a null
    // result before asking whether such a window is visible.
    QWidget* form9() { return topLevel(QStringLiteral("Form9")); }
    QWidget* form10() { return topLevel(QStringLiteral("Form10")); }
    QLineEdit* answerBox() { return control<QLineEdit>(form0(), "TextBox1"); }
    QString question() { return control<QLabel>(form0(), "Label1")->text(); }
    QString unit() { return control<QLabel>(form0(), "Label2")->text(); }
    // n counts from 1, giving the names Option1, Option2 and so on.
    QRadioButton* option(int n) {
        const QByteArray name = "Option" + QByteArray::number(n);
        return control<QRadioButton>(form0(), name.constData());
    }
    void start(bool payroll, bool services);
    // CommandButton1 moves forward and CommandButton2 moves back; at the result step the forward
    // button is disabled.
    void next() {
        QTest::mouseClick(control<QPushButton>(form0(), "CommandButton1"), Qt::LeftButton);
    }
    void back() {
        QTest::mouseClick(control<QPushButton>(form0(), "CommandButton2"), Qt::LeftButton);
    }
    // retype replaces the whole contents of the box, so text left from an earlier step cannot join
    // the new answer.
    void answer(const QString& text) {
        retype(answerBox(), text);
        next();
    }
    // At step 4 this does not advance the step number; the main window hides and Form9 appears
    // instead.
    void choose(int n) {
        QTest::mouseClick(option(n), Qt::LeftButton);
        next();
    }
    /// Fills the editor's one record and finishes the distribution.
    void distribute(const QString& pupils);
    void answerUpToResult(bool payroll, bool services);
};

// Cleared before the new Program is built, so requests recorded by an earlier test cannot affect
// this one. The Russian locale makes the comma the decimal separator, which matches inputs such as
// "53,5".
void TestWizard::init() {
    resetEndProgramRequests();
    program_ = std::make_unique<Program>(QLocale(QLocale::Russian, QLocale::Russia));
    program_->start();
    // Leaves the welcome window for the main window's start screen;
    // enterDoesNothingWhereNextDoesNot relies on starting there.
    QTest::mouseClick(control<QPushButton>(&program_->welcomeWindow(), "Command1"), Qt::LeftButton);
}

void TestWizard::cleanup() {
    program_.reset();
}

// After CommandButton3 the record is at step 1; flowMatchesCommandLine checks that its first
// recorded step is 1.
void TestWizard::start(bool payroll, bool services) {
    typeText(control<QComboBox>(form0(), "Combo1")->lineEdit(), QStringLiteral("ДОУ №12"));
    control<QComboBox>(form0(), "Combo2")->setCurrentIndex(1);
    control<QCheckBox>(form0(), "Check1")->setChecked(payroll);
    control<QCheckBox>(form0(), "Check2")->setChecked(services);
    QTest::mouseClick(control<QPushButton>(form0(), "CommandButton3"), Qt::LeftButton);
}

// A failed QVERIFY returns from distribute only, and the calling test carries on from the next
// line.
void TestWizard::distribute(const QString& pupils) {
    QWidget* editor = form10();
    QVERIFY(editor && editor->isVisible());
    control<QComboBox>(editor, "Combo1")->setCurrentIndex(2);
    control<QComboBox>(editor, "Combo2")->setCurrentIndex(6);
    control<QComboBox>(editor, "Combo3")->setCurrentIndex(0);
    retype(control<QLineEdit>(editor, "Text1"), pupils);
    // Command1 closes the editor and shows the main window again at the first step after the
    // distribution (21 with own payroll, otherwise 25).
    QTest::mouseClick(control<QPushButton>(editor, "Command1"), Qt::LeftButton);
}

// Trace: 20 pupils, 1 group, option 2 at step 3, option 3 at step 4, Form9's Command1, and the
// distribution. Every later step before the week choice is answered with "1". Choosing option 1 at
// the week step then reaches the result step.
void TestWizard::answerUpToResult(bool payroll, bool services) {
    start(payroll, services);
    answer(QStringLiteral("20"));
    answer(QStringLiteral("1"));
    choose(2);
    choose(3);
    QTest::mouseClick(control<QPushButton>(form9(), "Command1"), Qt::LeftButton);
    distribute(QStringLiteral("20"));
    while (store().record.wizardStep < Step::kWorkWeek) answer(QStringLiteral("1"));
    choose(1);
}

// The result boxes come from tests/calc/derive_expected.py --wizard, written from the
// calculation rules apart from this code.
void TestWizard::wholeWizard_data() {
    // The six strings are compared with Text1 to Text6 in order. In each row the third box is the
    // sum of the first two and the sixth is the sum of the fourth and fifth, e.g. 49412 + 107245 =
    // 156657 and 988249 + 2144900 = 3133149.
    QTest::addColumn<bool>("payroll");
    QTest::addColumn<bool>("services");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("standard figures")
        << false << false
        << QStringList{"49412", "107245", "156657", "988249", "2144900", "3133149"};
    QTest::newRow("own payroll") << true << false
                                 << QStringList{"-62891",   "-94723",   "-157614",
                                                "-1257826", "-1894460", "-3152286"};
    // Own services leave the first and fourth boxes as in the standard row (49412, 988249) and
    // change only the others.
    QTest::newRow("own services") << false << true << QStringList{"49412",  "66081",   "115493",
                                                                  "988249", "1321620", "2309869"};
    QTest::newRow("own payroll and services")
        << true << true
        << QStringList{"-62891", "-135887", "-198778", "-1257826", "-2717740", "-3975566"};
}

void TestWizard::wholeWizard() {
    QFETCH(bool, payroll);
    QFETCH(bool, services);
    QFETCH(QStringList, results);
    start(payroll, services);
    const InstitutionRecord& record = store().record;

    answer(QStringLiteral("20"));
    // Answers are stored as the typed text, not as converted numbers.
    QCOMPARE(record.wizardStep, 2);
    QCOMPARE(record[Answer::PupilCount], FieldValue::text(QStringLiteral("20")));
    QCOMPARE(question(), wizard::stepTexts(2).question);
    QCOMPARE(unit(), QStringLiteral("групп"));
    QVERIFY(control<QPushButton>(form0(), "CommandButton2")->isEnabled());

    answer(QStringLiteral("1"));
    QCOMPARE(record.wizardStep, 3);
    // Step 3 is a choice step: the answer box and unit label are hidden and only two options show.
    QVERIFY(!answerBox()->isVisible());
    QVERIFY(!control<QLabel>(form0(), "Label2")->isVisible());
    QCOMPARE(option(1)->text(), QStringLiteral("село"));
    QCOMPARE(option(2)->text(), QStringLiteral("город"));
    QVERIFY(!option(3)->isVisible());
    saveShot(form0(), QStringLiteral("Form0-step3"));

    choose(1);
    QCOMPARE(record[Flag::SettlementIsVillage], FieldValue::integer(1));
    QCOMPARE(record[Flag::SettlementIsCity], FieldValue::integer(0));
    QCOMPARE(record.wizardStep, 4);
    QVERIFY(option(3)->isVisible());
    QCOMPARE(option(3)->text(), QStringLiteral("Иной тип учреждения"));

    // Step 4 stays current while Form9 is open; the step number moves only once the editor opens.
    choose(2);
    QCOMPARE(record[Flag::KindDevelopmentCentre], FieldValue::integer(1));
    QCOMPARE(record.wizardStep, 4);
    QVERIFY(!form0()->isVisible());
    QVERIFY(form9()->isVisible());

    QTest::mouseClick(control<QPushButton>(form9(), "Command1"), Qt::LeftButton);
    QVERIFY(form10()->isVisible());
    // Opening the editor jumps to 21 with own payroll, otherwise to 25, with MinTeacherSalary
    // already filled with the default 8700 as a float.
    QCOMPARE(record.wizardStep, payroll ? 21 : 25);
    if (!payroll) QCOMPARE(record[Answer::MinTeacherSalary], FieldValue::single(8700.0f));
    distribute(QStringLiteral("20"));
    QVERIFY(form0()->isVisible());
    QVERIFY(!form10()->isVisible());

    if (payroll) {
        // Reached forward from the editor after a village choice, step 21 first shows the
        // minimum-salary wording.
        QCOMPARE(question(), wizard::minimumSalaryQuestion());
        // Answers 21000 to 24000 go into steps 21 to 24, so step 24's field ends up as "24000".
        for (int step = 21; step <= 24; ++step) {
            QCOMPARE(record.wizardStep, step);
            answer(QString::number(step * 1000));
        }
        QCOMPARE(record[Answer::TeacherIncentiveFund], FieldValue::text(QStringLiteral("24000")));
        // Going back to 21 words the question for a village institution.
        back();
        back();
        back();
        back();
        QCOMPARE(record.wizardStep, 21);
        QCOMPARE(question(), wizard::villageSalaryQuestion());
        QCOMPARE(answerBox()->text(), QStringLiteral("21000"));
        // Four forward presses return to 25; the answers are kept, so nothing is retyped.
        for (int step = 21; step <= 24; ++step) next();
    }
    QCOMPARE(record.wizardStep, 25);
    QCOMPARE(question(), QStringLiteral("Введите количество месяцев работы ДОУ в году"));
    answer(QStringLiteral("12"));
    if (services) {
        // 28 steps, each arriving with an empty box and answered "<step>,5", so step 53 stores
        // "53,5".
        for (int step = 26; step <= 53; ++step) {
            QCOMPARE(record.wizardStep, step);
            QCOMPARE(question(), wizard::stepTexts(step).question);
            QCOMPARE(unit(), wizard::stepTexts(step).unit);
            QVERIFY(answerBox()->text().isEmpty());
            answer(QStringLiteral("%1,5").arg(step));
        }
        QCOMPARE(record[Answer::LandTaxRate], FieldValue::text(QStringLiteral("53,5")));
    } else {
        // Without own services, steps 26 to 53 are skipped, and their fields stay empty rather
        // than being filled with defaults.
        QVERIFY(record[Answer::ColdWaterVolume].isEmpty());
    }
    QCOMPARE(record.wizardStep, 54);
    answer(QStringLiteral("1500"));
    QCOMPARE(record.wizardStep, 55);
    QCOMPARE(option(1)->text(), QStringLiteral("5-ти дневная неделя"));
    choose(1);
    QCOMPARE(record[Flag::FiveDayWeek], FieldValue::integer(1));
    QCOMPARE(record.wizardStep, 56);

    // The result step: the result area replaces the question area.
    QVERIFY(!control<QPushButton>(form0(), "CommandButton1")->isEnabled());
    QVERIFY(control<QPushButton>(form0(), "CommandButton2")->isEnabled());
    for (const char* name : {"Command1", "Label1", "Label2", "TextBox1", "Option1"})
        QVERIFY2(!control<QWidget>(form0(), name)->isVisible(), name);
    // Each box must be visible, numeric under the store's locale, and equal to the row's expected
    // string.
    for (int box = 1; box <= 6; ++box) {
        const QByteArray name = "Text" + QByteArray::number(box);
        auto* text = control<QLineEdit>(form0(), name.constData());
        QVERIFY(text->isVisible());
        QVERIFY2(isNumericText(text->text(), store().locale), qPrintable(text->text()));
        QCOMPARE(text->text(), results[box - 1]);
    }
    QVERIFY(control<QWidget>(form0(), "Command2")->isVisible());
    QVERIFY(control<QWidget>(form0(), "Command6")->isVisible());
    saveShot(form0(), QStringLiteral("Form0-result"));

    // Back from the results: the week choice returns with the stored option.
    back();
    QCOMPARE(record.wizardStep, 55);
    QVERIFY(option(1)->isChecked());
    QVERIFY(!control<QWidget>(form0(), "Command2")->isVisible());
    QVERIFY(!control<QWidget>(form0(), "Text1")->isVisible());
    QVERIFY(control<QPushButton>(form0(), "CommandButton1")->isEnabled());
    back();
    QCOMPARE(record.wizardStep, 54);
    QCOMPARE(answerBox()->text(), QStringLiteral("1500"));
    back();
    // Backward moves skip the same steps as forward ones, so without services one back from 54
    // reaches 25.
    QCOMPARE(record.wizardStep, services ? 53 : 25);
    QCOMPARE(answerBox()->text(), services ? QStringLiteral("53,5") : QStringLiteral("12"));
}

void TestWizard::flowMatchesCommandLine_data() {
    QTest::addColumn<bool>("payroll");
    QTest::addColumn<bool>("services");
    // The steps after the distribution, the week choice included.
    QTest::addColumn<int>("afterDistribution");
    QTest::newRow("standard figures") << false << false << 3;
    QTest::newRow("own payroll") << true << false << 7;
    QTest::newRow("own services") << false << true << 31;
    QTest::newRow("own payroll and services") << true << true << 35;
}

// The window and normativ-calc's walk through a loaded workbook follow one flow: pressing
// "Далее" everywhere, both show the same steps in the same order.
void TestWizard::flowMatchesCommandLine() {
    QFETCH(bool, payroll);
    QFETCH(bool, services);
    QFETCH(int, afterDistribution);
    start(payroll, services);
    const InstitutionRecord& record = store().record;
    // The list starts with step 1, and each loop pass appends the step shown after moving on.
    QList<int> window{record.wizardStep};
    // Choice steps take option 1, the pupil step takes 20, and every other step takes "1"; when
    // Form9 appears after step 4, the distribution is finished before going on.
    while (record.wizardStep != Step::kResult) {
        if (isChoiceStep(record.wizardStep))
            choose(1);
        else
            answer(record.wizardStep == Step::kPupils ? QStringLiteral("20") : QStringLiteral("1"));
        if (form9() && form9()->isVisible()) {
            QTest::mouseClick(control<QPushButton>(form9(), "Command1"), Qt::LeftButton);
            distribute(QStringLiteral("20"));
        }
        QVERIFY(form0()->isVisible());
        window << record.wizardStep;
    }

    // The walk runs on a copy so it cannot change the store behind the open windows; the test
    // expects a false return from walkWizardAfterLoad.
    Store walked = store();
    QList<int> commandLine;
    QVERIFY(!walkWizardAfterLoad(walked, [&](int step) { commandLine << step; }));
    QCOMPARE(commandLine, window);
    // Four opening steps, the steps after the distribution, and the result step. With standard
    // figures that is 1, 2, 3, 4, 25, 54, 55, 56, eight steps.
    QCOMPARE(window.size(), 4 + afterDistribution + 1);
    QCOMPARE(window.mid(0, 4), (QList<int>{1, 2, 3, 4}));
    QCOMPARE(window.mid(window.size() - 2), (QList<int>{55, 56}));
    // The steps between the distribution and the week are the answers the descriptors say
    // these modes ask.
    QList<int> asked;
    for (const AnswerDescriptor& info : answerTable()) {
        if (info.step >= Step::kFirstPayroll && isAsked(info.askedWhen, payroll, services))
            asked << info.step;
    }
    // mid drops the four opening steps and the last two (55 and 56); with standard figures this
    // leaves 25 and 54.
    QCOMPARE(window.mid(4, window.size() - 6), asked);
}

void TestWizard::enterBehavesLikeNext() {
    start(false, false);
    // A non-numeric answer still moves on, and it is stored as the not-entered marker instead of
    // the text.
    retype(answerBox(), QStringLiteral("сто"));
    pressEnter(answerBox());
    QCOMPARE(store().record.wizardStep, 2);
    QVERIFY(store().record[Answer::PupilCount].isNotEnteredMarker(store().locale));
    retype(answerBox(), QStringLiteral("-3"));
    pressEnter(answerBox());
    // A negative number is kept exactly as typed.
    QCOMPARE(store().record[Answer::GroupCount], FieldValue::text(QStringLiteral("-3")));
    // At a choice step the focus is on an option, and Enter there moves on as well.
    QCOMPARE(form0()->focusWidget(), option(1));
    option(2)->click();
    pressEnter(option(2));
    QCOMPARE(store().record[Flag::SettlementIsCity], FieldValue::integer(1));
    QCOMPARE(store().record.wizardStep, 4);
    // Enter at step 4 opens Form9 in the same way as choose.
    pressEnter(form0()->focusWidget());
    QVERIFY(form9()->isVisible());
    QVERIFY(!form0()->isVisible());
    QCOMPARE(store().record.wizardStep, 4);
    // Back to step 1: the marker is never shown.
    QTest::mouseClick(control<QPushButton>(form9(), "CommandButton2"), Qt::LeftButton);
    back();
    back();
    back();
    QCOMPARE(store().record.wizardStep, 1);
    QVERIFY(answerBox()->text().isEmpty());
    QVERIFY(!control<QPushButton>(form0(), "CommandButton2")->isEnabled());
}

// Enter sent to the answer box on the start screen or at the results moves nowhere.
void TestWizard::enterDoesNothingWhereNextDoesNot() {
    // Before start the record's step must not change; CommandButton3 staying visible shows the
    // start screen is still up.
    const int before = store().record.wizardStep;
    pressEnter(answerBox());
    QCOMPARE(store().record.wizardStep, before);
    QVERIFY(control<QPushButton>(form0(), "CommandButton3")->isVisible());
    answerUpToResult(false, false);
    QCOMPARE(store().record.wizardStep, Step::kResult);
    // At the results Enter neither moves nor recomputes: Text1 keeps the text shown before.
    const QString shown = control<QLineEdit>(form0(), "Text1")->text();
    pressEnter(answerBox());
    QCOMPARE(store().record.wizardStep, Step::kResult);
    QCOMPARE(control<QLineEdit>(form0(), "Text1")->text(), shown);
    QVERIFY(!control<QPushButton>(form0(), "CommandButton1")->isEnabled());
}

void TestWizard::choiceStepsWithoutSelectionKeepFlags() {
    start(false, false);
    answer(QStringLiteral("20"));
    answer(QStringLiteral("2"));
    // Next with no option still advances, and both settlement flags stay empty rather than being
    // set to 0.
    next();  // step 3, nothing chosen
    QCOMPARE(store().record.wizardStep, 4);
    QVERIFY(store().record[Flag::SettlementIsVillage].isEmpty());
    QVERIFY(store().record[Flag::SettlementIsCity].isEmpty());
    back();
    QVERIFY(!option(1)->isChecked() && !option(2)->isChecked());
}

void TestWizard::backwardKeepsTypedAnswers() {
    start(false, false);
    answer(QStringLiteral("20"));
    // Typed but not confirmed with next; back still stores it in the record.
    retype(answerBox(), QStringLiteral("4"));
    back();
    QCOMPARE(store().record[Answer::GroupCount], FieldValue::text(QStringLiteral("4")));
    QCOMPARE(answerBox()->text(), QStringLiteral("20"));
    QCOMPARE(question(), wizard::stepTexts(1).question);
    // The focus is not moved by a backward step.
    next();
    // Returning forward shows the stored "4" again.
    QCOMPARE(answerBox()->text(), QStringLiteral("4"));
}

void TestWizard::backwardJumps_data() {
    QTest::addColumn<bool>("payroll");
    QTest::addColumn<bool>("services");
    QTest::newRow("standard figures") << false << false;
    QTest::newRow("own payroll and services") << true << true;
}

void TestWizard::backwardJumps() {
    QFETCH(bool, payroll);
    QFETCH(bool, services);
    answerUpToResult(payroll, services);
    InstitutionRecord& record = store().record;
    QCOMPARE(record.wizardStep, 56);
    // Two backs from the result step go through 55 to 54.
    back();
    back();
    QCOMPARE(record.wizardStep, 54);
    if (services) {
        back();
        QCOMPARE(record.wizardStep, 53);
        while (record.wizardStep > 25) back();
    } else {
        // Without services one back from 54 jumps straight to 25.
        back();
    }
    QCOMPARE(record.wizardStep, 25);
    QVERIFY(form0()->isVisible());
    if (payroll) {
        // With own payroll, 25 steps back into 24, and three more reach 21.
        back();
        QCOMPARE(record.wizardStep, 24);
        back();
        back();
        back();
        QCOMPARE(record.wizardStep, 21);
        QCOMPARE(question(), wizard::stepTexts(21).question);
    }
    // What stands in the answer box is kept; without own figures the defaults win.
    if (payroll)
        retype(answerBox(), QStringLiteral("9999"));
    else
        record[Answer::MinTeacherSalary] = FieldValue::text(QStringLiteral("9999"));
    back();  // 21 with own figures, 25 without: the editor reopens as it was left
    QCOMPARE(record.wizardStep, payroll ? 21 : 25);
    QVERIFY(!form0()->isVisible());
    QVERIFY(form10()->isVisible());
    // Reopening the editor puts the default 8700 back and overwrites the 9999 written above.
    if (!payroll) QCOMPARE(record[Answer::MinTeacherSalary], FieldValue::single(8700.0f));
    QTest::mouseClick(control<QPushButton>(form10(), "Command1"), Qt::LeftButton);
    QVERIFY(form0()->isVisible());
    QCOMPARE(record.wizardStep, payroll ? 21 : 25);
    // Without payroll the box shows the "1" answered earlier at step 25.
    QCOMPARE(answerBox()->text(), payroll ? QStringLiteral("9999") : QStringLiteral("1"));
}

void TestWizard::distributionReturnsToKindStep() {
    start(true, false);
    answer(QStringLiteral("20"));
    answer(QStringLiteral("1"));
    choose(1);
    choose(2);
    // Form9's CommandButton2 goes back to step 4 with the earlier choice checked and focused.
    QTest::mouseClick(control<QPushButton>(form9(), "CommandButton2"), Qt::LeftButton);
    QVERIFY(form0()->isVisible());
    QCOMPARE(store().record.wizardStep, 4);
    QVERIFY(option(2)->isChecked());
    QCOMPARE(form0()->focusWidget(), option(2));
    QVERIFY(!answerBox()->isVisible());
    choose(3);
    QTest::mouseClick(control<QPushButton>(form9(), "Command1"), Qt::LeftButton);
    // The editor's Command3 also returns to step 4, here with option 3 checked and focused.
    QTest::mouseClick(control<QPushButton>(form10(), "Command3"), Qt::LeftButton);
    QVERIFY(form0()->isVisible());
    QCOMPARE(store().record.wizardStep, 4);
    QVERIFY(option(3)->isChecked());
    QCOMPARE(form0()->focusWidget(), option(3));
    QCOMPARE(question(), wizard::stepTexts(4).question);
}

void TestWizard::help() {
    start(true, true);
    auto* helpButton = control<QPushButton>(form0(), "Command1");
    QTest::mouseClick(helpButton, Qt::LeftButton);
    // Form2 is the help window opened by the main window's Command1.
    QWidget* help = topLevel(QStringLiteral("Form2"));
    QVERIFY(help && help->isVisible());
    QCOMPARE(help->windowTitle(), QStringLiteral("Справка"));
    auto* text = control<QLabel>(help, "Label1");
    QCOMPARE(text->text(), wizard::stepTexts(1).help);
    saveShot(help, QStringLiteral("Form2"));
    answer(QStringLiteral("20"));
    QCOMPARE(text->text(), wizard::stepTexts(1).help);  // set only on "справка"
    QTest::mouseClick(helpButton, Qt::LeftButton);
    QCOMPARE(text->text(), wizard::stepTexts(2).help);
    // A second press reuses the same help window; only one Form2 may exist among the top-level
    // widgets.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.cbegin(), windows.cend(),
                           [](QWidget* w) { return w->objectName() == "Form2"; }),
             1);
    // Command1 on the help window hides it.
    QTest::mouseClick(control<QPushButton>(help, "Command1"), Qt::LeftButton);
    QVERIFY(!help->isVisible());

    // Same texts for 40/41 and for the tariffs; the repair cost has its own.
    QCOMPARE(wizard::stepTexts(40).help, wizard::stepTexts(41).help);
    for (int step = 46; step <= 50; ++step)
        QCOMPARE(wizard::stepTexts(step).help, wizard::stepTexts(45).help);
    QVERIFY(!wizard::stepTexts(51).help.isEmpty());
    QVERIFY(wizard::stepTexts(51).help != wizard::stepTexts(50).help);

    // Step 21: the help follows the wording of the question shown.
    answer(QStringLiteral("1"));
    choose(2);
    choose(1);
    QTest::mouseClick(control<QPushButton>(form9(), "Command1"), Qt::LeftButton);
    distribute(QStringLiteral("20"));
    QTest::mouseClick(helpButton, Qt::LeftButton);
    QCOMPARE(text->text(), wizard::stepTexts(21).help);
    // After 22 and a back, step 21 shows its stepTexts question, and the help changes to the
    // average-salary text.
    answer(QStringLiteral("9000"));
    back();
    QCOMPARE(question(), wizard::stepTexts(21).question);
    QTest::mouseClick(helpButton, Qt::LeftButton);
    QCOMPARE(text->text(), wizard::averageSalaryHelp());
}

void TestWizard::estimatesFromResults() {
    answerUpToResult(false, false);
    // Command6 on the result screen opens Form6 and disables the main window until Form6's
    // Command1 closes it.
    QTest::mouseClick(control<QPushButton>(form0(), "Command6"), Qt::LeftButton);
    QWidget* payroll = topLevel(QStringLiteral("Form6"));
    QVERIFY(payroll && payroll->isVisible());
    QVERIFY(!form0()->isEnabled());
    QVERIFY(isNumericText(control<QLineEdit>(payroll, "Text225")->text(), store().locale));
    QTest::mouseClick(control<QPushButton>(payroll, "Command1"), Qt::LeftButton);
    QVERIFY(!payroll->isVisible());
    QVERIFY(form0()->isEnabled());
}

// QTEST_MAIN creates the QApplication and runs each private slot, with init before and cleanup
// after each one.
QTEST_MAIN(TestWizard)
#include "test_wizard.moc"
