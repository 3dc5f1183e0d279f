/*
 * Exercises the loading window (Form3) together with the real start window (Form0), which share
 * one Store and one Navigator built fresh in init for every test. Tests drive the windows with
 * simulated clicks inside a temporary folder, then check the file list, the chosen path, the error
 * label and which window is shown. writeReport saves a store through buildSavedReport and
 * saveWorkbook, so the loading tests read a file written the way the program writes it. writeFile
 * creates arbitrary files for the listing and refusal cases. driveListOffersHomeAndMedia calls the
 * static Form3::driveList with invented volumes and opens no window.
 */
#include "guitest.h"
#include "model/store.h"
#include "reports/savedreport.h"
#include "reports/ui/form3.h"
#include "reports/ui/workbooksaver.h"
#include "spreadsheet/savexlsx.h"
#include "wizard/form0.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>
#include <memory>

using namespace normativ;
using namespace normativ::test;

namespace {

// Expected refusal texts, compared verbatim with Label3: kWrongFile when the chosen file is not a
// report, kNoFile when start is pressed with nothing chosen.
const QString kWrongFile =
    QStringLiteral("Указанный Вами файл не является требуемой формой статистической отчетности");
const QString kNoFile = QStringLiteral("Не указан путь к статистической форме");

/// A saved report of a run whose step 1 answer is `pupils`, written as the program
/// writes it.
bool writeReport(const QString& path, const QString& pupils) {
    // A local store, so building the file leaves the fixture's store_ untouched.
    Store store(QLocale(QLocale::Russian, QLocale::Russia));
    store.record.institutionName = FieldValue::text(QStringLiteral("ДОУ №5"));
    store.record.planningYear = FieldValue::text(QStringLiteral("2011"));
    // The same `pupils` text goes into the step 1 answer here and into distribution record 1
    // below, so a loaded file shows it at step 1.
    store.record.storeAnswer(Answer::PupilCount, pupils, store.locale);
    store.record.storeAnswer(Answer::GroupCount, QStringLiteral("2"), store.locale);
    store.record.setChoice(Flag::SettlementIsCity);
    store.record.setChoice(Flag::KindOther);
    store.record.setChoice(Flag::FiveDayWeek);
    // Record 1 takes each kind's text from that kind's own item list, so the stored values are
    // ones the program itself offers.
    store.distribution.storeKindText(1, Kind::AgeClass, kindItemTexts(Kind::AgeClass)[2]);
    store.distribution.storeKindText(1, Kind::StayMode, kindItemTexts(Kind::StayMode)[6]);
    store.distribution.storeKindText(1, Kind::Orientation, kindItemTexts(Kind::Orientation)[0]);
    store.distribution.storePupilText(1, pupils, store.locale);
    // One record, matching the single record filled in above.
    store.distribution.recordCount = FieldValue::integer(1);
    // True only when the workbook was written without error; callers wrap the call in QVERIFY.
    return saveWorkbook(buildSavedReport(store), path).ok();
}

// Succeeds only if the file opens for writing and every byte is written; empty content writes zero
// bytes and still succeeds, which the "empty file" row relies on.
bool writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

}  // namespace

/// The loading window with the real main window behind it.
class TestForm3 : public QObject {
    Q_OBJECT
  private slots:
    void init();
    void cleanup();
    void opensFromTheStartScreen();
    void fileListShowsWorkbooksOfTheFolder();
    void choosingAFileShowsItsFullPath();
    void folderListMovesTheFileList();
    void startWithoutAFileIsRefused();
    void wrongFileIsRefused_data();
    void wrongFileIsRefused();
    void reportLoadsAndStepOneShowsThePupils_data();
    void reportLoadsAndStepOneShowsThePupils();
    void closingReturnsToTheStartScreen();
    void chosenFileIsKeptBetweenOpenings();
    void nothingIsCutOff();
    void startsWhereReportsAreSaved_data();
    void startsWhereReportsAreSaved();
    void driveListOffersHomeAndMedia_data();
    void driveListOffersHomeAndMedia();

  private:
    // Replaced in every init, so each test starts from an empty folder.
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Store> store_;
    // Holds plain pointers to both windows; init assigns them only after both exist.
    Navigator navigator_;
    std::unique_ptr<Form0> form0_;
    std::unique_ptr<Form3> form3_;

