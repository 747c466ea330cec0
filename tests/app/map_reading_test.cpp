// The window's help in reading a map: mean and sigma in the level dialog and
// levels typed in sigma, "Levels by σ" and its default in General setup, the
// readout after a pick, the label and legend switches, and centring.
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QtTest>
#include <cstdio>

#include "app/commands.h"
#include "app/general_setup_dlg.h"
#include "app/level_control_dlg.h"
#include "app/main_frame.h"
#include "app/vyr_view.h"
#include "app_support.h"
#include "modal_helper.h"
#include "model/geometry.h"
#include "model/sigma_levels.h"
#include "structure/point_readout.h"
#include "view/centring.h"

using namespace vyr;

namespace {

// Example maps in the sandbox: kQuartz's map is an ordinary density map and kOmit's is a
// difference map, as the by-σ test checks with IsDifferenceMap before relying on it.
const char* const kQuartz = "quartz_SiO2_rho_48x46x50.fou";
const char* const kOmit = "lidocaine_menthol_omit_O7_N32_64x60x68.fou";

// Formats with printf's "%f", always six decimals (0.5 gives "0.500000"), the form the level
// dialog's mean and sigma labels are compared against.
QString Fixed(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return QString::fromLatin1(buffer);
}

// The expected text of a sigma label for multiple n, from the same FormatSigma the dialog is
// checked against.
QString Sigma(double n) {
    return QString::fromStdString(FormatSigma(n));
}

// The level n sigma above the map's mean, as the float a level holds.
float LevelAt(const DensityMap& map, double n) {
    // Computed in double and rounded once to float, so QCOMPARE against a stored float level
    // compares like with like and not a double that no float can hold.
    return static_cast<float>(map.m_dMean + n * map.m_dSigma);
}

// Counts positions over a's size where the two colours differ, so 0 means identical; callers pass
// images of the same size.
int DifferingPixels(const QImage& a, const QImage& b) {
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++count;
    return count;
}

}  // namespace

// Qt Test runs init before and cleanup after each private slot, so every test starts with a fresh
// sandbox, window and view.
class MapReadingTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void levelDialogShowsSigmaAndTakesSigmaLevels();
    void levelsBySigmaSetsBothMapsAndRefreshesTheDialog();
    void defaultLevelsBySigmaIsASavedSettingOffByDefault();
    void rightClickPickShowsAndLogsTheReadout();
    void labelAndLegendItemsToggleTheDrawing();
    void centreOnMapAndOnCursorMoveTheRotationCentre();

  private:
    void ShowFrame();
    void SetDefaultBySigmaInDialog(bool on);
    QImage SavePicture(const QString& name);

    // Created in init and deleted in cleanup; view belongs to frame and is never deleted on its
    // own.
    testing::AppSandbox* sandbox = nullptr;
    CMainFrame* frame = nullptr;
    CVyrView* view = nullptr;
};

void MapReadingTest::init() {
    sandbox = new testing::AppSandbox;
    frame = new CMainFrame(0);
    view = frame->View();
}

void MapReadingTest::cleanup() {
    // The window goes before its sandbox, the reverse of the order init builds them in.
    delete frame;
    delete sandbox;
}

void MapReadingTest::ShowFrame() {
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    view->setFocus();
    // Waits until the view has drawn at its full size: LastViewport()[2] is the viewport width in
    // device pixels, e.g. 800 logical pixels at ratio 2 give 1600. QTRY_VERIFY polls, so a view
    // that has yet to paint does not fail at once; clicks and grabs need this.
    QTRY_VERIFY(view->LastViewport()[2] == qRound(view->width() * view->devicePixelRatioF()));
}

