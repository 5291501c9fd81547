#pragma once
// The service scan of "Měření VN": the high voltage of the main or of the secondary detector
// stepped between chosen limits, each point counted and shown in the plateau window.
namespace orva {

class AppContext;
class PlateauModel;

struct HvScanSettings {
    bool secondary = false;   // "Vedlejší detektor": guard voltage, secondary channel
    int minimum = 400;
    int maximum = 1500;
    int step = 11;
    int seconds = 10;         // below 1: 10
};

// The step a scan uses: at most a fifth of the range, so that a scan has at least five steps.
int hvScanStep(int minimum, int maximum, int step);

struct HvScanResult {
    int step = 0;             // the step used (the dU box shows it)
    bool badLimits = false;   // no positive step: the limits message, nothing sent
    bool refused = false;     // a limit outside the detector's range: its message, nothing sent
    int points = 0;           // points counted
    bool failed = false;      // a command or a count failed: the scan ended at that point
};

// Ends with RunState 2 (also when the scan ran through). Points beyond the 100th are shown in the
// grid and the chart but not kept for the analysis or the file.
HvScanResult runHvScan(AppContext &ctx, PlateauModel &model, const HvScanSettings &settings);

// "S&TOP": a running count is stopped; the scan ends at its next check.
void stopHvScan(AppContext &ctx);

} // namespace orva
