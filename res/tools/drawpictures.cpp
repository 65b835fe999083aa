// Draws every picture of res/pictures. Built only on demand (target res_drawpictures) and run
// as: QT_QPA_PLATFORM=offscreen res_drawpictures <res/pictures folder>. The PNG files it writes
// are checked in, so a normal build never runs it.

#include <QColor>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using Painter = std::function<void(QPainter &, const QRectF &)>;

// One output file: its name, its size in pixels, whether it is saved without alpha, and the
// function that draws it into a rect of exactly that size.
struct Picture
{
    const char *file;
    int width;
    int height;
    bool opaque; // bitmaps are opaque 24-bit pictures, PNG handles carry alpha
    // Called with a painter on which main has already turned antialiasing on, and with the rect
    // (0, 0, width, height).
    Painter paint;
};

// Handle discs: translucent (55 % opacity) so the curve below stays visible.
Painter Disc(QColor colour)
{
    // The colour is captured by value, so each table entry keeps its own. The 0.5 px inset keeps
    // the antialiased rim inside the image. For example, a 25 px disc fills 0.5 to 24.5.
    return [colour](QPainter &p, const QRectF &r) {
        QColor fill = colour;
        fill.setAlphaF(0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(r.adjusted(0.5, 0.5, -0.5, -0.5));
    };
}

// Opaque and pixel by pixel, so that ring and dot are solid red to their edges: a pixel is
// red when its centre lies on the ring (10 to 12 px from the middle) or in the dot (5 px).
void SpeakerHandle(QPainter &p, const QRectF &r)
{
    // This overrides the antialiasing hint that main sets, so each drawPoint lands as one whole
    // solid pixel.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(255, 0, 0));
    const QPointF middle = r.center();
    for (int y = 0; y < int(r.height()); ++y) {
        for (int x = 0; x < int(r.width()); ++x) {
            // Worked for 25 px: the middle is (12.5, 12.5). Pixel (0, 12) has its centre 12.0
            // away, which is not below 12, so it stays transparent. Pixel (1, 12), 11.0 away, is
            // on the ring.
            const QPointF offset = QPointF(x + 0.5, y + 0.5) - middle;
            const double d = std::hypot(offset.x(), offset.y());
            if ((d >= 10.0 && d < 12.0) || d < 5.0)
                p.drawPoint(x, y);
        }
    }
}

// A slider thumb on the light grey background the opaque pictures share: a rounded face with a
// one-pixel edge and three lighter grip lines.
Painter Thumb(QColor face, QColor edge)
{
    return [face, edge](QPainter &p, const QRectF &r) {
        // The background is filled first because main starts every image from a transparent fill.
        // On an opaque format, the corners outside the rounded rect would otherwise keep that
        // fill.
        p.fillRect(r, QColor(240, 240, 240));
        p.setPen(QPen(edge, 1.0));
        p.setBrush(face);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        // Grip lines across the direction of travel.
        p.setPen(QPen(edge.lighter(150), 1.0));
        const QPointF c = r.center();
        // Worked for the table's thumbs: 15x13 and 15x19 both fail this test (15 is not more than
        // 15 or 21), so both get the three lines that run left to right at y offsets -3, 0 and 3.
        if (r.width() > r.height() + 2) {
            for (double dx : {-3.0, 0.0, 3.0})
                p.drawLine(QPointF(c.x() + dx, r.top() + 3), QPointF(c.x() + dx, r.bottom() - 3));
        } else {
            for (double dy : {-3.0, 0.0, 3.0})
                p.drawLine(QPointF(r.left() + 3, c.y() + dy), QPointF(r.right() - 3, c.y() + dy));
        }
    };
}

// A vertical gradient from the top colour to the bottom colour, inside a 4 px rounded border.
// There is no background fill, so the corners keep whatever main filled.
Painter Tab(QColor top, QColor bottom, QColor border)
{
    return [top, bottom, border](QPainter &p, const QRectF &r) {
        QLinearGradient g(r.topLeft(), r.bottomLeft());
        g.setColorAt(0, top);
        g.setColorAt(1, bottom);
        p.setPen(QPen(border, 1.0));
        p.setBrush(g);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    };
}

// The lambda captures the pointer, not the text, so `letters` must live as long as the painter;
// the table passes string literals. Two-letter labels get 7 px type and one letter gets 9 px,
// because letters[1] is the terminator for a single letter.
Painter BandType(const char *letters, bool checked)
{
    return [letters, checked](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(240, 240, 240));
        const QColor face = checked ? QColor(170, 240, 40) : QColor(200, 214, 200);
        const QColor edge = checked ? QColor(0, 100, 0) : QColor(150, 165, 150);
        p.setPen(QPen(edge, 1.0));
        p.setBrush(face);
        p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
        // The family is requested by name; Qt substitutes another font where it is not installed,
        // so the letters depend on the fonts of the machine that runs the tool.
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(letters[1] ? 7 : 9);
        font.setBold(true);
        p.setFont(font);
        p.setPen(checked ? QColor(0, 70, 0) : QColor(90, 100, 90));
        p.drawText(r, Qt::AlignCenter, QString::fromLatin1(letters));
    };
}

