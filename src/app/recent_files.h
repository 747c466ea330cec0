#pragma once
// The recent-file list of the application's standard settings: the documents
// opened, most recent first, at most four.
#include <QStringList>

namespace vyr {

constexpr int kRecentFileCount = 4;
constexpr const char* kSettingsOrganization = "Local AppWizard-Generated Applications";

// Reads the list from the settings of the application's organisation and name.
QStringList RecentFiles();
// Puts path (made absolute) at the top, drops a duplicate and anything past
// the fourth entry, and stores the list.
void AddRecentFile(const QString& path);

}  // namespace vyr
