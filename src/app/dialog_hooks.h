#pragma once
// The two places where a command waits for the user outside the window: the
// file dialogs and the message boxes. Both can be replaced (tests fill them).
#include <QString>
#include <functional>

class QWidget;

namespace vyr {

struct FileDialogSpec {
    bool save = false;      // save dialog (with overwrite confirmation) or open dialog
    QString initialName;    // file name shown at first
    QString filter;         // in the "Name (*.x)|*.x|...||" form
    QString defaultSuffix;  // added to a typed name without an ending; may be empty
};

// Returns the chosen path, or an empty string when the user cancelled.
using FileChooser = std::function<QString(QWidget* parent, const FileDialogSpec& spec)>;
// Shows one message with an OK button and returns once it is acknowledged.
using MessageShower = std::function<void(QWidget* parent, const QString& text)>;

QString ChooseFile(QWidget* parent, const FileDialogSpec& spec);
void ShowMessage(QWidget* parent, const QString& text);

// Replace the dialogs; an empty function restores the standard ones.
void SetFileChooser(FileChooser chooser);
void SetMessageShower(MessageShower shower);

// "A (*.a)|*.a|B (*.b)|*.b||" -> "A (*.a);;B (*.b)"; blank entries are skipped.
QString QtFilterFromPipes(const QString& pipes);

}  // namespace vyr
