// The view under the user's hands: opening maps through the commands,
// picking with the right button, the peak commands and their enabling,
// rotation, animation, wheel and keys.
#include <QAction>
#include <QRegularExpression>
#include <QStatusBar>
#include <QWheelEvent>
#include <QtTest>
#include <algorithm>
#include <cmath>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/vyr_view.h"
#include "app_support.h"
#include "model/geometry.h"
#include "render/scene_renderer.h"
#include "view/camera.h"
#include "view/interaction.h"
#include "view/stereo_modes.h"

using namespace vyr;

namespace {

constexpr const char* kOpenFilter =
    "Asci FOU Files (*.fou)|*.fou|GSAS GRD Files (*.grd)|*.grd|"
    "CCP4/MRC Maps (*.ccp4 *.map *.mrc)|*.ccp4;*.map;*.mrc|"
    "SHELXL Refinement (*.fcf)|*.fcf|All Files (*.*)|*.*||";

bool SameRotation(const Quaternion& a, const Quaternion& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

// Widget position (logical pixels, y from the top) where a scene point is
// drawn through these matrices and viewport (GL pixels).
QPoint WhereDrawn(const CVyrView& view, const float p[3], const double* mv, const double* pr,
                  const int* vp) {
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = mv[r] * p[0] + mv[4 + r] * p[1] + mv[8 + r] * p[2] + mv[12 + r];
    for (int r = 0; r < 4; ++r)
        clip[r] = pr[r] * eye[0] + pr[4 + r] * eye[1] + pr[8 + r] * eye[2] + pr[12 + r] * eye[3];
    const double wx = vp[0] + vp[2] * (clip[0] / clip[3] + 1) / 2;
    const double wy = vp[1] + vp[3] * (clip[1] / clip[3] + 1) / 2;
    const double dpr = view.devicePixelRatioF();
    const int height = view.LastViewport()[3];
    return QPoint(static_cast<int>(wx / dpr), static_cast<int>((height - 1 - wy) / dpr + 0.5));
}

// ... through the matrices of the last repaint.
QPoint WhereDrawn(const CVyrView& view, const float p[3]) {
    return WhereDrawn(view, p, view.LastModelView(), view.LastProjection(), view.LastViewport());
}

// ... in one eye's half of a side-by-side picture, its projection and viewport
// worked out by the camera maths rather than read back from OpenGL.
QPoint WhereDrawnSideBySide(const CVyrView& view, const float p[3], int eye) {
    const int width = view.LastViewport()[2], height = view.LastViewport()[3];
    const EyeViewport half = SideBySideViewport(view.m_iStereoMode, eye, width, height);
    float ax = 1, ay = 1, projection[16];
    ComputeAspect(half.width, half.height, &ax, &ay);
    ProjectionMatrix(ProjectionFor(view.m_iProjectionMode, eye, ax, ay), projection);
    double pr[16];
    std::copy_n(projection, 16, pr);
    const int vp[4] = {half.x, half.y, half.width, half.height};
    return WhereDrawn(view, p, view.LastModelView(), pr, vp);
}

void Wheel(QWidget* widget, int delta, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, phase, false);
    QApplication::sendEvent(widget, &event);
}

}  // namespace

class ViewInteractionTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void openCommandsReadBothModels();
    void openFailuresAndUnknownElementsAreReported();
    void rightClickOnAMaximumPutsTheCursorThere();
    void peakCommandsFollowTheList();
    void savePeakListThroughTheSaveDialog();
    void animationTurnsOnTicksAndStopsOnAClick();
    void wheelAndKeysMoveTheSceneOtherKeysDoNothing();
    void theRestPictureReturnsWhenTheMotionsInputEnds();

  private:
    void ShowFrame();

    testing::AppSandbox* sandbox = nullptr;
    CMainFrame* frame = nullptr;
    CVyrView* view = nullptr;
};

void ViewInteractionTest::init() {
    sandbox = new testing::AppSandbox;
    frame = new CMainFrame(0);
    view = frame->View();
}

void ViewInteractionTest::cleanup() {
    delete frame;
    delete sandbox;
}

void ViewInteractionTest::ShowFrame() {
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    view->setFocus();
    QTRY_VERIFY(view->LastViewport()[2] == qRound(view->width() * view->devicePixelRatioF()));
}

