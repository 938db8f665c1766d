/*
 * Shows the toolkit's message, folder and file dialogs with Qt widgets. Each is modal over the
 * active window and is run to its end by exec() before the call returns. The folder and file
 * choosers share runFileDialog, differing only in file mode, and return no path when the user
 * cancels.
 */
#include "toolkit/windows/QtDialogHost.h"

#include "toolkit/core/QtText.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace tk {

namespace {
std::optional<std::string> runFileDialog(const FolderDialogRequest& request, QFileDialog::FileMode mode) {
    QFileDialog dialog(QApplication::activeWindow());
    // Qt's own dialog widget, whose grid layout the prompt below is added to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(mode);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly);
    // Named for what it asks, also where the caller gives neither title nor prompt.
    const std::string& title = request.title.empty() ? request.prompt : request.title;
    // The title falls back to the prompt, then to a caption for the mode: with no title and prompt
    // "Pick photos" the window reads "Pick photos"; with neither in Directory mode, "Choose a
    // Folder".
    dialog.setWindowTitle(!title.empty()                    ? toQt(title)
                          : mode == QFileDialog::Directory ? QStringLiteral("Choose a Folder")
                                                           : QStringLiteral("Choose a File"));
    if (!request.actionButtonCaption.empty())
        dialog.setLabelText(QFileDialog::Accept, toQt(request.actionButtonCaption));
    if (!request.initialDirectory.empty())
        dialog.setDirectory(pathToQt(request.initialDirectory));
    if (!request.prompt.empty()) {
        // Qt's file dialog has no prompt line of its own: put it above the buttons.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            auto* prompt = new QLabel(toQt(request.prompt), &dialog);
            prompt->setWordWrap(true);
            grid->addWidget(prompt, grid->rowCount(), 0, 1, grid->columnCount());
        }
    }
    // Both modes choose a single entry, so the first selected file is the answer.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return pathFromQt(dialog.selectedFiles().first());
}
} // namespace

void QtDialogHost::showMessage(const std::string& text) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    box.setText(toQt(text));
    // A plain note, with no icon.
    box.setIcon(QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

MessageDialogChoice QtDialogHost::showMessageDialog(const MessageDialogRequest& request) {
    static const QMessageBox::Icon icons[] = {QMessageBox::Information, QMessageBox::Warning,
                                              QMessageBox::Critical, QMessageBox::Question};
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QApplication::applicationDisplayName());
    // request.icon picks 0 Information, 1 Warning, 2 Critical or 3 Question; any other value, -1
    // or 4 say, shows no icon.
    box.setIcon(request.icon >= 0 && request.icon < 4 ? icons[request.icon] : QMessageBox::NoIcon);
    box.setText(toQt(request.message));
    box.setInformativeText(toQt(request.explanation));
    QPushButton* action = box.addButton(toQt(request.actionCaption), QMessageBox::AcceptRole);
    box.setDefaultButton(action);
    // The cancel button is also what Escape presses.
    if (request.cancelVisible)
        box.setEscapeButton(box.addButton(toQt(request.cancelCaption), QMessageBox::RejectRole));
    box.exec();
    // Any ending but a click on the action button, such as cancel, Escape or closing the box,
    // reports cancelButton.
    return box.clickedButton() == action ? MessageDialogChoice::actionButton
                                         : MessageDialogChoice::cancelButton;
}

std::optional<std::string> QtDialogHost::chooseFolder(const FolderDialogRequest& request) {
    return runFileDialog(request, QFileDialog::Directory);
}

std::optional<std::string> QtDialogHost::chooseFile(const FolderDialogRequest& request) {
    return runFileDialog(request, QFileDialog::ExistingFile);
}

} // namespace tk
