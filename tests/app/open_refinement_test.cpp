// The maps of a SHELXL refinement in the window: File > Open Refinement...
// with its file dialog and its choice of maps, and an .fcf named on the
// command line with --map. Each map must equal the reader's own map of that
// kind from the same files.
#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "../model/model_snapshot.h"
#include "../model/shelx_fixture.h"
#include "app/commands.h"
#include "app/main_frame.h"
#include "app/recent_files.h"
#include "app/refinement_maps_dlg.h"
#include "app/run_viewer.h"
#include "app/vyr_view.h"
#include "app_support.h"
#include "command_line/viewer_args.h"
#include "modal_helper.h"
#include "reading/map_readers.h"
#include "structure/element_table.h"

using namespace vyr;

namespace {

// An ordinary map used to fill a model before a refinement read, to see what that read leaves
// alone.
const char* const kQuartz = "quartz_SiO2_rho_48x46x50.fou";
using Kind = FourierCoefficients;

// The combo's item texts in their shown order.
QStringList Items(QComboBox* list) {
    QStringList items;
    for (int n = 0; n < list->count(); ++n) items << list->itemText(n);
    return items;
}

}  // namespace

// Each test writes r.fcf and r.res into a fresh sandbox and compares the window's maps with maps
// read directly into a separate reference scene.
class OpenRefinementTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void defaultMapsAreFoAndTheDifference();
    void chosenMapsGoToTheirModels();
    void noSecondaryKeepsTheSecondaryModel();
    void cancelledDialogsReadNothing();
    void failingReadKeepsTheShownMapsAndSaysWhyOnce();
    void missingResIsToldOnceForBothMaps();
    void commandLineMapKindsOpenTheFcf();

  private:
    // Answers the maps dialog with the items chosen (-1 keeps one as it is),
    // after noting what it showed, or cancels it.
    void AnswerMapsDialog(int primary, int secondary, bool cancel = false);
    // The reader's own map of kind c of the fixture's files, for comparison.
    const MapModel& Expected(Kind c);

    testing::AppSandbox* sandbox = nullptr;
    CMainFrame* frame = nullptr;
    CVyrView* view = nullptr;
    // Path of the written r.fcf, queued as the file dialog's answer and read by Expected.
    QString fcf;
    // A scene of its own, so that reading reference maps never touches the window's models.
    std::unique_ptr<CDensityScene> reference;
    // Filled by the AnswerMapsDialog callback with what the dialog showed, for checks made after
    // it closes.
    QStringList shownPrimary, shownSecondary;
    QString shownTitle;
    // −1 until a maps dialog has been seen.
    int shownDefaults[2] = {-1, -1};
};

void OpenRefinementTest::init() {
    sandbox = new testing::AppSandbox;
    frame = new CMainFrame(0);
    view = frame->View();
    // Fo differs from Fc by a factor of the resolution, so that the three
    // kinds give three different maps.
    const test::Structure s = test::MonoclinicP21c();
    const auto sphere = s.Sphere([](double fc, double d) { return fc * (1.0 + 0.3 * d); });
    // r.fcf and r.res share a base name in one folder, the pairing the reader looks for to find
    // the atoms.
    fcf = sandbox->Write("r.fcf", QByteArray::fromStdString(test::FcfText(s, s.Unique(sphere))));
    sandbox->Write("r.res", QByteArray::fromStdString(test::ResText(s)));
    reference = std::make_unique<CDensityScene>();
    // The element table must load before ReadFcfMap fills the reference scene.
    QVERIFY(ReadElementTable(*reference, VYR_RESOURCES_DIR "/atompar2.txt").ok);
}

void OpenRefinementTest::cleanup() {
    delete frame;
    delete sandbox;
    // Released after the window and sandbox, separately from them.
    reference.reset();
}

const MapModel& OpenRefinementTest::Expected(Kind c) {
    // Each call reads into the reference scene's model 0, so the returned reference is overwritten
    // by the next call; every use compares it before calling again.
    const ReadResult r = ReadFcfMap(*reference, QFile::encodeName(fcf).toStdString(), c, 0);
    // A failed read is only warned about; the comparison that follows then fails.
    if (!r.ok) qWarning("%s", r.error.c_str());
    return reference->m_Model[0];
}

