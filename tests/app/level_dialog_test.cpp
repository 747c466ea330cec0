// The level-control dialog on its own: its arithmetic, its controls, and the
// requests it posts, driven through the real widgets.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <clocale>
#include <cstdio>

#include "app/dialog_hooks.h"
#include "app/level_arithmetic.h"
#include "app/level_control_dlg.h"
#include "app/level_dialog_values.h"
#include "app/level_updown.h"
#include "app/run_viewer.h"
#include "model/map_model.h"

using namespace vyr;

namespace {

// One RGB triple per layer, each channel in 0 to 1: row n is the colour the dialog is given for
// layer n, and the swatch check in controlsAndOpening compares against it.
const float kPrimaryColors[3][3] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}};

// Records the dialog's requests in the order the receiver handles them.
class Receiver : public QObject {
    Q_OBJECT
  public:
    // Both connections are queued, so a request the dialog emits waits in the event queue and log
    // stays empty until events are processed; thumbPositionsSnapAllThreeLevels relies on this to
    // tell posted from sent.
    explicit Receiver(CLevelControlDlg& dialog) {
        connect(
            &dialog, &CLevelControlDlg::LevelDlgChange, this,
            [this](int map, int w) { log << QString("change %1 %2").arg(map).arg(w); },
            Qt::QueuedConnection);
        connect(
            &dialog, &CLevelControlDlg::LevelDlgClose, this,
            [this](int map, int w) { log << QString("close %1 %2").arg(map).arg(w); },
            Qt::QueuedConnection);
    }
    // Processes pending events first so that every queued request reaches the log, then hands back
    // and clears the log, so each call sees only the requests made since the previous call.
    QStringList Take() {
        QCoreApplication::processEvents();
        QStringList taken = log;
        log.clear();
        return taken;
    }
    // Entries read "change m w" or "close m w", where m and w are the signal's two arguments in
    // order; the tests compare these strings exactly.
    QStringList log;
};

// A map as a fresh read leaves it: levels at 10, 40 and 70 % of the range.
DensityMap FreshMap(float mapMin, float mapMax, int nz) {
    // Worked example: mapMin 0, mapMax 10 gives d 10 and levels 1, 4 and 7, which the dialog shows
    // at bar positions 10, 40 and 70. The 2D height starts at plane 0, and nz sets all three
    // dimensions, so the height spin's range becomes 0 to nz - 1.
    DensityMap map;
    map.m_fMin = mapMin;
    map.m_fMax = mapMax;
    // The range is taken in double before scaling; for -0.5 to 10, d is 10.5.
    const double d = static_cast<double>(mapMax) - mapMin;
    map.m_fLevel[0] = static_cast<float>(mapMin + 0.1 * d);
    map.m_fLevel[1] = static_cast<float>(mapMin + 0.4 * d);
    map.m_fLevel[2] = static_cast<float>(mapMin + 0.7 * d);
    map.m_bLevelVisible[0] = map.m_bLevelVisible[1] = map.m_bLevelVisible[2] = 1;
    map.m_iNx = map.m_iNy = map.m_iNz = nz;
    map.m_b2DMapShown = 1;
    map.m_i2DMapHeight = 0;
    return map;
}

// The three level edits' texts in layer order, so one comparison checks all of them.
QStringList EditTexts(const CLevelControlDlg& d) {
    return {d.LevelEdit(0)->text(), d.LevelEdit(1)->text(), d.LevelEdit(2)->text()};
}

}  // namespace

class LevelDialogTest : public QObject {
    Q_OBJECT

  private:
    // Texts the dialog would have shown in a message box, collected by the shower installed in
    // init; cases assert it stays empty or holds exactly the expected message.
    QStringList m_messages;

  private slots:
    // This program runs in a decimal-comma locale (de_DE.UTF-8, set by the
    // test command), which Qt has put in force: the program's start-up puts
    // the C number form back, and every case below relies on it.
    void initTestCase() { KeepCNumberForm(); }

