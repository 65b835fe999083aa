// What Qt alone spends on colour emoji, with none of the tool's code: the floor under the tool's
// figures for names of emoji. Qt measures the advances of a colour emoji by decoding its picture
// anew each time, and the first emoji in a size or width of a font has fontconfig match the
// fallback fonts one by one until the emoji font. A fit tries each size a text may be drawn in,
// and a list draws each entry it shows at each paint.

#include "bench/runbenchmarks.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

/// The first emoji measured in a size of the default font not measured before, its letters
/// already measured: what a fit pays for each size it tries a name of emoji in.
void BM_QtMeasuresTheFirstEmojiOfAFontSize(benchmark::State &state)
{
    static int pixelSize = 10;
    for (auto _ : state) {
        state.PauseTiming();
        QFont font;
        font.setPixelSize(pixelSize++);
        const QFontMetricsF metrics(font);
        benchmark::DoNotOptimize(metrics.horizontalAdvance(QStringLiteral("In1")));
        state.ResumeTiming();
        benchmark::DoNotOptimize(metrics.horizontalAdvance(QString::fromUtf8("🎤")));
    }
}
BENCHMARK(BM_QtMeasuresTheFirstEmojiOfAFontSize)->Iterations(40)->Unit(benchmark::kMillisecond);

/// Twenty emoji measured again in a font that has measured them before: what each measure or
/// layout of a name of 20 emoji costs.
void BM_QtMeasuresTwentyEmojiAgain(benchmark::State &state)
{
    const QString name = QString::fromUtf8("🎤").repeated(20);
    const QFontMetricsF metrics{QFont()};
    benchmark::DoNotOptimize(metrics.horizontalAdvance(name));
    for (auto _ : state)
        benchmark::DoNotOptimize(metrics.horizontalAdvance(name));
}
BENCHMARK(BM_QtMeasuresTwentyEmojiAgain)->Unit(benchmark::kMicrosecond);

/// Sixteen entries of range(0) emoji drawn as a list's paint draws them, each drawn before: 20, a
/// name of an ordinary length, which shows whole; 120, what a list as wide as a 1,600-pixel screen
/// shows of a long name of emoji.
void BM_QtDrawsSixteenEntriesOfEmoji(benchmark::State &state)
{
    const QString entry = QString::fromUtf8("🎤").repeated(state.range(0));
    QImage image(1600, 400, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.drawText(QPointF(0, 20), entry);
    for (auto _ : state) {
        for (int row = 0; row < 16; ++row)
            painter.drawText(QPointF(0, 20 + 20 * row), entry);
    }
}
BENCHMARK(BM_QtDrawsSixteenEntriesOfEmoji)->Arg(20)->Arg(120)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    return RunBenchmarks(argc, argv);
}
