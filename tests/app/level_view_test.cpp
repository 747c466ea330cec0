// The level-control dialogs as the view drives them: the menu commands, their
// enabling, and the posted change and close requests reaching the map.
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cstdint>

#include "app/cmd_ui.h"
#include "app/dialog_hooks.h"
#include "app/level_control_dlg.h"
#include "app/level_updown.h"
#include "app/vyr_view.h"

using namespace vyr;

namespace {

const QString kMap = QStringLiteral(VYR_EXAMPLES_DIR "/tiny_ijk_3x3x3.fou");

bool Enabled(CVyrView& view, void (CVyrView::*update)(CCmdUI*)) {
    QAction action;
    action.setEnabled(false);
    CCmdUI ui(&action);
    (view.*update)(&ui);
    return action.isEnabled();
}

// A map of range 0 ... 10 as a fresh read leaves it.
void SetRange0To10(DensityMap& map) {
    map.m_fMin = 0;
    map.m_fMax = 10;
    map.m_fLevel[0] = 1;
    map.m_fLevel[1] = 4;
    map.m_fLevel[2] = 7;
}

}  // namespace

class LevelViewTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<CVyrView> m_view;
    QTemporaryDir m_logDir;
    QStringList m_messages;

    DensityMap& Map(int m) { return m_view->m_Model[m].m_Map; }
    // Handles the requests posted to the view, but not the repaint they ask for.
    void DeliverPosted() { QCoreApplication::sendPostedEvents(m_view.get(), QEvent::MetaCall); }

  private slots:
    // The diagnostic log of the map reads goes to a temporary folder.
    void initTestCase() {
        QVERIFY(m_logDir.isValid());
        qputenv("VYR_LOG", QFile::encodeName(m_logDir.filePath("Vyr.log")));
    }
    void init() {
        m_messages.clear();
        SetMessageShower([this](QWidget*, const QString& text) { m_messages << text; });
        m_view = std::make_unique<CVyrView>(0);
        QVERIFY(m_view->StartupError().empty());
        m_view->resize(200, 200);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup() {
        m_view.reset();
        SetMessageShower({});
    }

    void menuItemsFollowTheLoadedModels() {
        QVERIFY(!Enabled(*m_view, &CVyrView::OnUpdateLevelPrimary));
        QVERIFY(!Enabled(*m_view, &CVyrView::OnUpdateLevelSecondary));
        QVERIFY(m_view->OpenMap(kMap, 0));
        QVERIFY(Enabled(*m_view, &CVyrView::OnUpdateLevelPrimary));
        QVERIFY(!Enabled(*m_view, &CVyrView::OnUpdateLevelSecondary));
        QVERIFY(m_view->OpenMap(kMap, 1));
        QVERIFY(Enabled(*m_view, &CVyrView::OnUpdateLevelSecondary));
    }

    void scrollLevelsReachTheMap() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        SetRange0To10(Map(0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("1"));
        QCOMPARE(dialog.LevelBar(1)->value(), 40);
        QCOMPARE(dialog.m_spinHeight->Upper(), 2);  // nz 3

        m_view->m_bLevelsDirty = 0;
        dialog.OnHScroll(SB_THUMBPOSITION, 0, dialog.LevelBar(0));
        dialog.OnHScroll(SB_THUMBPOSITION, 37, dialog.LevelBar(1));
        dialog.OnHScroll(SB_THUMBPOSITION, 100, dialog.LevelBar(2));
        QCOMPARE(Map(0).m_fLevel[1], 4.0f);  // posted: not yet handled
        DeliverPosted();
        QCOMPARE(Map(0).m_fLevel[0], 0.0f);
        QCOMPARE(Map(0).m_fLevel[1], 3.7f);
        QCOMPARE(Map(0).m_fLevel[2], 10.0f);
        QCOMPARE(Map(0).m_fMin, 0.0f);
        QCOMPARE(Map(0).m_fMax, 10.0f);
        QCOMPARE(m_view->m_bLevelsDirty, 1);
        QCOMPARE(Map(1).m_fLevel[0], 0.0f);  // the other map is not touched
    }

    void spinClicksMoveThe2DMapAtOnce() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        QToolButton* up = dialog.m_spinHeight->UpButton();
        for (int expected : {1, 2, 2}) {
            m_view->m_bLevelsDirty = 0;
            QTest::mouseClick(up, Qt::LeftButton);
            DeliverPosted();
            QCOMPARE(Map(0).m_i2DMapHeight, expected);
            QCOMPARE(m_view->m_bLevelsDirty, 1);
        }
        // Ticking "Layer visible" alone reaches the map only with the next click.
        QTest::mouseClick(dialog.LayerCheck(2), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(Map(0).m_bLevelVisible[2], 1);
        QTest::mouseClick(dialog.m_spinHeight->DownButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(Map(0).m_bLevelVisible[2], 0);
        QCOMPARE(Map(0).m_i2DMapHeight, 1);
    }

    void menuCommandOnAnOpenDialogOnlyReplacesMembers() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        SetRange0To10(Map(0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        Map(0).m_fLevel[0] = 2.5f;
        Map(0).m_bLevelVisible[1] = 0;
        Map(0).m_iNz = 9;
        m_view->OnLevelControlPrimary();
        QCOMPARE(dialog.m_fLayerValue[0], 2.5f);
        QCOMPARE(dialog.m_bLayerVisible[1], 0);
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("1"));  // not refreshed
        QVERIFY(dialog.LayerCheck(1)->isChecked());
        QCOMPARE(dialog.LevelBar(0)->value(), 10);
        QCOMPARE(dialog.m_spinHeight->Upper(), 8);  // the range is set at every opening
        // Closed and opened again, the new window shows the map's values.
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!dialog.isVisible() && !dialog.HasWindow());
        m_view->OnLevelControlPrimary();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.LevelEdit(0)->text(), QString("2.5"));
        QCOMPARE(dialog.LevelBar(0)->value(), 25);
        QVERIFY(!dialog.LayerCheck(1)->isChecked());
    }

    // A dialog left open across reads: a new map refreshes it, so that the old
    // map's range, levels and height never reach the new one; a failed read
    // leaves it as it was.
    void anOpenDialogShowsTheNextMapRead() {
        QVERIFY(
            m_view->OpenMap(QStringLiteral(VYR_EXAMPLES_DIR "/quartz_SiO2_rho_48x46x50.fou"), 0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        dialog.HeightEdit()->setText("40");
        dialog.LevelEdit(0)->setText(QString::number(Map(0).m_fMax * 0.9f));
        dialog.ApplyButton()->click();
        DeliverPosted();
        QCOMPARE(Map(0).m_i2DMapHeight, 40);

        QVERIFY(m_view->OpenMap(kMap, 0));  // 3 x 3 x 3, values 0 ... 26
        const DensityMap fresh = Map(0);
        QCOMPARE(fresh.m_i2DMapHeight, 0);
        QVERIFY(dialog.HasWindow() && dialog.isVisible());
        QCOMPARE(dialog.m_fMapMin, fresh.m_fMin);
        QCOMPARE(dialog.m_fMapMax, fresh.m_fMax);
        QCOMPARE(dialog.m_spinHeight->Upper(), 2);
        QCOMPARE(dialog.HeightEdit()->text(), QString("0"));
        for (int n = 0; n < 3; ++n) {
            QCOMPARE(dialog.m_fLayerValue[n], fresh.m_fLevel[n]);
            QCOMPARE(dialog.LevelBar(n)->value(), 10 + 30 * n);
        }
        QCOMPARE(dialog.MapMaxLabel()->text(), QString::number(fresh.m_fMax, 'f', 6));
        dialog.ApplyButton()->click();
        DeliverPosted();
        QCOMPARE(Map(0).m_i2DMapHeight, 0);
        for (int n = 0; n < 3; ++n) QCOMPARE(Map(0).m_fLevel[n], fresh.m_fLevel[n]);

        // A failed read changes neither the map nor the dialog.
        dialog.HeightEdit()->setText("1");
        QVERIFY(!m_view->OpenMap(QStringLiteral("/nonexistent/m.fou"), 0));
        QCOMPARE(dialog.HeightEdit()->text(), QString("1"));
        QCOMPARE(dialog.m_spinHeight->Upper(), 2);
        // A typed height past the map's planes reaches the map as its last plane.
        dialog.HeightEdit()->setText("9");
        dialog.ApplyButton()->click();
        DeliverPosted();
        QCOMPARE(Map(0).m_i2DMapHeight, 2);
    }

    void cancelAfterApplyKeepsTheAppliedLevels() {
        QVERIFY(m_view->OpenMap(kMap, 1));
        SetRange0To10(Map(1));
        m_view->OnLevelControlSecondary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgSecondary;
        dialog.LevelEdit(2)->setText("8.25");
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!dialog.HasWindow());
        QCOMPARE(Map(1).m_fLevel[2], 8.25f);
    }

    void okAppliesThenCloses() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        SetRange0To10(Map(0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        dialog.LevelEdit(0)->setText("12");  // outside the range: used as typed
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
        QVERIFY(dialog.HasWindow());
        QCoreApplication::processEvents();
        QVERIFY(!dialog.HasWindow());
        QCOMPARE(Map(0).m_fLevel[0], 12.0f);
        QVERIFY(m_messages.isEmpty());
    }

    // A scroll of one level's bar retraces that level's lists alone (the
    // map's levels survive the dialog's write-back of its texts unchanged).
    void aScrollRetracesOnlyItsLevelsLists() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        const ContourStore& store = m_view->m_Contours;
        m_view->grabFramebuffer();  // the map as shown before
        for (int position : {30, 35}) {
            const std::uint64_t generation = store.m_generation;
            const std::uint64_t kept[2] = {store.m_contours3D[0].m_revision[1],
                                           store.m_contours2D[0].m_revision[2]};
            dialog.OnHScroll(SB_THUMBPOSITION, position, dialog.LevelBar(0));
            DeliverPosted();
            m_view->grabFramebuffer();
            QCOMPARE(store.m_generation, generation + 1);
            QCOMPARE(store.m_contours3D[0].m_revision[0], generation + 1);
            QCOMPARE(store.m_contours2D[0].m_revision[0], generation + 1);
            QCOMPARE(store.m_contours3D[0].m_revision[1], kept[0]);
            QCOMPARE(store.m_contours2D[0].m_revision[2], kept[1]);
        }
    }

    void aRepaintAfterAChangeRetracesTheContours() {
        QVERIFY(m_view->OpenMap(kMap, 0));
        m_view->OnLevelControlPrimary();
        CLevelControlDlg& dialog = *m_view->m_pLevelDlgPrimary;
        m_view->grabFramebuffer();
        QCOMPARE(m_view->m_bContoursDirty, 0);
        const std::uint64_t generation = m_view->m_Contours.m_generation;
        QTest::mouseClick(dialog.ApplyButton(), Qt::LeftButton);
        DeliverPosted();
        QCOMPARE(m_view->m_bLevelsDirty, 1);
        m_view->grabFramebuffer();  // a repaint
        QCOMPARE(m_view->m_bLevelsDirty, 0);
        QCOMPARE(m_view->m_Contours.m_generation, generation + 1);
    }
};

QTEST_MAIN(LevelViewTest)
#include "level_view_test.moc"