void ViewInteractionTest::openCommandsReadBothModels() {
    // A map whose name ends in upper-case .GRD is read as GRD.
    QFile grd(sandbox->Example("tiny_1to8_2x2x2.grd"));
    QVERIFY(grd.open(QIODevice::ReadOnly));
    const QString upper = sandbox->Write("Tiny.GRD", grd.readAll());
    const QString fou = sandbox->Example("quartz_SiO2_rho_48x46x50.fou");
    sandbox->answers << fou << upper;
    frame->Action(ID_FILE_OPEN)->trigger();
    frame->Action(ID_OPEN_SECONDARY)->trigger();
    QCOMPARE(sandbox->specs.size(), 2);
    for (const FileDialogSpec& spec : sandbox->specs) {
        QVERIFY(!spec.save);
        QCOMPARE(spec.initialName, QString("Untitled"));
        QCOMPARE(spec.filter, QString(kOpenFilter));
    }
    QCOMPARE(QtFilterFromPipes(kOpenFilter),
             QString("Asci FOU Files (*.fou);;GSAS GRD Files (*.grd);;CCP4/MRC Maps (*.ccp4 "
                     "*.map *.mrc);;SHELXL Refinement (*.fcf);;All Files (*.*)"));
    QCOMPARE(view->m_Model[0].m_bLoaded, 1);
    QCOMPARE(view->m_Model[0].m_Map.m_iMapType, 0);
    QCOMPARE(view->m_Model[1].m_bLoaded, 1);
    QCOMPARE(view->m_Model[1].m_Map.m_iMapType, 1);
    QCOMPARE(view->m_Model[1].m_Map.m_iNx, 2);
    QVERIFY(sandbox->messages.isEmpty());
    QVERIFY(frame->Action(ID_LEVEL_CONTROL_SECONDARY)->isEnabled());
    QCOMPARE(frame->windowTitle(), QString("Untitled - Vyr"));  // the menu opens no document

    // Cancelling changes nothing.
    frame->Action(ID_FILE_OPEN)->trigger();
    QCOMPARE(sandbox->specs.size(), 3);
    QCOMPARE(view->m_Model[0].m_Map.m_iNx, 48);
}

void ViewInteractionTest::openFailuresAndUnknownElementsAreReported() {
    const QString good = sandbox->Example("quartz_SiO2_rho_48x46x50.fou");
    QVERIFY(view->OpenMap(good, 0));
    const QString missing = sandbox->dir.filePath("gone.fou");
    sandbox->answers << missing;
    frame->Action(ID_FILE_OPEN)->trigger();
    QCOMPARE(sandbox->messages.size(), 1);
    QVERIFY2(sandbox->messages[0].contains(missing), qPrintable(sandbox->messages[0]));
    QCOMPARE(view->m_Model[0].m_bLoaded, 1);  // the map shown before stays
    QCOMPARE(view->m_Model[0].m_Map.m_iNx, 48);

    // Two atoms of an unknown element and one of another: one message.
    std::string text = testing::MakeFouText(3, [](int, int, int) { return 1.0f; });
    text.erase(text.rfind("atoms\n"));
    text += "atoms\n3\n14\n";
    for (const char* symbol : {"Xx", "Qz", "Xx"}) {
        text += std::string(symbol) + "\n6\n1.0\nL\n0.1\n0.1\n0.1\n0.01\n";
        for (int n = 0; n < 6; ++n) text += "0.0\n";
    }
    sandbox->messages.clear();
    QVERIFY(view->OpenMap(sandbox->Write("odd.fou", QByteArray::fromStdString(text)), 1));
    QCOMPARE(sandbox->messages.size(), 1);
    const QString message = sandbox->messages[0];
    QVERIFY2(message.startsWith("Unknown element name in your data"), qPrintable(message));
    QVERIFY2(message.contains(QRegularExpression("Xx\"? \\(2 atoms\\)")) &&
                 message.contains(QRegularExpression("Qz\"? \\(1 atom\\)")),
             qPrintable(message));
}

