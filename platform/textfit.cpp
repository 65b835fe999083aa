#include "platform/textfit.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringList>
#include <QStringView>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>
#include <vector>

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/utypes.h>

namespace {

constexpr QChar ELLIPSIS(0x2026);
constexpr QChar ZERO_WIDTH_SPACE(0x200B);

/// Code units handed to Qt to lay or measure, on this thread.
thread_local qsizetype t_unitsLaid = 0;

/// What a text's advance in a font depends on.
struct SAdvanceOf
{
    QFont font;
    QString text;

    bool operator==(const SAdvanceOf &) const = default;
};

size_t qHash(const SAdvanceOf &advanceOf, size_t seed = 0)
{
    return qHashMulti(seed, advanceOf.font, advanceOf.text);
}

/// The advance of `text` in `font`, measured once: a fit measures the same starts and ends of a
/// name for many counts and sizes, and a colour emoji's image is decoded anew at each measure.
qreal AdvanceOf(const QFont &font, const QString &text)
{
    static CFitMemo<SAdvanceOf, qreal> advances;
    return advances.Get({font, text}, [&] {
        t_unitsLaid += text.size();
        return QFontMetricsF(font).horizontalAdvance(text);
    });
}

/// Whether `c` is a blank as a wrapped line may hang at its end: white space but a tab, which
/// reaches a tab stop, and a line separator, which ends the line.
bool IsHangingBlank(QChar c)
{
    return c.isSpace() && c != u'\t' && c != QChar::LineSeparator;
}

/// Whether `c` ends a line wherever it stands.
bool BreaksALine(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x85:
    case QChar::LineSeparator:
    case QChar::ParagraphSeparator:
        return true;
    default:
        return false;
    }
}

/// The characters of a text (user-perceived characters, ICU's extended grapheme clusters), found
/// from either end only as far as they are asked for, so that a long text's middle is never
/// walked. Not Qt's own QTextBoundaryFinder: Qt 6.4's reports a boundary after every code unit
/// of an emoji wherever Thai is in the same text. Should ICU fail, the text is parted between
/// code points, which at least keeps each surrogate pair whole.
class Characters
{
public:
    explicit Characters(const QString &text)
        : m_text(text)
        , m_tails({text.size()})
    {
        UErrorCode status = U_ZERO_ERROR;
        if (text.size() <= std::numeric_limits<int32_t>::max())
            m_breaks.adoptInstead(ubrk_open(UBRK_CHARACTER, "", QStringView(text).utf16(),
                                            int32_t(text.size()), &status));
        if (U_FAILURE(status))
            m_breaks.adoptInstead(nullptr);
    }

    /// Whether the text has at most `n` characters.
    bool AtMost(qsizetype n) { return HeadEnd(n) == m_text.size(); }

    /// Where its first `n` characters end, in code units; its size where it has no more.
    qsizetype HeadEnd(qsizetype n)
    {
        while (qsizetype(m_heads.size()) <= n && m_heads.back() < m_text.size())
            m_heads.push_back(Following(m_heads.back()));
        return m_heads[std::size_t(std::min(n, qsizetype(m_heads.size()) - 1))];
    }

    /// Where its last `n` characters start; 0 where it has no more.
    qsizetype TailStart(qsizetype n)
    {
        while (qsizetype(m_tails.size()) <= n && m_tails.back() > 0)
            m_tails.push_back(Preceding(m_tails.back()));
        return m_tails[std::size_t(std::min(n, qsizetype(m_tails.size()) - 1))];
    }

    /// Where the `n` characters from `from` end, not kept: for a text walked once.
    qsizetype EndAfter(qsizetype from, qsizetype n) const
    {
        for (; n > 0 && from < m_text.size(); --n)
            from = Following(from);
        return from;
    }

    QString Head(qsizetype n) { return m_text.left(HeadEnd(n)); }
    QString Tail(qsizetype n) { return m_text.mid(TailStart(n)); }

    /// Whether its first `n` characters end in two blanks.
    bool HeadEndsInBlanks(qsizetype n)
    {
        return n >= 2 && IsBlank(HeadEnd(n - 1), HeadEnd(n))
               && IsBlank(HeadEnd(n - 2), HeadEnd(n - 1));
    }

    /// Whether its last `n` characters begin with two blanks.
    bool TailBeginsWithBlanks(qsizetype n)
    {
        return n >= 2 && IsBlank(TailStart(n), TailStart(n - 1))
               && IsBlank(TailStart(n - 1), TailStart(n - 2));
    }

