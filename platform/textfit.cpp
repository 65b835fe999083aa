#include "platform/textfit.h"

#include <QFontMetrics>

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
