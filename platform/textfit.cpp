#include "platform/textfit.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/utypes.h>

namespace {

constexpr QChar ELLIPSIS(0x2026);

/// Where each character of `text` starts, and its end, in code units: the user-perceived
/// characters (extended grapheme clusters) of ICU's character break iterator. Not Qt's own
/// QTextBoundaryFinder: Qt 6.4's reports a boundary after every code unit of an emoji wherever
/// Thai is in the same text. Should ICU fail, the text is parted between code points, which
/// at least keeps each surrogate pair whole.
std::vector<qsizetype> CharacterStarts(const QString &text)
{
    std::vector<qsizetype> starts = {0};
    UErrorCode status = U_ZERO_ERROR;
    icu::LocalUBreakIteratorPointer characters;
    if (text.size() <= std::numeric_limits<int32_t>::max())
        characters.adoptInstead(ubrk_open(UBRK_CHARACTER, "", QStringView(text).utf16(),
                                          int32_t(text.size()), &status));
    if (characters.isValid() && U_SUCCESS(status)) {
        for (int32_t at = ubrk_next(characters.getAlias()); at != UBRK_DONE;
             at = ubrk_next(characters.getAlias()))
            starts.push_back(at);
        return starts;
    }
    for (qsizetype at = 1; at <= text.size(); ++at) {
        if (at == text.size() || !text[at - 1].isHighSurrogate() || !text[at].isLowSurrogate())
            starts.push_back(at);
    }
    return starts;
}

/// `text`, whose characters start at `starts`, with its middle left out for an ellipsis and
/// `kept` of its characters left: as many of its start as of its end, one more of its start
/// where `kept` is odd.
QString KeptOfTheMiddle(const QString &text, const std::vector<qsizetype> &starts, qsizetype kept)
{
    const qsizetype count = qsizetype(starts.size()) - 1;
    return text.left(starts[(kept + 1) / 2]) + ELLIPSIS + text.mid(starts[count - kept / 2]);
}

/// `kept(n)` for the most characters n below `count` that `fits`, 0 when none does. Each count
/// is tried, from the most down: where a text wraps, its lines break according to what is kept,
/// and a text with fewer characters may not fit where one with more does.
QString MostThatFits(qsizetype count, const std::function<QString(qsizetype)> &kept,
                     const std::function<bool(const QString &)> &fits)
{
    for (qsizetype n = count - 1; n > 0; --n) {
        QString shown = kept(n);
        if (fits(shown))
            return shown;
    }
    return kept(0);
}

/// As MostThatFits, for a `fits` under which a text with fewer characters fits wherever one
/// with more does, as one line's advance: halving the counts left finds it in fewer tries.
QString MostThatFitsOnOneLine(qsizetype count, const std::function<QString(qsizetype)> &kept,
                              const std::function<bool(const QString &)> &fits)
{
    qsizetype low = 0; // the most characters kept that fits, as far as known
    qsizetype high = count;
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (fits(kept(middle)))
            low = middle;
        else
            high = middle;
    }
    return kept(low);
}

SLaidText LayOut(const QFont &font, const QString &text, int width, QTextOption::WrapMode wrap)
{
    // Lines are laid as QPainter::drawText lays a label's text: each one the font's leading
    // below the last, its top on a whole pixel.
    SLaidText laid;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrap);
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

} // namespace

QFont FittedFont(QFont font, const std::function<bool(const QFont &)> &fits)
{
    while (font.pointSize() > MIN_TEXT_POINTS && !fits(font))
        font.setPointSize(font.pointSize() - 1);
    for (int stretch = 100 - TEXT_STRETCH_STEP; stretch >= MIN_TEXT_STRETCH && !fits(font);
         stretch -= TEXT_STRETCH_STEP)
        font.setStretch(stretch);
    return font;
}

SLaidText LayOutText(const QFont &font, const QString &text, int width)
{
    return LayOut(font, text, width, QTextOption::WordWrap);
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

QString ElidedInTheMiddle(const QString &text, const std::function<bool(const QString &)> &fits)
{
    const std::vector<qsizetype> starts = CharacterStarts(text);
    return MostThatFits(
        qsizetype(starts.size()) - 1, [&](qsizetype n) { return KeptOfTheMiddle(text, starts, n); },
        fits);
}

QString ElidedAtTheEnd(const QFontMetrics &metrics, const QString &text, int width)
{
    if (metrics.horizontalAdvance(text) <= width)
        return text;
    const std::vector<qsizetype> starts = CharacterStarts(text);
    return MostThatFitsOnOneLine(
        qsizetype(starts.size()) - 1, [&](qsizetype n) { return text.left(starts[n]) + ELLIPSIS; },
        [&](const QString &kept) { return metrics.horizontalAdvance(kept) <= width; });
}

bool FitsOnOneLine(const QFont &font, const QString &text, QSize room)
{
    // Across, the advance: a glyph's box is rounded out to whole pixels, and a leading Thai
    // vowel's reaches a pixel left of its origin without inking it.
    const SLaidText laid = LayOut(font, text, room.width(), QTextOption::NoWrap);
    return laid.lines <= 1 && laid.width <= room.width() && CentredHeight(laid) <= room.height();
}

QFont ShorteningFont(const QFont &font)
{
    QFont shortening = font;
    if (font.pointSize() > MIN_TEXT_POINTS)
        shortening.setPointSize(MIN_TEXT_POINTS);
    shortening.setStretch(font.stretch() == QFont::AnyStretch ? QFont::AnyStretch : 100);
    return shortening;
}

QString SNamedText::Whole() const
{
    QString whole = before + name + after;
    for (const SFollowingName &next : following)
        whole += next.name + next.after;
    return whole;
}

QString ElidedName(const SNamedText &text, const std::function<bool(const QString &)> &fits)
{
    struct SName
    {
        const QString &name;
        const QString &after;
        std::vector<qsizetype> starts;
    };
    std::vector<SName> names = {{text.name, text.after, CharacterStarts(text.name)}};
    for (const SNamedText::SFollowingName &next : text.following)
        names.push_back({next.name, next.after, CharacterStarts(next.name)});
    qsizetype longest = 0;
    for (const SName &n : names)
        longest = std::max(longest, qsizetype(n.starts.size()) - 1);
    // Each name keeps at most `most` of its characters; one that has no more stays whole.
    const auto keptAtMost = [&](qsizetype most) {
        QString shown = text.before;
        for (const SName &n : names) {
            const bool whole = qsizetype(n.starts.size()) - 1 <= most;
            shown += (whole ? n.name : KeptOfTheMiddle(n.name, n.starts, most)) + n.after;
        }
        return shown;
    };
    const QString shortened = MostThatFits(longest, keptAtMost, fits);
    return fits(shortened) ? shortened : ElidedInTheMiddle(text.Whole(), fits);
}

SFittedLine FitLine(const QFont &font, const SNamedText &text, QSize room)
{
    const QString whole = text.Whole();
    const QFont fitted =
        FittedFont(font, [&](const QFont &f) { return FitsOnOneLine(f, whole, room); });
    if (FitsOnOneLine(fitted, whole, room))
        return {fitted, whole};
    // Narrowing makes a text harder to read: it is worth it only for the whole text.
    const QFont shortening = ShorteningFont(font);
    return {shortening,
            ElidedName(text, [&](const QString &t) { return FitsOnOneLine(shortening, t, room); })};
}