    QString path(const QString& name) const { return dir_->filePath(name); }
    QLabel* label(const char* name) { return control<QLabel>(form3_.get(), name); }
    QListWidget* fileList() { return control<QListWidget>(form3_.get(), "File1"); }
    // Item texts in the list's own order; tests compare them with expectations in that order.
    QStringList files() {
        QStringList names;
        for (int i = 0; i < fileList()->count(); ++i) names << fileList()->item(i)->text();
        return names;
    }
    // Clicks the start window's loading button, which shows the loader, then points the loader at
    // the temporary folder so the list holds only what the test wrote.
    void openLoader() {
        QTest::mouseClick(control<QPushButton>(form0_.get(), "Command4"), Qt::LeftButton);
        form3_->showDirectory(dir_->path());
    }
    // Fails unless exactly one item matches, then clicks the centre of that item's rectangle as a
    // user would; a failing check returns from this helper only.
    void chooseFile(const QString& name) {
        const QList<QListWidgetItem*> found = fileList()->findItems(name, Qt::MatchExactly);
        QVERIFY2(found.size() == 1, qPrintable(name));
        QTest::mouseClick(fileList()->viewport(), Qt::LeftButton, {},
                          fileList()->visualItemRect(found[0]).center());
    }
    void start() {
        QTest::mouseClick(control<QPushButton>(form3_.get(), "Command1"), Qt::LeftButton);
    }
    // True only if none of the four mode controls is hidden; modeChecksHidden is not its negation,
    // since both are false when some are shown and some hidden.
    bool modeChecksShown() {
        for (const char* name : {"Check1", "Check2", "Command3", "Command5"}) {
            if (control<QWidget>(form0_.get(), name)->isHidden()) return false;
        }
        return true;
    }
    bool modeChecksHidden() {
        for (const char* name : {"Check1", "Check2", "Command3", "Command5"}) {
            if (!control<QWidget>(form0_.get(), name)->isHidden()) return false;
        }
        return true;
    }
};

// Order matters: store, then both windows that reference it, then the navigator wiring; only the
// start window is shown, as at program start.
void TestForm3::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    store_ = std::make_unique<Store>(QLocale(QLocale::Russian, QLocale::Russia));
    navigator_ = Navigator();
    form0_ = std::make_unique<Form0>(*store_, navigator_);
    form3_ = std::make_unique<Form3>(*store_, navigator_);
    navigator_.main = form0_.get();
    navigator_.loader = form3_.get();
    form0_->show();
}

// Destroys the loader before the start window and both before the store they hold references to.
void TestForm3::cleanup() {
    form3_.reset();
    form0_.reset();
    store_.reset();
}

void TestForm3::opensFromTheStartScreen() {
    // Check2 is set before opening; the assertion on useOwnServicesData below shows the modes are
    // read when the loader opens.
    control<QCheckBox>(form0_.get(), "Check2")->setChecked(true);
    QTest::mouseClick(control<QPushButton>(form0_.get(), "Command4"), Qt::LeftButton);
    QVERIFY(form3_->isVisible());
    QVERIFY(!form0_->isVisible());
    QCOMPARE(form3_->objectName(), QStringLiteral("Form3"));
    QCOMPARE(form3_->windowTitle(),
             QStringLiteral("Загрузка статистической формы/сохраненного отчета"));
    QCOMPARE(label("Label1")->text(),
             QStringLiteral("Укажите размещение формы формирования задания (файла сохранения) "
                            "для рассматриваемого ДОУ на Вашем компьютере"));
    QCOMPARE(label("Label2")->text(), QStringLiteral("Полный путь:"));
    QVERIFY(label("Label4")->text().isEmpty());
    QVERIFY(!label("Label3")->isVisible());
    QCOMPARE(control<QPushButton>(form3_.get(), "Command1")->text(),
             QStringLiteral("Начать работу"));
    // The drive list holds the mounted volumes, the one of the starting folder chosen.
    auto* drives = control<QComboBox>(form3_.get(), "Drive1");
    // At least one volume is listed, and the starting folder lies under the folder stored as the
    // chosen entry's data.
    QVERIFY(drives->count() >= 1);
    QVERIFY2(
        form3_->currentDirectory().startsWith(drives->currentData().toString()),
        qPrintable(drives->currentText() + QStringLiteral(" / ") + form3_->currentDirectory()));
    // The modes are taken when the loader opens.
    QCOMPARE(store_->record.useOwnServicesData, FieldValue::integer(1));
    saveShot(form3_.get(), QStringLiteral("Form3-nothing-chosen"));
}

