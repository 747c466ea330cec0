// "Save BMP" and "Save POV-Ray input" through the view: the "Save Image"
// dialog, the file dialog, the picture drawn off-screen in a context of its
// own, and the window left as it was.
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "app/dialog_hooks.h"
#include "app/export_offscreen.h"
#include "app/save_image_dlg.h"
#include "app/vyr_view.h"
#include "export/pov_writer.h"
#include "modal_helper.h"
#include "model/data_files.h"
#include "view/camera.h"

using namespace vyr;

namespace {

const QString kQuartz = QStringLiteral(VYR_EXAMPLES_DIR "/quartz_SiO2_rho_48x46x50.fou");

// Reads a little-endian 32-bit value at byte `at`. The top byte is widened to uint32 before the
// shift by 24, so it never shifts into the sign bit of an int.
std::uint32_t U32(const QByteArray& b, int at) {
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8 |
           static_cast<std::uint8_t>(b[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t U16(const QByteArray& b, int at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      static_cast<std::uint8_t>(b[at + 1]) << 8);
}

// The BMP's pixels as RGB rows bottom-up without padding, after checking
// every header field and the padding bytes.
std::vector<std::uint8_t> ReadBmp(const QString& path, int width, int height) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray b = file.readAll();
    // BMP rows are padded to a multiple of 4 bytes. For width 641: (24·641 + 31) / 32 = 481 words,
    // so 1924 bytes per row, which is 1923 pixel bytes plus 1 pad byte. For width 1, the row is 4
    // bytes: 3 pixel bytes and 1 pad byte.
    const int rowBytes = ((24 * width + 31) / 32) * 4;
    // Checks a 24-bit uncompressed BMP with a 40-byte info header. It requires the signature, the
    // exact file size, zero reserved fields, the pixel data at offset 54, the given width and a
    // positive height (rows bottom-up), 1 plane, and zero compression, image size, resolutions and
    // palette counts. Any mismatch returns an empty vector.
    const bool headersOk = b.size() == 54 + rowBytes * height && b.startsWith("BM") &&
                           U32(b, 2) == static_cast<std::uint32_t>(b.size()) && U32(b, 6) == 0 &&
                           U32(b, 10) == 54 && U32(b, 14) == 40 &&
                           U32(b, 18) == static_cast<std::uint32_t>(width) &&
                           U32(b, 22) == static_cast<std::uint32_t>(height) && U16(b, 26) == 1 &&
                           U16(b, 28) == 24 && U32(b, 30) == 0 && U32(b, 34) == 0 &&
                           U32(b, 38) == 0 && U32(b, 42) == 0 && U32(b, 46) == 0 && U32(b, 50) == 0;
    if (!headersOk) return {};
    std::vector<std::uint8_t> rgb;
    rgb.reserve(static_cast<std::size_t>(width) * height * 3);
    for (int row = 0; row < height; ++row) {
        const char* p = b.constData() + 54 + static_cast<qsizetype>(row) * rowBytes;
        for (int x = 0; x < width; ++x) {
            // BMP stores each pixel as blue, green, red; the bytes are pushed in reverse to give
            // RGB.
            rgb.push_back(static_cast<std::uint8_t>(p[3 * x + 2]));
            rgb.push_back(static_cast<std::uint8_t>(p[3 * x + 1]));
            rgb.push_back(static_cast<std::uint8_t>(p[3 * x]));
        }
        // Pad bytes must be zero; a non-zero pad rejects the whole file.
        for (int pad = 3 * width; pad < rowBytes; ++pad)
            if (p[pad] != 0) return {};
    }
    return rgb;
}

// Pixels whose green clearly dominates: contours of the primary map's first level.
int GreenPixels(const std::vector<std::uint8_t>& rgb) {
    int count = 0;
    // The i + 2 guard stops before a partial pixel at the end.
    for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
        count += rgb[i + 1] > 150 && rgb[i] < 80 && rgb[i + 2] < 80;
    return count;
}

// The view's size, stereo mode and aspect factors. The defaulted == compares all five, to show
// that an export leaves them untouched.
struct ViewSnapshot {
    int width, height, stereo;
    float aspectX, aspectY;
    bool operator==(const ViewSnapshot&) const = default;
};
ViewSnapshot Snapshot(const CVyrView& v) {
    return {v.m_iWidth, v.m_iHeight, v.m_iStereoMode, v.m_fAspectX, v.m_fAspectY};
}

}  // namespace

class ExportCommandsTest : public QObject {
    Q_OBJECT

