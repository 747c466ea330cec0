#pragma once
// "Default levels by σ": whether every newly read map starts with its sigma
// levels instead of 10, 40 and 70 % of its range. Kept in the settings; off
// until the user chooses it in General setup.
namespace vyr {

bool DefaultLevelsBySigma();
void SetDefaultLevelsBySigma(bool on);

}  // namespace vyr