void TestForm3::fileListShowsWorkbooksOfTheFolder() {
    // Mixed case and extensions: only a.XLS, b.xlsx, c.xlsm and e.xlsx.bak are expected, so d.txt
    // and the file named just "xls" are left out.
    for (const char* name : {"b.xlsx", "a.XLS", "c.xlsm", "d.txt", "e.xlsx.bak", "xls"}) {
        QVERIFY(writeFile(path(QString::fromUtf8(name)), "x"));
    }
    // A folder with a workbook extension must not appear among the files either.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("папка.xlsx")));
    openLoader();
    QCOMPARE(files(), (QStringList{"a.XLS", "b.xlsx", "c.xlsm", "e.xlsx.bak"}));
}

void TestForm3::choosingAFileShowsItsFullPath() {
    QVERIFY(writeFile(path(QStringLiteral("Отчет ДОУ №5.xlsx")), "x"));
    openLoader();
    chooseFile(QStringLiteral("Отчет ДОУ №5.xlsx"));
    // Native separators, then the separator and the file name; Label4 must show exactly this text.
    const QString expected = QDir::toNativeSeparators(dir_->path()) + QDir::separator() +
                             QStringLiteral("Отчет ДОУ №5.xlsx");
    QCOMPARE(form3_->loadPath(), expected);
    QCOMPARE(label("Label4")->text(), expected);
    saveShot(form3_.get(), QStringLiteral("Form3-file-chosen"));
}

void TestForm3::folderListMovesTheFileList() {
    // mkpath creates both folder levels in one call.
    QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("Отчеты/2011")));
    QVERIFY(writeFile(path(QStringLiteral("Отчеты/2011/годовой.xlsx")), "x"));
    QVERIFY(writeFile(path(QStringLiteral("верхний.xlsx")), "x"));
    openLoader();
    QCOMPARE(files(), QStringList{QStringLiteral("верхний.xlsx")});
    auto* folders = control<QTreeView>(form3_.get(), "Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(folders->model());
    QVERIFY(model);
    // Selecting a folder in the tree by its model index moves the loader there; the list then
    // holds only the nested workbook, not the top-level one.
    folders->setCurrentIndex(model->index(path(QStringLiteral("Отчеты/2011"))));
    QCOMPARE(form3_->currentDirectory(), path(QStringLiteral("Отчеты/2011")));
    QCOMPARE(files(), QStringList{QStringLiteral("годовой.xlsx")});
    chooseFile(QStringLiteral("годовой.xlsx"));
    QCOMPARE(form3_->loadPath(),
             QDir::toNativeSeparators(path(QStringLiteral("Отчеты/2011/годовой.xlsx"))));
}

void TestForm3::startWithoutAFileIsRefused() {
    openLoader();
    // Copied before the attempt so the wizard step can be compared afterwards.
    const InstitutionRecord before = store_->record;
    start();
    QVERIFY(label("Label3")->isVisible());
    QCOMPARE(label("Label3")->text(), kNoFile);
    // The error is drawn in red; the loader stays open, the start window stays hidden, and the
    // mode controls become hidden.
    QCOMPARE(label("Label3")->palette().color(QPalette::WindowText), QColor(Qt::red));
    QVERIFY(form3_->isVisible());
    QVERIFY(!form0_->isVisible());
    QVERIFY(modeChecksHidden());
    QCOMPARE(store_->record.wizardStep, before.wizardStep);
}

void TestForm3::wrongFileIsRefused_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("workbook");
    // Rows: arbitrary bytes, a zero-byte file, and a real two-sheet workbook holding one number
    // that was not written as a report.
    QTest::newRow("not a workbook") << QByteArray("это не книга") << false;
    QTest::newRow("empty file") << QByteArray() << false;
    QTest::newRow("workbook without a marker") << QByteArray() << true;
}