    // Each case starts with an empty message list and a shower that records texts instead of
    // showing a box, so no case blocks on a modal window.
    void init() {
        m_messages.clear();
        SetMessageShower([this](QWidget*, const QString& text) { m_messages << text; });
    }
    void cleanup() { SetMessageShower({}); }

    // Each row takes a bar position to a level, formats that level as the edit text, then parses
    // the text back to a position. Example: 37 of 0..10 gives level 3.7, text "  3.7000", and 37
    // again. The text is eight characters wide with four decimals, and a wider number such as
    // 2000000.0000 is not cut.
    void positionsAndLevels_data() {
        QTest::addColumn<float>("mapMin");
        QTest::addColumn<float>("mapMax");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("back");  // the bar position of the text's level
        QTest::newRow("0 of 0..10") << 0.0f << 10.0f << 0 << "  0.0000" << 0;
        QTest::newRow("37 of 0..10") << 0.0f << 10.0f << 37 << "  3.7000" << 37;
        QTest::newRow("100 of 0..10") << 0.0f << 10.0f << 100 << " 10.0000" << 100;
        QTest::newRow("50 of -2..2") << -2.0f << 2.0f << 50 << "  0.0000" << 50;
        // Truncation: (-0.995 + 1) * 200 is just below 1 in floats.
        QTest::newRow("1 of -1..-0.5") << -1.0f << -0.5f << 1 << " -0.9950" << 0;
        QTest::newRow("wide numbers") << 0.0f << 2000000.0f << 100 << "2000000.0000" << 100;
    }
    // The round trip matches what the dialog does when a bar moves: it writes the formatted text,
    // and the level is later read back from that text rather than from the unrounded value.
    void positionsAndLevels() {
        QFETCH(float, mapMin);
        QFETCH(float, mapMax);
        QFETCH(int, position);
        QFETCH(QString, text);
        QFETCH(int, back);
        const float level = LevelFromPosition(position, mapMin, mapMax);
        QCOMPARE(QString::fromStdString(FormatLevelText(level)), text);
        // Dereferencing the optional requires that every row's text parses as an exchange float.
        QCOMPARE(PositionFromLevel(*ParseExchangeFloat(text.toStdString()), mapMin, mapMax), back);
    }

    // A level below or above the range gives the nearest end, 0 or 100, and fractions truncate.
    // When the minimum equals the maximum, every level gives position 0 and every position gives
    // the minimum back. NaN gives 0.
    void positionFromLevelEdges() {
        QCOMPARE(PositionFromLevel(1.0f, 0, 10), 10);
        QCOMPARE(PositionFromLevel(4.0f, 0, 10), 40);
        QCOMPARE(PositionFromLevel(7.0f, 0, 10), 70);
        QCOMPARE(PositionFromLevel(3.79f, 0, 10), 37);  // truncated
        QCOMPARE(PositionFromLevel(-5.0f, 0, 10), 0);   // nearest end
        QCOMPARE(PositionFromLevel(15.0f, 0, 10), 100);
        QCOMPARE(PositionFromLevel(3.0f, 3, 3), 0);  // maximum equal to minimum
        QCOMPARE(PositionFromLevel(1e30f, 3, 3), 0);
        QCOMPARE(LevelFromPosition(70, 3, 3), 3.0f);
        QCOMPARE(PositionFromLevel(std::numeric_limits<float>::quiet_NaN(), 0, 10), 0);
    }