void OpenRefinementTest::AnswerMapsDialog(int primary, int secondary, bool cancel) {
    // Captures the choices by copy and this by pointer, since the callback runs later inside the
    // dialog's event loop and writes the shown* members.
    WhenModal([=, this](QWidget* modal) {
        auto* dialog = qobject_cast<CRefinementMapsDlg*>(modal);
        QVERIFY(dialog != nullptr);
        shownTitle = dialog->windowTitle();
        shownPrimary = Items(dialog->PrimaryCombo());
        shownSecondary = Items(dialog->SecondaryCombo());
        shownDefaults[0] = dialog->PrimaryCombo()->currentIndex();
        shownDefaults[1] = dialog->SecondaryCombo()->currentIndex();
        // Cancelling skips the choices, so nothing chosen reaches the window.
        if (cancel) {
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
            return;
        }
        // An index of −1 leaves the dialog's own default selected.
        if (primary >= 0) dialog->PrimaryCombo()->setCurrentIndex(primary);
        if (secondary >= 0) dialog->SecondaryCombo()->setCurrentIndex(secondary);
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
}

void OpenRefinementTest::defaultMapsAreFoAndTheDifference() {
    QAction* open = frame->Action(ID_OPEN_REFINEMENT);
    QCOMPARE(open->text(), QString("Open Refinement..."));
    QVERIFY(open->isEnabled());
    // The queued path answers the file dialog; AnswerMapsDialog is set up before the trigger for
    // the modal maps dialog that follows.
    sandbox->answers << fcf;
    AnswerMapsDialog(-1, -1);
    open->trigger();

    QCOMPARE(sandbox->specs.size(), 1);
    // One file dialog was asked for, to open and not to save.
    QVERIFY(!sandbox->specs[0].save);
    QCOMPARE(QtFilterFromPipes(sandbox->specs[0].filter),
             QString("SHELXL refinement (*.fcf);;All Files (*.*)"));
    QCOMPARE(shownTitle, QString("Open Refinement"));
    QCOMPARE(shownPrimary, QStringList({"Fo", "Fo − Fc", "2Fo − Fc"}));
    QCOMPARE(shownSecondary, QStringList({"Fo", "Fo − Fc", "2Fo − Fc", "None"}));
    QCOMPARE(shownDefaults[0], 0);
    // Fo is preselected for the primary map and Fo − Fc, index 1, for the secondary.
    QCOMPARE(shownDefaults[1], 1);

    QVERIFY2(sandbox->messages.isEmpty(), qPrintable(sandbox->messages.join("\n")));
    QVERIFY(test::SameModel(view->m_Model[0], Expected(Kind::kFo)));
    QVERIFY(test::SameModel(view->m_Model[1], Expected(Kind::kFoMinusFc)));
    QCOMPARE(view->m_Model[0].m_Map.m_strTitle,
             std::string("Fo map of r.fcf, without F000 (mean 0)"));
    QCOMPARE(view->m_Model[1].m_Map.m_strTitle,
             std::string("Fo-Fc map of r.fcf, without F000 (mean 0)"));
    // Three atoms, those written to r.res.
    QCOMPARE(view->m_Model[0].m_Structure.m_iNatoms, 3);  // the atoms of r.res
    // As File > Open: the models' commands are enabled, the document stays.
    QVERIFY(frame->Action(ID_LEVEL_CONTROL_SECONDARY)->isEnabled());
    // Reading a refinement leaves the window's document title as it was.
    QCOMPARE(frame->windowTitle(), QString("Untitled - Vyr"));
}

void OpenRefinementTest::chosenMapsGoToTheirModels() {
    sandbox->answers << fcf;
    AnswerMapsDialog(2, 0);  // 2Fo − Fc primary, Fo secondary
    frame->Action(ID_OPEN_REFINEMENT)->trigger();
    QVERIFY(sandbox->messages.isEmpty());
    QVERIFY(test::SameModel(view->m_Model[0], Expected(Kind::kTwoFoMinusFc)));
    QVERIFY(test::SameModel(view->m_Model[1], Expected(Kind::kFo)));
    // Shows the kinds yield different maps, so the matches above are not trivially true.
    QVERIFY(!test::SameModel(view->m_Model[0], Expected(Kind::kFo)));  // the kinds differ

    // The dialog's own answer, read back after OK.
    CRefinementMapsDlg dialog;
    WhenModal([&](QWidget*) {
        dialog.PrimaryCombo()->setCurrentIndex(1);
        dialog.SecondaryCombo()->setCurrentIndex(2);
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QVERIFY(dialog.m_primary == Kind::kFoMinusFc);
    // Index 1 maps to Fo − Fc and index 2 to 2Fo − Fc, the combos' item order.
    QVERIFY(dialog.m_secondary == Kind::kTwoFoMinusFc);
}

void OpenRefinementTest::noSecondaryKeepsTheSecondaryModel() {
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 1));
    // The window's state before the read, compared after it.
    const test::SceneSnapshot before(*view);
    sandbox->answers << fcf;
    // Index 3 is "None", shown only in the secondary list.
    AnswerMapsDialog(1, 3);  // Fo − Fc primary, no secondary
    frame->Action(ID_OPEN_REFINEMENT)->trigger();
    QVERIFY(sandbox->messages.isEmpty());
    QVERIFY(test::SameModel(view->m_Model[0], Expected(Kind::kFoMinusFc)));
    QCOMPARE(view->m_Model[1].m_Map.m_strFileName, sandbox->Example(kQuartz).toStdString());
    // The secondary model keeps its file and matches the snapshot.
    QVERIFY(test::SameModel(view->m_Model[1], before.Model(1)));
}

void OpenRefinementTest::cancelledDialogsReadNothing() {
    // The file dialog cancelled: no maps dialog.
    frame->Action(ID_OPEN_REFINEMENT)->trigger();
    QCOMPARE(sandbox->specs.size(), 1);
    // No maps dialog was opened after the cancel.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // The maps dialog cancelled: nothing read.
    sandbox->answers << fcf;
    AnswerMapsDialog(-1, -1, true);
    frame->Action(ID_OPEN_REFINEMENT)->trigger();
    QCOMPARE(shownTitle, QString("Open Refinement"));
    QCOMPARE(view->m_Model[0].m_bLoaded, 0);
    // Neither model is loaded.
    QCOMPARE(view->m_Model[1].m_bLoaded, 0);
    QVERIFY(sandbox->messages.isEmpty());
}

void OpenRefinementTest::failingReadKeepsTheShownMapsAndSaysWhyOnce() {
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 0));
    QVERIFY(view->OpenMap(sandbox->Example(kQuartz), 1));
    const test::SceneSnapshot before(*view);
    // A text holding only a data line and one cell length.
    const QString broken = sandbox->Write("broken.fcf", "data_x\n_cell_length_a 5\n");
    const QString missing = sandbox->dir.filePath("missing.fcf");
    const QString folder = sandbox->dir.filePath("folder.fcf");
    // A folder with an .fcf name, which must be refused as not a regular file.
    QVERIFY(QDir().mkdir(folder));
    for (const QString& path : {broken, missing, folder}) {
        sandbox->messages.clear();
        sandbox->answers << path;
        AnswerMapsDialog(-1, -1);
        frame->Action(ID_OPEN_REFINEMENT)->trigger();
        // One message naming the file, though it was to give two maps.
        QCOMPARE(sandbox->messages.size(), 1);
        QVERIFY2(sandbox->messages[0].startsWith(path), qPrintable(sandbox->messages[0]));
        if (path == folder) QCOMPARE(sandbox->messages[0], folder + " is not a regular file");
        // Every model is left as the snapshot recorded.
        QVERIFY(before.Matches(*view));
    }
}