void TestForm3::wrongFileIsRefused() {
    QFETCH(QByteArray, content);
    QFETCH(bool, workbook);
    const QString file = path(QStringLiteral("чужой.xlsx"));
    if (workbook) {
        Workbook other;
        other.addSheet().setNumber(u"B6", 37);
        other.addSheet();
        QVERIFY(saveWorkbook(other, file).ok());
    } else {
        QVERIFY(writeFile(file, content));
    }
    // A pupil count stored beforehand lets the test see that a refused file leaves it unchanged.
    store_->record.storeAnswer(Answer::PupilCount, QStringLiteral("15"), store_->locale);
    const InstitutionRecord before = store_->record;
    openLoader();
    chooseFile(QStringLiteral("чужой.xlsx"));
    start();
    QVERIFY(label("Label3")->isVisible());
    QCOMPARE(label("Label3")->text(), kWrongFile);
    QVERIFY(form3_->isVisible());
    QVERIFY(!form0_->isVisible());
    QVERIFY(modeChecksHidden());
    QCOMPARE(store_->record[Answer::PupilCount], before[Answer::PupilCount]);
    QCOMPARE(store_->record.wizardStep, before.wizardStep);
    saveShot(form3_.get(), QStringLiteral("Form3-error-shown"));
}

void TestForm3::reportLoadsAndStepOneShowsThePupils_data() {
    QTest::addColumn<bool>("doubleClick");
    // Both ways of starting: the button, or a double click on the chosen file.
    QTest::newRow("Начать работу") << false;
    QTest::newRow("double click on the file") << true;
}

void TestForm3::reportLoadsAndStepOneShowsThePupils() {
    QFETCH(bool, doubleClick);
    QVERIFY(writeReport(path(QStringLiteral("Отчет.xlsx")), QStringLiteral("37")));
    openLoader();
    // A refusal first: the user may try again in the same window.
    start();
    // The refusal shows Label3; the same window then accepts a valid file.
    QVERIFY(label("Label3")->isVisible());
    chooseFile(QStringLiteral("Отчет.xlsx"));
    if (doubleClick) {
        QListWidgetItem* item =
            fileList()->findItems(QStringLiteral("Отчет.xlsx"), Qt::MatchExactly)[0];
        QTest::mouseDClick(fileList()->viewport(), Qt::LeftButton, {},
                           fileList()->visualItemRect(item).center());
    } else {
        start();
    }
    // A successful load hides the loader and shows the start window at step 1 with 37 in its text
    // box, while the mode controls and Combo1 stay hidden.
    QVERIFY(!form3_->isVisible());
    QVERIFY(form0_->isVisible());
    QCOMPARE(store_->record.wizardStep, 1);
    QCOMPARE(store_->record[Answer::PupilCount].toDouble(store_->locale), 37.0);
    QCOMPARE(control<QLabel>(form0_.get(), "Label1")->text(),
             QStringLiteral("Введите количество воспитанников ДОУ"));
    QCOMPARE(control<QLineEdit>(form0_.get(), "TextBox1")->text(), QStringLiteral("37"));
    QVERIFY(modeChecksHidden());
    QVERIFY(control<QWidget>(form0_.get(), "Combo1")->isHidden());
}

void TestForm3::closingReturnsToTheStartScreen() {
    openLoader();
    start();  // a refused attempt hides the mode check boxes
    QVERIFY(modeChecksHidden());
    // Closing shows the start window with the mode controls, Combo1 and CommandButton3 again,
    // undoing what the refused attempt hid.
    form3_->close();
    QVERIFY(!form3_->isVisible());
    QVERIFY(form0_->isVisible());
    QVERIFY(modeChecksShown());
    QVERIFY(control<QWidget>(form0_.get(), "Combo1")->isVisible());
    QVERIFY(control<QWidget>(form0_.get(), "CommandButton3")->isVisible());
}

void TestForm3::chosenFileIsKeptBetweenOpenings() {
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("вложенная")));
    QVERIFY(writeFile(path(QStringLiteral("вложенная/форма.xls")), "x"));
    openLoader();
    // A subfolder, so the test can check that the folder, not only the file, survives closing and
    // reopening.
    form3_->showDirectory(path(QStringLiteral("вложенная")));
    chooseFile(QStringLiteral("форма.xls"));
    const QString chosen = form3_->loadPath();
    form3_->close();
    // The button directly rather than openLoader, which would move the loader back to the
    // temporary root.
    QTest::mouseClick(control<QPushButton>(form0_.get(), "Command4"), Qt::LeftButton);
    QVERIFY(form3_->isVisible());
    QCOMPARE(form3_->loadPath(), chosen);
    QCOMPARE(label("Label4")->text(), chosen);
    QCOMPARE(form3_->currentDirectory(), path(QStringLiteral("вложенная")));
}