void ViewInteractionTest::rightClickOnAMaximumPutsTheCursorThere() {
    // One clear maximum at grid point (3, 1, 2) of a 5 x 5 x 5 map.
    const QString path = sandbox->WriteMap("peak.fou", 5, [](int i, int j, int k) {
        return (i == 3 && j == 1 && k == 2) ? 9.0f : 0.1f * static_cast<float>(i + j + k);
    });
    QVERIFY(view->OpenMap(path, 0));
    ShowFrame();
    QVERIFY(!frame->Action(ID_ADD_PEAK)->isEnabled());
    const float peak[3] = {3, 1, 2};
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, WhereDrawn(*view, peak));
    QCOMPARE(view->m_bCursorShown, 1);
    float grid[3];
    CartToGrid(view->m_fCursor, view->m_Model[0].m_Map, grid);
    for (int a = 0; a < 3; ++a) QCOMPARE(qRound(grid[a]), static_cast<int>(peak[a]));
    QVERIFY(frame->Action(ID_ADD_PEAK)->isEnabled());
    const QByteArray log = sandbox->Log();
    QVERIFY2(log.contains("Click postion x ") && log.contains("World coords at z=0.5 x "),
             log.constData());

    // A click that misses the map leaves the cursor where it was.
    const float before[3] = {view->m_fCursor[0], view->m_fCursor[1], view->m_fCursor[2]};
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, QPoint(2, 2));
    QCOMPARE(view->m_fCursor[0], before[0]);
    QCOMPARE(view->m_fCursor[2], before[2]);

    // Side by side, a click picks through the projection of the half it hits.
    for (int mode : {kStereoCrossEyed, kStereoWallEyed}) {
        view->m_iStereoMode = mode;
        int paints = 0;
        const QMetaObject::Connection counted =
            connect(view, &QOpenGLWidget::frameSwapped, this, [&paints] { ++paints; });
        view->update();
        QTRY_VERIFY(paints > 0);
        disconnect(counted);
        for (int eye : {kEyeLeft, kEyeRight}) {
            std::fill_n(view->m_fCursor, 3, 0.0f);
            QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier,
                              WhereDrawnSideBySide(*view, peak, eye));
            CartToGrid(view->m_fCursor, view->m_Model[0].m_Map, grid);
            for (int a = 0; a < 3; ++a) QCOMPARE(qRound(grid[a]), static_cast<int>(peak[a]));
        }
    }
}

void ViewInteractionTest::peakCommandsFollowTheList() {
    QVERIFY(view->OpenMap(sandbox->Example("quartz_SiO2_rho_48x46x50.fou"), 0));
    ShowFrame();
    QAction* add = frame->Action(ID_ADD_PEAK);
    QAction* clear = frame->Action(ID_CLEAR_PEAKS);
    QAction* save = frame->Action(ID_SAVE_PEAKS);
    QVERIFY(!add->isEnabled() && !clear->isEnabled() && !save->isEnabled());

    const QPoint centre = view->rect().center();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre - QPoint(20, 0));
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre);
    QVERIFY(view->m_bCursorShown);
    const float second[3] = {view->m_fCursor[0], view->m_fCursor[1], view->m_fCursor[2]};
    QVERIFY(add->isEnabled());
    add->trigger();
    QCOMPARE(view->m_Peaks.m_iNatoms, 1);  // one peak, at the second position
    QCOMPARE(view->m_Peaks.m_Atom[0].fCart[0], second[0]);
    QCOMPARE(view->m_Peaks.m_Atom[0].fCart[2], second[2]);
    QCOMPARE(view->m_bCursorShown, 0);
    QVERIFY(!add->isEnabled());
    QVERIFY(clear->isEnabled() && save->isEnabled());
    add->trigger();  // disabled: nothing happens
    QCOMPARE(view->m_Peaks.m_iNatoms, 1);

    clear->trigger();
    QCOMPARE(view->m_Peaks.m_iNatoms, 0);
    QVERIFY(!clear->isEnabled() && !save->isEnabled());

    // A full list keeps "Add new peak" disabled.
    view->m_Peaks.m_iNatoms = MAXATOMS;
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, centre);
    QVERIFY(view->m_bCursorShown);
    QVERIFY(!add->isEnabled());
    view->OnAddPeak();
    QCOMPARE(view->m_Peaks.m_iNatoms, MAXATOMS);
}