    /// Where the character from `at` ends.
    qsizetype Following(qsizetype at) const
    {
        if (at + 1 < m_text.size() && PlainlyParted(m_text[at], m_text[at + 1]))
            return at + 1;
        if (m_breaks.isValid()) {
            const int32_t next = ubrk_following(m_breaks.getAlias(), int32_t(at));
            return next == UBRK_DONE ? m_text.size() : next;
        }
        const bool pair = at + 1 < m_text.size() && m_text[at].isHighSurrogate()
                          && m_text[at + 1].isLowSurrogate();
        return at + (pair ? 2 : 1);
    }

    /// Where the character that ends at `at` starts.
    qsizetype Preceding(qsizetype at) const
    {
        if (at >= 2 && PlainlyParted(m_text[at - 2], m_text[at - 1]))
            return at - 1;
        if (m_breaks.isValid()) {
            const int32_t previous = ubrk_preceding(m_breaks.getAlias(), int32_t(at));
            return previous == UBRK_DONE ? 0 : previous;
        }
        const bool pair =
            at >= 2 && m_text[at - 1].isLowSurrogate() && m_text[at - 2].isHighSurrogate();
        return at - (pair ? 2 : 1);
    }

private:
    /// Whether the character from `from` to `to` is a blank.
    bool IsBlank(qsizetype from, qsizetype to) const
    {
        return to == from + 1 && IsHangingBlank(m_text[from]);
    }

    /// Whether a character boundary lies between `a` and `b`, as it always does between white
    /// space and controls (but a CR before its LF): known without ICU, so that a long run of
    /// them is walked quickly.
    static bool PlainlyParted(QChar a, QChar b) { return IsPlain(a) && a != u'\r' && IsPlain(b); }

    static bool IsPlain(QChar c)
    {
        return c.isSpace() || c == ZERO_WIDTH_SPACE || c.category() == QChar::Other_Control;
    }

    const QString &m_text;
    icu::LocalUBreakIteratorPointer m_breaks;
    std::vector<qsizetype> m_heads = {0};
    std::vector<qsizetype> m_tails;
};

/// Code units of either end of a name that a place is shown at most: more than the widest place
/// shows of a name of letters, on one line or on several.
constexpr qsizetype SHOWN_END_UNITS = 4096;
/// Code points of one character kept at most: a letter and 30 marks, as many as Unicode's
/// stream-safe form keeps together.
constexpr qsizetype MOST_CODE_POINTS = 31;
/// Invisible characters of a run kept at most.
constexpr int MOST_INVISIBLE_RUN = 32;