void TestForm3::nothingIsCutOff() {
    // A long name makes Label4 wrap once the file is chosen.
    QVERIFY(writeFile(path(QStringLiteral("очень длинное имя файла сохраненного отчета по "
                                          "дошкольному учреждению без сокращений.xlsx")),
                      "x"));
    openLoader();
    chooseFile(fileList()->item(0)->text());
    // The file holds "x", so start is refused and Label3 also shows text while the layout is
    // checked.
    start();
    const QRect window = form3_->rect();
    // Every shown direct child must lie inside the window, and every label must be at least as
    // tall as its text needs at its current width.
    for (QWidget* child : form3_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isHidden()) continue;
        QVERIFY2(window.contains(child->geometry()), qPrintable(child->objectName()));
        if (auto* text = qobject_cast<QLabel*>(child)) {
            QVERIFY2(text->height() >= text->heightForWidth(text->width()),
                     qPrintable(child->objectName()));
        }
    }
    // No two shown direct children may overlap; each pair is checked in both orders.
    const QList<QWidget*> placed = form3_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* a : placed) {
        for (QWidget* b : placed) {
            if (a == b || a->isHidden() || b->isHidden()) continue;
            QVERIFY2(!a->geometry().intersects(b->geometry()),
                     qPrintable(a->objectName() + QStringLiteral(" / ") + b->objectName()));
        }
    }
}

void TestForm3::startsWhereReportsAreSaved_data() {
    QTest::addColumn<bool>("hasDocuments");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: the home folder") << false;
}

void TestForm3::startsWhereReportsAreSaved() {
    QFETCH(bool, hasDocuments);
    // A home folder of our own, with or without its documents folder.
    const QByteArray home = qgetenv("HOME");
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    // Restores HOME and XDG_CONFIG_HOME however the test ends, unsetting the latter if it was
    // unset before.
    const auto restore = qScopeGuard([&] {
        qputenv("HOME", home);
        if (config.isNull()) {
            qunsetenv("XDG_CONFIG_HOME");
        } else {
            qputenv("XDG_CONFIG_HOME", config);
        }
    });
    // With HOME set to the temporary folder and XDG_CONFIG_HOME cleared, documentsFolder() is
    // expected to give Documents inside it when that folder exists and the folder itself
    // otherwise.
    qputenv("HOME", QFile::encodeName(dir_->path()));
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = path(QStringLiteral("Documents"));
    if (hasDocuments) {
        QVERIFY(QDir().mkpath(documents + QStringLiteral("/Отчеты 2023")));
        QVERIFY(writeFile(documents + QStringLiteral("/отчет за прошлый год.xlsx"), "x"));
    }
    QVERIFY(writeFile(path(QStringLiteral("в домашней папке.xls")), "x"));
    // The folder the loader must open in.
    const QString start = hasDocuments ? documents : dir_->path();
    QCOMPARE(WorkbookSaver::documentsFolder(), start);

    // Enough folders before it that the documents folder is below the list's first rows.
    for (int i = 1; i <= 30; ++i) QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("a%1").arg(i)));

    // The real button, not openLoader, which would override the starting folder.
    QTest::mouseClick(control<QPushButton>(form0_.get(), "Command4"), Qt::LeftButton);
    QVERIFY(form3_->isVisible());
    QCOMPARE(form3_->currentDirectory(), start);
    QCOMPARE(files(), hasDocuments ? QStringList{QStringLiteral("отчет за прошлый год.xlsx")}
                                   : QStringList{QStringLiteral("в домашней папке.xls")});
    // The folder list shows the home folder's folders, the starting one chosen and in
    // view once they are read.
    auto* folders = control<QTreeView>(form3_.get(), "Dir1");
    auto* model = qobject_cast<QFileSystemModel*>(folders->model());
    // The tree is rooted at the home folder; its row count is polled because QFileSystemModel
    // reads folders in the background.
    QCOMPARE(model->filePath(folders->rootIndex()), dir_->path());
    QTRY_VERIFY(model->rowCount(folders->rootIndex()) >= 30);
    if (hasDocuments) {
        // With Documents present it is the current, expanded item.
        QCOMPARE(model->filePath(folders->currentIndex()), documents);
        QVERIFY(folders->isExpanded(folders->currentIndex()));
        // In view once the list is sorted: after "a1" … "a30".
        const QModelIndex root = folders->rootIndex();
        // "Documents" sorts after a1 … a30, so it becomes the last row and must be scrolled into
        // view.
        QTRY_COMPARE(model->index(model->rowCount(root) - 1, 0, root).data().toString(),
                     QStringLiteral("Documents"));
        QTRY_VERIFY(
            folders->viewport()->rect().contains(folders->visualRect(folders->currentIndex())));
    }
    saveShot(form3_.get(), hasDocuments ? QStringLiteral("Form3-start-documents")
                                        : QStringLiteral("Form3-start-home"));
    // The drive list shows the home folder first, chosen.
    auto* drives = control<QComboBox>(form3_.get(), "Drive1");
    // The home folder is the first entry and the chosen one.
    QCOMPARE(drives->itemText(0), QStringLiteral("Домашняя папка"));
    QCOMPARE(drives->currentIndex(), 0);

    // Another drive, then the home folder again: its own files.
    const int root = drives->findData(QStringLiteral("/"));
    // The root volume sits at a later index; choosing it moves to "/", and choosing entry 0 again
    // returns to the home folder itself, not to Documents, with its own tree root and files.
    QVERIFY(root > 0);
    drives->setCurrentIndex(root);
    QCOMPARE(form3_->currentDirectory(), QStringLiteral("/"));
    drives->setCurrentIndex(0);
    QCOMPARE(form3_->currentDirectory(), dir_->path());
    QCOMPARE(model->filePath(folders->rootIndex()), dir_->path());
    QCOMPARE(files(), QStringList{QStringLiteral("в домашней папке.xls")});
}