  private:
    std::unique_ptr<CVyrView> m_view;
    QStringList m_messages;
    QList<FileDialogSpec> m_fileDialogs;
    QString m_chosenPath;  // what the file dialog returns; empty: cancelled
    QTemporaryDir m_dir;
    QTemporaryDir m_logDir;  // the diagnostic log of the map reads

    void MakeView(int stereoMode, QSize size = QSize(300, 200)) {
        m_view = std::make_unique<CVyrView>(stereoMode);
        m_view->resize(size);
        m_view->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
        QVERIFY(m_view->OpenMap(kQuartz, 0));
        const float turn[3] = {30.0f, -20.0f, 10.0f};
        ApplyScreenRotation(*m_view, turn);
        m_view->m_fZoom = 1.3f;
        m_view->m_fTransX = 0.4f;
        // The same red background that Output passes to the command line as 51,0,0, so both
        // pictures share it.
        m_view->m_fBackground[0] = 51 / 255.0f;  // --background 51,0,0
        m_view->update();
    }

    // The picture of `vyr --output` of the quartz map at `size` ("WxH"),
    // with the view made by MakeView (but its translation) and the options
    // `picture`; empty when it failed.
    std::vector<std::uint8_t> Output(const QString& size, const QStringList& picture) {
        const QString path = m_dir.filePath("output.bmp");
        QFile::remove(path);
        QProcess vyr;
        // The options mirror MakeView: the same rotation, zoom and background, but not the
        // translation. The options in `picture` come before "--", which ends the options ahead of
        // the map path.
        vyr.start(QCoreApplication::applicationDirPath() + "/vyr",
                  QStringList{"--output", path, "--size", size, "--rotate", "30,-20,10", "--zoom",
                              "1.3", "--background", "51,0,0"} +
                      picture + QStringList{"--", kQuartz});
        // A timeout or non-zero exit prints the child's stderr and returns empty. An empty result
        // also comes from a file that ReadBmp rejects.
        if (!vyr.waitForFinished(60000) || vyr.exitCode() != 0) {
            qWarning("%s", vyr.readAllStandardError().constData());
            return {};
        }
        const QStringList wh = size.split('x');
        return ReadBmp(path, wh[0].toInt(), wh[1].toInt());
    }

    // Runs "Save BMP", typing width and height into the "Save Image" dialog
    // (a null text cancels it). Returns the messages its OK met.
    QStringList SaveBmp(const QString& width, const QString& height) {
        QStringList refusals;
        // The handler receives the modal widget opened by OnSaveBmp. It must be a CSaveImageDlg
        // that starts at 640 x 480. Only a null width cancels; an empty string is typed like any
        // other text.
        WhenModal([&, width, height](QWidget* modal) {
            auto* dialog = qobject_cast<CSaveImageDlg*>(modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->WidthEdit()->text(), QString("640"));
            QCOMPARE(dialog->HeightEdit()->text(), QString("480"));
            if (width.isNull()) return dialog->reject();
            dialog->WidthEdit()->setText(width);
            dialog->HeightEdit()->setText(height);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            // A dialog still visible after OK means it refused the input. The messages it showed
            // become the return value, so an accepted save returns an empty list.
            if (dialog->isVisible()) {  // refused: note why, then cancel
                refusals = m_messages;
                m_messages.clear();
                dialog->reject();
            }
        });
        m_view->OnSaveBmp();
        return refusals;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid() && m_logDir.isValid());
        // Set once before any view exists, so the diagnostic log of the map reads goes to the
        // temporary folder.
        qputenv("VYR_LOG", QFile::encodeName(m_logDir.filePath("Vyr.log")));
    }
    void init() {
        m_messages.clear();
        m_fileDialogs.clear();
        // Every message box and file dialog goes to these hooks. Messages are collected, and the
        // file dialog returns m_chosenPath. cleanup resets both hooks to empty functions.
        SetMessageShower([this](QWidget*, const QString& text) { m_messages << text; });
        SetFileChooser([this](QWidget*, const FileDialogSpec& spec) {
            m_fileDialogs << spec;
            return m_chosenPath;
        });
    }
    void cleanup() {
        m_view.reset();
        SetMessageShower({});
        SetFileChooser({});
    }

