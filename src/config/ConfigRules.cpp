#include "ConfigRules.h"
#include "Numbers.h"
#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace orva {

float readDecimalBox(const QString &text)
{
    return TextToNumber(text);
}

int32_t readWholeBox32(const QString &text)
{
    const double v = leadingNumber(text);
    return int32_t(std::clamp<int64_t>(roundHalfEven(v), INT32_MIN, INT32_MAX));
}

int16_t readWholeBox(const QString &text)
{
    return int16_t(std::clamp<int32_t>(readWholeBox32(text), INT16_MIN, INT16_MAX));
}

float takeDecimal(const QString &text, const QString &shown, float stored)
{
    return text == shown ? stored : readDecimalBox(text);
}

namespace cfgrule {

int16_t secondaryTestRate(int value) { return int16_t(qBound(400, value, 600)); }

int16_t interval(int value) { return int16_t(value < 0 ? 1 : qMin(value, int(INT16_MAX))); }

int32_t upsMinutes(int64_t value) { return int32_t(value <= 0 ? 1 : std::min<int64_t>(value, 9999)); }

int16_t serviceMeasureTime(int value) { return int16_t(qMin(value, 16382)); }

int16_t adcChannels(bool option1024) { return option1024 ? 4096 : 256; }

bool adcOption1024(int16_t stored) { return stored != 256; }

int16_t detectorShown(int16_t stored) { return stored == 1 || stored == 2 ? stored : 0; }

float quantileOfRow(int row)
{
    static const float values[] = {2.326f, 1.645f, 1.282f};
    return row >= 0 && row < 3 ? values[row] : 0.0f;
}

int rowOfQuantile(float value)
{
    for (int row = 0; row < 3; ++row)
        if (std::fabs(value - quantileOfRow(row)) < 0.0005f)
            return row;
    return -1;
}

} // namespace cfgrule

} // namespace orva
