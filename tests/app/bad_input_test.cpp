// Broken files opened through the File menu: each is refused with a message
// naming it, and the map shown before stays loaded, drawn and usable.
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QtTest>
#include <cmath>
#include <cstdio>

#include "app/commands.h"
#include "app/level_control_dlg.h"
#include "app/main_frame.h"
#include "app/run_viewer.h"
#include "app/vyr_view.h"
#include "app_support.h"

using namespace vyr;

namespace {

// Name of the example map that every case loads into the primary slot; the window title is
// expected to be this name followed by " - Vyr".
const char* const kQuartz = "quartz_SiO2_rho_48x46x50.fou";
// Root of the fuzzers' corpora, built from a directory given at build time; each fuzz target has
// its own folder under it.
const QString kCorpus = QStringLiteral(VYR_FUZZ_DIR "/corpus");

// Pixels that are not the black background.
int LitPixels(const QImage& image) {
    // Only every second row and column is sampled, so the count is about a quarter of the lit
    // pixels. The 0xFFFFFF mask ignores alpha, so only a non-black colour counts.
    int lit = 0;
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0) ++lit;
    return lit;
}

// The broken seeds of the fuzzers' corpora (their valid and odd seeds open).
QStringList CorpusFiles() {
    QStringList files;
    // Seeds are gathered from both reader targets. Only names starting with broken_ are taken,
    // sorted by name, so the order of opening is the same on every run.
    for (const char* target : {"fou_reader", "grd_reader"}) {
        const QDir dir(kCorpus + "/" + target);
        for (const QString& name : dir.entryList({"broken_*"}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

// A few broken maps of our own, so the test means something without the corpora.
QStringList OwnBrokenFiles(testing::AppSandbox& sandbox) {
    // A valid map of size 3 whose values are i + j + k; the files below are cut or spoiled from
    // its text.
    const std::string valid =
        testing::MakeFouText(3, [](int i, int j, int k) { return i + j + k; });
    const QByteArray text = QByteArray::fromStdString(valid);
    QByteArray binary(4096, '\0');
    // A fixed, repeating byte pattern, so the binary file is the same on every run and is not
    // text.
    for (int i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 37 + 11);
    // The last entry is only a path and is never written, so it covers a file that does not exist.
    return {
        sandbox.Write("empty.fou", ""),
        sandbox.Write("cut_in_header.fou", text.left(60)),
        sandbox.Write("cut_in_grid.fou", text.left(text.size() - 20)),
        sandbox.Write("binary.fou", binary),
        sandbox.Write("letters_in_grid.grd", "title\n2 2 2\nx y z w\n"),
        sandbox.dir.filePath("does_not_exist.fou"),
    };
}

// 100 MB of random bytes, written in 1 MB blocks.
QString WriteRandomFou(testing::AppSandbox& sandbox) {
    const QString path = sandbox.dir.filePath("random_100MB.fou");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return {};
    // A block of 1 << 20 bytes, refilled with new random words on each of the 100 passes.
    QByteArray block(1 << 20, '\0');
    for (int n = 0; n < 100; ++n) {
        // The buffer is filled as block.size() / 4 words of 32 bits, which covers the whole block.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(block.data()),
                                              block.size() / 4);
        // A short write returns an empty path, which the caller's isEmpty check turns into a
        // failure.
        if (file.write(block) != block.size()) return {};
    }
    return path;
}

}  // namespace

class BadInputTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<testing::AppSandbox> m_sandbox;
    std::unique_ptr<CMainFrame> m_frame;
    // Sampled lit-pixel count of the quartz map right after init; later pictures must keep more
    // than half of it.
    int m_litBefore = 0;

    CVyrView* View() { return m_frame->View(); }
    // Chooses `path` in the next file dialog and runs the menu command `id`.
    void OpenThroughMenu(int id, const QString& path) {
        // The path is queued as the next file dialog answer. The check after trigger() proves the
        // command asked for exactly that answer.
        m_sandbox->answers << path;
        QAction* action = m_frame->Action(id);
        QVERIFY(action && action->isEnabled());
        action->trigger();
        QVERIFY(m_sandbox->answers.isEmpty());
    }
    // The refusal is one message naming the file; the quartz map stays as it was.
    void CheckRefusedAndKept(const QString& path, int secondaryLoaded) {
        const QString name = QFileInfo(path).fileName();
        // Exactly one message per refusal. Clearing it afterwards lets the next open in the same
        // case start from zero.
        QCOMPARE(m_sandbox->messages.size(), 1);
        QVERIFY2(m_sandbox->messages.first().contains(name),
                 qPrintable(m_sandbox->messages.first()));
        m_sandbox->messages.clear();
        // The quartz map must still be in slot 0 with its 48 x 46 x 50 grid, and the secondary
        // slot must be in the state the caller expects.
        QCOMPARE(View()->m_Model[0].m_bLoaded, 1);
        QCOMPARE(View()->m_Model[0].m_Map.m_iNx, 48);
        QCOMPARE(View()->m_Model[0].m_Map.m_iNy, 46);
        QCOMPARE(View()->m_Model[0].m_Map.m_iNz, 50);
        QCOMPARE(View()->m_Model[1].m_bLoaded, secondaryLoaded);
        QCOMPARE(m_frame->windowTitle(), QString(kQuartz) + " - Vyr");
        const int lit = LitPixels(View()->grabFramebuffer());
        // Guards against a refusal that leaves the map loaded but the view blank or mostly blank.
        QVERIFY2(lit > m_litBefore / 2, qPrintable(QString("%1 of %2").arg(lit).arg(m_litBefore)));
    }

  private slots:
    // Runs before every case: a fresh sandbox and frame, with the quartz map opened into slot 0.
    // SetDocument gives the window title that later checks compare against.
    void init() {
        m_sandbox = std::make_unique<testing::AppSandbox>();
        m_frame = std::make_unique<CMainFrame>(0);
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame.get()));
        const QString quartz = m_sandbox->Example(kQuartz);
        QVERIFY(View()->OpenMap(quartz, 0));
        m_frame->SetDocument(quartz);
        m_litBefore = LitPixels(View()->grabFramebuffer());
        // Proves the first drawing really shows the map, so the comparisons in CheckRefusedAndKept
        // mean something.
        QVERIFY(m_litBefore > 100);
        QVERIFY(m_sandbox->messages.isEmpty());
    }
    void cleanup() {
        // The frame is destroyed first, while the sandbox it was made under still exists.
        m_frame.reset();
        m_sandbox.reset();
    }

    void brokenFilesAreRefusedAndTheMapStays() {
        QStringList files = OwnBrokenFiles(*m_sandbox);
        const QStringList corpus = CorpusFiles();
        // Requiring at least 10 seeds makes a missing corpus folder fail instead of passing with
        // only our own files.
        QVERIFY2(corpus.size() >= 10, qPrintable("too few broken seeds under " + kCorpus));
        files += corpus;
        for (const QString& path : files) {
            // Each file is tried both as the primary and as the secondary map. The secondary slot
            // must stay unloaded after every refusal.
            for (int id : {ID_FILE_OPEN, ID_OPEN_SECONDARY}) {
                OpenThroughMenu(id, path);
                CheckRefusedAndKept(path, 0);
                // Stops at the first failure and names the file, instead of piling up follow-on
                // failures.
                if (QTest::currentTestFailed()) {
                    qWarning("while opening %s", qPrintable(path));
                    return;
                }
            }
        }
    }

    // Anything but a regular file is refused before it is opened: a FIFO with
    // no writer would otherwise block the window for good.
    void specialFilesAreRefusedBeforeOpening() {
        const QString fifo = m_sandbox->dir.filePath("pipe.fou");
        // A FIFO with owner-only permissions; mkfifo returns 0 on success.
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        const QString folder = m_sandbox->dir.filePath("folder.fou");
        QVERIFY(QDir().mkdir(folder));
        for (const QString& path : {folder, QString("/dev/null"), fifo}) {
            for (int id : {ID_FILE_OPEN, ID_OPEN_SECONDARY}) {
                OpenThroughMenu(id, path);
                // The exact text is checked here, not only that it names the file.
                QCOMPARE(m_sandbox->messages, QStringList({path + " is not a regular file"}));
                CheckRefusedAndKept(path, 0);
                if (QTest::currentTestFailed()) return;
            }
        }
        // Named on the command line, too.
        OpenStartupMaps(*m_frame, {QFile::encodeName(fifo).toStdString()});
        QCOMPARE(m_sandbox->messages, QStringList({fifo + " is not a regular file"}));
        CheckRefusedAndKept(fifo, 0);
    }

    // Names are passed on as the file system's bytes, UTF-8 or not.
    void aNameThatIsNotUtf8Opens() {
        // The name is built from raw bytes that are not valid UTF-8. It is written through fopen
        // so that no QString conversion touches it.
        const std::string name =
            QFile::encodeName(m_sandbox->dir.path()).toStdString() + "/caf\xe9_\xff.fou";
        {
            QFile source(m_sandbox->Example("tiny_ijk_3x3x3.fou"));
            QVERIFY(source.open(QIODevice::ReadOnly));
            const QByteArray text = source.readAll();
            std::FILE* out = std::fopen(name.c_str(), "wb");
            QVERIFY(out != nullptr);
            QCOMPARE(std::fwrite(text.constData(), 1, text.size(), out), std::size_t(text.size()));
            std::fclose(out);
        }
        OpenStartupMaps(*m_frame, {name});
        QCOMPARE(m_sandbox->messages, QStringList());
        QCOMPARE(View()->m_Model[0].m_Map.m_iNz, 3);
        // Only the ASCII start of the title is checked, since the rest depends on how the bytes
        // are shown.
        QVERIFY(m_frame->windowTitle().startsWith("caf"));
    }

    void levelChangeStillWorksAfterRefusals() {
        // Every broken file is refused first. Their messages are dropped so the final isEmpty
        // check concerns only the level change.
        for (const QString& path : OwnBrokenFiles(*m_sandbox)) OpenThroughMenu(ID_FILE_OPEN, path);
        m_sandbox->messages.clear();
        const QImage before = View()->grabFramebuffer();

        m_frame->Action(ID_LEVEL_CONTROL_PRIMARY)->trigger();
        CLevelControlDlg* dialog = View()->m_pLevelDlgPrimary;
        QVERIFY(dialog->HasWindow());
        const DensityMap& map = View()->m_Model[0].m_Map;
        // Hide the first level and move the second to the middle of the range.
        const float middle = (map.m_fMin + map.m_fMax) / 2;
        dialog->LevelEdit(1)->setText(QString::number(middle));
        dialog->LayerCheck(0)->setChecked(false);
        dialog->ApplyButton()->click();
        // The QTRY macros poll for up to 2 s, because the new levels may be applied after the
        // click returns.
        QTRY_COMPARE_WITH_TIMEOUT(map.m_bLevelVisible[0], 0, 2000);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::abs(map.m_fLevel[1] - middle) < 1e-3f * (map.m_fMax - map.m_fMin), 2000);
        const QImage after = View()->grabFramebuffer();
        QVERIFY(after != before);
        QVERIFY(LitPixels(after) > 0);
        QVERIFY(m_sandbox->messages.isEmpty());
    }

    // The timer covers the whole menu command, so the 1 s limit includes reading and refusing 100
    // MB.
    void hundredMegabytesOfRandomBytesAreRefusedQuickly() {
        const QString path = WriteRandomFou(*m_sandbox);
        QVERIFY(!path.isEmpty());
        QElapsedTimer timer;
        timer.start();
        OpenThroughMenu(ID_FILE_OPEN, path);
        const qint64 ms = timer.elapsed();
        qInfo("100 MB of random bytes refused in %lld ms", static_cast<long long>(ms));
        CheckRefusedAndKept(path, 0);
        QVERIFY2(ms < 1000, qPrintable(QString("took %1 ms").arg(ms)));
    }
};

QTEST_MAIN(BadInputTest)
#include "bad_input_test.moc"
