// The element table's own warnings reach the window as messages. The table is
// looked up beside the program, so each case runs a copy of this test program
// in a folder of its own, beside a table made for the case.
#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <cstdio>

#include "app/main_frame.h"
#include "app/vyr_view.h"
#include "app_support.h"

using namespace vyr;

namespace {

constexpr const char* kChildFlag = "--table-child";

// The child: the window as the program makes it; once its event loop has run
// a while, the messages shown, one a line, on standard output.
int RunChild() {
    testing::AppSandbox sandbox;
    CMainFrame frame(0);
    frame.show();
    for (int wait = 0; wait < 30 && sandbox.messages.isEmpty(); ++wait) QTest::qWait(100);
    for (const QString& message : sandbox.messages) std::printf("%s\n", qPrintable(message));
    std::printf("startup error: %s\n", frame.View()->StartupError().c_str());
    return 0;
}

// Element rows in the table's columns: number, radius, symbol.
QByteArray Rows(int first, int count) {
    QByteArray text = "test element table\n";
    for (int n = first; n < first + count; ++n)
        text += QString::asprintf("%4d   77      0      0    0.2   X%-2d          0\n", n, n % 100)
                    .toLatin1();
    return text;
}

}  // namespace

class ElementTableMessagesTest : public QObject {
    Q_OBJECT

  private slots:
    void tableWarningsAreShown_data();
    void tableWarningsAreShown();
};

void ElementTableMessagesTest::tableWarningsAreShown_data() {
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QString>("expected");  // a message that contains this; empty: no message
    QTest::newRow("a sound table") << Rows(1, 120) + "  -1\n" << QString();
    QTest::newRow("more than 199 rows") << Rows(1, 250) << QString("more than 199 elements");
}

void ElementTableMessagesTest::tableWarningsAreShown() {
    QFETCH(QByteArray, table);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString program = dir.filePath("program");
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QFile file(dir.filePath("atompar2.txt"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(table);
    file.close();

    QProcess child;
    child.start(program, {kChildFlag});
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines = QString::fromLocal8Bit(child.readAllStandardOutput()).split('\n');
    QVERIFY2(lines.contains("startup error: "), qPrintable(lines.join('\n')));
    QStringList messages = lines.filter(QRegularExpression("^(?!startup error: ).+"));
    if (expected.isEmpty()) {
        QCOMPARE(messages, QStringList());
    } else {
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].startsWith(file.fileName() + ": line "), qPrintable(messages[0]));
        QVERIFY2(messages[0].contains(expected), qPrintable(messages[0]));
    }
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == kChildFlag) return RunChild();
    ElementTableMessagesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "element_table_messages_test.moc"
