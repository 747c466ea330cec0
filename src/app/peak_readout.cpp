/*
 * Builds the status-bar text for a found peak and for the cursor from two shared formatters, one
 * for the fractional position and one for a value with its sigma count. It writes the text to the
 * status bar of the main window that holds the widget.
 */
#include "app/peak_readout.h"

#include <QMainWindow>
#include <QStatusBar>

#include "model/geometry.h"
#include "structure/atom_labels.h"

namespace vyr {

namespace {

QString Position(const float frac[3]) {
    return QString("x %1 y %2 z %3")
        .arg(frac[0], 0, 'f', 5)
        .arg(frac[1], 0, 'f', 5)
        .arg(frac[2], 0, 'f', 5);
}

// The value is printed to 4 significant digits and the sigma count to 2 decimals, e.g. 1.2345 and
// 5.678 give "1.234 (5.68 σ)".
QString Value(double value, double sigmas) {
    return QString("%1 (%2 σ)").arg(value, 0, 'g', 4).arg(sigmas, 0, 'f', 2);
}

}  // namespace

QString PeakReadout(const FoundPeak& peak, const AtomList& atoms) {
    QString text = QString("Peak %1  %2  height %3")
                       .arg(peak.number)
                       .arg(Position(peak.frac), Value(peak.height, peak.sigma));
    // The atom index must lie inside the list; a negative index means no nearest atom, and the
    // whole part is then left out.
    if (peak.nearestAtom >= 0 && peak.nearestAtom < atoms.m_iNatoms)
        text += QString("  nearest %1 %2 Å")
                    .arg(QString::fromStdString(AtomLabel(atoms.m_Atom[peak.nearestAtom])))
                    .arg(peak.nearestDistance, 0, 'f', 3);
    return text;
}

QString CursorReadout(const DensityMap& map, const float cart[3]) {
    float frac[3];
    CartToFrac(cart, map, frac);
    const double value = FittedValueAt(map, cart);
    // With zero or negative sigma the count is 0 instead of a division. Otherwise value 1.5, mean
    // 0.5 and sigma 0.25 give (1.5 − 0.5) / 0.25 = 4.00 σ.
    const double sigmas = map.m_dSigma > 0 ? (value - map.m_dMean) / map.m_dSigma : 0.0;
    return QString("Cursor  %1  density %2").arg(Position(frac), Value(value, sigmas));
}

void ShowStatusLine(QWidget* widget, const QString& text) {
    // Nothing is shown when the widget's top-level window is not a QMainWindow.
    if (auto* frame = qobject_cast<QMainWindow*>(widget->window()))
        frame->statusBar()->showMessage(text);
}

}  // namespace vyr
