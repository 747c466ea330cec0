/*
 * Builds and runs one map's modeless level dialog. It has three rows, each with a colour swatch,
 * visibility check, level edit, sigma label and scroll bar, followed by the 2D-map check and a
 * height edit with its up-down control. Scroll-bar actions pass through OnScrollAction into
 * OnHScroll, which sets the bar, turns the positions into level texts and posts a change. Apply
 * and OK parse the edits into levels held inside the map range, move the bars and post a change;
 * OK then also posts a close request. Each posted change first runs UpdateData(true), which
 * resolves sigma texts and limits the height.
 */
#include "app/level_control_dlg.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/dialog_data_exchange.h"
#include "app/level_arithmetic.h"
#include "app/level_updown.h"
#include "model/map_model.h"
#include "model/sigma_levels.h"

namespace vyr {

namespace {

// Plain "%f" gives six decimals, so 1.5 shows as "1.500000" in the range, mean and sigma labels.
QString FormatF(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return QString::fromLatin1(buffer);
}

// QColor::fromRgbF takes the colour components as fractions from 0 to 1.
QLabel* MakeSwatch(const float rgb[3], QWidget* parent) {
    QPixmap pixmap(12, 12);
    pixmap.fill(QColor::fromRgbF(rgb[0], rgb[1], rgb[2]));
    auto* swatch = new QLabel(parent);
    swatch->setPixmap(pixmap);
    swatch->setFixedSize(12, 12);
    return swatch;
}

QPushButton* MakeButton(const char* text, QWidget* parent) {
    auto* button = new QPushButton(QString::fromLatin1(text), parent);
    button->setAutoDefault(false);  // Enter reaches the dialog unless a button has the focus
    button->setDefault(false);
    return button;
}

// A map holding only the statistics the sigma functions read.
DensityMap StatsMap(double mean, double sigma) {
    DensityMap map;
    map.m_dMean = mean;
    map.m_dSigma = sigma;
    return map;
}

}  // namespace

CLevelControlDlg::CLevelControlDlg(QWidget* owner, QObject* view, int map,
                                   const float levelColors[3][3])
    : QDialog(nullptr), m_pView(view), m_iMap(map), m_pOwner(owner) {
    setAttribute(Qt::WA_QuitOnClose, false);  // an open dialog does not keep the program running
    setWindowTitle(map == 0 ? QStringLiteral("Level Control Primary Map")
                            : QStringLiteral("Level Control Secondary Map"));
    BuildControls(levelColors);
}

CLevelControlDlg::~CLevelControlDlg() = default;

void CLevelControlDlg::BuildControls(const float levelColors[3][3]) {
    static const char* kLayerNames[3] = {"Layer1", "Layer2", "Layer3"};
    auto* outer = new QVBoxLayout(this);

    auto* range = new QGridLayout;
    range->addWidget(new QLabel(QStringLiteral("Minimum"), this), 0, 0);
    range->addWidget(new QLabel(QStringLiteral("Maximum"), this), 0, 1);
    m_pMapMinLabel = new QLabel(QStringLiteral("MapMinimum"), this);
    m_pMapMaxLabel = new QLabel(QStringLiteral("MapMaximum"), this);
    range->addWidget(m_pMapMinLabel, 1, 0);
    range->addWidget(m_pMapMaxLabel, 1, 1);
    range->addWidget(new QLabel(QStringLiteral("Mean"), this), 0, 2);
    range->addWidget(new QLabel(QStringLiteral("σ"), this), 0, 3);
    m_pMapMeanLabel = new QLabel(this);
    m_pMapSigmaLabel = new QLabel(this);
    range->addWidget(m_pMapMeanLabel, 1, 2);
    range->addWidget(m_pMapSigmaLabel, 1, 3);
    range->addWidget(new QLabel(QStringLiteral("Layer visible"), this), 2, 0);
    range->addWidget(new QLabel(QStringLiteral("Layer value"), this), 2, 1);
    outer->addLayout(range);

    for (int n = 0; n < 3; ++n) {
        auto* row = new QHBoxLayout;
        m_pSwatch[n] = MakeSwatch(levelColors[n], this);
        m_pLayerCheck[n] = new QCheckBox(QString::fromLatin1(kLayerNames[n]), this);
        m_pLevelEdit[n] = new QLineEdit(this);
        row->addWidget(m_pSwatch[n]);
        row->addWidget(m_pLayerCheck[n]);
        row->addStretch();
        row->addWidget(m_pLevelEdit[n]);
        m_pLevelSigma[n] = new QLabel(this);
        m_pLevelSigma[n]->setMinimumWidth(60);
        row->addWidget(m_pLevelSigma[n]);
        outer->addLayout(row);
        // This also fires when code sets the text, so labels follow the texts written by the data
        // exchange and by LevelsFromPositions.
        connect(m_pLevelEdit[n], &QLineEdit::textChanged, this, [this, n] { ShowLevelInSigma(n); });

        QScrollBar* bar = new QScrollBar(Qt::Horizontal, this);
        bar->setRange(0, kLevelScrollMax);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        bar->setTracking(false);          // the thumb's position arrives when it is released
        bar->setInvertedControls(false);  // the Right key steps right
        bar->setFocusPolicy(Qt::StrongFocus);
        m_pLevelBar[n] = bar;
        outer->addWidget(bar);
        // Qt emits this with sliderPosition already moved but value not yet updated, which is what
        // OnScrollAction relies on to undo a move.
        connect(bar, &QScrollBar::actionTriggered, this,
                [this, bar](int action) { OnScrollAction(bar, action); });
        // Dragging reports SB_THUMBTRACK, which OnHScroll treats as no move. The bar keeps its
        // value, but all levels are still recomputed and a change is posted.
        connect(bar, &QScrollBar::sliderMoved, this,
                [this, bar](int position) { OnHScroll(SB_THUMBTRACK, position, bar); });
        // On release the thumb's final position arrives as SB_THUMBPOSITION and becomes the bar's
        // value.
        connect(bar, &QScrollBar::sliderReleased, this,
                [this, bar] { OnHScroll(SB_THUMBPOSITION, bar->sliderPosition(), bar); });
    }

    auto* map2D = new QHBoxLayout;
    m_p2DMapCheck = new QCheckBox(QStringLiteral("2D map"), this);
    m_pHeightEdit = new QLineEdit(this);
    m_pHeightEdit->setMaximumWidth(60);
    m_spinHeight = new CUpDownCtrl(this);
    m_spinHeight->SetBuddy(m_pHeightEdit);
    // Each up or down step posts a change; the control has already written the new height into the
    // edit.
    connect(m_spinHeight, &CUpDownCtrl::Stepped, this, &CLevelControlDlg::OnVScroll);
    map2D->addWidget(m_p2DMapCheck);
    map2D->addStretch();
    map2D->addWidget(new QLabel(QStringLiteral("Height:"), this));
    map2D->addWidget(m_pHeightEdit);
    map2D->addWidget(m_spinHeight);
    outer->addLayout(map2D);

    auto* buttons = new QHBoxLayout;
    m_pApply = MakeButton("Apply", this);
    m_pOk = MakeButton("OK", this);
    m_pCancel = MakeButton("Cancel", this);
    buttons->addWidget(m_pApply);
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    outer->addLayout(buttons);
    connect(m_pApply, &QPushButton::clicked, this, &CLevelControlDlg::OnApply);
    connect(m_pOk, &QPushButton::clicked, this, &CLevelControlDlg::OnOkButton);
    connect(m_pCancel, &QPushButton::clicked, this, &CLevelControlDlg::OnCancel);

    // The template's tab order.
    QWidget* order[] = {m_pOk,           m_pCancel,      m_pLayerCheck[0],
                        m_pLevelEdit[0], m_pLevelBar[0], m_pLayerCheck[1],
                        m_pLevelEdit[1], m_pLevelBar[1], m_pLayerCheck[2],
                        m_pLevelEdit[2], m_pLevelBar[2], m_pApply,
                        m_p2DMapCheck,   m_pHeightEdit};
    // Consecutive pairs are chained, so focus runs OK, Cancel, each row's check, edit and bar,
    // then Apply, the 2D check and the height edit.
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void CLevelControlDlg::Create() {
    // A second Create while the window is up does nothing. DestroyWindow clears the flag, so a
    // later Create runs OnInitDialog again from the members as they are then.
    if (m_bHasWindow) return;
    OnInitDialog();
    m_bHasWindow = true;
    // Owned by the main window: kept above it by the window system. The view
    // deletes the object, so the owner is not its Qt parent.
    if (m_pOwner != nullptr && m_pOwner->window()->windowHandle() != nullptr) {
        // create() makes the native window, so windowHandle() is non-null before its transient
        // parent is set.
        create();
        windowHandle()->setTransientParent(m_pOwner->window()->windowHandle());
    }
    show();
}

void CLevelControlDlg::DestroyWindow() {
    // The window is only hidden: the object and its controls survive, still holding their last
    // texts, until the next Create.
    m_bHasWindow = false;
    hide();
}

void CLevelControlDlg::DoDataExchange(CDataExchange& dx) {
    static constexpr int kLayers = 3;
    // Sigma texts become numbers before the fields are read, because the float field reading
    // accepts only one decimal number.
    if (dx.Saving()) ResolveSigmaTexts();
    for (int n = 0; n < kLayers; ++n) {
        dx.Scroll(m_pLevelBar[n], m_iScrollPos[n]);
        dx.Text(m_pLevelEdit[n], m_fLayerValue[n]);
        dx.Check(m_pLayerCheck[n], m_bLayerVisible[n]);
    }
    dx.Text(m_pHeightEdit, m_i2DHeight);
    // This is skipped when any field was refused, so a height is limited only after a save in
    // which every field was read.
    if (dx.Saving() && !dx.Failed()) LimitHeight();
    dx.Check(m_p2DMapCheck, m_b2DMap);
}

// A typed height is held to the planes of the map (the height control's
// range, 0 ... nz - 1), so that contours, frame and picking share one plane.
void CLevelControlDlg::LimitHeight() {
    // Example: with range 0 ... 39, a typed 55 gives 39 and a typed -3 gives 0. With nz 0 the
    // range is 0 ... -1, and every height becomes 0.
    const int limited =
        std::max(std::min(m_i2DHeight, m_spinHeight->Upper()), m_spinHeight->Lower());
    if (limited == m_i2DHeight) return;
    m_i2DHeight = limited;
    m_pHeightEdit->setText(QString::number(limited));
}

bool CLevelControlDlg::UpdateData(bool saveAndValidate) {
    CDataExchange dx(this, saveAndValidate);
    DoDataExchange(dx);
    return !dx.Failed();
}

void CLevelControlDlg::OnInitDialog() {
    // Members go into the controls first. The bars are then positioned from the levels, which
    // overrides the positions the exchange wrote from m_iScrollPos.
    UpdateData(false);
    m_pMapMinLabel->setText(FormatF(m_fMapMin));
    m_pMapMaxLabel->setText(FormatF(m_fMapMax));
    m_pMapMeanLabel->setText(FormatF(m_dMapMean));
    m_pMapSigmaLabel->setText(FormatF(m_dMapSigma));
    for (int n = 0; n < 3; ++n) ShowLevelInSigma(n);
    for (QScrollBar* bar : m_pLevelBar) bar->setRange(0, kLevelScrollMax);
    PositionsFromLevels();
}

void CLevelControlDlg::PositionsFromLevels() {
    for (int n = 0; n < 3; ++n) {
        // The bar and the stored position are kept equal. setValue leaves the level texts as they
        // are, so typed values stay visible.
        int position = PositionFromLevel(m_fLayerValue[n], m_fMapMin, m_fMapMax);
        m_pLevelBar[n]->setValue(position);
        m_iScrollPos[n] = position;
    }
}

void CLevelControlDlg::LevelsFromPositions() {
    for (int n = 0; n < 3; ++n) {
        m_fLayerValue[n] = LevelFromPosition(m_iScrollPos[n], m_fMapMin, m_fMapMax);
        // Texts are written in "%8.4f", so 12.3 shows as " 12.3000". All three rows are rewritten,
        // not only the one whose bar moved.
        m_pLevelEdit[n]->setText(QString::fromStdString(FormatLevelText(m_fLayerValue[n])));
    }
}

void CLevelControlDlg::NotifyChange() {
    UpdateData(true);  // a refused text has been reported; the change is posted all the same
    emit LevelDlgChange(m_iMap, 1);
}

void CLevelControlDlg::OnScrollAction(QScrollBar* bar, int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            // Arrow clicks and the Left and Right keys land here, and OnHScroll moves the value by
            // one itself.
            return OnHScroll(SB_LINELEFT, 0, bar);
        case QAbstractSlider::SliderSingleStepAdd:
            return OnHScroll(SB_LINERIGHT, 0, bar);
        case QAbstractSlider::SliderNoAction:
            return;
        default:
            break;
    }
    // Page steps, wheel, Home and End: the bar stays where it is. Qt has
    // already moved the slider position; put it back before it takes effect.
    int request = SB_THUMBTRACK;
    if (action == QAbstractSlider::SliderPageStepSub) request = SB_PAGELEFT;
    if (action == QAbstractSlider::SliderPageStepAdd) request = SB_PAGERIGHT;
    if (action == QAbstractSlider::SliderToMinimum) request = SB_LEFT;
    if (action == QAbstractSlider::SliderToMaximum) request = SB_RIGHT;
    // Example: value 40, Page Right. Qt has already set the slider position to 50; it is put back
    // to 40, and OnHScroll, which has no case for SB_PAGERIGHT, keeps 40.
    int thumb = bar->sliderPosition();
    bar->setSliderPosition(bar->value());
    OnHScroll(request, thumb, bar);
}

void CLevelControlDlg::OnHScroll(int request, int thumbPosition, QScrollBar* bar) {
    // This finds which row the bar belongs to. A bar that is not among the three gives 3 and is
    // ignored.
    int layer = static_cast<int>(std::find(m_pLevelBar, m_pLevelBar + 3, bar) - m_pLevelBar);
    if (layer >= 3) return;
    // Starting from the bar's value means that requests without a case (page, ends, track) leave
    // the bar where it is, yet still recompute the levels and post a change.
    int p = bar->value();
    switch (request) {
        case SB_LINELEFT:
            p = std::max(p - 1, 0);
            bar->setValue(p);
            break;
        case SB_LINERIGHT:
            p = std::min(p + 1, kLevelScrollMax);
            bar->setValue(p);
            break;
        case SB_THUMBPOSITION:
            // The value is clamped because the thumb position is passed in by the caller and may
            // lie outside the bar's range.
            p = std::clamp(thumbPosition, 0, kLevelScrollMax);
            bar->setValue(p);
            break;
        default:
            break;
    }
    m_iScrollPos[layer] = p;
    // Any typed but unapplied text in another row is replaced by the level of its own bar.
    LevelsFromPositions();
    NotifyChange();
}

void CLevelControlDlg::OnVScroll() {
    NotifyChange();
}

// A level edit's value in sigma: the typed multiple, or the typed number's
// distance from the mean; "-" for any other text.
void CLevelControlDlg::ShowLevelInSigma(int layer) {
    const std::string text = m_pLevelEdit[layer]->text().toStdString();
    double n = NAN;
    // A sigma multiple is tried first, so a text read as one is never also taken as a plain
    // number; NaN marks a text read as neither.
    if (const auto typed = ParseSigmaMultiple(text))
        n = *typed;
    else if (const auto value = ParseExchangeFloat(text))
        n = ValueInSigma(StatsMap(m_dMapMean, m_dMapSigma), *value);
    m_pLevelSigma[layer]->setText(QString::fromStdString(FormatSigma(n)));
}

// Writes each level typed in sigma as its number (all digits of the float),
// so that every later reading of the edits sees a plain number. A multiple
// whose level is beyond the float range stays, for the number checks to refuse.
void CLevelControlDlg::ResolveSigmaTexts() {
    // Built from the dialog's own mean and sigma, so the resolved numbers follow the statistics
    // last copied in.
    const DensityMap stats = StatsMap(m_dMapMean, m_dMapSigma);
    for (QLineEdit* edit : m_pLevelEdit) {
        const auto n = ParseSigmaMultiple(edit->text().toStdString());
        if (!n) continue;
        const auto level = LevelAtSigma(stats, *n);
        if (!level) continue;
        char buffer[32];
        // "%.9g" keeps enough significant digits for a float to come back unchanged through the
        // float reading.
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(*level));
        edit->setText(QString::fromLatin1(buffer));
    }
}