/// `character` without its code points past MOST_CODE_POINTS.
QStringView WithMostCodePoints(QStringView character)
{
    qsizetype end = 0;
    for (qsizetype points = 0; end < character.size() && points < MOST_CODE_POINTS; ++points) {
        const bool pair = end + 1 < character.size() && character[end].isHighSurrogate()
                          && character[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return character.first(end);
}

/// Whether `character` is drawn as nothing: default ignorable code points alone, as format
/// characters, joiners, bidi controls and variation selectors are.
bool IsInvisible(QStringView character)
{
    for (qsizetype i = 0; i < character.size(); ++i) {
        char32_t c = character[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < character.size()
            && character[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(char16_t(c), character[++i].unicode());
        if (!u_hasBinaryProperty(UChar32(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT))
            return false;
    }
    return !character.isEmpty();
}

/// Keeps the characters of one end of a name, walked from that end, as BoundedName keeps them.
class CEndKept
{
public:
    /// Whether `character`, the next from this end, is kept; false once the end is full.
    bool Take(QStringView character, QStringView &kept)
    {
        kept = WithMostCodePoints(character);
        if (!IsInvisible(kept))
            m_invisibleRun = 0;
        else if (++m_invisibleRun > MOST_INVISIBLE_RUN)
            kept = {};
        if (m_units + kept.size() > SHOWN_END_UNITS)
            return false;
        m_units += kept.size();
        return true;
    }

private:
    qsizetype m_units = 0;
    int m_invisibleRun = 0;
};

/// The text of `characters` with its middle left out for an ellipsis and `kept` of its
/// characters left, fewer than it has: as many of its start as of its end, one more of its start
/// where `kept` is odd.
QString KeptOfTheMiddle(Characters &characters, qsizetype kept)
{
    return characters.Head((kept + 1) / 2) + ELLIPSIS + characters.Tail(kept / 2);
}

/// Whether KeptOfTheMiddle with `kept - 1` is that with `kept` less one blank of a run of them
/// that stays a run: one character fewer of its start, or of its end, in turn.
bool DropsABlankOfARun(Characters &characters, qsizetype kept)
{
    if (characters.AtMost(kept))
        return false;
    return kept % 2 == 1 ? characters.HeadEndsInBlanks((kept + 1) / 2)
                         : characters.TailBeginsWithBlanks(kept / 2);
}

/// The most n from 0 up for which `beyond` does not hold, where it holds for every n past one
/// for which it does, 0 should it hold for 0 too. Counts are tried doubling and then halving the
/// difference, so that a count costs about the most that is tried.
qsizetype MostNotBeyond(const std::function<bool(qsizetype)> &beyond)
{
    qsizetype low = 0; // the most n not beyond, as far as known
    qsizetype high = 1;
    while (!beyond(high)) {
        low = high;
        high *= 2;
    }
    while (high - low > 1) {
        const qsizetype middle = (low + high) / 2;
        if (beyond(middle))
            high = middle;
        else
            low = middle;
    }
    return low;
}

/// Code units of the texts refused, counting from the most down one by one, past which the rest
/// of the counts are halved: more than the counts a name of letters is refused in a place of
/// six lines, where each line may end a word short, lay.
constexpr qsizetype MOST_REFUSED_UNITS = qsizetype(1) << 16;

/// `kept(n)` for the most characters n from `low`, for which `shown` fits (-1 and none: no count
/// is known to), short of `high`, which does not: halving, as where fewer characters fit
/// wherever more do.
std::optional<QString> MostThatFitsHalving(const std::function<QString(qsizetype)> &kept,
                                           const std::function<bool(const QString &)> &fits,
                                           qsizetype low, qsizetype high,
                                           std::optional<QString> shown)
{
    while (high - low > 1) {
        const qsizetype middle = low + (high - low) / 2;
        QString tried = kept(middle);
        if (fits(tried)) {
            low = middle;
            shown = std::move(tried);
        } else {
            high = middle;
        }
    }
    return shown;
}

/// `kept(n)` for the most characters n that `fits`, none when none does, trying no n for which
/// `beyond` holds (no more characters to leave out, or more than the place can show). Counts are
/// tried from the most down: where a text wraps, its lines break according to what is kept, and
/// a text with fewer characters may not fit where one with more does. Only where `dropsBlanks(n)`
/// holds, `kept(n - 1)` being `kept(n)` with runs of blanks shortened, never ended, does one with
/// fewer surely fit where one with more does: a long stretch of such counts is halved instead,
/// as a name of thousands of blanks has. Past MOST_REFUSED_UNITS refused, the rest are halved.
std::optional<QString> MostThatFits(const std::function<QString(qsizetype)> &kept,
                                    const std::function<bool(const QString &)> &fits,
                                    const std::function<bool(qsizetype)> &beyond,
                                    const std::function<bool(qsizetype)> &dropsBlanks)
{
    qsizetype n = MostNotBeyond(beyond);
    // What the counts refused so far laid: characters that take no room leave many counts that
    // the place's bound cannot rule out.
    qsizetype refused = 0;
    while (n > 0) {
        if (refused > MOST_REFUSED_UNITS)
            return MostThatFitsHalving(kept, fits, -1, n + 1, std::nullopt);
        QString shown = kept(n);
        if (fits(shown))
            return shown;
        refused += shown.size();
        qsizetype low = n; // kept(low) to kept(n) differ in their runs of blanks alone
        while (low > 1 && dropsBlanks(low))
            --low;
        if (low == n) {
            --n;
            continue;
        }
        shown = kept(low);
        if (!fits(shown)) {
            refused += shown.size();
            n = low - 1;
            continue;
        }
        return MostThatFitsHalving(kept, fits, low, n, std::move(shown));
    }
    if (QString none = kept(0); fits(none))
        return none;
    return std::nullopt;
}

/// The advance of `piece` in `room`'s font, less than what any text holding it takes across all
/// the lines it is laid on: without its blanks where they hang at the end of a wrapped line, else
/// its last white space, which may end the text, but where blanks take their width wherever they
/// stand: on one line that does not wrap, or where `moreFollows` the piece in its text than white
/// space; nor soft hyphens, which show only at a line's end; nor tabs, which reach only as far as
/// the next tab stop from where they stand.
qreal AdvanceOfInk(const STextRoom &room, const QString &piece, bool moreFollows)
{
    const bool blanksCount = !room.blanksHang && (room.lines == 1 || moreFollows);
    qsizetype end = piece.size();
    while (end > 0 && piece[end - 1].isSpace() && !(blanksCount && IsHangingBlank(piece[end - 1])))
        --end;
    const QStringView kept = QStringView(piece).first(end);
    const auto dropped = [&](QChar c) {
        return c == QChar::SoftHyphen || c == u'\t' || (room.blanksHang && c.isSpace());
    };
    if (std::none_of(kept.begin(), kept.end(), dropped))
        return AdvanceOf(room.font, end == piece.size() ? piece : kept.toString());
    QString ink;
    ink.reserve(end);
    for (const QChar c : kept) {
        if (!dropped(c))
            ink.append(c);
    }
    return AdvanceOf(room.font, ink);
}

/// Characters of a text's start first measured to bound it: no fewer ever need measuring.
constexpr qsizetype FIRST_MEASURED = 16;

/// What `pieces` of one text hold that their advance without blanks leaves out, each of which
/// takes room however the text is laid: line separators, each ending a line; tabs, each reaching
/// on to a further tab stop, so that a line holds no more of them than its width has stops, and
/// one more hanging at its end; and blanks, of which only one run at each line's end, and at each
/// piece's, may hang.
struct SWhiteSpace
{
    qsizetype separators = 0;
    qsizetype tabs = 0;
    std::vector<qreal> blankRuns; // the advance of each run of blanks
    qreal widestBlank = 0;
};

SWhiteSpace WhiteSpaceOf(const STextRoom &room, const QStringList &pieces)
{
    SWhiteSpace white;
    QHash<char16_t, qreal> advances; // of each blank
    QChar last;                      // the blank measured last, as runs repeat one
    qreal lastAdvance = 0;
    for (const QString &piece : pieces) {
        qreal run = 0;
        for (auto c = piece.cbegin(); c != piece.cend();) {
            if (!IsHangingBlank(*c)) {
                if (run > 0) {
                    white.blankRuns.push_back(run);
                    run = 0;
                }
                if (*c == u'\t')
                    ++white.tabs;
                else if (*c == QChar::LineSeparator)
                    ++white.separators;
                ++c;
                continue;
            }
            // As many of one blank as stand together are measured at once.
            const auto first = c;
            while (++c != piece.cend() && *c == *first) {
            }
            if (*first != last) {
                auto found = advances.find(first->unicode());
                if (found == advances.end()) {
                    found =
                        advances.insert(first->unicode(), AdvanceOf(room.font, QString(*first)));
                    white.widestBlank = std::max(white.widestBlank, *found);
                }
                last = *first;
                lastAdvance = *found;
            }
            run += qreal(c - first) * lastAdvance;
        }
        if (run > 0)
            white.blankRuns.push_back(run);
    }
    return white;
}

/// Blanks of a run past which what a wrapped line hangs of it is worth measuring.
constexpr qsizetype LONG_RUN = 1024;

/// The most blanks a wrapped line hangs at its end, measured once. Qt parts a text into items of
/// a few thousand characters at most and hangs no more than one item's blanks at a line's end:
/// those past it start the next line. Where a line is seen to hang the whole run measured, no
/// most: a fit then measures every blank.
qsizetype BlanksHungAtMost()
{
    static const qsizetype most = [] {
        constexpr qsizetype MEASURED = 1 << 13;
        QTextLayout layout(u'a' + QString(MEASURED, u' ') + u'b', QFont());
        QTextOption option;
        option.setWrapMode(QTextOption::WordWrap);
        layout.setTextOption(option);
        qsizetype longest = 0;
        int lines = 0;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(100);
            longest = std::max<qsizetype>(longest, line.textLength());
            ++lines;
        }
        layout.endLayout();
        // Beside the line that ends in "b", the run parted at least twice.
        return lines > 2 ? longest : std::numeric_limits<qsizetype>::max();
    }();
    return most;
}

/// Whether `pieces` of one text, all together, take more than `room` shows. Where each is joined
/// to what stands beside it (an ellipsis, another name), a pair of characters may stand closer
/// than apart: each piece is given a line's height of room for that. Where `moreFollows` each
/// piece in its text than white space, its last blanks take their width.
bool TakesMore(const STextRoom &room, const QStringList &pieces, bool moreFollows = false)
{
    if (!std::isfinite(room.advance))
        return false;
    const qreal slack = pieces.size() * QFontMetricsF(room.font).height();
    qreal advance = 0;
    for (const QString &piece : pieces)
        advance += AdvanceOfInk(room, piece, moreFollows);
    if (advance > room.advance + slack)
        return true;
    if (room.lines == 0)
        return false;
    // Where the room holds a number of lines, what its white space takes too.
    SWhiteSpace white = WhiteSpaceOf(room, pieces);
    if (white.separators >= room.lines)
        return true;
    if (white.tabs > 0) {
        const qreal tabStop = AdvanceOf(room.font, QStringLiteral("\t"));
        if (tabStop > 0
            && white.tabs > room.lines * (qsizetype(std::floor(room.lineWidth / tabStop)) + 1))
            return true;
    }
    // Blanks that may not hang, beside what else the pieces take: all runs but those at the
    // ends, and of a wrapped line's, what it hangs past its most.
    std::vector<qreal> &runs = white.blankRuns;
    const std::size_t hanging = std::size_t(room.lines) + std::size_t(pieces.size());
    const auto ends = runs.begin() + qsizetype(std::min(hanging, runs.size()));
    std::nth_element(runs.begin(), ends, runs.end(), std::greater<>());
    const qreal atEnds = std::accumulate(runs.begin(), ends, qreal(0));
    // What a wrapped line hangs is worth measuring only where the runs at the ends are
    // thousands of blanks long.
    const bool longRunsHang =
        room.blanksHang && atEnds > qreal(hanging) * qreal(LONG_RUN) * white.widestBlank;
    if (ends == runs.end() && !longRunsHang)
        return false;
    qreal blanks = 0;
    for (auto run = ends; run != runs.end(); ++run)
        blanks += *run;
    qreal ink = advance;
    if (!room.blanksHang) {
        STextRoom wrapped = room;
        wrapped.blanksHang = true;
        ink = 0;
        for (const QString &piece : pieces)
            ink += AdvanceOfInk(wrapped, piece, false);
    }
    // Measured only for a text that takes more with all its blanks.
    if (longRunsHang && ink + blanks + atEnds > room.advance + slack) {
        const qreal hungAtMost = qreal(hanging) * qreal(BlanksHungAtMost()) * white.widestBlank;
        blanks += std::max<qreal>(0, atEnds - hungAtMost);
    }
    return ink + blanks > room.advance + slack;
}

/// A text laid, whole or as far as a fit refused its lines.
struct SLaidSoFar
{
    SLaidText laid;
    bool whole = true;
};

/// `text` laid as a label lays it, as LayOut does, every time.
SLaidSoFar LayOutNow(const QFont &font, const QString &text, int width, QTextOption::WrapMode wrap,
                     const std::function<bool(const SLaidText &)> &boxesFit)
{
    // Lines are laid as QPainter::drawText lays a label's text: each one the font's leading
    // below the last, its top on a whole pixel.
    SLaidText laid;
    t_unitsLaid += text.size();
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
        laid.height = y;
        if (boxesFit && !boxesFit(laid))
            break;
    }
    layout.endLayout();
    laid.height = std::max<qreal>(0, y);
    if (boxesFit && !boxesFit(laid))
        return {laid, false};
    for (int n = 0; n < layout.lineCount(); ++n) {
        QRectF ink;
        for (const QGlyphRun &run : layout.lineAt(n).glyphRuns()) {
            const QRawFont raw = run.rawFont();
            const QVector<quint32> glyphs = run.glyphIndexes();
            const QVector<QPointF> positions = run.positions();
            QRectF box; // of the glyph before, which a run of blanks repeats
            for (qsizetype g = 0; g < glyphs.size(); ++g) {
                if (g == 0 || glyphs[g] != glyphs[g - 1])
                    box = raw.boundingRect(glyphs[g]);
                if (!box.isNull())
                    ink |= box.translated(positions[g]);
            }
        }
        laid.inks.push_back(ink);
    }
    return {laid, true};
}

/// What a text's layout depends on.
struct SLayOutOf
{
    QFont font;
    QString text;
    int width;
    QTextOption::WrapMode wrap;

    bool operator==(const SLayOutOf &) const = default;
};

size_t qHash(const SLayOutOf &layOutOf, size_t seed = 0)
{
    return qHashMulti(seed, layOutOf.font, layOutOf.text, layOutOf.width, int(layOutOf.wrap));
}

/// `text` laid as a label lays it. Where `boxesFit` refuses its lines, their advance and boxes,
/// their ink is not measured, nor any line after the first it refuses of those laid so far;
/// `boxesFit` refuses text laid further wherever it refuses what is laid less far. A text is laid
/// once in a font and width: the places of a name try the same texts for each room they may
/// have, and the rows beside them; what a fit refused, one refusing as much refuses unlaid.
SLaidText LayOut(const QFont &font, const QString &text, int width, QTextOption::WrapMode wrap,
                 const std::function<bool(const SLaidText &)> &boxesFit = {})
{
    static CFitMemo<SLayOutOf, SLaidSoFar> laidBefore;
    const SLayOutOf layOutOf = {font, text, width, wrap};
    if (const SLaidSoFar *before = laidBefore.Find(layOutOf);
        before != nullptr && (before->whole || (boxesFit && !boxesFit(before->laid))))
        return before->laid;
    return laidBefore.Put(layOutOf, LayOutNow(font, text, width, wrap, boxesFit)).laid;
}

} // namespace

QString BoundedName(const QString &name)
{
    if (name.size() <= MOST_CODE_POINTS)
        return name;
    const Characters characters(name);
    const QStringView text(name);
    QString bounded;
    QStringView kept;
    CEndKept head;
    qsizetype headEnd = 0;
    for (qsizetype next; headEnd < name.size(); headEnd = next) {
        next = characters.Following(headEnd);
        if (!head.Take(text.sliced(headEnd, next - headEnd), kept))
            break;
        bounded += kept;
    }
    if (headEnd == name.size())
        return bounded.size() == name.size() ? name : bounded;
    // The end, walked back to where the start ends.
    std::vector<QStringView> tail;
    CEndKept end;
    qsizetype tailStart = name.size();
    for (qsizetype previous; tailStart > headEnd; tailStart = previous) {
        previous = characters.Preceding(tailStart);
        if (!end.Take(text.sliced(previous, tailStart - previous), kept))
            break;
        tail.push_back(kept);
    }
    if (tailStart > headEnd)
        bounded += ELLIPSIS;
    for (auto piece = tail.rbegin(); piece != tail.rend(); ++piece)
        bounded += *piece;
    return bounded;
}

QString StartWithin(const QString &text, qsizetype units)
{
    if (text.size() <= units)
        return text;
    const Characters characters(text);
    qsizetype end = 0;
    for (qsizetype next = 0; next < units; next = characters.Following(next))
        end = next;
    return text.first(end) + ELLIPSIS;
}

SNamedText BoundedNames(const SNamedText &text)
{
    SNamedText bounded = {text.before, BoundedName(text.name), text.after, {}};
    for (const SNamedText::SFollowingName &next : text.following)
        bounded.following.push_back({BoundedName(next.name), next.after});
    return bounded;
}

qsizetype UnitsLaidForFits()
{
    return t_unitsLaid;
}

std::optional<QFont> FittedFont(QFont font, const std::function<bool(const QFont &)> &fits,
                                const std::function<bool(const QFont &)> &takesFarMore)
{
    if (fits(font))
        return font;
    while (font.pointSize() > MIN_TEXT_POINTS) {
        font.setPointSize(font.pointSize() - 1);
        if (fits(font))
            return font;
    }
    // A text twice as wide as its place or more still takes more than it at three quarters of
    // the width, whatever face draws that.
    if (takesFarMore && takesFarMore(font))
        return std::nullopt;
    for (int stretch = 100 - TEXT_STRETCH_STEP; stretch >= MIN_TEXT_STRETCH;
         stretch -= TEXT_STRETCH_STEP) {
        font.setStretch(stretch);
        if (fits(font))
            return font;
    }
    return std::nullopt;
}

bool TakesFarMore(const QFont &font, const QString &text, QSize room, bool wraps)
{
    const STextRoom twice = TextRoom(font, QSize(2 * room.width(), room.height()), wraps);
    if (text.size() > LONG_RUN)
        return Overfills(twice, text);
    // Even a text short enough to be laid rather than measured is measured here: each narrower
    // form would lay it whole again, which costs far more for some characters than letters. On
    // one line, its width is the one the fit in this font has just laid.
    if (wraps)
        return TakesMore(twice, {text});
    const SLaidText laid = LayOut(font, text, room.width(), QTextOption::NoWrap,
                                  [](const SLaidText &) { return false; });
    return laid.width > twice.lineWidth + QFontMetricsF(font).height();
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

QString ElidedInTheMiddle(const QString &text, const std::function<bool(const QString &)> &fits,
                          const STextRoom &room)
{
    Characters characters(text);
    const auto kept = [&](qsizetype n) { return KeptOfTheMiddle(characters, n); };
    return MostThatFits(
               kept, fits,
               [&](qsizetype n) {
                   return characters.AtMost(n)
                          || TakesMore(room,
                                       {characters.Head((n + 1) / 2), characters.Tail(n / 2)});
               },
               [&](qsizetype n) { return DropsABlankOfARun(characters, n); })
        .value_or(kept(0));
}

QString ElidedAtTheEnd(const QFont &font, const QString &name, int width)
{
    const QString text = BoundedName(name);
    // Drawn centred by its advance: ink beyond the advance on one side takes as much room on
    // the other, as a leading Thai vowel left of where its advance starts.
    const auto fits = [&](const QString &shown) {
        const auto onOneLine = [&](const SLaidText &l) { return l.lines <= 1 && l.width <= width; };
        const SLaidText laid = LayOut(font, shown, width, QTextOption::NoWrap, onOneLine);
        if (!onOneLine(laid))
            return false;
        const QRectF ink = laid.inks.empty() ? QRectF() : laid.inks.front();
        const qreal beyond =
            ink.isEmpty() ? 0 : std::max({qreal(0), -ink.left(), ink.right() - laid.width});
        return laid.width + 2 * beyond <= width;
    };
    // Drawn on one line, whatever its height, ending before a line separator would start
    // another: its tabs count as that line's.
    STextRoom room = TextRoom(font, QSize(width, 0), false);
    room.lines = 1;
    if (!Overfills(room, text) && fits(text))
        return text;
    Characters characters(text);
    const qsizetype kept = MostNotBeyond([&](qsizetype n) {
        return characters.AtMost(n) || TakesMore(room, {characters.Head(n)})
               || !fits(characters.Head(n) + ELLIPSIS);
    });
    return characters.Head(kept) + ELLIPSIS;
}

QString EndsBeyond(const QFont &font, const QString &name, int width)
{
    const QString text = BoundedName(name);
    const QFontMetricsF metrics(font);
    const qreal beyond = 2 * (width + metrics.height());
    Characters characters(text);
    qsizetype head = 0;
    qsizetype tail = 0;
    for (qsizetype n = FIRST_MEASURED; head == 0 || tail == 0; n *= 2) {
        if (characters.HeadEnd(n) >= characters.TailStart(n))
            return text; // the two would meet
        if (head == 0 && AdvanceOf(font, characters.Head(n)) > beyond)
            head = characters.HeadEnd(n);
        if (tail == 0 && AdvanceOf(font, characters.Tail(n)) > beyond)
            tail = characters.TailStart(n);
    }
    return text.left(head) + text.mid(tail);
}

STextRoom TextRoom(const QFont &font, QSize room, bool wraps, int maxLines)
{
    // Every line of a text is at least as high as the font's own ascent and descent.
    const QFontMetricsF metrics(font);
    const qreal pitch = std::max<qreal>(1, std::floor(metrics.ascent() + metrics.descent()
                                                      + std::min<qreal>(0, metrics.leading())));
    const int lines = wraps ? std::clamp(int(room.height() / pitch), 1, std::max(1, maxLines)) : 1;
    const qreal width = std::max(0, room.width());
    return {font, lines * width, wraps, width, wraps || room.height() > 0 ? lines : 0};
}

bool Overfills(const STextRoom &room, const QString &text)
{
    if (!std::isfinite(room.advance) || text.size() <= FIRST_MEASURED)
        return false;
    // A text long enough to hold a long run of blanks is measured whole too, where the run may
    // tell what its start alone does not. Where only the advance counts, of a text on one line
    // only its last white space may be left out: the blanks of a start before that take their
    // width.
    qsizetype moreEnd = 0;
    if (!room.blanksHang && room.lines == 0) {
        moreEnd = text.size();
        while (moreEnd > 0 && text[moreEnd - 1].isSpace())
            --moreEnd;
        if (std::any_of(text.cbegin(), text.cbegin() + moreEnd, BreaksALine))
            moreEnd = 0;
    }
    const Characters characters(text);
    qsizetype end = 0; // of the start measured last
    for (qsizetype walked = 0, n = FIRST_MEASURED;; walked = n, n *= 2) {
        end = characters.EndAfter(end, n - walked);
        const bool whole = end == text.size();
        if (whole && text.size() <= LONG_RUN)
            return false;
        // A copy of the start: a measure is remembered with the text it measured.
        if (TakesMore(room, {whole ? text : text.first(end)}, end < moreEnd))
            return true;
        if (whole)
            return false;
    }
}

bool FitsOnOneLine(const QFont &font, const QString &text, QSize room)
{
    return !Overfills(TextRoom(font, room, false), text) && LaidFitsOnOneLine(font, text, room);
}

bool LaidFitsOnOneLine(const QFont &font, const QString &text, QSize room)
{
    // Across, the advance: a glyph's box is rounded out to whole pixels, and a leading Thai
    // vowel's reaches a pixel left of its origin without inking it.
    const auto fits = [&](const SLaidText &laid) {
        return laid.lines <= 1 && laid.width <= room.width() && laid.height <= room.height();
    };
    const SLaidText laid = LayOut(font, text, room.width(), QTextOption::NoWrap, fits);
    return fits(laid) && CentredHeight(laid) <= room.height();
}

bool FitsWrapped(const QFont &font, const QString &text, QSize room, int maxLines)
{
    return !Overfills(TextRoom(font, room, true, maxLines), text)
           && LaidFitsWrapped(font, text, room, maxLines);
}

bool LaidFitsWrapped(const QFont &font, const QString &text, QSize room, int maxLines)
{
    const auto fits = [&](const SLaidText &laid) {
        return laid.lines <= maxLines && laid.width <= room.width() && laid.height <= room.height();
    };
    const SLaidText laid = LayOut(font, text, room.width(), QTextOption::WordWrap, fits);
    return fits(laid) && FitsCentred(laid, room.width(), room.height());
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

QString ElidedName(const SNamedText &text, const std::function<bool(const QString &)> &fits,
                   const STextRoom &room)
{
    struct SName
    {
        const QString &name;
        const QString &after;
        Characters characters;
    };
    std::vector<SName> names;
    names.reserve(1 + text.following.size());
    names.push_back({text.name, text.after, Characters(text.name)});
    for (const SNamedText::SFollowingName &next : text.following)
        names.push_back({next.name, next.after, Characters(next.name)});
    // Each name keeps at most `most` of its characters; one that has no more stays whole.
    const auto keptAtMost = [&](qsizetype most) {
        QString shown = text.before;
        for (SName &n : names)
            shown += (n.characters.AtMost(most) ? n.name : KeptOfTheMiddle(n.characters, most))
                     + n.after;
        return shown;
    };
    // Past the longest name's count, no name is shortened.
    const auto beyond = [&](qsizetype most) {
        bool shortened = false;
        QStringList shown;
        for (SName &n : names) {
            if (n.characters.AtMost(most)) {
                shown << n.name;
                continue;
            }
            shortened = true;
            shown << n.characters.Head((most + 1) / 2) << n.characters.Tail(most / 2);
        }
        return !shortened || TakesMore(room, shown);
    };
    // One fewer: each name shortened keeps one blank fewer of a run, or stays whole.
    const auto dropsBlanks = [&](qsizetype most) {
        return std::all_of(names.begin(), names.end(), [most](SName &n) {
            return n.characters.AtMost(most - 1) || DropsABlankOfARun(n.characters, most);
        });
    };
    if (std::optional<QString> shortened = MostThatFits(keptAtMost, fits, beyond, dropsBlanks))
        return *std::move(shortened);
    return ElidedInTheMiddle(text.Whole(), fits, room);
}

namespace {

/// A hash of a text's size and its two ends: a long name pasted by mistake is not read whole
/// for it.
size_t HashOfEnds(const QString &text, size_t seed)
{
    constexpr qsizetype END = 64;
    const QStringView view(text);
    const qsizetype end = std::min(END, view.size());
    return qHashMulti(seed, view.size(), view.first(end), view.last(end));
}

} // namespace

size_t qHash(const SNamedText &text, size_t seed)
{
    for (const QString *part : {&text.before, &text.name, &text.after})
        seed = HashOfEnds(*part, seed);
    for (const SNamedText::SFollowingName &next : text.following)
        seed = HashOfEnds(next.after, HashOfEnds(next.name, seed));
    return seed;
}

namespace {

/// What a fit on one line depends on.
struct SLineFitOf
{
    QFont font;
    SNamedText text;
    QSize room;

    bool operator==(const SLineFitOf &) const = default;
};

size_t qHash(const SLineFitOf &fitOf, size_t seed = 0)
{
    return qHashMulti(seed, fitOf.font, fitOf.text, fitOf.room.width(), fitOf.room.height());
}

SFittedLine MadeLineFit(const QFont &font, const SNamedText &name, QSize room)
{
    const SNamedText text = BoundedNames(name);
    const QString whole = text.Whole();
    if (const std::optional<QFont> fitted = FittedFont(
            font, [&](const QFont &f) { return FitsOnOneLine(f, whole, room); },
            [&](const QFont &f) { return TakesFarMore(f, whole, room, false); }))
        return {*fitted, whole};
    // Narrowing makes a text harder to read: it is worth it only for the whole text.
    const QFont shortening = ShorteningFont(font);
    return {shortening,
            ElidedName(
                text, [&](const QString &t) { return LaidFitsOnOneLine(shortening, t, room); },
                TextRoom(shortening, room, false))};
}

} // namespace

SFittedLine FitLine(const QFont &font, const SNamedText &text, QSize room)
{
    static CFitMemo<SLineFitOf, SFittedLine> fits;
    return fits.Get({font, text, room}, [&] { return MadeLineFit(font, text, room); });
}
