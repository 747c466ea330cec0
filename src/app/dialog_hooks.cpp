/*
 * Routes the file dialog and the message box through replaceable function objects held in
 * function-local statics. ChooseFile and ShowMessage call the installed function when it is
 * non-empty and otherwise fall back to the standard Qt dialogs. The standard file dialog converts
 * the pipe-separated filter into Qt's ";;" form.
 */
#include "app/dialog_hooks.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QStringList>

namespace vyr {

namespace {

FileChooser& Chooser() {
    static FileChooser chooser;
    return chooser;
}

MessageShower& Shower() {
    static MessageShower shower;
    return shower;
}

QString StandardChooseFile(QWidget* parent, const FileDialogSpec& spec) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(spec.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog accepts names of files that do not exist: the reader reports them.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(QtFilterFromPipes(spec.filter).split(";;"));
    if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
    dialog.selectFile(spec.initialName);
    // Cancel, or an accept with no selected file, yields the empty string that callers read as
    // cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

void StandardShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(parent);
    box.setWindowTitle("Vyr");
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace

QString ChooseFile(QWidget* parent, const FileDialogSpec& spec) {
    return Chooser() ? Chooser()(parent, spec) : StandardChooseFile(parent, spec);
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (Shower())
        Shower()(parent, text);
    else
        StandardShowMessage(parent, text);
}

void SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}
void SetMessageShower(MessageShower shower) {
    Shower() = std::move(shower);
}

QString QtFilterFromPipes(const QString& pipes) {
    const QStringList parts = pipes.split('|');
    QStringList filters;
    // Entries come in name/pattern pairs, so only even indexes are read. A Qt name filter carries
    // its pattern in parentheses, so the pattern half is not needed. Example: "A (*.a)|*.a||"
    // splits into four parts, and index 2 is empty and dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        if (!name.isEmpty()) filters << name;
    }
    return filters.join(";;");
}

}  // namespace vyr
