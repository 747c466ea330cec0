#pragma once
// The bottom row of a dialog: "OK" (the default button) and "Cancel" at the
// right, wired to the dialog's accept() and reject() (its overrides too).
class QDialog;
class QHBoxLayout;
class QPushButton;

namespace vyr {

// Makes both buttons as children of `dialog` and returns the row holding
// them, for the caller to add to the dialog's layout.
QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel);

}  // namespace vyr
