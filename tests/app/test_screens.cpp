// Every window on the screen it is run on (the test runs once per screen size and
// scaling): the window's frame within the screen's available area, and every button it
// shows reachable - on the window, or scrolled into view - and hit by a click at its
// middle.

#include "app/program.h"
#include "batch/ui/form11.h"
#include "distribution/distributionwindows.h"
#include "distribution/form10.h"
#include "distribution/form9.h"
#include "estimates/ui/estimatewindows.h"
#include "estimates/ui/form6.h"
#include "estimates/ui/form7.h"
#include "guitest.h"
#include "info/infowindows.h"
#include "reports/ui/form3.h"
#include "wizard/form0.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QtTest>

using namespace normativ;
using namespace normativ::test;

namespace {

// Walks up from the widget's parent, not the widget itself, and returns the nearest QScrollArea
// around it, or nullptr when none contains it. check uses it to scroll a button into view before
// clicking.
QScrollArea* enclosingScrollArea(QWidget* widget) {
    for (QWidget* w = widget->parentWidget(); w; w = w->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(w)) return area;
    }
    return nullptr;
}

}  // namespace

class TestScreens : public QObject {
    Q_OBJECT

  private slots:
    // Logs the screen's size, scale and available area once, so a failure report shows which
    // screen configuration the run used.
    void initTestCase() {
        const QScreen* screen = QGuiApplication::primaryScreen();
        qInfo("screen %dx%d logical, scale %.2f, available %dx%d", screen->size().width(),
              screen->size().height(), screen->devicePixelRatio(),
              screen->availableGeometry().width(), screen->availableGeometry().height());
    }

    // Opens the windows one after another through the program, checking each while it is on screen
    // and closing or hiding it before the next. The order is the welcome window, whose Command1
    // leads to the main window, then the two info windows, the summary, the loader, the
    // distribution and estimate windows, and last the question step and its help.
    void everyWindowFits() {
        Program program;
        program.start();
        check(&program.welcomeWindow());
        QTest::mouseClick(control<QPushButton>(&program.welcomeWindow(), "Command1"),
                          Qt::LeftButton);
        QWidget* form0 = &program.mainWindow();
        check(form0);

        // An info window may come up modal or as an ordinary top-level window, so the active modal
        // widget is tried first and the named windows Form4 and Form5 after it.
        for (const char* info : {"Command3", "Command5"}) {
            QTest::mouseClick(control<QPushButton>(form0, info), Qt::LeftButton);
            QWidget* window = QApplication::activeModalWidget();
            if (!window) window = visibleTopLevel({"Form4", "Form5"});
            QVERIFY(window);
            check(window);
            window->close();
        }

        QTest::mouseClick(control<QPushButton>(form0, "Command9"), Qt::LeftButton);
        check(&program.summaryWindow());
        program.summaryWindow().close();

        program.loaderWindow().openLoader();
        check(&program.loaderWindow());
        program.loaderWindow().close();

        program.distributionWindows().form10().openOnFirstRecord();
        check(&program.distributionWindows().form10());
        program.distributionWindows().form10().hide();
        for (QWidget* window : std::initializer_list<QWidget*>{
                 &program.distributionWindows().form9(), &program.estimateWindows().form6(),
                 &program.estimateWindows().form7()}) {
            window->show();
            check(window);
            window->hide();
        }

        // The question steps and the help window.
        auto* institution = control<QComboBox>(form0, "Combo1");
        // The institution and the year are filled before CommandButton3 is clicked, so the second
        // check of the main window sees the screen that the click leads to rather than the start
        // screen.
        institution->setEditText(QStringLiteral("Детский сад №1"));
        control<QComboBox>(form0, "Combo2")->setCurrentIndex(0);
        form0->show();
        QTest::mouseClick(control<QPushButton>(form0, "CommandButton3"), Qt::LeftButton);
        check(form0);
        QTest::mouseClick(control<QPushButton>(form0, "Command1"), Qt::LeftButton);
        // Command1 of the question area brings up the help window Form2, which is found by name
        // among the visible top-level windows.
        QWidget* help = visibleTopLevel({"Form2"});
        QVERIFY(help);
        check(help);
        help->close();
    }

