#pragma once
// A hand-made AUTOMAT.CFG. Every field is written at an offset spelled out here (not taken from
// the program's layout table), with values that pass every check unchanged, so reading and
// writing it back must give the same bytes. Bytes the format never writes hold 0xEE.
#include "ByteRecord.h"
#include <QByteArray>
#include <QString>

namespace orva::test {

inline QByteArray configFixture(const QByteArray &settings = "9600,O,8,1")
{
    QByteArray b(4097, '\xEE');
    ByteWriter w(b);
    w.i16(0, 3);      // PortNumber
    w.i16(2, 1);      // Detector: scintillation
    w.i16(4, 12);     // PlanchetCount
    w.i16(6, 450);    // SecondaryTestRate
    w.i16(8, 30);     // SecondaryTestTime
    for (int n = 1; n <= 5; ++n) {   // standard records 1..5, 46 bytes from 10
        const int base = 10 + 46 * (n - 1);
        w.f32(base + 0, 1.5f * float(n));                                   // activity
        w.raw(base + 4, QByteArray("STD-") + QByteArray::number(n) + QByteArray(15, ' '));   // name, 20
        w.raw(base + 24, QByteArray("0") + QByteArray::number(n) + ".02.2025");  // date, 10
        w.f32(base + 34, 0.1f * float(n));   // efficiency
        w.f32(base + 38, 100.0f + float(n)); // plateau length
        w.f32(base + 42, 0.5f * float(n));   // relative slope
    }
    // Record 3's name: "Č" (0xC8 in CP1250) and 0x98, a byte CP1250 has no character for.
    w.raw(10 + 46 * 2 + 4, QByteArray("\xC8" "STD-3\x98") + QByteArray(13, ' '));
    w.raw(249, "KOPRA");   // ServicePassword
    w.i16(257, 30);        // HvSettleTime
    const int16_t windows[16] = {10, 200, 5, 300, 20, 400, 21, 401, 30, 500, 31, 501, 2, 900, 3, 901};
    for (int i = 0; i < 16; ++i)
        w.i16(259 + 2 * i, windows[i]);   // eight windows, lower then upper
    w.i16(291, 5);      // CurrentMethod
    w.i16(293, 1750);   // MainHv
    w.i16(295, 850);    // GuardHv
    w.i16(297, -1);     // AlphaBetaHandover
    const float floats1[10] = {0.25f, 0.45f, 1.5f, 2.0f, 25.0f, 0.0287f, 1.25f, 0.4154f, 0.5f, 14.8f};
    for (int i = 0; i < 10; ++i)
        w.f32(299 + 4 * i, floats1[i]);   // MeasuredAlphaEfficiency .. KclActivity
    w.raw(339, QByteArray("ab\x01" "cd", 5));                           // spare text, 5
    w.raw(344, QByteArray("spare-two") + QByteArray(11, '\0'));        // spare text, 20
    w.raw(364, QByteArray("spare-three") + QByteArray(9, ' '));        // spare text, 20
    w.i16(385, 1700);   // ProportionalHv
    w.i16(387, 820);    // ScintillationHv
    w.i16(391, 1);      // SecondaryChannelOn
    w.i16(393, 40);     // EvacuationTime
    w.i16(395, 50);     // FillingTime
    const float floats2[6] = {100.0f, 35.0f, 25.0f, 1.645f, 1.282f, 0.9f};
    for (int i = 0; i < 6; ++i)
        w.f32(397 + 4 * i, floats2[i]);   // TrevTime .. ChemicalYield

    // Tail.
    w.i16(421, -1);   // WaitForOperator
    const int16_t limits[8] = {100, 1200, 600, 4000, 700, 4500, 400, 1400};
    for (int i = 0; i < 8; ++i)
        w.i16(423 + 2 * i, limits[i]);   // Alfa 4, Alfa 5, Beta, secondary (min, max)
    w.f32(439, 0.03f);   // P5UraniumMass
    w.f32(443, 0.04f);   // P5UraniumActivity
    w.i16(447, -1);      // OfferTrev
    w.i16(449, 0);       // WaitForOperatorAlpha
    const int16_t mainHv[5] = {1600, 810, 1800, 820, 1650}, secHv[5] = {900, 910, 920, 930, 940};
    for (int i = 0; i < 5; ++i) {
        w.i16(451 + 2 * i, mainHv[i]);
        w.i16(461 + 2 * i, secHv[i]);
    }
    w.i16(471, -1);      // ReportPerStandard
    w.i16(473, 256);     // AdcChannels
    w.i32(475, 120);     // UpsMinutes
    w.i16(479, -1);      // OfferPb210
    w.i16(481, -1);      // UpsWatch
    w.f32(483, 0.35f);   // Pb210Efficiency
    const int L = int(settings.size());
    w.i16(487, int16_t(L));
    w.raw(489, settings);
    const int t = 489 + L;   // the fields below move with L
    w.i16(t + 0, 32);   // ChangerCapacity
    const float unc[6] = {0, 0.1f, 0, 0.2f, 0, 0.3f};
    for (int i = 0; i < 6; ++i)
        w.f32(t + 2 + 4 * i, unc[i]);   // MethodUncertainty 1..6
    w.i16(t + 26, -1);      // OfferBetaAlfa
    w.i16(t + 28, 0);       // OfferPo210
    w.f32(t + 30, 5.5f);    // Po210TracerActivity
    w.i16(t + 34, 50);      // TREV limit min
    w.i16(t + 36, 900);     // TREV limit max
    w.i16(t + 38, -1);      // OfferAerosol
    w.i16(t + 40, -1);      // SaveSpectra
    w.i16(t + 42, 20);      // ServiceMeasureTime
    w.i16(t + 44, -1);      // OfferBeta7613
    w.i16(t + 46, 0);       // OfferRadium
    w.f32(t + 48, 0.12f);   // RadiumEfficiency
    w.f32(t + 52, 0.5f);    // RadiumBackgroundRate
    w.f32(t + 56, 3600);    // RadiumBackgroundTime
    w.i32(t + 60, 0x123456);   // WindowBackColor
    const int r6 = t + 64;     // standard record 6 body
    w.f32(r6 + 0, 9.5f);
    w.raw(r6 + 4, QByteArray("SR90-6") + QByteArray(14, ' '));
    w.raw(r6 + 24, "06.06.2026");
    w.f32(r6 + 34, 0.6f);
    w.f32(r6 + 38, 160);
    w.f32(r6 + 42, 1.6f);
    w.i16(r6 + 46, 5000);   // record 6 main HV (no write rule for it)
    w.i16(r6 + 48, 950);    // record 6 secondary HV
    w.i16(4095, 60);        // MeasureInterval
    return b;
}

} // namespace orva::test
