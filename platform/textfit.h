#pragma once

// How a text too wide for its room is fitted, the one rule of every caption and label: drawn
// smaller first, down to a size still read comfortably, and only then narrower.

#include <QFont>
#include <QString>

#include <functional>

/// No text of a window is drawn smaller than this.
constexpr int MIN_TEXT_POINTS = 8;
/// Narrowest a text is drawn, in per cent of its font's width, and the steps to it.
constexpr int MIN_TEXT_STRETCH = 75;
constexpr int TEXT_STRETCH_STEP = 5;

/// `font`, or the first smaller and then narrower form of it that `fits`; where none does,
/// the smallest, narrowest form.
QFont FittedFont(QFont font, const std::function<bool(const QFont &)> &fits);

/// `font`, or a smaller and then narrower form of it, in which `text` takes at most `room`
/// pixels on one line; where even the smallest, narrowest form is wider, that form.
QFont FittedFont(QFont font, const QString &text, int room);
