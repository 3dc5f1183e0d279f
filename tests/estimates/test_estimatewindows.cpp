/*
 * Drives the payroll window (Form6) and the services window (Form7) through EstimateWindows the
 * way a user would: it clicks named buttons or closes a window by its close box, then checks which
 * window is shown, whether the main window is enabled and which window becomes active. Each test
 * builds a Run, which owns the Store, the main window and an EstimateWindows built over both, and
 * which records every call of the export action. Form6's Command2 must store a copy of the payroll
 * grid before Form7 computes from that copy. Form7's Command1 stores a services copy, and its
 * close box stores none. Closing a window by its box turns every box back to its own name. The
 * last test checks Form7's geometry when the window is built with a small font.
 */
#include "common/ui/twips.h"
#include "estimatefixtures.h"
#include "estimates/estimatetexts.h"
#include "estimates/payrollestimate.h"
#include "estimates/servicesestimate.h"
#include "estimates/ui/estimatewindows.h"
#include "estimates/ui/form6.h"
#include "estimates/ui/form7.h"
#include "windowchecks.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace normativ;
using namespace normativ::fixtures;
using namespace normativ::testing;

namespace {

/// One run's estimate windows with a stand-in main window and a counting export.
struct Run {
    // The export action is replaced by a lambda that counts calls, keeps the parent it was given
    // and copies store.estimateCopies at the moment of the call. A test can then see what the
    // export read, even after later clicks change the store.
    explicit Run(Store s = standardStore()) : store(std::move(s)) {
        windows.setExportAction([this](QWidget* parent) {
            ++exports;
            exportParent = parent;
            exportedCopies = store.estimateCopies;
        });
    }
    // Members are initialised in declaration order, and windows is built from store and
    // main.get(). That is why store and main are declared before windows. The reverse destruction
    // order also removes windows before the widget it was given.
    Store store;
    std::unique_ptr<QWidget> main = makeMainStandIn();
    EstimateWindows windows{store, main.get()};
    // Only the export lambda fills these fields. They stay at zero, null and empty until Form7's
    // Command2 is clicked.
    int exports = 0;
    QWidget* exportParent = nullptr;
    EstimateCopies exportedCopies;

    // Both accessors go through windows, so each test works on the same Form6 and Form7 that
    // EstimateWindows shows and hides.
    Form6& form6() { return windows.form6(); }
    Form7& form7() { return windows.form7(); }
    // findChild returns null when no child has that name. The names used must therefore match the
    // forms' objectNames exactly.
    QPushButton* button(QWidget& window, const char* name) {
        return window.findChild<QPushButton*>(name);
    }
    QString text(QWidget& window, const char* name) {
        return window.findChild<QLineEdit*>(name)->text();
    }
    void click(QWidget& window, const char* name) {
        QTest::mouseClick(button(window, name), Qt::LeftButton);
    }
    /// Opens the estimates as "Сформировать смету" does, then the services estimate.
    void openServices() {
        windows.openEstimates();
        // Form6's Command2 copies the payroll grid into the store and opens Form7, as
        // servicesEstimateTakesThePayrollCopy checks.
        click(form6(), "Command2");
    }
};

}  // namespace

// Every private slot is one QtTest case, and each one builds its own Run, so no case depends on
// windows left over from another.
class TestEstimateWindows : public QObject {
    Q_OBJECT
  private slots:
    void estimateOpensWithMainWindowDisabled();
    void closeButtonReturnsToMainWindow();
    void closeBoxUnloadsThePayrollWindow();
    void servicesEstimateTakesThePayrollCopy();
    void servicesButtonBackTakesTheServicesCopy();
    void servicesCloseBoxTakesNoCopyAndUnloads();
    void exportCopiesAndDisablesUntilNextVisit();
    void servicesWindowLayout();
    void servicesWindowDesignedGeometryWhenTheFontIsSmall();
};

// Opening the estimates disables the main window and fills Form6 from computePayrollEstimate over
// the same store. Text120 and Text116 are row 24, columns 1 and 5. Text225 must read the standard
// store's figure 10001600.
void TestEstimateWindows::estimateOpensWithMainWindowDisabled() {
    Run run;
    run.windows.openEstimates();
    QVERIFY(!run.main->isEnabled());
    QVERIFY(run.form6().isVisible());
    QVERIFY(!run.form7().isVisible());
    const PayrollEstimate expected = computePayrollEstimate(run.store);
    QCOMPARE(run.text(run.form6(), "Text1"), expected.at(1, 1));
    QCOMPARE(run.text(run.form6(), "Text120"), expected.at(24, 1));
    QCOMPARE(run.text(run.form6(), "Text116"), expected.at(24, 5));
    QCOMPARE(run.text(run.form6(), "Text225"), QStringLiteral("10001600"));
    // After opening, the store's group weight table must equal the weights that the estimate
    // computed.
    QCOMPARE(run.store.coefficients.groupWeightTable, expected.groupWeights);
}