void TestForm3::driveListOffersHomeAndMedia_data() {
    // A volume: "mount point|name"; an entry: "label → folder".
    QTest::addColumn<QStringList>("volumes");
    QTest::addColumn<QStringList>("drives");
    // The home entry expected for the home path the test passes to driveList.
    const QString home = QStringLiteral("Домашняя папка → /home/ivan");
    // Orders seen across rows: home first, then removable mounts under /media or /run/media in
    // mount-path order labelled by name or by the last path part, then other volumes in path order
    // labelled by their paths. "/media" and "/run/mediator" are not removable, and duplicate mount
    // points or a mount at the home path add no entry.
    QTest::newRow("home, then volumes by their paths")
        << QStringList{"/boot|boot", "/|"} << QStringList{home, "/ → /", "/boot → /boot"};
    QTest::newRow("media by their names, before the other volumes")
        << QStringList{"/run/media/ivan/3A1F-0C22|", "/|", "/media/ivan/KINGSTON|KINGSTON",
                       "/media/cdrom0|Отчеты ДОУ"}
        << QStringList{home, "Отчеты ДОУ (съемный носитель) → /media/cdrom0",
                       "KINGSTON (съемный носитель) → /media/ivan/KINGSTON",
                       "3A1F-0C22 (съемный носитель) → /run/media/ivan/3A1F-0C22", "/ → /"};
    QTest::newRow("not under /media or /run/media: a volume")
        << QStringList{"/mnt/usb|USB", "/media|", "/run/mediator|"}
        << QStringList{home, "/media → /media", "/mnt/usb → /mnt/usb",
                       "/run/mediator → /run/mediator"};
    QTest::newRow("one entry per folder")
        << QStringList{"/|", "/home/ivan|home", "/|", "/media/ivan/KINGSTON|KINGSTON",
                       "/media/ivan/KINGSTON|KINGSTON"}
        << QStringList{home, "KINGSTON (съемный носитель) → /media/ivan/KINGSTON", "/ → /"};
}

void TestForm3::driveListOffersHomeAndMedia() {
    QFETCH(QStringList, volumes);
    QFETCH(QStringList, drives);
    QList<Form3::Volume> mounted;
    // section 0 is the text before the first '|', section 1 everything after it; nothing after the
    // bar gives an empty name.
    for (const QString& volume : volumes) {
        mounted.append(
            {volume.section(QLatin1Char('|'), 0, 0), volume.section(QLatin1Char('|'), 1)});
    }
    QStringList listed;
    // Static, with a fixed home path, so the result does not depend on the machine running the
    // test.
    for (const Form3::Drive& d : Form3::driveList(QStringLiteral("/home/ivan"), mounted)) {
        listed << d.label + QStringLiteral(" → ") + d.root;
    }
    QCOMPARE(listed, drives);
}

QTEST_MAIN(TestForm3)
#include "test_form3.moc"
