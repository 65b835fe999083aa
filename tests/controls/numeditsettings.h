#pragma once

// How a test sets up a numeric box or its value side, in one row: the same setters exist on
// CNumEdit and CNumEditValue.

#include "controls/numeditvalue.h"

#include <QString>

#include <gtest/gtest.h>

struct Settings
{
    int code;
    double scale;
    double offset;
    int min;
    int max;
    int decimals = 0;
    const char *suffix = "";
    const char *minText = "";
};

inline const Settings GAIN{NUMEDIT_TYPE_GAIN, 0.1, 24.0, 0, 360};
inline const Settings FREQ{NUMEDIT_TYPE_FREQ, 1.0, 0.0, 20, 20000};
inline const Settings QBOX{NUMEDIT_TYPE_Q, 0.1, 0.0, 4, 1280};
inline constexpr double SETTINGS_TABLE[] = {0, 10, 20, 30};

/// Sets the box up as the pages do: range first, while the type code is still 0.
template <class TBox> void ApplySettings(TBox &box, const Settings &s, int raw)
{
    box.SetValueType(0);
    box.SetRange(s.min, s.max);
    box.SetScale(s.scale);
    box.SetOffset(s.offset);
    box.SetDecimals(s.decimals);
    box.SetSuffixText(QString::fromUtf8(s.suffix));
    box.SetMinText(QString::fromUtf8(s.minText));
    if (s.code == NUMEDIT_TYPE_TABLE) {
        EXPECT_TRUE(box.SetValueTable(SETTINGS_TABLE));
    }
    box.SetValue(raw);
    box.SetValueType(s.code);
}
