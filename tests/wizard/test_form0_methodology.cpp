// The methodology on the start screen: the one in use named, a workbook loaded (its years
// offered, its figures used) or refused, the sample saved, and the default deployed in the
// configuration folder.

#include "app/program.h"
#include "common/ui/closeguard.h"
#include "common/ui/dialogs.h"
#include "guitest.h"
#include "info/infowindows.h"
#include "methodology/methodologyworkbook.h"
#include "model/methodology.h"
#include "model/store.h"
#include "reports/ui/workbooksaver.h"
#include "spreadsheet/savexlsx.h"
#include "wizard/form0.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace normativ;
using namespace normativ::test;

// Each test builds its own Program only after init has pointed both configuration folders at a
// fresh temporary directory. Any workbook a test writes under config/normativ or etc/normativ is
// therefore the only deployed methodology the program can find when it starts.
class TestForm0Methodology : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void builtInExampleAtStart();
    void loadedMethodologyIsUsed();
    void refusedMethodologyKeepsTheOneInUse();
    void sampleIsSaved();
    void deployedMethodologyIsTheDefault();
    void refusedDeployedMethodologyIsShown();

  private:
    void startProgram();
    QWidget* form0() { return &program_->mainWindow(); }
    QString label(const char* name) { return control<QLabel>(form0(), name)->text(); }
    // Returns the planning years offered in Combo2, in list order.
    QStringList years() {
        auto* combo = control<QComboBox>(form0(), "Combo2");
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        return items;
    }
    // The parent folder is created first, since paths such as etc/normativ do not yet exist in the
    // temporary directory. A failed save stops the whole run with qFatal, because every caller
    // depends on the file. The path is returned so the call can be nested inside load.
    QString writeMethodology(const Methodology& m, const QString& path) {
        QDir().mkpath(QFileInfo(path).path());
        const Status saved = saveWorkbook(buildMethodologyWorkbook(m), path);
        if (!saved) qFatal("%s", qPrintable(saved.error()));
        return path;
    }
    // The path is queued as the next file-dialog answer, then Command7 is clicked. An empty path
    // acts as a cancelled dialog.
    void load(const QString& path) {
        Dialogs::setNextFileName(path);
        QTest::mouseClick(control<QPushButton>(form0(), "Command7"), Qt::LeftButton);
    }

    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Program> program_;
};

void TestForm0Methodology::init() {
    // A new temporary directory per test keeps workbooks written by one test out of the next. Both
    // variables are set before any Program exists, so the user-level (config) and system-wide
    // (etc) lookups only see files written here.
    dir_ = std::make_unique<QTemporaryDir>();
    // Nothing of this machine's configuration takes part.
    qputenv("XDG_CONFIG_HOME", dir_->filePath(QStringLiteral("config")).toUtf8());
    qputenv("XDG_CONFIG_DIRS", dir_->filePath(QStringLiteral("etc")).toUtf8());
    // The end-program request count and the dialog hooks are cleared, so a count or a queued file
    // name left by an earlier test cannot leak into this one.
    resetEndProgramRequests();
    Dialogs::resetHooks();
}

void TestForm0Methodology::cleanup() {
    // The program is destroyed before the temporary directory, so its files are removed only once
    // nothing uses them.
    program_.reset();
    dir_.reset();
}

// This is not done in init, because deployedMethodologyIsTheDefault must write its workbooks
// before the program starts. It starts with a Russian locale and clicks Command1 on the welcome
// window to reach the start screen.
void TestForm0Methodology::startProgram() {
    program_ = std::make_unique<Program>(QLocale(QLocale::Russian, QLocale::Russia));
    program_->start();
    QTest::mouseClick(control<QPushButton>(&program_->welcomeWindow(), "Command1"), Qt::LeftButton);
}

