// Ending the program: Exit and the close box end the event loop with status 0
// while level dialogs are open. Each case runs in a child process of this test
// program, so that a loop that never ends cannot hang the test itself.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include "app/commands.h"
#include "app/level_control_dlg.h"
#include "app/main_frame.h"
#include "app/vyr_view.h"
#include "app_support.h"

using namespace vyr;

namespace {

constexpr const char* kChildFlag = "--exit-child";

// The child: a map read, both dialogs requested (the secondary one has no
// map), the primary one open; then the frame is closed as `how` says and the
// event loop runs until the program ends. Returns the loop's exit status.
int RunChild(const QString& how) {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    const QString map = sandbox.WriteMap(
        "m.fou", 6, [](int i, int j, int k) { return static_cast<float>(i + j + k); });
    if (!frame.View()->OpenMap(map, 0)) return 10;
    frame.show();
    frame.OnCommand(ID_LEVEL_CONTROL_PRIMARY);
    if (!frame.View()->m_pLevelDlgPrimary->isVisible()) return 11;
    if (how == "dialog-active") frame.View()->m_pLevelDlgPrimary->activateWindow();
    QTimer::singleShot(200, &frame, [&frame, how] {
        if (how == "close-box")
            frame.windowHandle()->close();  // what the window manager's close asks for
        else
            frame.OnCommand(ID_APP_EXIT);
    });
    return QApplication::exec();
}

}  // namespace

class ExitTest : public QObject {
    Q_OBJECT

  private slots:
    void endsWithStatusZeroWhileALevelDialogIsOpen_data();
    void endsWithStatusZeroWhileALevelDialogIsOpen();
};

void ExitTest::endsWithStatusZeroWhileALevelDialogIsOpen_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Exit") << "exit";
    QTest::newRow("Exit with the dialog active") << "dialog-active";
    QTest::newRow("close box") << "close-box";
}

void ExitTest::endsWithStatusZeroWhileALevelDialogIsOpen() {
    QFETCH(QString, how);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {kChildFlag, how});
    QVERIFY(child.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    const bool ended = child.waitForFinished(15000);
    if (!ended) {
        child.kill();
        child.waitForFinished();
    }
    QVERIFY2(ended, "the program was still running 15 s after Exit");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    qInfo("ended %lld ms after the start", static_cast<long long>(clock.elapsed()));
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == kChildFlag) return RunChild(QString(argv[2]));
    ExitTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "exit_test.moc"