// Command1 only hides Form6, enables the main window again and gives activation back to it.
// QTRY_COMPARE polls because activation arrives through the event loop.
void TestEstimateWindows::closeButtonReturnsToMainWindow() {
    Run run;
    run.windows.openEstimates();
    run.click(run.form6(), "Command1");
    QVERIFY(!run.form6().isVisible());
    QVERIFY(run.main->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), run.main.get());
    // Hidden, not unloaded: the figures stay.
    QCOMPARE(run.text(run.form6(), "Text225"), QStringLiteral("10001600"));
}

// Unlike Command1, the close box unloads Form6: its boxes show their own names until openEstimates
// computes and fills them again. That second opening disables the main window again.
void TestEstimateWindows::closeBoxUnloadsThePayrollWindow() {
    Run run;
    run.windows.openEstimates();
    QVERIFY(run.form6().close());
    QVERIFY(!run.form6().isVisible());
    QVERIFY(run.main->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), run.main.get());
    // Shown again without a new estimate, every box would read its own name.
    QCOMPARE(run.text(run.form6(), "Text1"), QStringLiteral("Text1"));
    QCOMPARE(run.text(run.form6(), "Text116"), QStringLiteral("Text116"));
    QCOMPARE(run.text(run.form6(), "Text225"), QStringLiteral("Text225"));
    // A new estimate fills it again.
    run.windows.openEstimates();
    QVERIFY(!run.main->isEnabled());
    QCOMPARE(run.text(run.form6(), "Text225"), QStringLiteral("10001600"));
}

// Command2 copies Form6's boxes as they currently read, so copy.at(1, 3) is the typed 17000 and
// not the computed figure.
void TestEstimateWindows::servicesEstimateTakesThePayrollCopy() {
    Run run;
    run.windows.openEstimates();
    // The copy is of the grid as shown, typed changes included.
    run.form6().findChild<QLineEdit*>("Text3")->setText(QStringLiteral("17000"));
    run.click(run.form6(), "Command2");
    QVERIFY(run.form7().isVisible());
    QVERIFY(!run.form6().isVisible());
    QVERIFY(!run.main->isEnabled());
    const SavedPayrollEstimateText& copy = run.store.estimateCopies.payroll;
    QCOMPARE(copy.at(1, 3), QStringLiteral("17000"));
    // texts is indexed by box number minus one, so texts[115] must hold what Text116 shows.
    QCOMPARE(copy.texts[115], run.text(run.form6(), "Text116"));
    // at(25, 5) of the copy holds Text225's 10001600, and that text is what
    // computeServicesEstimate receives.
    QCOMPARE(copy.at(25, 5), QStringLiteral("10001600"));
    const ServicesEstimate expected = computeServicesEstimate(run.store, copy.at(25, 5));
    // Each of Form7's boxes Text121 to Text134 must equal the computed box with the same number.
    for (int n = 121; n <= 134; ++n) {
        const QByteArray name = "Text" + QByteArray::number(n);
        QCOMPARE(run.text(run.form7(), name.constData()), expected.box(n));
    }
    QCOMPARE(run.text(run.form7(), "Text134"), QStringLiteral("6063986"));
}

// Form7's Command1 goes back to Form6, keeps the main window disabled and activates Form6. It also
// stores Form7's boxes in estimateCopies.services, with grandTotal held as Currency; here that is
// 6063986 whole units, matching Text134.
void TestEstimateWindows::servicesButtonBackTakesTheServicesCopy() {
    Run run;
    run.openServices();
    run.click(run.form7(), "Command1");
    QVERIFY(run.form6().isVisible());
    QVERIFY(!run.form7().isVisible());
    QVERIFY(!run.main->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &run.form6());
    const SavedServicesEstimateText& copy = run.store.estimateCopies.services;
    QCOMPARE(copy.box(121), QStringLiteral("9039"));
    // Box texts are stored exactly as shown, including the decimal comma in 2938445,45.
    QCOMPARE(copy.box(132), QStringLiteral("2938445,45"));
    QCOMPARE(copy.box(133), QStringLiteral("63831"));
    QCOMPARE(copy.grandTotal, Currency::fromWhole(6063986));
    // Payroll figures stay; "Закрыть" then gives the main window back.
    QCOMPARE(run.text(run.form6(), "Text225"), QStringLiteral("10001600"));
    run.click(run.form6(), "Command1");
    QVERIFY(run.main->isEnabled());
}

// Form7's close box also returns to Form6 but stores nothing. The services copy keeps an empty box
// 121 and a default Currency. Form7's boxes show their own names until Form6's Command2 computes
// them again.
void TestEstimateWindows::servicesCloseBoxTakesNoCopyAndUnloads() {
    Run run;
    run.openServices();
    QVERIFY(run.form7().close());
    QVERIFY(run.form6().isVisible());
    QVERIFY(!run.form7().isVisible());
    QVERIFY(!run.main->isEnabled());
    QTRY_COMPARE(QApplication::activeWindow(), &run.form6());
    QCOMPARE(run.store.estimateCopies.services.box(121), QString());
    QCOMPARE(run.store.estimateCopies.services.grandTotal, Currency());
    QCOMPARE(run.text(run.form7(), "Text121"), QStringLiteral("Text121"));
    QCOMPARE(run.text(run.form7(), "Text134"), QStringLiteral("Text134"));
    // Opening it again computes it again.
    run.click(run.form6(), "Command2");
    QCOMPARE(run.text(run.form7(), "Text134"), QStringLiteral("6063986"));
}

