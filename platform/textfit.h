#pragma once

// How a text too wide for its room is fitted, the one rule of every caption and label: drawn
// smaller first, down to a size still read comfortably, and only then narrower. Texts are
// measured as a label draws them, with the fallback fonts that draw what the font itself lacks.

#include <QFont>
#include <QHash>
#include <QRectF>
#include <QSize>
#include <QString>

#include <climits>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

/// No text of a window is drawn smaller than this.
constexpr int MIN_TEXT_POINTS = 8;
/// Narrowest a text is drawn, in per cent of its font's width, and the steps to it.
constexpr int MIN_TEXT_STRETCH = 75;
constexpr int TEXT_STRETCH_STEP = 5;

/// `font`, or the first smaller and then narrower form of it that `fits`; none where none does.
/// Where `takesFarMore` holds at the smallest size, for a text twice as wide as its place or
/// more, no narrower form is tried: at three quarters of the width it still takes more.
std::optional<QFont> FittedFont(QFont font, const std::function<bool(const QFont &)> &fits,
                                const std::function<bool(const QFont &)> &takesFarMore = {});

/// A text as a word-wrapping label draws it `width` pixels wide: its lines stacked as the
/// label stacks them, each line's box from the highest ascent to the deepest descent of the
/// fonts that draw it, and the ink its glyphs cover, marks beyond the box included.
struct SLaidText
{
    int lines = 0;
    qreal width = 0;          // the widest line's advance
    qreal height = 0;         // from the first line box's top to the last one's bottom
    std::vector<QRectF> inks; // per line, from the first line box's top-left
};

SLaidText LayOutText(const QFont &font, const QString &text, int width);

/// The height a label needs to show `laid` centred in it with every line's ink inside: the
/// line boxes, and as much again above as below for the ink beyond them.
int CentredHeight(const SLaidText &laid);

/// Whether `laid` shows whole in a label `width` by `height` pixels that centres it: each
/// line within the width, every ink inside the height, and no line's ink over the next one's.
bool FitsCentred(const SLaidText &laid, int width, int height);

/// Whether two texts are the same; at once where one is a copy of the other, as a control's text
/// is of what it was given, so that a long name is read whole only where it changed.
inline bool SameText(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}

/// A text that shows a name a user gave inside what a control says of it: the route word before
/// a channel's name and the side after it, the slot number before a scene's name. A text may
/// name more than one, each further name with what stands after it: both microphones, with a
/// backslash between them. Only the names are ever shortened; what stands around them stays
/// whole.
struct SNamedText
{
    struct SFollowingName
    {
        QString name;
        QString after;

        bool operator==(const SFollowingName &other) const
        {
            return SameText(name, other.name) && SameText(after, other.after);
        }
    };

    QString before;
    QString name;
    QString after;
    std::vector<SFollowingName> following = {};

    QString Whole() const;
    bool operator==(const SNamedText &other) const
    {
        return SameText(before, other.before) && SameText(name, other.name)
               && SameText(after, other.after) && following == other.following;
    }
};

size_t qHash(const SNamedText &text, size_t seed = 0);

/// What every place measures and shows of a name, whatever it holds, so that what a name costs
/// a place is bounded for any character: its first and its last 4,096 code units at most, each
/// end cut between whole characters and an ellipsis between them, more than the widest place
/// shows of either end of a name of letters; of a character of more code points than a letter
/// with 30 marks, as Unicode's stream-safe form keeps together, only those; of a run of more
/// than 32 invisible characters (default ignorable code points: format characters, joiners,
/// bidi controls, variation selectors), only 32. A name within all that is itself.
QString BoundedName(const QString &name);

/// `text`, or as much of its start as takes fewer than `units` code units, cut between whole
/// characters, and an ellipsis after it.
QString StartWithin(const QString &text, qsizetype units);

/// `text` with each of its names bounded as BoundedName bounds it.
SNamedText BoundedNames(const SNamedText &text);

/// The code units this thread's fits have handed Qt to lay or measure, all told: what fits cost.
qsizetype UnitsLaidForFits();

/// Fits made before in this process, by all that they depend on: a name shortened once for its
/// place is not shortened again when its dialog opens again or its language comes back.
template <typename Key, typename Fit> class CFitMemo
{
public:
    template <typename Make> Fit Get(const Key &key, const Make &make)
    {
        if (const Fit *found = Find(key))
            return *found;
        return Put(key, make());
    }

    /// The fit made before for `key`; none where none was, or it is forgotten.
    const Fit *Find(const Key &key) const
    {
        const auto found = m_fits.constFind(key);
        return found == m_fits.cend() ? nullptr : &*found;
    }

    /// Remembers `fit` for `key`, in place of what was made for it before.
    const Fit &Put(const Key &key, Fit fit)
    {
        if (m_fits.size() >= CAPACITY && !m_fits.contains(key))
            m_fits.clear();
        return *m_fits.insert(key, std::move(fit));
    }

private:
    static constexpr qsizetype CAPACITY = 1024;
    QHash<Key, Fit> m_fits;
};

