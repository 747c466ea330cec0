/*
 * Stores the recent-file list in QSettings under one group, with keys File1 to File4. Reading
 * skips empty entries, and writing sets or removes all four keys.
 */
#include "app/recent_files.h"

#include <QFileInfo>
#include <QSettings>

namespace vyr {

namespace {

constexpr const char* kGroup = "Recent File List";

// Keys are one-based: n = 0 gives "File1".
QString Key(int n) {
    return QString("File%1").arg(n + 1);
}

}  // namespace

QStringList RecentFiles() {
    QSettings settings;
    settings.beginGroup(kGroup);
    QStringList list;
    for (int n = 0; n < kRecentFileCount; ++n) {
        const QString entry = settings.value(Key(n)).toString();
        if (!entry.isEmpty()) list << entry;
    }
    return list;
}

void AddRecentFile(const QString& path) {
    // Paths are made absolute, so one file opened through different relative paths is stored as
    // one entry.
    const QString entry = QFileInfo(path).absoluteFilePath();
    QStringList list = RecentFiles();
    list.removeAll(entry);
    list.prepend(entry);
    while (list.size() > kRecentFileCount) list.removeLast();
    QSettings settings;
    settings.beginGroup(kGroup);
    // Keys past the list's end are removed: a two-entry list writes File1 and File2 and removes
    // File3 and File4.
    for (int n = 0; n < kRecentFileCount; ++n) {
        if (n < list.size())
            settings.setValue(Key(n), list[n]);
        else
            settings.remove(Key(n));
    }
}

}  // namespace vyr