void ViewInteractionTest::savePeakListThroughTheSaveDialog() {
    QVERIFY(view->OpenMap(sandbox->Example("quartz_SiO2_rho_48x46x50.fou"), 0));
    ShowFrame();
    QTest::mouseClick(view, Qt::RightButton, Qt::NoModifier, view->rect().center());
    frame->Action(ID_ADD_PEAK)->trigger();

    // Cancelled: nothing written.
    frame->Action(ID_SAVE_PEAKS)->trigger();
    QCOMPARE(sandbox->specs.size(), 1);
    const FileDialogSpec spec = sandbox->specs[0];
    QVERIFY(spec.save);
    QCOMPARE(spec.initialName, QString("newatoms.dat"));
    QCOMPARE(spec.defaultSuffix, QString("dat"));
    QCOMPARE(spec.filter, QString("CRYSTALS command file (*.dat)|*.dat|SHELX Files (*.res "
                                  "*.ins)|*.res;*.ins|All Files (*.*)|*.*| |"));
    QCOMPARE(QtFilterFromPipes(spec.filter),
             QString("CRYSTALS command file (*.dat);;SHELX Files (*.res *.ins);;All Files (*.*)"));

    const QString target = sandbox->dir.filePath("newatoms.dat");
    sandbox->answers << target;
    frame->Action(ID_SAVE_PEAKS)->trigger();
    QFile file(target);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    QCOMPARE(lines.size(), 4);  // "#EDIT", one peak, "END", and the end after the last LF
    QCOMPARE(lines[0], QByteArray("#EDIT"));
    QVERIFY(lines[1].startsWith("ATOM Q  1   X="));
    QCOMPARE(lines[1].size(), 53);
    QCOMPARE(lines[2], QByteArray("END"));
    QVERIFY(sandbox->messages.isEmpty());

    // A folder that does not exist: the message names the file; the list stays.
    const QString bad = sandbox->dir.filePath("missing/folder/peaks.dat");
    sandbox->answers << bad;
    frame->Action(ID_SAVE_PEAKS)->trigger();
    QCOMPARE(sandbox->messages.size(), 1);
    QVERIFY2(sandbox->messages[0].contains(bad), qPrintable(sandbox->messages[0]));
    QCOMPARE(view->m_Peaks.m_iNatoms, 1);
}

void ViewInteractionTest::animationTurnsOnTicksAndStopsOnAClick() {
    QVERIFY(view->OpenMap(sandbox->Example("quartz_SiO2_rho_48x46x50.fou"), 0));
    ShowFrame();
    const QPoint centre = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(12, 4));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(12, 4));
    QVERIFY(view->m_bMoved);
    const Quaternion afterDrag = view->m_qRotation;
    QVERIFY(!SameRotation(afterDrag, Quaternion{}));
    QTest::qWait(150);
    QVERIFY(SameRotation(view->m_qRotation, afterDrag));  // animation off: still

    frame->Action(ID_ANIMATION)->trigger();
    QVERIFY(view->m_bAnimation);
    frame->UpdateCommandUI();
    QVERIFY(frame->Action(ID_ANIMATION)->isChecked());
    QTRY_VERIFY(!SameRotation(view->m_qRotation, afterDrag));
    const Quaternion spun = view->m_qRotation;
    QTRY_VERIFY(!SameRotation(view->m_qRotation, spun));  // and on

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    const Quaternion stopped = view->m_qRotation;
    QTest::qWait(200);
    QVERIFY(SameRotation(view->m_qRotation, stopped));

    frame->Action(ID_ANIMATION)->trigger();
    QVERIFY(!view->m_bAnimation);
    QVERIFY(!frame->Action(ID_ANIMATION)->isChecked());
}

void ViewInteractionTest::wheelAndKeysMoveTheSceneOtherKeysDoNothing() {
    QVERIFY(view->OpenMap(sandbox->Example("quartz_SiO2_rho_48x46x50.fou"), 0));
    ShowFrame();
    // Whether the last picture shown was drawn at rest.
    bool restShown = false;
    const QMetaObject::Connection shown =
        connect(view, &QOpenGLWidget::frameSwapped, this,
                [this, &restShown] { restShown = !view->Renderer()->Moving(); });
    for (int n = 0; n < 3; ++n) Wheel(view, 120);
    QVERIFY(qAbs(view->m_fZoom - 1.331f) < 1e-6f);
    Wheel(view, -120);
    QVERIFY(qAbs(view->m_fZoom - 1.331f * 0.9f) < 1e-6f);
    // A wheel has no end: drawn as moving until the motion settles.
    QVERIFY(view->Renderer()->Moving());
    restShown = false;
    QTRY_VERIFY(restShown);

    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Up);
    QTest::keyClick(view, Qt::Key_A);
    QCOMPARE(view->m_fTransX, 0.5f);
    QCOMPARE(view->m_fTransY, 0.5f);
    QCOMPARE(view->m_fTransZ, 0.5f);

    // Another key changes nothing and repaints nothing, once the rest
    // picture is shown.
    QTRY_VERIFY(restShown);
    disconnect(shown);
    QTest::qWait(100);
    int paints = 0;
    connect(view, &QOpenGLWidget::frameSwapped, this, [&paints] { ++paints; });
    QTest::keyClick(view, Qt::Key_5);
    QTest::qWait(150);
    QCOMPARE(paints, 0);
    QCOMPARE(view->m_fTransX, 0.5f);
    QTest::keyClick(view, Qt::Key_Home);
    QTRY_VERIFY(paints > 0);
    QCOMPARE(view->m_fTransX, 0.0f);
    QCOMPARE(view->m_fTransZ, 0.0f);
}