/// What a place can show of a text in a font, so that a fit measures no more of a long text than
/// that: the advance of all its lines. A text holding pieces whose characters take more shows
/// nowhere in the place, give or take what changes where a piece is joined to an ellipsis, and
/// blanks left out where they may hang at a line's end. Where the place holds a number of lines,
/// also no more line separators than it has lines, tabs than its lines have tab stops, and runs
/// of blanks than may hang at their ends. Without a bound a fit tries every count.
struct STextRoom
{
    QFont font;
    qreal advance = std::numeric_limits<qreal>::infinity();
    bool blanksHang = false; // where lines wrap
    qreal lineWidth = 0;
    int lines = 0; // 0 where only the advance counts
};

/// The room of a place `room` large in `font`: one line, or where its text wraps, as many as
/// its height may hold and no more than `maxLines`. A room on one line of no height bounds only
/// the advance, as where a place's width is measured for a text.
STextRoom TextRoom(const QFont &font, QSize room, bool wraps, int maxLines = INT_MAX);

/// Whether `text` surely shows nowhere in `room`, as a piece of its start already takes more.
/// Only as much of its start is measured as that takes.
bool Overfills(const STextRoom &room, const QString &text);

/// What a control draws on one line: the text, whole or shortened, and the font.
struct SFittedLine
{
    QFont font;
    QString text;
};

/// The one rule for a text in a fixed place of `room` pixels, drawn on one line centred
/// vertically: at `font`; else smaller, down to MIN_TEXT_POINTS; else narrower at that size,
/// only where the whole text then fits; else at that size and full width with the middle of
/// its name left out for an ellipsis between whole characters. A fit is judged as
/// FitsOnOneLine judges it.
SFittedLine FitLine(const QFont &font, const SNamedText &text, QSize room);

/// `font` at MIN_TEXT_POINTS and full width, where a text too long for its room is shortened;
/// a font already smaller keeps its size.
QFont ShorteningFont(const QFont &font);

/// `text` with as much of the middle of its names left out, for an ellipsis each, as `fits`
/// needs, cut between whole characters as ElidedInTheMiddle cuts. No name keeps more characters
/// than a shortened one keeps, so the longest gives way first and a short name beside a long one
/// stays whole. Where even an ellipsis alone in place of each name does not fit, the whole text
/// is shortened so. `fits` may take a text with more kept and refuse one with less, as where a
/// text wraps: the most that fits is kept. `fits` is tried on no text that overfills `room`.
QString ElidedName(const SNamedText &text, const std::function<bool(const QString &)> &fits,
                   const STextRoom &room = {});

/// Whether `text` in `font` surely takes more than a place twice as wide as `room`, on one line
/// or wrapped.
bool TakesFarMore(const QFont &font, const QString &text, QSize room, bool wraps);

/// Whether `text` drawn on one line in `font`, centred vertically, lies inside `room`: its
/// advance within the width, its ink, marks included, within the height.
bool FitsOnOneLine(const QFont &font, const QString &text, QSize room);

/// Whether `text` word-wrapped `room`'s width in `font` shows whole in a label of `room` that
/// centres it (as FitsCentred judges it) on at most `maxLines` lines.
bool FitsWrapped(const QFont &font, const QString &text, QSize room, int maxLines);

/// FitsOnOneLine and FitsWrapped for a text known not to overfill its room, as ElidedName
/// tries: laid straight away, without measuring its start first.
bool LaidFitsOnOneLine(const QFont &font, const QString &text, QSize room);
bool LaidFitsWrapped(const QFont &font, const QString &text, QSize room, int maxLines);

/// `text` with as much of its middle left out, for an ellipsis, as `fits` (as ElidedName takes
/// it) needs: its start and its end stay, where a caption names what it is and what of it.
/// Texts are cut only between whole characters, so that no Thai vowel or tone mark, combining
/// accent, half of a surrogate pair, flag, skin tone or joined emoji sequence is parted from
/// what it belongs to.
QString ElidedInTheMiddle(const QString &text, const std::function<bool(const QString &)> &fits,
                          const STextRoom &room = {});

/// `text`, bounded as BoundedName bounds it, without its middle where its start and its end,
/// each whole characters, drawn on one line in `font` reach well past `width` pixels (twice as
/// far, and two lines' height more). Drawn `width` pixels wide, whole or shortened at its end, its
/// start or its middle, it shows as `text` does, in a font up to twice as large. No more of `text`
/// is measured than that takes.
QString EndsBeyond(const QFont &font, const QString &text, int width);

/// `text`, bounded as BoundedName bounds it, or as much of its start as shows with an ellipsis
/// after it drawn in `font` on one line centred in `width` pixels, cut between whole characters
/// as above: its advance and its ink, marks and side bearings included, inside the width, and
/// before any line separator.
QString ElidedAtTheEnd(const QFont &font, const QString &text, int width);
