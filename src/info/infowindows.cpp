/*
 * Builds the program's welcome window and its information windows, all laid out in twips and
 * converted to pixels. The welcome window, Form8, stacks its texts so that each keeps its designed
 * top unless the text above has grown. Its button hides it and shows the main window. Closing it
 * any other way calls endProgram. InfoWindow is a top-level window holding one ParagraphLabel and
 * a close button. open() disables the main window and closeEvent enables it again, so each open()
 * is expected to be followed by a close. Form4 and Form5 are InfoWindows that differ only in their
 * texts, the button's place and the window's height.
 */
#include "info/infowindows.h"

#include "common/ui/closeguard.h"
#include "common/ui/screenfit.h"
#include "common/ui/twips.h"
#include "info/infotexts.h"
#include "info/paragraphlabel.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace normativ {

namespace {

constexpr int kLabelWidth = 9600;  // twips: the text column of the small windows

// Creates a word-wrapped, top-left-aligned label owned by `parent` through Qt's parent-child
// ownership. Its geometry is converted from twips, and its width is always kLabelWidth. Only the
// top and height vary per call.
QLabel* addLabel(QWidget* parent, const char* name, const QString& text, int left, int top,
                 int height, bool bold = false) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = label->font();
        f.setBold(true);
        label->setFont(f);
    }
    label->setGeometry(QRect(twipsPoint(left, top), twipsSize(kLabelWidth, height)));
    return label;
}

// Creates a button owned by `parent`, always 495 twips high. Its width is 2400 twips unless the
// caller gives another.
QPushButton* addButton(QWidget* parent, const char* name, const QString& text, int left, int top,
                       int width = 2400) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(QRect(twipsPoint(left, top), twipsSize(width, 495)));
    return button;
}

}  // namespace

Form8::Form8(QWidget* mainWindow, QWidget* parent) : QWidget(parent), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("Form8"));
    const info::InfoTexts& texts = info::infoTexts();
    setWindowTitle(texts.welcomeCaption);
    // Each text keeps its designed top unless the text above needs more room: then it
    // moves down, so that nothing overlaps in any font.
    int bottom = 0;
    // Puts a widget at its designed top or, if the previous widget reaches lower, just under it.
    // It then records the new bottom plus a 120-twip gap for the next call. The height comes from
    // heightForWidth at the widget's current width where the widget supports it, otherwise from
    // its current height. So a wrapped label that needs more lines in a larger font pushes
    // everything below it down. The widgets must be placed top to bottom, because `bottom` only
    // grows.
    auto place = [&bottom](QWidget* w, int top) {
        const int y = std::max(twips(top), bottom);
        const int h = w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->height();
        w->setGeometry(w->x(), y, w->width(), h);
        bottom = y + h + twips(120);
    };
    place(addLabel(this, "Label1", texts.welcomeText1, 360, 360, 1800), 360);
    place(addLabel(this, "Label2", texts.welcomeText2, 360, 2280, 1860, true), 2280);
    place(addLabel(this, "Label3", texts.welcomeText3, 360, 4200, 720), 4200);
    place(addLabel(this, "Label4", texts.contactAddress, 360, 4920, 300, true), 4920);
    auto* start = addButton(this, "Command1", texts.welcomeButton, 3720, 5280, 2760);
    place(start, 5280);
    // The width is the text column plus 720 twips, that is 360 on each side. The height runs to
    // the bottom of the last placed widget (the button), which already includes the 120-twip gap,
    // plus 240 twips.
    setDesignedSize(this, QSize(twips(kLabelWidth + 720), bottom + twips(240)));
    connect(start, &QPushButton::clicked, this, &Form8::onCommand1Clicked);
    // As the default button it is pressed by Enter.
    start->setDefault(true);
}

// hide() sends no close event, so closeEvent and its endProgram call are not reached when the user
// moves on to the main window.
void Form8::onCommand1Clicked() {
    hide();
    mainWindow_->show();
}

// Closing the welcome window from its title bar accepts the close and then calls endProgram.
void Form8::closeEvent(QCloseEvent* event) {
    event->accept();
    endProgram();
}

// A null parent makes each info window a separate top-level window. The label runs from 360 twips
// down to 120 twips above the button. For Form4, with buttonTop 4080, the label is 4080 − 480 =
// 3600 twips high and ends at 3960.
InfoWindow::InfoWindow(const QString& name, const QString& caption, const QString& text,
                       int buttonLeft, int buttonTop, int height, QWidget* mainWindow)
    : QWidget(nullptr), mainWindow_(mainWindow) {
    setObjectName(name);
    setWindowTitle(caption);
    auto* label = new ParagraphLabel(text, this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setGeometry(QRect(twipsPoint(360, 360), twipsSize(kLabelWidth, buttonTop - 480)));
    auto* close = addButton(this, "Command1", info::infoTexts().closeButton, buttonLeft, buttonTop);
    setDesignedSize(this, twipsSize(kLabelWidth + 720, height));
    connect(close, &QPushButton::clicked, this, &InfoWindow::onCommand1Clicked);
}

// Disabling the main window keeps it from taking input while the info window is up. raise() and
// activateWindow() bring the window to the front even when it was already shown.
void InfoWindow::open() {
    mainWindow_->setEnabled(false);
    show();
    raise();
    activateWindow();
}

void InfoWindow::onCommand1Clicked() {
    close();
}

// Runs for both the button and the title bar's close, so the main window is enabled again either
// way.
void InfoWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    mainWindow_->setEnabled(true);
}

// Form4's button sits at 2880, 4080 in a window 4800 twips high.
Form4::Form4(QWidget* mainWindow)
    : InfoWindow(QStringLiteral("Form4"), info::infoTexts().payrollInfoCaption,
                 info::infoTexts().payrollInfoText, 2880, 4080, 4800, mainWindow) {}

// Form5's longer text gets a label 6840 − 480 = 6360 twips high, with the button at 6840 in a
// window 7560 twips high.
Form5::Form5(QWidget* mainWindow)
    : InfoWindow(QStringLiteral("Form5"), info::infoTexts().servicesInfoCaption,
                 info::infoTexts().servicesInfoText, 3720, 6840, 7560, mainWindow) {}

}  // namespace normativ
