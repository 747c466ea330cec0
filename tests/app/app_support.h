#pragma once
// Shared set-up of the viewer's window tests: settings and log in a temporary
// folder, message boxes recorded instead of shown, file dialogs answered from
// a queue, and small map files.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "../view/test_maps.h"
#include "app/dialog_hooks.h"

namespace vyr::testing {

class AppSandbox {
  public:
    AppSandbox() {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir.path());
        qputenv("VYR_LOG", QFile::encodeName(LogPath()));
        SetMessageShower([this](QWidget*, const QString& text) { messages << text; });
        SetFileChooser([this](QWidget*, const FileDialogSpec& spec) {
            specs << spec;
            return answers.isEmpty() ? QString() : answers.takeFirst();
        });
    }
    ~AppSandbox() {
        SetMessageShower({});
        SetFileChooser({});
    }

    // Writes a file into the sandbox and returns its path.
    QString Write(const QString& name, const QByteArray& text) {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }
    QString WriteMap(const QString& name, int n, const std::function<float(int, int, int)>& value) {
        return Write(name, QByteArray::fromStdString(MakeFouText(n, value)));
    }
    QString Example(const QString& name) const { return QDir(VYR_EXAMPLES_DIR).filePath(name); }
    // The log's path is taken once per process, so all sandboxes share one.
    static QString LogPath() {
        static QTemporaryDir logDir;
        return logDir.filePath("Vyr.log");
    }
    QByteArray Log() const {
        QFile file(LogPath());
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

    QTemporaryDir dir;
    QStringList messages;
    QStringList answers;  // paths the next file dialogs choose; empty: cancelled
    QList<FileDialogSpec> specs;
};

}  // namespace vyr::testing
