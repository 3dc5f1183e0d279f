/*
 * Shows message boxes and file dialogs through shared queues of scripted results. Each call first
 * takes the next queued answer, name or list of its kind, and opens the real dialog only when that
 * queue is empty. Message texts are recorded whether or not a box is shown, so a caller can read
 * them and clear them afterwards.
 */
#include "common/ui/dialogs.h"

#include <QFileDialog>
#include <QQueue>

namespace normativ {

namespace {

// fileNames serves open, save and folder requests alike, so queued names are used up in call
// order, whatever kind of dialog asks.
struct Hooks {
    QQueue<QMessageBox::StandardButton> answers;
    QQueue<QString> fileNames;
    QQueue<QStringList> fileLists;
    QStringList shown;
};

Hooks& hooks() {
    // A function-local static, created on first use and shared by every call in the process.
    static Hooks h;
    return h;
}

QMessageBox::StandardButton ask(QMessageBox::Icon icon, QWidget* parent, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons) {
    hooks().shown << text;
    if (!hooks().answers.isEmpty()) return hooks().answers.dequeue();
    QMessageBox box(icon, title, text, buttons, parent);
    // exec returns the pressed standard button as an int, which is cast back to the button type.
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

QMessageBox::StandardButton Dialogs::information(QWidget* parent, const QString& title,
                                                 const QString& text) {
    return ask(QMessageBox::Information, parent, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton Dialogs::warning(QWidget* parent, const QString& title,
                                             const QString& text) {
    return ask(QMessageBox::Warning, parent, title, text, QMessageBox::Ok);
}

QMessageBox::StandardButton Dialogs::question(QWidget* parent, const QString& title,
                                              const QString& text) {
    return ask(QMessageBox::Question, parent, title, text, QMessageBox::Yes | QMessageBox::No);
}

QString Dialogs::openFileName(QWidget* parent, const QString& title, const QString& dir,
                              const QString& filter) {
    if (!hooks().fileNames.isEmpty()) return hooks().fileNames.dequeue();
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString Dialogs::saveFileName(QWidget* parent, const QString& title, const QString& path,
                              const QString& filter) {
    if (!hooks().fileNames.isEmpty()) return hooks().fileNames.dequeue();
    return QFileDialog::getSaveFileName(parent, title, path, filter);
}

QStringList Dialogs::openFileNames(QWidget* parent, const QString& title, const QString& dir,
                                   const QString& filter) {
    if (!hooks().fileLists.isEmpty()) return hooks().fileLists.dequeue();
    return QFileDialog::getOpenFileNames(parent, title, dir, filter);
}

QString Dialogs::existingFolder(QWidget* parent, const QString& title, const QString& dir) {
    if (!hooks().fileNames.isEmpty()) return hooks().fileNames.dequeue();
    return QFileDialog::getExistingDirectory(parent, title, dir);
}

void Dialogs::setNextAnswer(QMessageBox::StandardButton answer) {
    hooks().answers.enqueue(answer);
}

void Dialogs::setNextFileName(const QString& fileName) {
    hooks().fileNames.enqueue(fileName);
}

void Dialogs::setNextFileNames(const QStringList& fileNames) {
    hooks().fileLists.enqueue(fileNames);
}

QStringList Dialogs::takeShownMessages() {
    // The list is copied before it is cleared, so each message is returned once only.
    QStringList shown = hooks().shown;
    hooks().shown.clear();
    return shown;
}

void Dialogs::resetHooks() {
    // Assigning a fresh Hooks empties all three queues and the shown list in one step.
    hooks() = Hooks();
}

}  // namespace normativ
