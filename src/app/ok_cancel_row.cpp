/*
 * The buttons become children of the dialog. The returned row has no parent until the caller adds
 * it to a layout, which then owns it.
 */
#include "app/ok_cancel_row.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

namespace vyr {

QHBoxLayout* MakeOkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel) {
    *ok = new QPushButton(QStringLiteral("OK"), dialog);
    *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    (*ok)->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    QObject::connect(*ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

}  // namespace vyr