    // Two readers are compared. The leading reader works like atof: it takes the longest number at
    // the start and gives 0 when there is none. The exchange reader accepts only text that is
    // wholly one finite float with blanks around it; it also takes a D exponent and refuses nan
    // and values too large for float, such as 1e50.
    void numberReading_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("leading");  // atof
        QTest::addColumn<bool>("isNumber");   // the exchange accepts it
        QTest::newRow("plain") << "3.5" << 3.5 << true;
        QTest::newRow("blanks around") << "  3.7000 " << 3.7 << true;
        QTest::newRow("trailing junk") << "3.5abc" << 3.5 << false;
        QTest::newRow("D exponent") << "1d2" << 100.0 << true;
        QTest::newRow("e exponent") << "-2.5E-1" << -0.25 << true;
        QTest::newRow("dangling exponent") << "4e" << 4.0 << false;
        QTest::newRow("no number") << "abc" << 0.0 << false;
        QTest::newRow("empty") << "" << 0.0 << false;
        QTest::newRow("point only") << "." << 0.0 << false;
        QTest::newRow("leading point") << ".5" << 0.5 << true;
        QTest::newRow("negative zero") << "-0.0000" << 0.0 << true;
        QTest::newRow("nan") << "nan" << 0.0 << false;
        QTest::newRow("beyond float") << "1e50" << 1e50 << false;
    }
    void numberReading() {
        QFETCH(QString, text);
        QFETCH(double, leading);
        QFETCH(bool, isNumber);
        // The comparison is exact, so each leading value must come out as the same double the row
        // gives.
        QCOMPARE(ParseLeadingNumber(text.toStdString()), leading);
        QCOMPARE(ParseExchangeFloat(text.toStdString()).has_value(), isNumber);
    }

    // The integer reader allows blanks around the digits and refuses fractions, empty text,
    // letters and values beyond int. The float writer gives at most six significant digits, so
    // 1234567 becomes 1.23457e+06.
    void integerReading() {
        QCOMPARE(ParseExchangeInt(" 12 ").value_or(-99), 12);
        QCOMPARE(ParseExchangeInt("-3").value_or(-99), -3);
        QVERIFY(!ParseExchangeInt("1.5"));
        QVERIFY(!ParseExchangeInt(""));
        QVERIFY(!ParseExchangeInt("x"));
        QVERIFY(!ParseExchangeInt("99999999999"));
        QCOMPARE(QString::fromStdString(FormatExchangeFloat(1.0f)), QString("1"));
        QCOMPARE(QString::fromStdString(FormatExchangeFloat(3.7f)), QString("3.7"));
        QCOMPARE(QString::fromStdString(FormatExchangeFloat(1234567.0f)), QString("1.23457e+06"));
    }

    // LC_NUMERIC is switched to German and the snprintf check proves the comma is active. The test
    // then expects KeepCNumberForm to restore the point for the labels, edits and readers. Worked
    // values: on range -0.5 to 10, position 25 gives -0.5 + 0.25 * 10.5 = 2.125. Typed 3.75 gives
    // (3.75 + 0.5) / 10.5 * 100, about 40.5, which truncates to 40.
    void numbersKeepTheCFormInADecimalCommaLocale() {
        if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
            QSKIP("the de_DE.UTF-8 locale is not installed");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        char comma[16];
        std::snprintf(comma, sizeof comma, "%.1f", 0.5);
        QCOMPARE(QString(comma), QString("0,5"));  // the comma is in force
        KeepCNumberForm();
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(-0.5f, 10, 5));
        Receiver receiver(dialog);
        QCOMPARE(dialog.MapMinLabel()->text(), QString("-0.500000"));
        // OnHScroll is called directly with a request code and position, as the scroll bar's own
        // handling would call it.
        dialog.OnHScroll(SB_THUMBPOSITION, 25, dialog.LevelBar(0));
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("  2.1250"));
        QCOMPARE(dialog.m_fLayerValue[0], 2.125f);
        dialog.LevelEdit(1)->setText("3.75");
        dialog.OnApply();
        QCOMPARE(dialog.m_fLayerValue[1], 3.75f);
        QCOMPARE(dialog.LevelBar(1)->value(), 40);
        // An empty message list shows that "3.75" was accepted as a number under the German
        // locale, not refused.
        QVERIFY(m_messages.isEmpty());
    }

    // Opening fills the edits from the map's levels in the short exchange form ("1", not "
    // 1.0000") and places the bars with PositionFromLevel. The range labels use six decimals. The
    // third constructor argument, 0 or 1, picks the Primary or Secondary title.
    void controlsAndOpening() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        QCOMPARE(dialog.windowTitle(), QString("Level Control Primary Map"));
        const DensityMap map = FreshMap(0, 10, 5);
        OpenLevelDialog(dialog, map);
        QVERIFY(dialog.HasWindow() && dialog.isVisible());
        QCOMPARE(EditTexts(dialog), QStringList({"1", "4", "7"}));
        QCOMPARE(dialog.LevelBar(0)->value(), 10);
        QCOMPARE(dialog.LevelBar(1)->value(), 40);
        QCOMPARE(dialog.LevelBar(2)->value(), 70);
        QCOMPARE(dialog.m_iScrollPos[2], 70);
        QCOMPARE(dialog.MapMinLabel()->text(), QString("0.000000"));
        QCOMPARE(dialog.MapMaxLabel()->text(), QString("10.000000"));
        QCOMPARE(dialog.HeightEdit()->text(), QString("0"));
        QVERIFY(dialog.Map2DCheck()->isChecked());
        QCOMPARE(dialog.m_spinHeight->Lower(), 0);
        QCOMPARE(dialog.m_spinHeight->Upper(), 4);
        const QStringList names = {"Layer1", "Layer2", "Layer3"};
        for (int n = 0; n < 3; ++n) {
            QVERIFY(dialog.LayerCheck(n)->isChecked());
            QCOMPARE(dialog.LayerCheck(n)->text(), names[n]);
            QCOMPARE(dialog.LevelBar(n)->minimum(), 0);
            QCOMPARE(dialog.LevelBar(n)->maximum(), 100);
            // Each swatch is a 12 by 12 pixmap, and its centre pixel must be exactly that layer's
            // colour.
            const QImage swatch = dialog.Swatch(n)->pixmap().toImage();
            QCOMPARE(swatch.size(), QSize(12, 12));
            QCOMPARE(
                QColor(swatch.pixel(6, 6)),
                QColor::fromRgbF(kPrimaryColors[n][0], kPrimaryColors[n][1], kPrimaryColors[n][2]));
        }
        QCOMPARE(dialog.ApplyButton()->text(), QString("Apply"));
        QCOMPARE(dialog.OkButton()->text(), QString("OK"));
        QCOMPARE(dialog.CancelButton()->text(), QString("Cancel"));
        // Tab order of the template.
        QList<QWidget*> chain;
        QWidget* w = dialog.OkButton();
        // Starting at OK, the walk skips widgets that take no focus, such as labels, and collects
        // the next 14 focusable widgets, which must match the template's order.
        for (int i = 0; i < 14; ++i, w = w->nextInFocusChain()) {
            while (w->focusPolicy() == Qt::NoFocus) w = w->nextInFocusChain();
            chain << w;
        }
        const QList<QWidget*> expected = {
            dialog.OkButton(),    dialog.CancelButton(), dialog.LayerCheck(0), dialog.LevelEdit(0),
            dialog.LevelBar(0),   dialog.LayerCheck(1),  dialog.LevelEdit(1),  dialog.LevelBar(1),
            dialog.LayerCheck(2), dialog.LevelEdit(2),   dialog.LevelBar(2),   dialog.ApplyButton(),
            dialog.Map2DCheck(),  dialog.HeightEdit()};
        QCOMPARE(chain, expected);

        CLevelControlDlg secondary(nullptr, nullptr, 1, kPrimaryColors);
        QCOMPARE(secondary.windowTitle(), QString("Level Control Secondary Map"));
    }

    // With range 2.5 to 2.5, every level sits at position 0. A thumb move to 60 still rewrites all
    // three edits with the minimum, because any position maps back to it.
    void equalMinimumAndMaximumPutsBarsAtZero() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        DensityMap map = FreshMap(2.5f, 2.5f, 3);
        OpenLevelDialog(dialog, map);
        for (int n = 0; n < 3; ++n) QCOMPARE(dialog.LevelBar(n)->value(), 0);
        Receiver receiver(dialog);
        dialog.OnHScroll(SB_THUMBPOSITION, 60, dialog.LevelBar(0));
        QCOMPARE(EditTexts(dialog), QStringList({"  2.5000", "  2.5000", "  2.5000"}));
    }

    // A thumb move rewrites all three edits from their bars' current positions, so the typed
    // "5.55" is lost and becomes 4.0000 from bar position 40. The move posts exactly one change
    // request.
    void thumbPositionsSnapAllThreeLevels() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(0, 10, 5));
        Receiver receiver(dialog);
        dialog.LevelEdit(1)->setText("5.55");  // typed, not applied: snapped back to its bar
        dialog.OnHScroll(SB_THUMBPOSITION, 37, dialog.LevelBar(0));
        QVERIFY(receiver.log.isEmpty());  // posted, not sent
        QCOMPARE(receiver.Take(), QStringList({"change 0 1"}));
        QCOMPARE(EditTexts(dialog), QStringList({"  3.7000", "  4.0000", "  7.0000"}));
        QCOMPARE(dialog.m_fLayerValue[0], 3.7f);  // the four-decimal text, read back
        dialog.OnHScroll(SB_THUMBPOSITION, 0, dialog.LevelBar(1));
        dialog.OnHScroll(SB_THUMBPOSITION, 100, dialog.LevelBar(2));
        QCOMPARE(EditTexts(dialog), QStringList({"  3.7000", "  0.0000", " 10.0000"}));
        DensityMap applied = FreshMap(0, 10, 5);
        // ApplyLevelDialog copies the dialog's levels into the given map, which must then hold the
        // values from the last texts.
        ApplyLevelDialog(dialog, applied);
        QCOMPARE(applied.m_fLevel[0], 3.7f);
        QCOMPARE(applied.m_fLevel[1], 0.0f);
        QCOMPARE(applied.m_fLevel[2], 10.0f);
        // Two requests, one for each of the two further thumb moves.
        QCOMPARE(receiver.Take().size(), 2);

        // The thumb released by the mouse arrives as its position.
        QScrollBar* bar = dialog.LevelBar(2);
        // While the thumb is held, each tracked move rewrites the texts from the bars' stored
        // values and posts a request. That is why the typed "9" becomes " 10.0000" from value 100.
        // Releasing the thumb sets value 56, which then reaches the edit. The three requests come
        // from two tracked moves and one release.
        bar->setSliderDown(true);
        bar->setSliderPosition(55);
        // Tracking leaves the bar where it was, but rewrites the levels and posts.
        QCOMPARE(bar->value(), 100);
        dialog.LevelEdit(2)->setText("9");
        bar->setSliderPosition(56);
        QCOMPARE(dialog.LevelEdit(2)->text(), QString(" 10.0000"));
        bar->setSliderDown(false);
        QCOMPARE(bar->value(), 56);
        QCOMPARE(dialog.LevelEdit(2)->text(), QString("  5.6000"));
        QCOMPARE(receiver.Take().size(), 3);
    }

    // A right arrow or single step moves the bar by one and rewrites its edit: 10, then 11, then
    // 9. Page steps and End leave the bar where it is but rewrite the texts and post. That makes
    // five requests: the key, two steps, the page step and End.
    void lineAndPageRequests() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(0, 10, 5));
        Receiver receiver(dialog);
        QScrollBar* bar = dialog.LevelBar(0);
        bar->setFocus();
        QTest::keyClick(bar, Qt::Key_Right);  // the right arrow: one step
        QCOMPARE(bar->value(), 11);
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("  1.1000"));
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
        QCOMPARE(bar->value(), 9);
        QCOMPARE(dialog.m_iScrollPos[0], 9);
        // Page steps, Home and End leave the bar, but rewrite the levels and post.
        dialog.LevelEdit(0)->setText("2.22");
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QCOMPARE(bar->value(), 9);
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("  0.9000"));
        QTest::keyClick(bar, Qt::Key_End);
        QCOMPARE(bar->value(), 9);
        QCOMPARE(receiver.Take().size(), 5);
        // The ends hold.
        dialog.OnHScroll(SB_THUMBPOSITION, 100, bar);
        bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(bar->value(), 100);
        dialog.OnHScroll(SB_THUMBPOSITION, 0, bar);
        dialog.OnHScroll(SB_LINELEFT, 0, bar);
        QCOMPARE(bar->value(), 0);
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("  0.0000"));
    }

    // Ticking a layer box posts nothing and leaves m_bLayerVisible unchanged; Apply reads the box
    // and posts one change. Out-of-range texts place the bars at the nearest end, 15 at 100 and -3
    // at 0, while 2.5 maps to 25. The values are kept as typed, and the edits are not reformatted.
    void tickAloneChangesNothingUntilApplied() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(0, 10, 5));
        Receiver receiver(dialog);
        QTest::mouseClick(dialog.LayerCheck(1), Qt::LeftButton);
        QVERIFY(!dialog.LayerCheck(1)->isChecked());
        QCOMPARE(receiver.Take(), QStringList());
        QCOMPARE(dialog.m_bLayerVisible[1], 1);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        QCOMPARE(receiver.Take(), QStringList({"change 0 1"}));
        QCOMPARE(dialog.m_bLayerVisible[1], 0);
        // Apply reads the typed texts: limited for the bars, as typed for the map.
        dialog.LevelEdit(0)->setText("15");
        dialog.LevelEdit(1)->setText("-3");
        dialog.LevelEdit(2)->setText("2.5");
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        QCOMPARE(dialog.LevelBar(0)->value(), 100);
        QCOMPARE(dialog.LevelBar(1)->value(), 0);
        QCOMPARE(dialog.LevelBar(2)->value(), 25);
        QCOMPARE(dialog.m_fLayerValue[0], 15.0f);
        QCOMPARE(dialog.m_fLayerValue[1], -3.0f);
        QCOMPARE(dialog.m_fLayerValue[2], 2.5f);
        QCOMPARE(EditTexts(dialog), QStringList({"15", "-3", "2.5"}));
        QVERIFY(m_messages.isEmpty());
    }

    // With nz 3 the height runs from 0 to 2. Each arrow click or arrow key applies at once and
    // posts one change, even when the height is already at the top.
    void spinClicksApplyAtOnceWithinRange() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(0, 10, 3));
        Receiver receiver(dialog);
        QToolButton* up = dialog.m_spinHeight->UpButton();
        QToolButton* down = dialog.m_spinHeight->DownButton();
        // Starting from plane 0, the first two clicks reach 1 and 2, and the last two are held at
        // the upper limit 2.
        const int expected[] = {1, 2, 2, 2};
        for (int h : expected) {
            QTest::mouseClick(up, Qt::LeftButton);
            QCOMPARE(dialog.HeightEdit()->text(), QString::number(h));
            QCOMPARE(dialog.m_i2DHeight, h);
            QCOMPARE(receiver.Take(), QStringList({"change 0 1"}));
        }
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(dialog.m_i2DHeight, 1);
        QTest::keyClick(dialog.HeightEdit(), Qt::Key_Down);  // arrow keys in the edit
        QTest::keyClick(dialog.HeightEdit(), Qt::Key_Down);
        QCOMPARE(dialog.m_i2DHeight, 0);
        // A typed height is held to the map's planes 0 ... nz - 1 where it enters.
        const struct {
            const char* typed;
            int height;
        } typedHeights[] = {{"7", 2}, {"2", 2}, {"-4", 0}, {"1", 1}, {"2147483647", 2}};
        for (const auto& t : typedHeights) {
            dialog.HeightEdit()->setText(t.typed);
            QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
            QCOMPARE(dialog.m_i2DHeight, t.height);
            QCOMPARE(dialog.HeightEdit()->text(), QString::number(t.height));
        }
        QTest::mouseClick(up, Qt::LeftButton);
        QCOMPARE(dialog.m_i2DHeight, 2);
        QVERIFY(m_messages.isEmpty());
        // The "2D map" box follows the next click.
        QTest::mouseClick(dialog.Map2DCheck(), Qt::LeftButton);
        QCOMPARE(dialog.m_b2DMap, 1);
        QTest::mouseClick(down, Qt::LeftButton);
        QCOMPARE(dialog.m_b2DMap, 0);
        QCOMPARE(dialog.m_i2DHeight, 1);
    }

    // The dialog for map 1 posts 1 as the first argument. Enter in an edit applies and keeps the
    // dialog open. OK posts a change, then a close with second argument 1. Cancel, Escape and the
    // close box each post only a close with 2.
    void buttonsAndKeys() {
        CLevelControlDlg dialog(nullptr, nullptr, 1, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(0, 10, 5));
        Receiver receiver(dialog);
        dialog.LevelEdit(0)->setText("2");
        QTest::keyClick(dialog.LevelEdit(0), Qt::Key_Return);  // Enter applies, the dialog stays
        QCOMPARE(receiver.Take(), QStringList({"change 1 1"}));
        QCOMPARE(dialog.m_fLayerValue[0], 2.0f);
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QCOMPARE(receiver.Take(), QStringList({"change 1 1", "close 1 1"}));
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        QCOMPARE(receiver.Take(), QStringList({"close 1 2"}));
        QTest::keyClick(dialog.LevelEdit(0), Qt::Key_Escape);
        QCOMPARE(receiver.Take(), QStringList({"close 1 2"}));
        dialog.close();  // the caption's close box
        QCOMPARE(receiver.Take(), QStringList({"close 1 2"}));
        // Closing is the view's business: the window is still there.
        QVERIFY(dialog.HasWindow());
        // Only DestroyWindow removes the window; each close request above leaves it in place.
        dialog.DestroyWindow();
        QVERIFY(!dialog.HasWindow() && !dialog.isVisible());
    }

    // Apply with "abc" in the first edit shows the number message and returns focus to that edit.
    // The edit's atof value 0 is limited to the minimum 2, which places the bar at 0. The layer
    // boxes are not read after the refused edit, so both stay 1, yet a change is still posted.
    void refusedTextsStopTheExchange() {
        CLevelControlDlg dialog(nullptr, nullptr, 0, kPrimaryColors);
        OpenLevelDialog(dialog, FreshMap(2, 10, 5));
        Receiver receiver(dialog);
        dialog.activateWindow();
        dialog.LevelEdit(0)->setText("abc");
        dialog.LevelEdit(1)->setText("5");
        QTest::mouseClick(dialog.LayerCheck(0), Qt::LeftButton);
        QTest::mouseClick(dialog.LayerCheck(1), Qt::LeftButton);
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        QCOMPARE(m_messages, QStringList({"Please enter a number."}));
        QCOMPARE(dialog.focusWidget(), dialog.LevelEdit(0));
        QCOMPARE(dialog.m_fLayerValue[0], 2.0f);  // atof's 0, limited into the range
        QCOMPARE(dialog.LevelBar(0)->value(), 0);
        QCOMPARE(dialog.m_bLayerVisible[0], 1);  // behind the refused edit: not read
        QCOMPARE(dialog.m_bLayerVisible[1], 1);
        QCOMPARE(dialog.m_fLayerValue[1], 5.0f);                 // from Apply's own reading
        QCOMPARE(receiver.Take(), QStringList({"change 0 1"}));  // posted all the same

        // The list is cleared so the second Apply is checked on its own messages.
        m_messages.clear();
        dialog.LevelEdit(0)->setText("3");
        dialog.HeightEdit()->setText("x");
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        // The level texts now pass, so layer 1's unticked box is read. The height "x" is refused
        // with the integer message, and the height keeps 0.
        QCOMPARE(m_messages, QStringList({"Please enter an integer."}));
        QCOMPARE(dialog.m_i2DHeight, 0);
        QCOMPARE(dialog.m_bLayerVisible[1], 0);
        QCOMPARE(dialog.m_b2DMap, 1);
    }
};

// QTEST_MAIN creates the application and runs every private slot as a case: initTestCase once, and
// init and cleanup around each case.
QTEST_MAIN(LevelDialogTest)
#include "level_dialog_test.moc"