void TestForm0Methodology::builtInExampleAtStart() {
    startProgram();
    // With empty configuration folders, the built-in example is in use: its name is labelled, it
    // offers 2010 to 2012, and the error label Label21 stays hidden.
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: пример (встроенная)"));
    QCOMPARE(years(), (QStringList{"2010", "2011", "2012"}));
    QCOMPARE(control<QPushButton>(form0(), "Command7")->text(),
             QStringLiteral("Загрузить методику…"));
    QCOMPARE(control<QPushButton>(form0(), "Command8")->text(),
             QStringLiteral("Сохранить образец методики…"));
    QVERIFY(!control<QLabel>(form0(), "Label21")->isVisible());
    saveShot(form0(), QStringLiteral("Form0-start-methodology"));
}

// The figures come from tests/calc/derive_expected.py --methodology.
void TestForm0Methodology::loadedMethodologyIsUsed() {
    startProgram();
    // The example is changed in three ways: its name, an added year 2013, and one education-load
    // orientation entry. Together these make the loaded figures differ from the built-in ones.
    Methodology m = *Methodology::example();
    m.name = QStringLiteral("Методика района");
    m.planningYears.push_back({2013, double(1.4f), true});
    m.educationLoad.orientation[5] = 8.5f;
    load(writeMethodology(m, dir_->filePath(QStringLiteral("район.xlsx"))));
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: Методика района"));
    QCOMPARE(years(), (QStringList{"2010", "2011", "2012", "2013"}));
    // The store holds a methodology equal to m, so the workbook written and read back keeps every
    // compared field.
    QVERIFY(*program_->store().methodology == m);

    typeText(control<QComboBox>(form0(), "Combo1")->lineEdit(), QStringLiteral("ДОУ №7"));
    // Index 3 is 2013, the year that only the loaded workbook offers.
    control<QComboBox>(form0(), "Combo2")->setCurrentIndex(3);
    QTest::mouseClick(control<QPushButton>(form0(), "CommandButton3"), Qt::LeftButton);
    // Once work has started, the methodology label and both methodology buttons are hidden.
    for (const char* name : {"Label19", "Command7", "Command8"})
        QVERIFY2(!control<QWidget>(form0(), name)->isVisible(), name);
    // Each answer retypes TextBox1 and clicks CommandButton1. Each choice clicks a radio button
    // and then CommandButton1.
    const auto next = [this] {
        QTest::mouseClick(control<QPushButton>(form0(), "CommandButton1"), Qt::LeftButton);
    };
    const auto answer = [&](const QString& text) {
        retype(control<QLineEdit>(form0(), "TextBox1"), text);
        next();
    };
    const auto choose = [&](const char* option) {
        QTest::mouseClick(control<QRadioButton>(form0(), option), Qt::LeftButton);
        next();
    };
    answer(QStringLiteral("20"));
    answer(QStringLiteral("1"));
    choose("Option1");  // village
    choose("Option2");  // development centre
    // Command1 on Form9 leads to Form10. Its three combo indices and its Text1 value are part of
    // the inputs behind the expected figures.
    QTest::mouseClick(control<QPushButton>(topLevel(QStringLiteral("Form9")), "Command1"),
                      Qt::LeftButton);
    QWidget* editor = topLevel(QStringLiteral("Form10"));
    control<QComboBox>(editor, "Combo1")->setCurrentIndex(2);
    control<QComboBox>(editor, "Combo2")->setCurrentIndex(6);
    control<QComboBox>(editor, "Combo3")->setCurrentIndex(5);
    retype(control<QLineEdit>(editor, "Text1"), QStringLiteral("20"));
    QTest::mouseClick(control<QPushButton>(editor, "Command1"), Qt::LeftButton);
    answer(QStringLiteral("12"));
    answer(QStringLiteral("1500"));
    choose("Option1");  // five days
    // At step 56 the six result boxes Text1 to Text6 hold whole-number strings, compared in order
    // against the expected list.
    QCOMPARE(program_->store().record.wizardStep, 56);
    const QStringList expected{"407918", "402776", "810694", "8158357", "8055520", "16213877"};
    for (int box = 1; box <= 6; ++box) {
        const QByteArray name = "Text" + QByteArray::number(box);
        QCOMPARE(control<QLineEdit>(form0(), name.constData())->text(), expected[box - 1]);
    }
    QVERIFY(control<QLabel>(form0(), "Label20")->isVisible());
    // The result screen names the loaded methodology in Label20.
    QCOMPARE(label("Label20"), QStringLiteral("Методика расчета: Методика района"));
}