// Two open arrowheads side by side with round caps. `dir` mirrors every x offset about the centre,
// so the left-pointing chevrons are exact mirror images.
Painter Chevrons(bool right, QColor colour)
{
    return [right, colour](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(240, 240, 240));
        p.setPen(QPen(colour, 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const double dir = right ? 1.0 : -1.0;
        const QPointF c = r.center();
        for (double dx : {-5.0, 4.0}) {
            // Worked for a right chevron in 35 px (centre x 17.5): dx -5 gives tip 17.5 and back
            // 10.5, and dx 4 gives tip 26.5 and back 19.5. Each arm runs 7 px across and 7 px up
            // or down.
            const double tip = c.x() + dir * (dx + 5.0);
            const double back = c.x() + dir * (dx - 2.0);
            p.drawPolyline(QPolygonF(
                {QPointF(back, c.y() - 7), QPointF(tip, c.y()), QPointF(back, c.y() + 7)}));
        }
    };
}

Painter Eye(bool slashed)
{
    return [slashed](QPainter &p, const QRectF &r) {
        p.fillRect(r, QColor(240, 240, 240));
        const QPointF c = r.center();
        QPainterPath lids;
        lids.moveTo(r.left() + 1, c.y());
        // Control points 3 px beyond the top and bottom edges. A quadratic only reaches halfway to
        // its control point, so with height 14 the upper lid peaks at y 2 (halfway from 7 to -3).
        lids.quadTo(c.x(), r.top() - 3, r.right() - 1, c.y());
        lids.quadTo(c.x(), r.bottom() + 3, r.left() + 1, c.y());
        p.setPen(QPen(QColor(40, 40, 40), 1.2));
        p.setBrush(Qt::white);
        p.drawPath(lids);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(c, 3.0, 3.0);
        if (slashed) {
            p.setPen(QPen(QColor(200, 0, 0), 1.8, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(r.left() + 3, r.bottom() - 1), QPointF(r.right() - 3, r.top() + 1));
        }
    };
}

// The rect is ignored: the outline uses absolute coordinates inside the 32x32 cursor picture.
void Hand(QPainter &p, const QRectF &)
{
    // Pointing hand, index finger up; its tip (6, 1) is the cursor's hot spot.
    const QPolygonF outline({{5, 1},   {7, 1},   {8, 2},   {8, 9},   {9, 8},   {11, 8},  {12, 9},
                             {13, 9},  {14, 10}, {15, 10}, {16, 11}, {17, 11}, {18, 12}, {18, 18},
                             {16, 22}, {7, 22},  {3, 16},  {2, 13},  {3, 12},  {5, 13},  {5, 2}});
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    // The three short lines mark the gaps between the fingers. They run from the knuckle corners
    // of the outline (x 8, 12 and 15) down to y 14.
    p.drawLine(QPointF(8, 9), QPointF(8, 14));
    p.drawLine(QPointF(12, 9), QPointF(12, 14));
    p.drawLine(QPointF(15, 10), QPointF(15, 14));
}

// The program's icon: five equaliser bars in a rounded blue square.
void ProgramIcon(QPainter &p, const QRectF &r)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 170));
    p.drawRoundedRect(r.adjusted(2, 2, -2, -2), 10, 10);
    const double heights[] = {0.35, 0.6, 0.8, 0.5, 0.3};
    // Worked for 64 px: barWidth is 7.1 and floor is 64 − 11.5 = 52.5. Bar i starts at 7.1·(1.5 +
    // 1.3i), so bar 0 starts at 10.7 and bar 4 at 47.6, ending near 54.7. The tallest bar, 0.8, is
    // 0.8·64·0.7 ≈ 35.8 px high.
    const double barWidth = r.width() / 9;
    const double floor = r.bottom() - r.height() * 0.18;
    p.setBrush(QColor(250, 250, 250));
    for (int i = 0; i < 5; ++i) {
        const double h = heights[i] * r.height() * 0.7;
        p.drawRoundedRect(QRectF(r.left() + barWidth * (1.5 + 1.3 * i), floor - h, barWidth, h), 2,
                          2);
    }
}

// A flat grey fill at whatever size the table gives; for this entry that is 1280x726.
void WindowSize(QPainter &p, const QRectF &r)
{
    p.fillRect(r, QColor(240, 240, 240));
}