    void saveImageDialogRefusals_data() {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("message");
        QTest::newRow("width no integer") << "12a"
                                          << "480"
                                          << "Please enter an integer.";
        QTest::newRow("width 0") << "0"
                                 << "480"
                                 << "Please enter an integer between 1 and 5000.";
        QTest::newRow("width 5001") << "5001"
                                    << "480"
                                    << "Please enter an integer between 1 and 5000.";
        QTest::newRow("height empty") << "640"
                                      << ""
                                      << "Please enter an integer.";
        QTest::newRow("height -1") << "640"
                                   << "-1"
                                   << "Please enter an integer between 1 and 5000.";
        // Width is checked before height: a bad width gives its own message, even though height 0
        // is also bad.
        QTest::newRow("both bad: width first") << "x"
                                               << "0"
                                               << "Please enter an integer.";
    }
    void saveImageDialogRefusals() {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, message);
        MakeView(0);
        m_chosenPath = m_dir.filePath("refused.bmp");
        // Each refusal yields exactly one message, and the dialog is then cancelled, so no file
        // dialog follows.
        QCOMPARE(SaveBmp(width, height), QStringList({message}));
        QVERIFY(m_fileDialogs.isEmpty());  // cancelled: no file dialog
        QVERIFY(!QFile::exists(m_chosenPath));
    }

    void cancelledFileDialogWritesNothing() {
        MakeView(0);
        m_chosenPath.clear();
        QCOMPARE(SaveBmp("640", "480"), QStringList());
        QCOMPARE(m_fileDialogs.size(), 1);
        QVERIFY(m_fileDialogs[0].save);
        QCOMPARE(m_fileDialogs[0].initialName, QString("Vyrimage.bmp"));
        // The filter is stored in pipe form and ends with "| |". QtFilterFromPipes turns it into
        // the ";;" form and drops the trailing empty pair.
        QCOMPARE(
            m_fileDialogs[0].filter,
            QString("Bitmap Files (*.bmp)|*.bmp|PNG Files (*.png)|*.png|All Files (*.*)|*.*| |"));
        QCOMPARE(QtFilterFromPipes(m_fileDialogs[0].filter),
                 QString("Bitmap Files (*.bmp);;PNG Files (*.png);;All Files (*.*)"));
        QCOMPARE(m_fileDialogs[0].defaultSuffix, QString("bmp"));
        QVERIFY(QDir(m_dir.path()).isEmpty());
        QVERIFY(m_messages.isEmpty());
    }

    // The picture of the dialog path is the picture of `vyr --output` with
    // the window's picture options (multisampled, lines scaled against the
    // 640 x 480 window), pixel for pixel, and the window goes on drawing as
    // before, in every stereo mode (the picture is mono).
    void pictureMatchesOutputAndWindowIsKept_data() {
        QTest::addColumn<int>("stereo");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        // 641 is odd, so each row has one pad byte; 1 x 1 is the smallest size; 1280 x 960 is
        // twice the window.
        QTest::newRow("mono 641 x 480") << 0 << 641 << 480;
        QTest::newRow("rows 1 x 1") << 2 << 1 << 1;
        QTest::newRow("columns 1280 x 960") << 3 << 1280 << 960;
    }
    void pictureMatchesOutputAndWindowIsKept() {
        QFETCH(int, stereo);
        QFETCH(int, width);
        QFETCH(int, height);
        MakeView(stereo, QSize(640, 480));
        // Output has no translation option, so the window's translation is zeroed to let the two
        // pictures match.
        m_view->m_fTransX = 0;  // a translation has no --output option
        m_view->update();
        QCOMPARE(m_view->m_iStereoMode, stereo);
        const QImage before = m_view->grabFramebuffer();
        QCOMPARE(m_view->m_iWidth, 640);
        QCOMPARE(m_view->m_iHeight, 480);
        const ViewSnapshot state = Snapshot(*m_view);
        m_chosenPath = m_dir.filePath(QString("picture_%1.bmp").arg(stereo));

        QCOMPARE(SaveBmp(QString::number(width), QString::number(height)), QStringList());
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("\n")));
        // Expected file size, for example 54 + 1924 · 480 = 923574 bytes for 641 x 480.
        QCOMPARE(QFileInfo(m_chosenPath).size(), 54 + ((24 * width + 31) / 32) * 4 * height);
        const std::vector<std::uint8_t> saved = ReadBmp(m_chosenPath, width, height);
        QVERIFY(!saved.empty());
        // Neither the view's state nor its drawing may change because of the export, in any stereo
        // mode.
        QVERIFY(Snapshot(*m_view) == state);
        QCOMPARE(m_view->grabFramebuffer(), before);

        const QString size = QString("%1x%2").arg(width).arg(height);
        const QStringList picture = {"--samples", QString::number(kExportSamples), "--scale-lines"};
        // The export must equal, byte for byte, the command-line picture with kExportSamples
        // samples and --scale-lines.
        QVERIFY(saved == Output(size, picture));
        if (width > 1) {
            // Not a blank picture: the contours of the first level (green)
            // were compiled and drawn in the export's own context.
            QVERIFY2(GreenPixels(saved) > 100, qPrintable(QString::number(GreenPixels(saved))));
        }
        if (width == 1280) {
            // Twice the window: wider lines than the one-sample picture of
            // unscaled lines (about 1.5 times its green pixels, the edges
            // of the wider lines being blended).
            const std::vector<std::uint8_t> plain = Output(size, {});
            QVERIFY(!plain.empty() && plain != saved);
            // The threshold is 5/4 of the plain picture's green count, below the expected ratio of
            // about 1.5.
            QVERIFY2(GreenPixels(saved) > 5 * GreenPixels(plain) / 4,
                     qPrintable(
                         QString("%1 against %2").arg(GreenPixels(saved)).arg(GreenPixels(plain))));
        }
        QCOMPARE(m_view->grabFramebuffer(), before);
    }

    void pngByName() {
        MakeView(0);
        m_chosenPath = m_dir.filePath("picture.PNG");
        QCOMPARE(SaveBmp("320", "240"), QStringList());
        QVERIFY(m_messages.isEmpty());
        QFile file(m_chosenPath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file starts with the PNG signature, so a .PNG name in upper case still selects PNG.
        QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
        file.close();
        QImage png(m_chosenPath);
        QCOMPARE(png.size(), QSize(320, 240));
        m_chosenPath = m_dir.filePath("picture.bmp");
        QCOMPARE(SaveBmp("320", "240"), QStringList());
        // The PNG and BMP saves of the same view must hold the same pixels once both are converted
        // to RGB32.
        QCOMPARE(png.convertToFormat(QImage::Format_RGB32),
                 QImage(m_chosenPath).convertToFormat(QImage::Format_RGB32));
    }

    // "Same shape as the view", off by default: with it checked, the side
    // typed sets the other to the window's 300 x 200 ratio, and the picture
    // saved has the sizes the dialog shows.
    void sameShapeAsTheView_data() {
        QTest::addColumn<bool>("check");
        QTest::addColumn<QString>("field");  // typed into: "width", "height" or none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("off: the other side stays") << false << "width"
                                                   << "900"
                                                   << "900"
                                                   << "480"
                                                   << "";
        // The view is 300 x 200, a ratio of 1.5. Checking the box fits the height to the width:
        // 640 / 1.5 = 426.67, rounded to 427.
        QTest::newRow("checking fits the height to 640") << true << ""
                                                         << ""
                                                         << "640"
                                                         << "427"
                                                         << "";
        QTest::newRow("width sets the height") << true << "width"
                                               << "900"
                                               << "900"
                                               << "600"
                                               << "";
        QTest::newRow("height sets the width") << true << "height"
                                               << "100"
                                               << "150"
                                               << "100"
                                               << "";
        // 1001 / 1.5 = 667.33, which rounds to 667.
        QTest::newRow("rounded to the nearest") << true << "width"
                                                << "1001"
                                                << "1001"
                                                << "667"
                                                << "";
        // 1 / 1.5 = 0.67; rounded, the result is clamped to at least 1.
        QTest::newRow("never below 1") << true << "width"
                                       << "1"
                                       << "1"
                                       << "1"
                                       << "";
        // Typing "9" first sets the height to 9 / 1.5 = 6. The following "x" makes no integer, so
        // the height keeps 6 and OK refuses the width.
        QTest::newRow("no integer: the other keeps the last") << true << "width"
                                                              << "9x"
                                                              << "9x"
                                                              << "6"
                                                              << "Please enter an integer.";
        // A height of 4000 gives a width of 6000, which is past the 5000 limit, so OK refuses it.
        QTest::newRow("followed past 5000 is refused")
            << true << "height"
            << "4000"
            << "6000"
            << "4000"
            << "Please enter an integer between 1 and 5000.";
    }
    void sameShapeAsTheView() {
        QFETCH(bool, check);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, refusal);
        MakeView(0);
        QCOMPARE(m_view->size(), QSize(300, 200));
        m_chosenPath = m_dir.filePath("shaped.png");
        // Removes any earlier file, so the exists check in refused cases proves that nothing was
        // written.
        QFile::remove(m_chosenPath);
        QStringList refusals;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<CSaveImageDlg*>(modal);
            QVERIFY(dialog != nullptr);
            QCOMPARE(dialog->SameShapeCheck()->text(), QString("Same shape as the view"));
            QVERIFY(!dialog->SameShapeCheck()->isChecked());
            if (check) QTest::mouseClick(dialog->SameShapeCheck(), Qt::LeftButton);
            QCOMPARE(dialog->SameShapeCheck()->isChecked(), check);
            if (!field.isEmpty()) {
                QLineEdit* edit = field == "width" ? dialog->WidthEdit() : dialog->HeightEdit();
                edit->selectAll();
                // Typed key by key so the other side follows each keystroke, which the "9x" row
                // relies on.
                QTest::keyClicks(edit, typed);  // typed key by key, as a user does
            }
            QCOMPARE(dialog->WidthEdit()->text(), width);
            QCOMPARE(dialog->HeightEdit()->text(), height);
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
            if (dialog->isVisible()) {
                refusals = m_messages;
                m_messages.clear();
                dialog->reject();
            }
        });
        m_view->OnSaveBmp();
        if (!refusal.isEmpty()) {
            QCOMPARE(refusals, QStringList({refusal}));
            QVERIFY(!QFile::exists(m_chosenPath));
            return;
        }
        QVERIFY2(refusals.isEmpty() && m_messages.isEmpty(), qPrintable(m_messages.join("\n")));
        QCOMPARE(QImage(m_chosenPath).size(), QSize(width.toInt(), height.toInt()));
    }

    void unwritableFileIsReportedAndKeepsTheOldOne() {
        MakeView(0);
        m_chosenPath = m_dir.filePath("missing_folder/x.bmp");
        // The save gets past the dialog, so SaveBmp returns no refusals. The failure to write
        // shows up as one message naming the path.
        QCOMPARE(SaveBmp("10", "10"), QStringList());
        QCOMPARE(m_messages.size(), 1);
        QVERIFY2(m_messages[0].contains(m_chosenPath), qPrintable(m_messages[0]));
        m_messages.clear();

        // An existing file stays whole when the new one cannot be written.
        m_chosenPath = m_dir.filePath("kept.bmp");
        QFile old(m_chosenPath);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // The folder becomes read-only for its owner. The save is then expected to report kept.bmp
        // and leave the old contents whole.
        QVERIFY(
            QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // The refusal check is skipped only when the folder still reports writable and the process
        // runs as root.
        const bool canStillWrite = QFileInfo(m_dir.path()).isWritable() && geteuid() == 0;
        QCOMPARE(SaveBmp("10", "10"), QStringList());
        // Write permission is given back so that later saves, and the removal of the temporary
        // folder, still work.
        QFile::setPermissions(
            m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        if (!canStillWrite) {  // root writes anywhere: nothing to refuse then
            QCOMPARE(m_messages.size(), 1);
            QVERIFY(m_messages[0].contains("kept.bmp"));
            QVERIFY(old.open(QIODevice::ReadOnly));
            QCOMPARE(old.readAll(), QByteArray("old contents"));
        }
    }

    void povrayFromTheWindow() {
        MakeView(0);
        // The repaint makes LastModelView hold the matrix the window last drew with.
        m_view->grabFramebuffer();  // a repaint: the modelview of the window
        m_chosenPath = m_dir.filePath("scene.pov");
        m_view->OnSavePovray();
        QVERIFY2(m_messages.isEmpty(), qPrintable(m_messages.join("\n")));
        QCOMPARE(m_fileDialogs.size(), 1);
        QCOMPARE(m_fileDialogs[0].initialName, QString("Vyr.pov"));
        QCOMPARE(m_fileDialogs[0].filter,
                 QString("POV-ray input file (*.pov)|*.pov|All Files (*.*)|*.*| |"));
        QCOMPARE(m_fileDialogs[0].defaultSuffix, QString("pov"));
        QVERIFY(m_fileDialogs[0].save);

        // The file written with the header beside the program and the
        // modelview of the view's state.
        float modelview[16];
        // The matrix computed from the view's state must match the one last drawn, within 1e-6 for
        // each of the 16 entries.
        ModelViewMatrix(*m_view, modelview);
        for (int i = 0; i < 16; ++i)
            QVERIFY(qAbs(modelview[i] - float(m_view->LastModelView()[i])) < 1e-6f);
        const QString expectedPath = m_dir.filePath("expected.pov");
        // The reference file is written directly by WritePovScene with the header found by
        // FindDataFile. The menu's file must equal it byte for byte.
        const Result expected = WritePovScene(*m_view, modelview, FindDataFile(kPovHeaderName),
                                              expectedPath.toStdString());
        QVERIFY2(expected.ok, expected.error.c_str());
        QFile a(m_chosenPath), b(expectedPath);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const QByteArray written = a.readAll();
        QCOMPARE(written, b.readAll());
        QVERIFY(written.contains("matrix <\n"));
        QVERIFY(written.contains("Map0Level0Color"));

        m_chosenPath.clear();  // cancelled: nothing written
        m_view->OnSavePovray();
        // Still only scene.pov and expected.pov: the cancelled dialog added no file.
        QCOMPARE(QDir(m_dir.path()).entryList(QStringList("*.pov")).size(), 2);
    }
};

QTEST_MAIN(ExportCommandsTest)
#include "export_commands_test.moc"