  private:
    // Tab goes through the controls as they are read: row by row from the top, each row
    // from the left.
    static void checkTabOrder(QWidget* window) {
        // Controls whose tops differ by at most 8 pixels count as one row. After a control at
        // (10,100), one at (200,106) is to its right in the same row. One at (5,120) is below it,
        // since 120 exceeds 100 + 8.
        constexpr int kSameRow = 8;
        QWidget* previous = nullptr;
        QPoint previousAt;
        // Follows the focus chain from the control after the window until it comes back round to
        // the window. It skips controls that Tab cannot land on: hidden, disabled, without tab
        // focus, handing focus to a proxy, or unnamed.
        for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
            if (!w->isVisibleTo(window) || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) ||
                w->focusProxy() || w->objectName().isEmpty())
                continue;
            const QPoint at = w->mapTo(window, QPoint(0, 0));
            // Controls scrolled out of sight have no place on the screen to compare.
            if (!window->rect().intersects(QRect(at, w->size()))) continue;
            // Nor have those under a strip that stays in view above them.
            if (window->childAt(at + QPoint(w->width() / 2, w->height() / 2)) != w) continue;
            if (previous) {
                const bool below = at.y() > previousAt.y() + kSameRow;
                const bool right =
                    std::abs(at.y() - previousAt.y()) <= kSameRow && at.x() > previousAt.x();
                // The top of the next column, right of the previous control.
                const bool nextColumn = at.x() >= previousAt.x() + previous->width();
                QVERIFY2(below || right || nextColumn,
                         qPrintable(QStringLiteral("%1: %2 (%3,%4) after %5 (%6,%7)")
                                        .arg(window->objectName(), w->objectName())
                                        .arg(at.x())
                                        .arg(at.y())
                                        .arg(previous->objectName())
                                        .arg(previousAt.x())
                                        .arg(previousAt.y())));
            }
            // Only counted controls become the previous one, so a skipped control never stands
            // between its neighbours in the comparison.
            previous = w;
            previousAt = at;
        }
    }

    // Every control that takes input is named for a screen reader.
    static void checkAccessibleNames(QWidget* window) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->objectName().isEmpty()) continue;
            // Line edits, combo boxes and item views need an accessible name. A button passes with
            // either visible text or an accessible name. Hidden and unnamed widgets are left out.
            const bool input = qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) ||
                               qobject_cast<QAbstractItemView*>(w);
            const auto* button = qobject_cast<QAbstractButton*>(w);
            if (input) {
                QVERIFY2(!w->accessibleName().isEmpty(),
                         qPrintable(window->objectName() + "." + w->objectName()));
            } else if (button) {
                QVERIFY2(!button->text().isEmpty() || !w->accessibleName().isEmpty(),
                         qPrintable(window->objectName() + "." + w->objectName()));
            }
        }
    }

    // Returns the first of the names, in the given order, whose top-level window exists and is
    // visible, or nullptr.
    static QWidget* visibleTopLevel(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            QWidget* w = topLevel(QLatin1String(name));
            if (w && w->isVisible()) return w;
        }
        return nullptr;
    }

    void check(QWidget* window) {
        QVERIFY(window->isVisible());
        // Pending events are handled before the screenshot and the measurements, so the layout and
        // frame are settled. The frame geometry includes the title bar and borders, and the
        // available area leaves out space the system reserves.
        QCoreApplication::processEvents();
        const QString name = window->objectName();
        saveShot(window, QStringLiteral("screen-") + name);
        const QRect available = window->screen()->availableGeometry();
        QVERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1: frame %2,%3 %4x%5 on %6x%7")
                                .arg(name)
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(available.width())
                                .arg(available.height())));
        checkTabOrder(window);
        checkAccessibleNames(window);
        // For each named visible button, scrolls it into view if it sits in a scroll area and
        // handles the scroll's events. It then requires that the button's middle lies inside the
        // window and that the widget there is the button or one inside it.
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (!button->isVisibleTo(window) || button->objectName().isEmpty()) continue;
            if (QScrollArea* area = enclosingScrollArea(button)) area->ensureWidgetVisible(button);
            QCoreApplication::processEvents();
            const QPoint middle = button->mapTo(window, button->rect().center());
            QWidget* hit = window->childAt(middle);
            const QString where = name + QLatin1Char('.') + button->objectName();
            QVERIFY2(window->rect().contains(middle), qPrintable(where + " outside the window"));
            QVERIFY2(hit == button || button->isAncestorOf(hit),
                     qPrintable(where + " covered by " + (hit ? hit->objectName() : "nothing")));
        }
    }
};

// Creates the QApplication and runs initTestCase before everyWindowFits.
QTEST_MAIN(TestScreens)
#include "test_screens.moc"
