#pragma once
// The fields of AUTOMAT.CFG as held in memory while the program runs.
#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

namespace orva {

struct StandardRecord {
    float activity = 0;        // "A [kBq]"
    QString name;              // "Číslo", 20 characters in the file
    QString referenceDate;     // "Referenční datum", 10 characters
    float efficiency = 0;      // "Účin.[1/(Bq.s)]"
    float plateauLength = 0;   // "Délka pl.[V]"
    float relativeSlope = 0;   // "Rel.st.[%]"
    int16_t mainHv = 0;        // "Hlavní U[V]", kept in the tail
    int16_t secondaryHv = 0;   // "Vedlejší U[V]", kept in the tail
};

struct DiscriminatorWindow {
    int16_t lower = 0;
    int16_t upper = 0;
};

struct HvLimit {
    int16_t min = 0;
    int16_t max = 0;
};

// Indexes into AutomatConfig::windows, in file order.
enum WindowIndex {
    WinAlpha4 = 0, WinAlpha4Plateau, WinTrev, WinTrevPlateau,
    WinAlpha5, WinAlpha5Plateau, WinBeta, WinBetaPlateau, WindowCount
};

// Flags are bool here; the file keeps them as -1 and 0.
struct AutomatConfig {
    int16_t portNumber = 0;
    int16_t detector = 0;
    int16_t planchetCount = 0;
    int16_t secondaryTestRate = 0;
    int16_t secondaryTestTime = 0;
    std::array<StandardRecord, 6> standards{};   // StandardTable; record n is standards[n-1]
    QString servicePassword;                     // 5 characters
    int16_t hvSettleTime = 0;
    std::array<DiscriminatorWindow, WindowCount> windows{};
    int16_t currentMethod = 0;
    int16_t mainHv = 0;
    int16_t guardHv = 0;
    int16_t alphaBetaHandover = 0;
    float measuredAlphaEfficiency = 0;
    float measuredBetaEfficiency = 0;
    float p4Factor = 0;
    float p4UraniumMass = 0;
    float p4UraniumActivity = 0;
    float p5Efficiency = 0;
    float p5Factor = 0;
    float betaEfficiency = 0;
    float kclMass = 0;
    float kclActivity = 0;
    // Spare texts at 339 (5), 344 (20), 364 (20): kept as raw bytes so they go back unchanged.
    QByteArray spare1, spare2, spare3;
    int16_t proportionalHv = 0;
    int16_t scintillationHv = 0;
    int16_t secondaryChannelOn = 0;
    int16_t evacuationTime = 0;
    int16_t fillingTime = 0;
    float trevTime = 0;
    float trevEfficiency = 0;
    float trevCounts = 0;
    float quantileAlpha = 0;
    float quantileBeta = 0;
    float chemicalYield = 0;
    int16_t measureInterval = 0;

    // Sequential tail
    bool waitForOperator = false;
    HvLimit hvAlpha4;      // scintillation "Alfa 4"
    HvLimit hvAlpha5;      // proportional "Alfa 5"
    HvLimit hvBeta;        // proportional "Beta"
    HvLimit hvSecondary;   // "VEDLEJŠÍ"
    float p5UraniumMass = 0;
    float p5UraniumActivity = 0;
    bool offerTrev = false;
    bool waitForOperatorAlpha = false;
    bool reportPerStandard = false;   // not set: results follow the standards ("< NDA" and the like)
    int16_t adcChannels = 0;
    int32_t upsMinutes = 0;
    bool offerPb210 = false;
    bool upsWatch = false;
    float pb210Efficiency = 0;
    QString portSettings;
    int16_t changerCapacity = 0;
    std::array<float, 6> methodUncertainty{};
    bool offerBetaAlfa = false;
    bool offerPo210 = false;
    float po210TracerActivity = 0;
    HvLimit hvTrev;        // scintillation "TREV"
    bool offerAerosol = false;
    bool saveSpectra = false;
    int16_t serviceMeasureTime = 0;
    bool offerBeta7613 = false;
    bool offerRadium = false;
    float radiumEfficiency = 0;
    float radiumBackgroundRate = 0;
    float radiumBackgroundTime = 0;
    int32_t windowBackColor = 0;
};

} // namespace orva
