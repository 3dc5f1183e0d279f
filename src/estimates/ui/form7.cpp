/*
 * Shows the seven lines of the services estimate, each with a per-pupil box and a total box, under
 * two headers that reuse captions 4 and 5 of the payroll grid. The constructor makes the headers,
 * captions, boxes and buttons, and then `arrange` places them and sets the window's designed size
 * from the font in use. `showEstimate` fills the boxes. `takeCopy` stores their current texts,
 * through `servicesCopy` and the store's locale, in the store's estimate copies. The first button
 * stores the texts and goes back to the payroll window. The second stores them, disables itself
 * and runs the export action, and stays disabled until the first button, a close or
 * `offerExportAgain` enables it again.
 */
#include "estimates/ui/form7.h"

#include "common/ui/screenfit.h"
#include "common/ui/twips.h"
#include "estimates/estimatetexts.h"
#include "estimates/ui/fitting.h"
#include "model/store.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace normativ {

namespace {

// Geometry, in twips, as designed; the captions, the header or a button grow where the
// font in use needs more room.
constexpr int kWindowWidth = 12375;
constexpr int kWindowHeight = 6615;
constexpr int kCaptionLeft = 480;
constexpr int kCaptionWidth = 8415;
constexpr int kRowHeight = 285;
constexpr int kRowPitch = 360;
constexpr int kFirstRowTop = 960;
constexpr int kPerPupilLeft = 9120;
constexpr int kTotalLeft = 10560;
constexpr int kBoxWidth = 1335;
constexpr int kButtonTop = 5640;
constexpr std::array<int, 2> kButtonLeft{3000, 6360};
constexpr int kButtonWidth = 2895;
constexpr int kButtonHeight = 615;
constexpr int kGap = 105;

// Unlike the payroll grid's headers, `left` here is an absolute position in twips, not an offset
// from a box.
struct Header {
    const char* name;
    int payrollColumn;  ///< the payroll grid's column whose caption it shows
    int left;
    int top;
};
constexpr std::array<Header, 2> kHeaders{{
    {"Label5", 4, kPerPupilLeft, 240},
    {"Label6", 5, kTotalLeft, 360},
}};

/// The caption label of lines 1 to 7.
constexpr std::array<int, 7> kLineLabel{8, 1, 2, 3, 4, 7, 9};

QString boxName(int number) {
    return QStringLiteral("Text%1").arg(number);
}

}  // namespace

Form7::Form7(Store& store, QWidget* parent) : QWidget(parent), store_(store) {
    setObjectName(QStringLiteral("Form7"));
    const EstimateTexts& texts = estimateTexts();
    setWindowTitle(texts.servicesCaption);
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(texts.payrollColumnCaptions[kHeaders[i].payrollColumn - 1], this);
        label->setObjectName(QLatin1String(kHeaders[i].name));
        label->setWordWrap(true);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        headers_[i] = label;
    }
    for (int line = 1; line <= ServicesEstimate::kLines; ++line) {
        auto* caption = new QLabel(texts.servicesLineCaptions[line - 1], this);
        caption->setObjectName(QStringLiteral("Label%1").arg(kLineLabel[line - 1]));
        captions_[line - 1] = caption;
        // Each line has exactly two boxes, so `boxes_` is filled pairwise in line order.
        for (int number : {SavedServicesEstimateText::perPupilBox(line),
                           SavedServicesEstimateText::totalBox(line)}) {
            auto* edit = new QLineEdit(boxName(number), this);
            edit->setObjectName(boxName(number));
            // The line's caption and the column's name it.
            const bool perPupil = number == SavedServicesEstimateText::perPupilBox(line);
            edit->setAccessibleName(texts.servicesLineCaptions[line - 1].simplified());
            edit->setAccessibleDescription(
                texts.payrollColumnCaptions[kHeaders[perPupil ? 0 : 1].payrollColumn - 1]
                    .simplified());
            // Boxes are stored by their number minus `kFirstBox`, so `box` and `boxes_` agree only
            // while box numbers are contiguous from `kFirstBox`.
            boxes_[number - ServicesEstimate::kFirstBox] = edit;
        }
    }
    command1_ = new QPushButton(texts.payrollButton, this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command2_ = new QPushButton(texts.exportButton, this);
    command2_->setObjectName(QStringLiteral("Command2"));
    arrange();

    connect(command1_, &QPushButton::clicked, this, &Form7::onCommand1Clicked);
    connect(command2_, &QPushButton::clicked, this, &Form7::onCommand2Clicked);
}

Form7::~Form7() = default;