void MapReadingTest::levelDialogShowsSigmaAndTakesSigmaLevels() {
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 0));
    const DensityMap& map = view->m_Model[0].m_Map;
    frame->Action(ID_LEVEL_CONTROL_PRIMARY)->trigger();
    CLevelControlDlg* dialog = view->m_pLevelDlgPrimary;
    QVERIFY(dialog->HasWindow());
    QCOMPARE(dialog->MapMeanLabel()->text(), Fixed(map.m_dMean));
    QCOMPARE(dialog->MapSigmaLabel()->text(), Fixed(map.m_dSigma));
    // Each level's multiple is recomputed from the edit's text, rounded to float as a stored level
    // is, so the label must agree with (level − mean) / sigma.
    for (int n = 0; n < 3; ++n) {
        const double shown = dialog->LevelEdit(n)->text().toDouble();
        QCOMPARE(dialog->LevelSigmaLabel(n)->text(),
                 Sigma((static_cast<float>(shown) - map.m_dMean) / map.m_dSigma));
    }

    // Typed sigma levels show their multiple at once and apply as mean + n sigma.
    const struct {
        const char* text;
        double n;
    } typed[3] = {{"3s", 3}, {"  1.5 s ", 1.5}, {"-3σ", -3}};
    for (int n = 0; n < 3; ++n) {
        // Guards the test's own premise: each typed level lies strictly between the map's minimum
        // and maximum.
        QVERIFY(LevelAt(map, typed[n].n) > map.m_fMin && LevelAt(map, typed[n].n) < map.m_fMax);
        // The cases cover the "s" and "σ" suffixes, a fraction, a negative multiple and spaces
        // around the text; the label follows at once, before any Apply.
        dialog->LevelEdit(n)->setText(QString::fromUtf8(typed[n].text));
        QCOMPARE(dialog->LevelSigmaLabel(n)->text(), Sigma(typed[n].n));
    }
    dialog->LevelEdit(0)->setText("0.25");  // a plain number: its distance from the mean
    QCOMPARE(dialog->LevelSigmaLabel(0)->text(),
             Sigma((static_cast<double>(0.25f) - map.m_dMean) / map.m_dSigma));
    // Row 0 is set back to a sigma level so that all three rows apply as multiples.
    dialog->LevelEdit(0)->setText("3s");
    QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
    // Lets work queued by the click run before the message list is checked.
    QCoreApplication::processEvents();
    QVERIFY(sandbox->messages.isEmpty());
    for (int n = 0; n < 3; ++n) {
        // After Apply the map and the edits hold absolute values, mean + n sigma, while the labels
        // still show n.
        QCOMPARE(map.m_fLevel[n], LevelAt(map, typed[n].n));
        QCOMPARE(dialog->LevelEdit(n)->text().toFloat(), LevelAt(map, typed[n].n));
        QCOMPARE(dialog->LevelSigmaLabel(n)->text(), Sigma(typed[n].n));
    }

    // Any other text meets the number checks as before.
    for (const char* bad : {"3x", "s", "nan s", "1e40s"}) {
        sandbox->messages.clear();
        dialog->LevelEdit(1)->setText(QString::fromUtf8(bad));
        // The label check is skipped for "1e40s"; for it only the refusal on Apply is checked.
        if (bad[0] != '1') QCOMPARE(dialog->LevelSigmaLabel(1)->text(), QString("-"));
        QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
        // Each bad text is refused with exactly one message, and clearing the list first keeps the
        // cases apart.
        QCOMPARE(sandbox->messages, QStringList{"Please enter a number."});
    }
}

void MapReadingTest::levelsBySigmaSetsBothMapsAndRefreshesTheDialog() {
    QAction* bySigma = frame->Action(ID_LEVELS_BY_SIGMA);
    QCOMPARE(bySigma->text(), QString("Levels by σ"));
    // Disabled until a map is read.
    QVERIFY(!bySigma->isEnabled());
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 0));
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 1));
    const DensityMap& density = view->m_Model[0].m_Map;
    const DensityMap& difference = view->m_Model[1].m_Map;
    // One density and one difference map, so both sets of sigma defaults are exercised at once.
    QVERIFY(!IsDifferenceMap(density) && IsDifferenceMap(difference));
    frame->Action(ID_LEVEL_CONTROL_SECONDARY)->trigger();
    // Clears the flag so that the later check shows the command itself set it.
    view->m_bLevelsDirty = 0;

    QVERIFY(bySigma->isEnabled());
    bySigma->trigger();
    // Density maps get 1.5, 3 and 6 sigma; difference maps 3, 6 and −3 sigma.
    const double densityN[3] = {1.5, 3, 6}, differenceN[3] = {3, 6, -3};
    for (int n = 0; n < 3; ++n) {
        QCOMPARE(density.m_fLevel[n], LevelAt(density, densityN[n]));
        QCOMPARE(difference.m_fLevel[n], LevelAt(difference, differenceN[n]));
        // The open secondary dialog is refreshed: its stored values and its labels follow the new
        // levels.
        QCOMPARE(view->m_pLevelDlgSecondary->m_fLayerValue[n], difference.m_fLevel[n]);
        QCOMPARE(view->m_pLevelDlgSecondary->LevelSigmaLabel(n)->text(), Sigma(differenceN[n]));
    }
    QCOMPARE(view->m_bLevelsDirty, 1);
    QVERIFY(!view->m_pLevelDlgPrimary->HasWindow());  // a closed dialog stays closed
}

