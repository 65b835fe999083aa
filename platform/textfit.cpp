#include "platform/textfit.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <utility>

QFont FittedFont(QFont font, const std::function<bool(const QFont &)> &fits)
{
    while (font.pointSize() > MIN_TEXT_POINTS && !fits(font))
        font.setPointSize(font.pointSize() - 1);
    for (int stretch = 100 - TEXT_STRETCH_STEP; stretch >= MIN_TEXT_STRETCH && !fits(font);
         stretch -= TEXT_STRETCH_STEP)
        font.setStretch(stretch);
    return font;
}

QFont FittedFont(QFont font, const QString &text, int room)
{
    return FittedFont(std::move(font), [&](const QFont &f) {
        return QFontMetrics(f).horizontalAdvance(text) <= room;
    });
}

SLaidText LayOutText(const QFont &font, const QString &text, int width)
{
    // Lines are laid as QPainter::drawText lays a word-wrapped label's text: each one the
    // font's leading below the last, its top on a whole pixel.
    SLaidText laid;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    const qreal leading = QFontMetricsF(font).leading();
    qreal y = -leading;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        y = std::ceil(y + leading);
        line.setPosition(QPointF(0, y));
        y += line.ascent() + line.descent();
        laid.width = std::max(laid.width, line.naturalTextWidth());
        ++laid.lines;
    }
    layout.endLayout();
    laid.height = std::max<qreal>(0, y);
    for (int n = 0; n < layout.lineCount(); ++n) {
        QRectF ink;
        for (const QGlyphRun &run : layout.lineAt(n).glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QVector<quint32> glyphs = run.glyphIndexes();
            const QVector<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g)
                ink |= raw.boundingRect(glyphs[g]).translated(positions[g]);
        }
        laid.inks.push_back(ink);
    }
    return laid;
}

int CentredHeight(const SLaidText &laid)
{
    qreal beyond = 0;
    for (const QRectF &ink : laid.inks) {
        if (!ink.isEmpty())
            beyond = std::max({beyond, -ink.top(), ink.bottom() - laid.height});
    }
    return int(std::ceil(laid.height + 2 * beyond));
}

bool FitsCentred(const SLaidText &laid, int width, int height)
{
    if (laid.width > width || CentredHeight(laid) > height)
        return false;
    for (std::size_t n = 0; n + 1 < laid.inks.size(); ++n) {
        if (laid.inks[n].intersects(laid.inks[n + 1]))
            return false;
    }
    return true;
}