// Pictures are drawn and written in this order. All the discs share Disc and differ only in colour
// and in size: the green one is 26 px, the rest 25 px.
const Picture PICTURES[] = {
    {"handle_disc_green_26.png", 26, 26, false, Disc(QColor(0, 255, 0))},
    {"handle_disc_red.png", 25, 25, false, Disc(QColor(255, 0, 0))},
    {"handle_disc_yellow.png", 25, 25, false, Disc(QColor(255, 255, 0))},
    {"handle_disc_cyan.png", 25, 25, false, Disc(QColor(0, 255, 255))},
    {"handle_disc_blue.png", 25, 25, false, Disc(QColor(0, 0, 255))},
    {"handle_disc_magenta.png", 25, 25, false, Disc(QColor(255, 0, 255))},
    {"handle_disc_purple.png", 25, 25, false, Disc(QColor(96, 25, 134))},
    {"handle_disc_pink.png", 25, 25, false, Disc(QColor(235, 104, 119))},
    {"handle_disc_dark_green.png", 25, 25, false, Disc(QColor(0, 94, 21))},
    {"handle_disc_tan.png", 25, 25, false, Disc(QColor(207, 169, 114))},
    {"handle_disc_orchid.png", 25, 25, false, Disc(QColor(174, 93, 161))},
    {"handle_disc_teal.png", 25, 25, false, Disc(QColor(0, 89, 130))},
    {"handle_speaker_red_dot_ring.png", 25, 25, false, SpeakerHandle},
    {"slider_thumb_horizontal.png", 15, 13, true, Thumb(QColor(90, 120, 170), QColor(40, 60, 100))},
    {"slider_thumb_horizontal_disabled.png", 15, 13, true,
     Thumb(QColor(190, 190, 190), QColor(140, 140, 140))},
    {"slider_thumb_vertical.png", 15, 19, true, Thumb(QColor(90, 120, 170), QColor(40, 60, 100))},
    {"channel_tab.png", 98, 26, true,
     Tab(QColor(250, 250, 250), QColor(215, 215, 215), QColor(150, 150, 150))},
    {"channel_tab_checked.png", 96, 24, true,
     Tab(QColor(160, 215, 245), QColor(80, 160, 220), QColor(30, 90, 150))},
    {"band_type_peq.png", 13, 13, true, BandType("P", false)},
    {"band_type_peq_checked.png", 13, 13, true, BandType("P", true)},
    {"band_type_low_shelf.png", 13, 13, true, BandType("LS", false)},
    {"band_type_low_shelf_checked.png", 13, 13, true, BandType("LS", true)},
    {"band_type_high_shelf.png", 13, 13, true, BandType("HS", false)},
    {"band_type_high_shelf_checked.png", 13, 13, true, BandType("HS", true)},
    {"chevrons_right_grey.png", 35, 25, true, Chevrons(true, QColor(160, 160, 160))},
    {"chevrons_right_blue.png", 35, 25, true, Chevrons(true, QColor(30, 90, 210))},
    {"chevrons_left_grey.png", 35, 25, true, Chevrons(false, QColor(160, 160, 160))},
    {"chevrons_left_blue.png", 35, 25, true, Chevrons(false, QColor(30, 90, 210))},
    {"main_window_size.png", 1280, 726, true, WindowSize},
    {"password_shown_eye.png", 20, 14, true, Eye(false)},
    {"password_hidden_eye.png", 20, 14, true, Eye(true)},
    {"cursor_hand.png", 32, 32, false, Hand},
    {"program_icon_equaliser.png", 64, 64, false, ProgramIcon},
};

} // namespace

int main(int argc, char **argv)
{
    // The application object is built before the argument check; with the offscreen platform it
    // needs no display.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    for (const Picture &picture : PICTURES) {
        QImage image(picture.width, picture.height,
                     picture.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
        // The image starts fully transparent. An opaque painter has to lay down its own
        // background, because an RGB32 image has no alpha to keep transparent.
        image.fill(Qt::transparent);
        {
            // The painter lives in its own block, so it has finished with the image before the
            // image is converted and saved.
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            picture.paint(p, QRectF(0, 0, picture.width, picture.height));
        }
        // Opaque pictures are stored as 24-bit RGB888, as the `opaque` field describes. The others
        // keep ARGB32 with alpha.
        if (picture.opaque)
            image = image.convertToFormat(QImage::Format_RGB888);
        const QString path = out.filePath(QString::fromLatin1(picture.file));
        // The tool stops at the first file it cannot write and returns 1; files written before
        // that stay on disk. A wrong argument count returns 2.
        if (!image.save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
