#include "platform/textfit.h"

#include <QFontMetrics>

QFont FittedFont(QFont font, const QString &text, int room)
{
    const auto tooWide = [&] { return QFontMetrics(font).horizontalAdvance(text) > room; };
    while (font.pointSize() > MIN_TEXT_POINTS && tooWide())
        font.setPointSize(font.pointSize() - 1);
    for (int stretch = 100 - TEXT_STRETCH_STEP; stretch >= MIN_TEXT_STRETCH && tooWide();
         stretch -= TEXT_STRETCH_STEP)
        font.setStretch(stretch);
    return font;
}
