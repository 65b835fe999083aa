#pragma once

// Where the glyphs a widget draws fall: the widget is painted, without its children, into a
// device that records every run of text with its font and the room the painter gave it, so a
// test sees a caption cut by its rectangle or running into its neighbour as a user would.

#include <QFont>
#include <QRect>
#include <QRectF>
#include <QString>

#include <string>
#include <vector>

class QImage;
class QWidget;

struct DrawnText
{
    QString text;
    QFont font;
    /// The glyphs' ink, in the widget's coordinates.
    QRectF ink;
    /// Where the text may show: the painter's clip when it has one, within the widget.
    QRectF room;
};

/// Each text `widget` paints itself, a line's runs in several fonts joined into one.
std::vector<DrawnText> DrawnTexts(QWidget *widget);

/// What a user would see cut among the texts `widget` paints: ink outside its room, or ink
/// over another text of the widget. Empty when every text is whole.
std::vector<std::string> CutTexts(QWidget *widget);

/// The text `widget` paints that its window does not show, where a sibling higher in the stack
/// lies over it: the bounds, in the widget's coordinates, of the pixels of the widget's own
/// picture that differ from `bare` (the widget's picture without its text) and from the window's
/// picture there. Empty when all of the text shows.
QRect HiddenText(QWidget *widget, const QImage &bare);