void TestForm0Methodology::refusedMethodologyKeepsTheOneInUse() {
    startProgram();
    Methodology bad = *Methodology::example();
    // A negative village coefficient is refused. The error names the sheet and cell, shows in red,
    // and leaves the label and the store on the built-in example.
    bad.villageCoefficient = -1.0f;
    load(writeMethodology(bad, dir_->filePath(QStringLiteral("плохая.xlsx"))));
    auto* error = control<QLabel>(form0(), "Label21");
    QVERIFY(error->isVisible());
    QVERIFY2(error->text().startsWith(QStringLiteral("лист «Коэффициенты», ячейка ")),
             qPrintable(error->text()));
    QVERIFY(error->styleSheet().contains(QStringLiteral("#ff0000")));
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: пример (встроенная)"));
    QVERIFY(*program_->store().methodology == *Methodology::example());

    load(QString());  // cancelled: nothing changes
    QVERIFY(*program_->store().methodology == *Methodology::example());
}

void TestForm0Methodology::sampleIsSaved() {
    startProgram();
    QString opened;
    // The opener is replaced so the saved file is only recorded, not opened. Returning true
    // reports the open as done.
    WorkbookSaver::setOpener([&](const QString& p) {
        opened = p;
        return true;
    });
    const QString path = dir_->filePath(QStringLiteral("образец.xlsx"));
    Dialogs::setNextFileName(path);
    QTest::mouseClick(control<QPushButton>(form0(), "Command8"), Qt::LeftButton);
    // The hook is cleared before any check, because a failing QCOMPARE returns early and would
    // leave a lambda holding a reference to the local opened.
    WorkbookSaver::setOpener({});
    QCOMPARE(opened, path);
    const Result<Methodology> read = readMethodologyFile(path);
    QVERIFY2(read.ok(), qPrintable(read.error()));
    // Command8 writes the built-in example: reading the saved file back gives an equal
    // methodology.
    QVERIFY(*read == *Methodology::example());
}

void TestForm0Methodology::deployedMethodologyIsTheDefault() {
    Methodology m = *Methodology::example();
    m.name = QStringLiteral("Методика области");
    // The single year 2014 replaces all the example's years, so only 2014 is offered.
    m.planningYears = {{2014, double(1.5f), true}};
    // This is written under etc/normativ before start, the system-wide location.
    writeMethodology(m, dir_->filePath(QStringLiteral("etc/normativ/methodology.xlsx")));
    startProgram();
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: Методика области"));
    QCOMPARE(years(), QStringList{"2014"});

    // The user's own one comes before the system-wide one.
    program_.reset();
    m.name = QStringLiteral("Методика пользователя");
    // The same methodology, renamed, now sits in both folders. Only the name tells which one was
    // used.
    writeMethodology(m, dir_->filePath(QStringLiteral("config/normativ/methodology.xlsx")));
    startProgram();
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: Методика пользователя"));
}

void TestForm0Methodology::refusedDeployedMethodologyIsShown() {
    // The file holds plain text rather than a workbook, so loading it at start is refused.
    QDir().mkpath(dir_->filePath(QStringLiteral("config/normativ")));
    QFile broken(dir_->filePath(QStringLiteral("config/normativ/methodology.xlsx")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("не книга");
    broken.close();
    startProgram();
    auto* error = control<QLabel>(form0(), "Label21");
    QVERIFY(error->isVisible());
    // The error shown at start includes the full path of the refused file.
    QVERIFY2(error->text().contains(broken.fileName()), qPrintable(error->text()));
    saveShot(form0(), QStringLiteral("Form0-start-methodology-refused"));
    // After the refusal the built-in example stays in use.
    QCOMPARE(label("Label19"), QStringLiteral("Методика расчета: пример (встроенная)"));
}

QTEST_MAIN(TestForm0Methodology)
#include "test_form0_methodology.moc"