void OpenRefinementTest::missingResIsToldOnceForBothMaps() {
    QVERIFY(QFile::remove(sandbox->dir.filePath("r.res")));
    sandbox->answers << fcf;
    AnswerMapsDialog(-1, -1);
    frame->Action(ID_OPEN_REFINEMENT)->trigger();
    QCOMPARE(sandbox->messages,
             QStringList({fcf + ": no .res or .ins beside it: the map has no atoms"}));
    QCOMPARE(view->m_Model[0].m_bLoaded, 1);
    QCOMPARE(view->m_Model[1].m_bLoaded, 1);
    // Both maps still load, but without atoms.
    QCOMPARE(view->m_Model[1].m_Structure.m_iNatoms, 0);
}

void OpenRefinementTest::commandLineMapKindsOpenTheFcf() {
    const std::string path = QFile::encodeName(fcf).toStdString();
    const struct {
        std::vector<std::string> args;
        Kind primary, secondary;
    } cases[] = {
        {{path}, Kind::kFo, Kind::kFoMinusFc},
        {{"--map", "2fo-fc,diff", path}, Kind::kTwoFoMinusFc, Kind::kFoMinusFc},
    };
    for (const auto& c : cases) {
        // A fresh window for each case, gone at the end of the loop body.
        CMainFrame started(0);
        const cli::ViewerArgs parsed = cli::ParseViewerArgs(c.args);
        QVERIFY2(parsed.ok, parsed.error.c_str());
        std::vector<std::string> files;
        for (const cli::ViewerFile& file : parsed.files) files.push_back(file.path);
        OpenStartupMaps(started, files, parsed.mapKinds);
        QVERIFY(sandbox->messages.isEmpty());
        QVERIFY(test::SameModel(started.View()->m_Model[0], Expected(c.primary)));
        QVERIFY(test::SameModel(started.View()->m_Model[1], Expected(c.secondary)));
        // Unlike the menu command, a startup read sets the title to the file's name.
        QCOMPARE(started.windowTitle(), QString("r.fcf - Vyr"));
        // The file is first in the recent files list, by its absolute path.
        QCOMPARE(RecentFiles().value(0), QFileInfo(fcf).absoluteFilePath());
    }
}

// QTEST_MAIN creates the application object and runs each private slot in turn.
QTEST_MAIN(OpenRefinementTest)
#include "open_refinement_test.moc"