void CLevelControlDlg::OnApply() {
    ResolveSigmaTexts();
    for (int n = 0; n < 3; ++n) {
        // This is the lenient reading: trailing text is ignored and an unreadable text gives 0.0,
        // which LimitLevel then holds to the range. In range 1 ... 5, "abc" becomes 1.
        double typed = ParseLeadingNumber(m_pLevelEdit[n]->text().toStdString());
        m_fLayerValue[n] = LimitLevel(static_cast<float>(typed), m_fMapMin, m_fMapMax);
    }
    // The bars move to the limited levels before NotifyChange reads all the controls back into the
    // members.
    PositionsFromLevels();
    NotifyChange();
}

void CLevelControlDlg::OnOkButton() {
    OnApply();
    // The change is posted before the close request, so the view receives the applied values
    // first.
    emit LevelDlgClose(m_iMap, kLevelDlgClosedByOk);
}

// Enter with no button focused applies without closing, unlike the OK button.
void CLevelControlDlg::OnOK() {
    OnApply();
}

void CLevelControlDlg::OnCancel() {
    emit LevelDlgClose(m_iMap, kLevelDlgClosedByCancel);
}

void CLevelControlDlg::reject() {
    // This does not call QDialog::reject, so the window does not hide itself; the view's close
    // handling does that through DestroyWindow.
    OnCancel();
}

void CLevelControlDlg::keyPressEvent(QKeyEvent* event) {
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // KeypadModifier counts as plain, so the keypad's Enter behaves like Return.
    bool plain = event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier;
    if (enter && plain) {
        // A focused button is clicked instead, so Enter on Cancel cancels rather than applies.
        if (auto* button = qobject_cast<QPushButton*>(focusWidget()))
            button->click();
        else
            OnOK();
        return;
    }
    // Other keys, Esc among them, go to QDialog, which handles Esc by calling reject().
    QDialog::keyPressEvent(event);
}

void CLevelControlDlg::closeEvent(QCloseEvent* event) {
    // The close box, and the program closing its windows at exit: the window
    // goes at once (an ignored close would abandon quitting), and the view
    // still gets its close request.
    event->accept();
    OnCancel();
}

}  // namespace vyr