// ownFiguresStore gives figures that produce a negative services total, -3551353, and the text см.
// пр. расх. in box 123. Form7's Command2 calls the export action once, with Form7 as parent, and
// then disables itself. It becomes enabled again when Form7 is freshly loaded after its close box,
// or when the user goes back through Command1.
void TestEstimateWindows::exportCopiesAndDisablesUntilNextVisit() {
    Run run(ownFiguresStore());
    run.openServices();
    QPushButton* exportButton = run.button(run.form7(), "Command2");
    QCOMPARE(exportButton->text(), QStringLiteral("Сформировать сметы в формате Excel"));
    QVERIFY(exportButton->isEnabled());
    run.click(run.form7(), "Command2");
    QCOMPARE(run.exports, 1);
    QCOMPARE(run.exportParent, &run.form7());
    QVERIFY(!exportButton->isEnabled());
    // The export reads both copies: the payroll grid and the services as shown.
    QCOMPARE(run.exportedCopies.payroll.at(25, 5), QStringLiteral("16887924"));
    QCOMPARE(run.exportedCopies.payroll.at(24, 1), run.text(run.form6(), "Text120"));
    QCOMPARE(run.exportedCopies.services.box(123), QStringLiteral("см. пр. расх."));
    QCOMPARE(run.exportedCopies.services.box(131), QStringLiteral("-73285"));
    QCOMPARE(run.exportedCopies.services.grandTotal, Currency::fromWhole(-3551353));
    // A disabled button does nothing.
    run.click(run.form7(), "Command2");
    QCOMPARE(run.exports, 1);
    // Closing by the box and reopening gives a freshly loaded window: enabled again.
    QVERIFY(run.form7().close());
    run.click(run.form6(), "Command2");
    QVERIFY(exportButton->isEnabled());
    run.click(run.form7(), "Command2");
    QCOMPARE(run.exports, 2);
    // "Смета по оплате труда" enables it for the next visit.
    run.click(run.form7(), "Command1");
    QVERIFY(exportButton->isEnabled());
}

void TestEstimateWindows::servicesWindowLayout() {
    Run run(ownFiguresStore());
    run.openServices();
    Form7& form = run.form7();
    QCOMPARE(form.objectName(), QStringLiteral("Form7"));
    QCOMPARE(form.windowTitle(),
             QStringLiteral("Рекомендуемая для учреждения смета по приобретению услуг"));
    const QStringList captions{"Label8", "Label1", "Label2", "Label3",
                               "Label4", "Label7", "Label9"};
    for (int line = 1; line <= 7; ++line) {
        auto* caption = form.findChild<QLabel*>(captions[line - 1]);
        QCOMPARE(caption->text(), estimateTexts().servicesLineCaptions[line - 1]);
        const auto box = [&](int n) {
            return form.findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n))->geometry();
        };
        QCOMPARE(box(119 + 2 * line).y(), caption->y());
        QCOMPARE(box(120 + 2 * line).y(), caption->y());
        QVERIFY(box(119 + 2 * line).right() < box(120 + 2 * line).left());
    }
    // The wait for exposure means the screenshot and cutOffTexts see the window laid out and
    // painted.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    saveShot(&form, QStringLiteral("form7-own-figures"));
    const QStringList cut = cutOffTexts(&form);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(' ')));
}

// Form7 is constructed while the application font is 6 points, and the font is restored straight
// afterwards. The test checks that the widgets then have exactly the positions and sizes given
// here through twips(), and that no text is clipped.
void TestEstimateWindows::servicesWindowDesignedGeometryWhenTheFontIsSmall() {
    const QFont normal = QApplication::font();
    QFont small = normal;
    small.setPointSize(6);
    QApplication::setFont(small);
    Store store = standardStore();
    Form7 form(store);
    QApplication::setFont(normal);
    const auto at = [&](const char* name) { return form.findChild<QWidget*>(name)->geometry(); };
    QCOMPARE(at("Label5"), QRect(twips(9120), twips(240), twips(1335), twips(615)));
    QCOMPARE(at("Label6"), QRect(twips(10560), twips(360), twips(1335), twips(495)));
    QCOMPARE(at("Label8"), QRect(twips(480), twips(960), twips(8415), twips(285)));
    QCOMPARE(at("Text121"), QRect(twips(9120), twips(960), twips(1335), twips(285)));
    QCOMPARE(at("Text134"), QRect(twips(10560), twips(3120), twips(1335), twips(285)));
    QCOMPARE(at("Command1"), QRect(twips(3000), twips(5640), twips(2895), twips(615)));
    QCOMPARE(at("Command2"), QRect(twips(6360), twips(5640), twips(2895), twips(615)));
    QCOMPARE(cutOffTexts(&form), QStringList());
}

QTEST_MAIN(TestEstimateWindows)
#include "test_estimatewindows.moc"