void MapReadingTest::SetDefaultBySigmaInDialog(bool on) {
    // Registered before the trigger, because the setup dialog runs modally and the callback must
    // run inside its event loop.
    WhenModal([on](QWidget* modal) {
        auto* dialog = qobject_cast<CGeneralSetupDlg*>(modal);
        QVERIFY(dialog != nullptr);
        QCOMPARE(dialog->SigmaLevelsCheck()->text(), QString("Default levels by σ"));
        // The box must show the opposite of the target, so the single click sets it to on.
        QCOMPARE(dialog->SigmaLevelsCheck()->isChecked(), !on);
        QTest::mouseClick(dialog->SigmaLevelsCheck(), Qt::LeftButton);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    frame->Action(ID_GENERAL_SETUP)->trigger();
}

void MapReadingTest::defaultLevelsBySigmaIsASavedSettingOffByDefault() {
    // Off: 10, 40 and 70 % of the range.
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 0));
    const DensityMap& map = view->m_Model[0].m_Map;
    // The range is taken in double from the float extremes before fractions of it are added to the
    // minimum.
    const double range = static_cast<double>(map.m_fMax) - map.m_fMin;
    const double fractions[3] = {0.1, 0.4, 0.7};
    for (int n = 0; n < 3; ++n)
        QCOMPARE(map.m_fLevel[n], static_cast<float>(map.m_fMin + fractions[n] * range));

    // The sandbox starts with no saved setting, so the default seen above is the built-in one.
    QVERIFY(!QSettings().contains("Settings/DefaultLevelsBySigma"));
    SetDefaultBySigmaInDialog(true);
    QCOMPARE(QSettings().value("Settings/DefaultLevelsBySigma").toBool(), true);
    QCOMPARE(map.m_fLevel[0], static_cast<float>(map.m_fMin + 0.1 * range));  // until a read
    // A fresh read of the same file now takes the difference defaults of 3, 6 and −3 sigma.
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 0));
    const double difference[3] = {3, 6, -3};
    for (int n = 0; n < 3; ++n) QCOMPARE(map.m_fLevel[n], LevelAt(map, difference[n]));

    // Kept for the next window, whose reads start the same way.
    {
        // A second window on the stack, gone at the block's end; it takes the saved setting, so
        // its density map starts at 1.5 and 6 sigma.
        CMainFrame next(0);
        QVERIFY(next.View()->OpenMap(sandbox->Example(kQuartz), 1));
        const DensityMap& density = next.View()->m_Model[1].m_Map;
        QCOMPARE(density.m_fLevel[0], LevelAt(density, 1.5));
        QCOMPARE(density.m_fLevel[2], LevelAt(density, 6));
    }

    SetDefaultBySigmaInDialog(false);
    // With the setting off, a new read is back at 10 % of the range.
    QVERIFY(view->OpenMap(sandbox->Example(kOmit), 0));
    QCOMPARE(map.m_fLevel[0], static_cast<float>(map.m_fMin + 0.1 * range));
}

void MapReadingTest::rightClickPickShowsAndLogsTheReadout() {
    // A peak of 9 at grid point (3, 1, 2) over a ramp of 0.1 per step in i + j + k elsewhere.
    const QString path = sandbox->WriteMap("peak.fou", 5, [](int i, int j, int k) {
        return (i == 3 && j == 1 && k == 2) ? 9.0f : 0.1f * static_cast<float>(i + j + k);
    });
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 0));
    // Two maps are open so that the readout carries a value for each.
    QVERIFY(view->OpenMap(path, 1));
    ShowFrame();
    // A right click at the centre of the view places the 3D cursor.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center());
    QCOMPARE(view->m_bCursorShown, 1);
    // The expectation comes from the same ReadPoint and FormatReadout at the cursor, so this
    // checks that the readout reaches the status bar and the log, not its numbers.
    const std::string expected = FormatReadout(ReadPoint(*view, view->m_fCursor));
    const QString shown = frame->statusBar()->currentMessage();
    QCOMPARE(shown, QString::fromStdString(expected));
    QVERIFY2(shown.startsWith("frac ") && shown.contains("map 1: ") && shown.contains("map 2: "),
             qPrintable(shown));
    // The readout must appear in the log as a whole line ending in a newline.
    QVERIFY2(sandbox->Log().contains(QByteArray::fromStdString(expected + "\n")),
             sandbox->Log().constData());
}

