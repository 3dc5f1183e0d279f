/*
 * A word-wrapped label that shows its text with long runs of spaces turned into paragraph breaks.
 * It measures its own height for a width from that same shown text and the same flags it paints
 * with, and offers that height as its size hint. Because painting and measuring share displayText
 * and kTextFlags, the height a layout asks for fits what is drawn.
 */
#include "info/paragraphlabel.h"

#include <QPainter>
#include <QRegularExpression>

namespace normativ {

namespace {
constexpr int kTextFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;
}

ParagraphLabel::ParagraphLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString ParagraphLabel::displayText() const {
    // Twenty or more spaces in a row become a blank line, and trimming drops breaks at either end.
    // Shorter runs of spaces stay as they are.
    static const QRegularExpression longRun(QStringLiteral(" {20,}"));
    QString shown = text();
    shown.replace(longRun, QStringLiteral("\n\n"));
    return shown.trimmed();
}

int ParagraphLabel::heightForWidth(int width) const {
    // The 100000-pixel-high rectangle leaves the height unbounded, so the bounding box is as tall
    // as the wrapped text needs.
    return fontMetrics()
        .boundingRect(QRect(0, 0, width, 100000), kTextFlags, displayText())
        .height();
}

QSize ParagraphLabel::sizeHint() const {
    return {width(), heightForWidth(width())};
}

QSize ParagraphLabel::minimumSizeHint() const {
    return {100, heightForWidth(width())};
}

void ParagraphLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    // Painting displayText instead of QLabel's own drawing keeps the drawn text the same as the
    // measured one.
    painter.drawText(contentsRect(), kTextFlags, displayText());
}

}  // namespace normativ