void Form7::arrange() {
    const QFontMetrics fm(font());

    // Captions: the boxes move right by what the captions need beyond their width.
    int captionWidth = twips(kCaptionWidth);
    for (const QLabel* caption : captions_) {
        captionWidth = std::max(captionWidth, fm.horizontalAdvance(caption->text()) + 4);
    }
    // For example, if the widest caption needs 40 pixels more than the designed caption width,
    // `shift` is 40 and both box columns move right by 40.
    const int shift = captionWidth - twips(kCaptionWidth);
    int boxWidth = twips(kBoxWidth);
    for (const QLabel* header : headers_) {
        boxWidth = std::max(boxWidth, fitting::widestWord(fm, header->text()) + 6);
    }
    // The total column keeps its designed distance from the per-pupil column unless a widened box
    // plus the gap needs more.
    const std::array<int, 2> left{
        twips(kPerPupilLeft) + shift,
        twips(kPerPupilLeft) + shift +
            std::max(twips(kTotalLeft - kPerPupilLeft), boxWidth + twips(kGap))};

    // Headers wrap within their columns; the lines move down by what they need.
    int down = 0;
    for (int i = 0; i < 2; ++i) {
        // A header's bottom stays `kGap` above the first line, so `room` is the height from the
        // header's top down to that point, and `down` is the largest overflow of any header.
        const int room = twips(kFirstRowTop - kGap) - twips(kHeaders[i].top);
        down = std::max(down, fitting::wrappedHeight(fm, boxWidth, headers_[i]->text()) - room);
    }
    const int firstRowTop = twips(kFirstRowTop) + down;
    for (int i = 0; i < 2; ++i) {
        headers_[i]->setGeometry(left[i], twips(kHeaders[i].top), boxWidth,
                                 firstRowTop - twips(kGap) - twips(kHeaders[i].top));
    }

    const int rowHeight = std::max(twips(kRowHeight), fitting::boxHeight(fm));
    const int pitch = twips(kRowPitch) + rowHeight - twips(kRowHeight);
    for (int line = 1; line <= ServicesEstimate::kLines; ++line) {
        const int top = firstRowTop + pitch * (line - 1);
        captions_[line - 1]->setGeometry(twips(kCaptionLeft), top, captionWidth, rowHeight);
        box(SavedServicesEstimateText::perPupilBox(line))
            ->setGeometry(left[0], top, boxWidth, rowHeight);
        box(SavedServicesEstimateText::totalBox(line))
            ->setGeometry(left[1], top, boxWidth, rowHeight);
    }

    // The buttons move down by the header overflow and by the extra pitch over seven lines, which
    // is 7 × (rowHeight − twips(kRowHeight)); with the designed row height this term is zero.
    const int buttonTop = twips(kButtonTop) + down + pitch * 7 - twips(kRowPitch) * 7;
    const int buttonHeight = std::max(twips(kButtonHeight), fm.height() + 12);
    int buttonLeft = 0;
    for (int i = 0; i < 2; ++i) {
        QPushButton* button = i == 0 ? command1_ : command2_;
        const int w = std::max(twips(kButtonWidth),
                               fm.horizontalAdvance(button->text()) + fitting::kButtonPadding);
        // The second button starts at its designed left, or just after the first one if the first
        // grew past that point.
        buttonLeft = std::max(buttonLeft, twips(kButtonLeft[i]));
        button->setGeometry(buttonLeft, buttonTop, w, buttonHeight);
        buttonLeft += w + twips(kGap);
    }

    // The width covers the total column and the buttons, plus a right margin equal to the
    // caption's left margin; the height keeps the designed 360-twip margin below the buttons.
    setDesignedSize(this,
                    QSize(std::max({twips(kWindowWidth), left[1] + boxWidth + twips(kCaptionLeft),
                                    buttonLeft + twips(kCaptionLeft)}),
                          std::max(twips(kWindowHeight),
                                   buttonTop + buttonHeight +
                                       twips(kWindowHeight - kButtonTop - kButtonHeight))));
}

void Form7::showEstimate(const ServicesEstimate& estimate) {
    // The estimate's texts are taken in box order, the same order as `boxes_`.
    for (int i = 0; i < ServicesEstimate::kBoxes; ++i) boxes_[i]->setText(estimate.texts[i]);
}

std::array<QString, ServicesEstimate::kBoxes> Form7::boxTexts() const {
    std::array<QString, ServicesEstimate::kBoxes> texts;
    for (int i = 0; i < ServicesEstimate::kBoxes; ++i) texts[i] = boxes_[i]->text();
    return texts;
}

QLineEdit* Form7::box(int number) const {
    return boxes_[number - ServicesEstimate::kFirstBox];
}

void Form7::takeCopy() {
    // The store's copy is rebuilt each time from the box texts as they stand, so edits the user
    // made in the boxes are included.
    store_.estimateCopies.services = servicesCopy(boxTexts(), store_.locale);
}

void Form7::onCommand1Clicked() {
    takeCopy();
    // Leaving by this button enables the export again for the next visit.
    command2_->setEnabled(true);
    returnToPayrollWindow();
}

void Form7::closeEvent(QCloseEvent* event) {
    event->accept();
    returnToPayrollWindow();
    unload();
}

void Form7::returnToPayrollWindow() {
    // With no payroll window set, leaving only hides this window.
    if (payrollWindow_) payrollWindow_->show();
    hide();
    if (payrollWindow_) {
        payrollWindow_->raise();
        payrollWindow_->activateWindow();
    }
}

void Form7::unload() {
    // Each box shows its own name again, as the constructor set it.
    for (QLineEdit* edit : boxes_) edit->setText(edit->objectName());
    command2_->setEnabled(true);
}

void Form7::offerExportAgain() {
    command2_->setEnabled(true);
}

void Form7::onCommand2Clicked() {
    // The copy is taken before the export action runs, so the workbook sees the texts as they
    // stand now.
    takeCopy();
    // One workbook per visit: the button comes back with "Смета по оплате труда".
    command2_->setEnabled(false);
    // If no export action is set, the button stays disabled even though nothing was written.
    if (exportAction_) exportAction_(this);
}

}  // namespace normativ