// "Save BMP" at the size the dialog proposes, as a PNG.
QImage MapReadingTest::SavePicture(const QString& name) {
    // Accepts whatever dialog opens unchanged, i.e. the size it proposes; the file name comes from
    // the sandbox's queue of answers.
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        QVERIFY(dialog != nullptr);
        dialog->accept();
    });
    const QString path = sandbox->dir.filePath(name);
    sandbox->answers << path;
    frame->Action(ID_SAVE_BMP)->trigger();
    // QImage gives a null image if nothing was written at path.
    return QImage(path);
}

void MapReadingTest::labelAndLegendItemsToggleTheDrawing() {
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 0));
    ShowFrame();
    // The window without labels or legend, the baseline for both items.
    const QImage plain = view->grabFramebuffer();
    const QImage plainPicture = SavePicture("plain.png");
    QVERIFY(!plainPicture.isNull());
    for (int id : {ID_ATOM_LABELS, ID_LEGEND}) {
        QAction* item = frame->Action(id);
        // A reference to the view's flag for this item, so the checks read the live value.
        bool& flag = id == ID_ATOM_LABELS ? view->m_bAtomLabels : view->m_bLegend;
        QVERIFY(item->isCheckable() && !item->isChecked() && !flag);
        item->trigger();
        QVERIFY(flag && item->isChecked());
        const QImage drawn = view->grabFramebuffer();
        // More than 50 changed pixels count as something drawn; the id is printed on failure.
        QVERIFY2(DifferingPixels(plain, drawn) > 50, QTest::toString(id));
        // The picture export draws them too.
        const QImage picture = SavePicture(QString("drawn%1.png").arg(id));
        // The export keeps its size, so pixels can be compared position by position.
        QCOMPARE(picture.size(), plainPicture.size());
        QVERIFY2(DifferingPixels(plainPicture, picture) > 50, QTest::toString(id));
        item->trigger();
        QVERIFY(!flag && !item->isChecked());
        // Turning the item off returns the view to the baseline pixel for pixel.
        QCOMPARE(DifferingPixels(plain, view->grabFramebuffer()), 0);
    }
}

void MapReadingTest::centreOnMapAndOnCursorMoveTheRotationCentre() {
    // Disabled until a map is read.
    QVERIFY(!frame->Action(ID_CENTRE_ON_MAP)->isEnabled());
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 0));
    ShowFrame();
    QVERIFY(frame->Action(ID_CENTRE_ON_MAP)->isEnabled());
    // No cursor has been placed yet.
    QVERIFY(!frame->Action(ID_CENTRE_ON_CURSOR)->isEnabled());
    // The box's centre: the middle of its first and last grid points.
    const DensityMap& map = view->m_Model[0].m_Map;
    float corners[8][3];
    QVERIFY(MapBoxCorners(map, corners));
    float centre[3];
    // Corners 0 and 7 are opposite corners of the box, so their midpoint is its centre.
    for (int a = 0; a < 3; ++a) centre[a] = (corners[0][a] + corners[7][a]) / 2;
    // Without this the centring check would also pass for a view left at the origin.
    QVERIFY(std::fabs(centre[0]) > 1.0f);  // the box lies away from the origin

    frame->Action(ID_CENTRE_ON_MAP)->trigger();
    const float trans[3] = {view->m_fTransX, view->m_fTransY, view->m_fTransZ};
    for (int a = 0; a < 3; ++a)
        QVERIFY2(std::fabs(trans[a] + view->m_fZoom * centre[a]) < 1e-4f, QTest::toString(a));

    // Clicked off the view's centre, so the cursor is not at the box centre and the second move
    // can be seen.
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center() + QPoint(15, 5));
    QVERIFY(view->m_bCursorShown);
    QVERIFY(frame->Action(ID_CENTRE_ON_CURSOR)->isEnabled());
    frame->Action(ID_CENTRE_ON_CURSOR)->trigger();
    QCOMPARE(view->m_fTransX, -view->m_fZoom * view->m_fCursor[0]);
    QCOMPARE(view->m_fTransY, -view->m_fZoom * view->m_fCursor[1]);
    QCOMPARE(view->m_fTransZ, -view->m_fZoom * view->m_fCursor[2]);

    // Home resets the view as before.
    QTest::keyClick(view, Qt::Key_Home);
    QCOMPARE(view->m_fTransX, 0.0f);
    QCOMPARE(view->m_fTransZ, 0.0f);
}

// QTEST_MAIN creates the application object and runs each private slot in turn.
QTEST_MAIN(MapReadingTest)
#include "map_reading_test.moc"
