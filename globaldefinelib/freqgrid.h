#pragma once

// The fixed frequency grid on which every EQ curve is computed and onto which dragged
// frequencies snap, the maps between plot pixels and frequency or level, and the small
// lookup tables around them. Plain functions and constant tables, no state.

#include <QString>

#include <array>

/// Number of points of g_freqGrid; every curve has this many values.
inline constexpr int g_freqGridCount = 241;

/// 241 frequencies in Hz, 24 per octave from 19.7 Hz to 20000 Hz (index 136 = 1000 Hz),
/// strictly increasing; rounded half up (0.1 Hz below 100 Hz, whole hertz above).
extern const double g_freqGrid[g_freqGridCount];

inline constexpr int Q_TABLE_COUNT = 295;
/// Q of a band N = 0.05 + 0.01 x i octaves wide, rounded half up to three decimals.
extern const double g_qTable[Q_TABLE_COUNT];

inline constexpr int RATIO_TABLE_COUNT = 47;
/// Compressor ratios 1.0..2.0 in 0.1 steps, then 2.5..20.0 in 0.5 steps.
extern const double g_ratioTable[RATIO_TABLE_COUNT];

inline constexpr int PARAM_LABEL_COUNT = 200;
using ParamLabelTable = std::array<QString, PARAM_LABEL_COUNT>;
/// Parameter labels in Chinese and English, and the active copy of one of them. Empty
/// until the application fills them.
extern ParamLabelTable g_paramLabelsZh;
extern ParamLabelTable g_paramLabelsEn;
extern ParamLabelTable g_paramLabels;

/// File name (no folder) of the log that AppendLogLine writes, inside the application's
/// data folder. Fixed: the log never goes anywhere a caller chooses.
extern const QString g_logFileName;

/// x offset in the plot area of frequency f for a plot w px wide: (w / 3, integer
/// division) x log10(f / 20), formed in double and narrowed to float. Three decades span
/// the width; 20 Hz is 0. f <= 0 gives -infinity (as log10 does): callers that truncate
/// must saturate (SaturatingTrunc).
float FreqToPlotX(double f, int w);

/// y offset of a level in dB for a plot h px high: (h / 36.0) x (12 - dB), narrowed to
/// float. +12 dB is 0, -24 dB is h.
float DbToPlotY(double dB, int h);

/// Level in dB at y offset y of a plot h px high: 12 - (y x 36.0) / h. A plot that is not
/// laid out (h <= 0) gives 0 dB.
double PlotYToDb(int y, int h);

/// Index 0..240 of the g_freqGrid point nearest f; a tie goes to the upper point; at or
/// below 19.7 Hz gives 0, above 20000 Hz (or not a number) gives 240.
int FindGridIndex(double f);

/// Index 0..46 of the g_ratioTable entry nearest ratio; a tie goes to the upper entry; at
/// or below 1.0 gives 0, above 20.0 (or not a number) gives 46.
int FindRatioIndex(double ratio);

/// g_qTable[index], the index limited to 0..294.
double GetQByIndex(int index);

/// First index i of 0..294 with q >= g_qTable[i]; 294 when there is none.
int FindQIndex(double q);

/// Truncation of (w / 3) x log10(f / 20), formed in double; saturates to the int range.
int FreqToPlotXInt(double f, int w);

/// Truncation of (h / 30.0) x (15 - dB) + 0.5: the y map of a +15..-15 dB scale;
/// saturates to the int range.
int DbToPlotY15(double dB, int h);

/// A random value 0..255 from the system's random source.
int RandomByte();

/// Appends "yyyy/MM/dd hh:mm:ss <text>\r\n" (local time) to g_logFileName in the
/// application's data folder, creating the folder and the file as needed. Returns false
/// when the folder or the file cannot be opened or the line not written.
bool AppendLogLine(const QString &text);
