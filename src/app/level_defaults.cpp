/*
 * Reads and writes the "Default levels by σ" choice as a boolean under one QSettings key; it is
 * off when the key is absent.
 */
#include "app/level_defaults.h"

#include <QSettings>

namespace vyr {

namespace {

constexpr const char* kKey = "Settings/DefaultLevelsBySigma";

}  // namespace

bool DefaultLevelsBySigma() {
    return QSettings().value(kKey, false).toBool();
}

void SetDefaultLevelsBySigma(bool on) {
    QSettings().setValue(kKey, on);
}

}  // namespace vyr
