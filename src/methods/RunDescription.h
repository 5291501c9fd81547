#pragma once
// How the series run of each method window differs from the common sequence. The run itself is
// written once; everything a window does its own way is a field here, given by the method's record.
#include "HvCommand.h"
#include <QString>
#include <QStringList>

namespace orva {

struct AutomatConfig;

enum class FirstRowRule {
    Question,        // ask for the first planchet, prompt ends "Zrušit ..."
    QuestionClose,   // the same with "Zavřít ..."
    RestartNotice,   // tell that the series restarts at planchet 1 (BETA-ALFA, aerosols)
    AlwaysOne        // no question, start at 1
};

enum class SerRule { Skip, StatusText, StatusAndMessage };

// The first line of the high-voltage question.
enum class HvPrompt { Standard, MainAndGuard, NoFirstLine, NoWorkingPointMethod, Automatic };

// Status text and wait after the high-voltage dialogue.
enum class SettleRule {
    LongText,        // "... se ustaluje, čekejte prosím", HvSettleTime
    ShortTextLong,   // "... [V]", HvSettleTime on row 1, 2 s when starting above row 1
    ShortText        // "... [V]", 2 s
};

enum class EfficiencyTarget { None, Alpha, Beta };

// The guard-voltage search after a plateau standard's working point.
enum class PlateauGuard {
    None,
    WithRecord,     // search, analyse again, the record's guard voltage into AUTOMAT.CFG
    Proportional    // search when the detector is proportional
};

enum class RunVariant { Common, BetaAlfa, Aerosol };

struct RunDescription {
    int methodId = 0;                 // filled in from the method's catalogue entry
    RunVariant variant = RunVariant::Common;

    // --- row loop ---
    FirstRowRule firstRow = FirstRowRule::Question;
    bool reentryLog = false;          // "Opakovani inic " line on a second entry
    bool initOnEntry = false;         // operation 8 on the first entry
    QStringList measuredCodes{};
    QStringList perRowEvalCodes{};      // evaluation with dr_vyh = 1 after these rows
    SerRule ser = SerRule::Skip;
    int countColumnBase = 14;         // count of repeat k goes to countColumnBase + k
    bool clearCountColumn = false;    // the count cell is emptied before it is written
    int totalColumn = 10;
    QString totalFormat = QStringLiteral("####0");
    int noteColumn = 3;               // the description, with the run's notes after it
    QString repeatFormat = QStringLiteral("###0");   // repeats written back after a stop
    bool finalEvaluation = true;
    bool showEnded = false;           // "Měření ukončeno" at the end
    bool pcEndNote = false;           // RunState 4 after a repeat: note and go on
    bool planchetEveryRow = false;    // CurrentPlanchet follows every row reached
    bool time32 = false;              // time read as a 32-bit value, halves to even
    bool keepRunState = false;        // RunState left as it is at the end
    bool planchetFromHeader = false;  // planchet number from column 0
    bool startDateColumn = false;     // date and time of the start into column 10
    bool saveBeforeFinal = false;     // SaveTable once more before the final evaluation
    bool continueOnError = false;     // a run error leaves RunState as it is
    bool errorBox = false;            // a run error is shown in a box titled "Chyba..."
    // What a failed command leaves in the row it was measuring.
    bool notesCommandFailure = false; // the failure text ("PC-ORVA (...)") into column 3

    // --- working point ---
    int standardRecord = 0;           // the record of the standard table the run takes its
                                      // voltages from (1..6); 0: it keeps the present ones
    bool minimizePlateauAtEnd = false;   // the plateau window goes away when the series ends
    int plateauCode = 0;              // plateauCodeOf(methodId), filled in with it; 0: the run
                                      // measures no standard rows
    QStringList standardCodes{};        // codes on row 1 that suppress the dialogue
    QString plateauExtension{};
    HvPrompt prompt = HvPrompt::Standard;
    HvCommand yesMain = HvCommand::ByDetector;
    bool yesGuardAndWait = true;
    HvCommand fileMain = HvCommand::ByDetector;
    QString plateauFilter{};
    QString plateauFolder{};            // below the program folder; empty = the program folder
    EfficiencyTarget efficiencyTarget = EfficiencyTarget::None;
    int sampleConstantColumn = 0;     // 0: none
    float AutomatConfig::*sampleConstant = nullptr;   // what goes into that column
    bool sampleConstantBeforeQuestion = false;
    SettleRule settle = SettleRule::ShortText;

    // Plateau-standard rows (measured by the working-point part).
    QString plateauCaption{};
    int recordsCompared = 5;
    int defaultRecord = 1;            // 0: "Není definován etalon ..." and no record
    int standardCountsColumn = 0;
    int standardEfficiencyColumn = 0;
    bool noWorkingPointAtMin = false;
    HvCommand plateauMain = HvCommand::ByDetector;
    bool plateauMainProportionalOnly = false;   // no main-voltage command without a proportional detector
    bool plateauOfferFirst = true;    // the first analysis offers to store its results
    PlateauGuard plateauGuard = PlateauGuard::None;
    int plateauTrevColumn = 0;        // TrevEfficiency into this column of "VZO" rows; 0: none
    bool plateauSettleText = false;   // settle with the status text and HvSettleTime (else the
                                      // ten-minute wait of a proportional detector)

    // Spectrum-standard rows ("SPE"): afterwards the settle text and a wait of HvSettleTime (else
    // the ten-minute wait on a proportional detector); the column MeasuredAlphaEfficiency goes to.
    bool spectrumSettleText = false;
    int spectrumEfficiencyColumn = 0;   // 0: none

    bool measures(const QString &code) const { return measuredCodes.contains(code); }
    bool isStandard(const QString &code) const { return standardCodes.contains(code); }
    bool measuresStandards() const { return plateauCode != 0; }
};

// The file-dialog filters and captions several runs share.
namespace runs {
inline const QString AnyPlateauFilter = QStringLiteral("Plato (*.pl*)|*.pl*|Všechny soubory (*.*)|*.*");
inline const QString AlphaPlateauFilter = QStringLiteral("Plato (*.pla)|*.pla|Všechny soubory (*.*)|*.*");
inline const QString BetaPlateauFilter = QStringLiteral("Plato (*.plb)|*.plb|Všechny soubory (*.*)|*.*");
inline const QString ProportionalPlateauFilter = QStringLiteral("Plato (*.plp)|*.plp|Všechny soubory (*.*)|*.*");
inline const QString BothWorkingPointsCaption = QStringLiteral("Nastavení pracovních bodů detektorů");
inline const QString OneWorkingPointCaption = QStringLiteral("Nastavení pracovního bodu ");
} // namespace runs

// The description of a method window's run; nullptr for a method without a run.
const RunDescription *runDescriptionFor(int methodId);

} // namespace orva