void ViewInteractionTest::theRestPictureReturnsWhenTheMotionsInputEnds() {
    QVERIFY(view->OpenMap(sandbox->Example("quartz_SiO2_rho_48x46x50.fou"), 0));
    ShowFrame();
    // The kind of each picture shown, true for a moving one.
    QList<bool> shown;
    connect(view, &QOpenGLWidget::frameSwapped, this,
            [this, &shown] { shown << view->Renderer()->Moving(); });

    // A drag: moving while the button is held, at rest as soon as it is
    // released, not a settle time later.
    const QPoint centre = view->rect().center();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(12, 4));
    QVERIFY(view->Renderer()->Moving());
    QTRY_VERIFY(shown.contains(true));
    QTest::mouseMove(view, centre + QPoint(20, 6));
    QVERIFY(view->Renderer()->Moving());
    shown.clear();
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(20, 6));
    QVERIFY(!view->Renderer()->Moving());
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY(!shown.contains(true));

    // A key: auto-repeated presses and releases keep it moving; the real
    // release ends the motion.
    const float before[3] = {view->m_fTransX, view->m_fTransY, view->m_fTransZ};
    QTest::keyPress(view, Qt::Key_Left);
    QVERIFY(view->Renderer()->Moving());
    for (QEvent::Type type : {QEvent::KeyRelease, QEvent::KeyPress}) {
        QKeyEvent repeat(type, Qt::Key_Left, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(view, &repeat);
        QVERIFY(view->Renderer()->Moving());
    }
    const float moved = std::hypot(view->m_fTransX - before[0], view->m_fTransY - before[1],
                                   view->m_fTransZ - before[2]);
    QVERIFY(qAbs(moved - 2 * interaction::kKeyStep) < 1e-5f);  // the press and its repeat
    QTest::keyRelease(view, Qt::Key_Left);
    QVERIFY(!view->Renderer()->Moving());

    // A scroll gesture with phases: its begin and end markers are no zoom
    // steps, and its end phase ends the motion at once.
    const float zoom = view->m_fZoom;
    Wheel(view, 0, Qt::ScrollBegin);
    QCOMPARE(view->m_fZoom, zoom);
    Wheel(view, 120, Qt::ScrollUpdate);
    Wheel(view, 120, Qt::ScrollUpdate);
    QVERIFY(qAbs(view->m_fZoom - zoom * 1.21f) < 1e-5f);
    QVERIFY(view->Renderer()->Moving());
    QTRY_VERIFY(shown.contains(true));
    shown.clear();
    Wheel(view, 0, Qt::ScrollEnd);
    QVERIFY(qAbs(view->m_fZoom - zoom * 1.21f) < 1e-5f);
    QVERIFY(!view->Renderer()->Moving());
    QTRY_VERIFY(!shown.isEmpty());
    QVERIFY(!shown.contains(true));

    // A spin: moving on every tick until a click stops it.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTest::mouseMove(view, centre + QPoint(6, 2));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, centre + QPoint(6, 2));
    view->OnAnimation();
    QTRY_VERIFY(view->Renderer()->Moving());
    shown.clear();
    QTest::qWait(3 * kMaxMotionSettleMs);  // longer than any settle time
    QVERIFY(view->Renderer()->Moving());   // the ticks keep it moving
    QVERIFY(!shown.contains(false));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    QTRY_VERIFY(!view->Renderer()->Moving());
    shown.clear();
    QTRY_VERIFY(!shown.isEmpty());  // animation on: every tick repaints, at rest
    QVERIFY(!shown.contains(true));
    view->OnAnimation();
}

QTEST_MAIN(ViewInteractionTest)
#include "view_interaction_test.moc"
