#pragma once
// Where the scenarios that come with the simulator are: "share/orva-cz/scenarios" beside the
// folder of the executable, both installed (/usr/bin and /usr/share) and in the build folder,
// which copies them there.
#include <QString>
#include <QStringList>

namespace orva::sim {

QString scenarioFolder(const QString &exeDir);

// The scenario file --scenario names: an existing file as it is; else, for a bare name, NAME or
// NAME.txt in the folder. Empty when neither exists.
QString findScenario(const QString &nameOrPath, const QString &folder);

// The *.txt files of the folder, by name.
QStringList listScenarios(const QString &folder);

} // namespace orva::sim
