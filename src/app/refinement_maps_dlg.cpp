/*
 * Links combo-box indices to FourierCoefficients through kKinds: index n of either list is
 * kKinds[n]. The secondary list's extra last index, kKindCount, means none. exec copies the
 * members into the controls and accept copies them back, so Cancel leaves the members as they
 * were.
 */
#include "app/refinement_maps_dlg.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/ok_cancel_row.h"

namespace vyr {

namespace {

// The kinds in the order of the lists; the secondary list adds "None".
const FourierCoefficients kKinds[] = {FourierCoefficients::kFo, FourierCoefficients::kFoMinusFc,
                                      FourierCoefficients::kTwoFoMinusFc};
// This must equal the number of entries in kKinds and of names in KindList.
constexpr int kKindCount = 3;

QComboBox* KindList(QWidget* parent, bool withNone) {
    auto* list = new QComboBox(parent);
    list->addItems({QStringLiteral("Fo"), QStringLiteral("Fo − Fc"), QStringLiteral("2Fo − Fc")});
    if (withNone) list->addItem(QStringLiteral("None"));
    return list;
}

// A kind not found in kKinds falls back to index 0, Fo.
int IndexOf(FourierCoefficients c) {
    for (int n = 0; n < kKindCount; ++n)
        if (kKinds[n] == c) return n;
    return 0;
}

}  // namespace

CRefinementMapsDlg::CRefinementMapsDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Open Refinement"));
    m_pPrimary = KindList(this, false);
    m_pSecondary = KindList(this, true);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Primary map:"), m_pPrimary);
    form->addRow(QStringLiteral("Secondary map:"), m_pSecondary);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(MakeOkCancelRow(this, &m_pOk, &m_pCancel));
}

int CRefinementMapsDlg::exec() {
    m_pPrimary->setCurrentIndex(IndexOf(m_primary));
    // An empty m_secondary selects "None" at index kKindCount (3).
    m_pSecondary->setCurrentIndex(m_secondary ? IndexOf(*m_secondary) : kKindCount);
    return QDialog::exec();
}

void CRefinementMapsDlg::accept() {
    m_primary = kKinds[m_pPrimary->currentIndex()];
    const int secondary = m_pSecondary->currentIndex();
    // Index 3 ("None") becomes nullopt, and indices 0 to 2 the matching kind.
    m_secondary = secondary < kKindCount ? std::optional(kKinds[secondary]) : std::nullopt;
    QDialog::accept();
}

}  // namespace vyr
