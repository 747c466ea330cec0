// "Background Color" and "General Setup" driven through their real dialogs.
#include <QCheckBox>
#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialog_hooks.h"
#include "app/general_setup_dlg.h"
#include "app/vyr_view.h"
#include "modal_helper.h"

using namespace vyr;

// Each test gets a fresh, shown CVyrView from init, and the view is destroyed in cleanup. Messages
// the view would show are caught in m_messages, and cleanup fails the test if any arrived, so
// every command run here must finish without reporting anything.
class PrefsCommandsTest : public QObject {
    Q_OBJECT

  private:
    // Released in cleanup while the message shower is still installed, so a message raised during
    // destruction is still caught.
    std::unique_ptr<CVyrView> m_view;
    // Kept for the whole run so the log path set in VYR_LOG stays valid for every test.
    QTemporaryDir m_logDir;
    QStringList m_messages;

    // Runs the colour command, choosing `color` (or cancelling when invalid).
    // Returns the colour the dialog opened on and the animation state it saw.
    std::pair<QColor, bool> RunBackground(const QColor& color) {
        // Filled only inside the modal callback. If no colour dialog opens, it keeps an invalid
        // QColor and false.
        std::pair<QColor, bool> seen;
        // Set up before the command runs, because OnBackgroundColor returns only once the dialog
        // is closed. The callback also records m_bAnimation while the dialog is up.
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QColorDialog*>(modal);
            QVERIFY(dialog != nullptr);
            seen = {dialog->currentColor(), m_view->m_bAnimation};
            if (color.isValid()) {
                dialog->setCurrentColor(color);
                dialog->accept();
            } else {
                dialog->reject();
            }
        });
        m_view->OnBackgroundColor();
        return seen;
    }

    // Copies the three channels into an array so one QCOMPARE checks them all.
    std::array<float, 3> Background() const {
        return {m_view->m_fBackground[0], m_view->m_fBackground[1], m_view->m_fBackground[2]};
    }

  private slots:
    // The diagnostic log of the map reads goes to a temporary folder.
    void initTestCase() {
        QVERIFY(m_logDir.isValid());
        // Set before init builds any view, so every view in the run sees it.
        qputenv("VYR_LOG", QFile::encodeName(m_logDir.filePath("Vyr.log")));
    }
    void init() {
        // Installed before the view is built, so messages from its construction are collected too.
        SetMessageShower([this](QWidget*, const QString& text) { m_messages << text; });
        m_view = std::make_unique<CVyrView>(0);
        m_view->resize(64, 64);
        m_view->show();
        // The view must be exposed before a test can grab its framebuffer.
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    }
    void cleanup() {
        m_view.reset();
        SetMessageShower({});
        QVERIFY(m_messages.isEmpty());
    }

    void backgroundColour() {
        // Turned on first so the test can see it off while the dialog is open and back on
        // afterwards.
        m_view->m_bAnimation = true;
        auto [opened, animation] = RunBackground(Qt::white);
        QCOMPARE(opened, QColor(Qt::black));
        QVERIFY(!animation);
        QVERIFY(m_view->m_bAnimation);
        // Stored channels are the byte value times 0.003921569, about 1/255, so white's 255 gives
        // 1.0f.
        QCOMPARE(Background(), (std::array<float, 3>{1.0f, 1.0f, 1.0f}));
        // The window clears to it.
        QCOMPARE(m_view->grabFramebuffer().pixelColor(10, 10), QColor(255, 255, 255));

        // Always opens on black; red, then a colour of odd bytes.
        std::tie(opened, animation) = RunBackground(Qt::red);
        QCOMPARE(opened, QColor(Qt::black));
        QCOMPARE(Background(), (std::array<float, 3>{1.0f, 0.0f, 0.0f}));
        RunBackground(QColor(51, 102, 204));
        // Worked values: 51 becomes about 0.2, 102 about 0.4 and 204 about 0.8. The framebuffer
        // read back below turns them into the same bytes again.
        QCOMPARE(Background(),
                 (std::array<float, 3>{51 * 0.003921569f, 102 * 0.003921569f, 204 * 0.003921569f}));
        QCOMPARE(m_view->grabFramebuffer().pixelColor(10, 10), QColor(51, 102, 204));

        // Cancel keeps the colour, with animation on or off.
        for (bool on : {true, false}) {
            // Cancelling must bring back whichever animation state was set before, not force it
            // on.
            m_view->m_bAnimation = on;
            RunBackground(QColor());
            QCOMPARE(m_view->m_bAnimation, on);
            QCOMPARE(Background(), (std::array<float, 3>{51 * 0.003921569f, 102 * 0.003921569f,
                                                         204 * 0.003921569f}));
        }
    }

    void generalSetupRoundTrip() {
        // Each setting starts opposite to where the dialog will change it, so every change shows.
        m_view->m_bUnitCellVisible = 1;
        m_view->m_bMoleculeVisible = 0;
        m_view->m_iProjectionMode = 0;
        m_view->m_iPickingMode = 1;
        m_view->m_bAnimation = true;
        // Starts true so the check after the call proves the dialog saw animation off.
        bool animationSeen = true;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CGeneralSetupDlg*>(modal);
            QVERIFY(dialog != nullptr);
            animationSeen = m_view->m_bAnimation;
            QCOMPARE(dialog->windowTitle(), QString("General setup"));
            QVERIFY(dialog->CellCheck()->isChecked());
            QVERIFY(!dialog->MoleculeCheck()->isChecked());
            QVERIFY(dialog->PerspectiveRadio()->isChecked());
            QVERIFY(dialog->Picking2DRadio()->isChecked());
            // The two radio groups are independent.
            QTest::mouseClick(dialog->OrthographicRadio(), Qt::LeftButton);
            QTest::mouseClick(dialog->Picking3DRadio(), Qt::LeftButton);
            QVERIFY(dialog->OrthographicRadio()->isChecked() &&
                    dialog->Picking3DRadio()->isChecked());
            QTest::mouseClick(dialog->CellCheck(), Qt::LeftButton);
            QTest::mouseClick(dialog->MoleculeCheck(), Qt::LeftButton);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
        m_view->OnGeneralSetup();
        QVERIFY(!animationSeen);
        QVERIFY(m_view->m_bAnimation);
        // Worked: cell 1→0 and molecule 0→1. Projection goes from 0 (perspective) to 1
        // (orthographic), and picking from 1 (2D) to 0 (3D).
        QCOMPARE(m_view->m_bUnitCellVisible, 0);
        QCOMPARE(m_view->m_bMoleculeVisible, 1);
        QCOMPARE(m_view->m_iProjectionMode, 1);
        QCOMPARE(m_view->m_iPickingMode, 0);

        // Cancel copies nothing back, whatever was changed in the dialog.
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CGeneralSetupDlg*>(modal);
            // The dialog reopens on the values the first OK stored.
            QVERIFY(dialog->OrthographicRadio()->isChecked());
            QTest::mouseClick(dialog->PerspectiveRadio(), Qt::LeftButton);
            QTest::mouseClick(dialog->CellCheck(), Qt::LeftButton);
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        });
        m_view->OnGeneralSetup();
        // Cancelling also brings animation back on.
        QVERIFY(m_view->m_bAnimation);
        QCOMPARE(m_view->m_bUnitCellVisible, 0);
        QCOMPARE(m_view->m_iProjectionMode, 1);
    }
};

QTEST_MAIN(PrefsCommandsTest)
#include "prefs_commands_test.moc"
