/*
 * Finds where a widget's painted text lands. The widget is rendered into a RecordingDevice whose
 * RecordingEngine ignores every drawing call except text, and each text run is drawn again alone
 * into an image to measure its inked pixels. Runs that continue one another on a baseline under
 * the same room are merged into one DrawnText with its font, ink box and room in widget
 * coordinates. CutTexts checks each entry's ink against its room and against every later entry's
 * ink, while HiddenText compares grabbed pictures pixel by pixel.
 */
#include "tests/support/textink.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QTextItem>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

/// How far marks may reach beyond a run's line box, in pixels.
constexpr int MARK_REACH = 24;
/// A pixel less than half covered is the outline's antialiased fringe, not ink a reader misses.
constexpr int INK_ALPHA = 128;

/// The pixels `item` inks when drawn at `origin`: the run is drawn alone, with the very glyphs
/// the widget's painter shaped, into an image around its line box.
QRectF Ink(const QPointF &origin, const QTextItem &item)
{
    // The line box is rounded out to whole pixels and grown by MARK_REACH on each side; for origin
    // (10, 20), ascent 12, descent 4 and width 30 it starts at (-14, -16) and is 78 by 64.
    const QRect box =
        QRectF(origin.x(), origin.y() - item.ascent(), item.width(), item.ascent() + item.descent())
            .toAlignedRect()
            .adjusted(-MARK_REACH, -MARK_REACH, MARK_REACH, MARK_REACH);
    QImage image(box.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setPen(Qt::black);
        // Shifting the origin by the box's corner puts the box's top-left at the image's (0, 0).
        painter.drawTextItem(origin - box.topLeft(), item);
    }
    // The sentinels let the first inked pixel set all four edges; if no pixel is inked, left stays
    // above right and the run has no ink.
    int left = INT_MAX;
    int right = INT_MIN;
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) < INK_ALPHA)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left > right)
        return {};
    // Adding one to the far edges covers the last inked pixel whole, and adding the box's corner
    // takes the result back to the painter's coordinates.
    return QRectF(QPoint(left, top) + box.topLeft(), QPoint(right + 1, bottom + 1) + box.topLeft());
}

// Drops every drawing call except text, and keeps one DrawnText for each line of runs.
class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }
    void updateState(const QPaintEngineState &) override {}
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawImage(const QRectF &, const QImage &, const QRectF &,
                   Qt::ImageConversionFlags) override
    {
    }
    void drawTiledPixmap(const QRectF &, const QPixmap &, const QPointF &) override {}
    void drawPath(const QPainterPath &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawLines(const QLineF *, int) override {}
    void drawRects(const QRectF *, int) override {}
    void drawEllipse(const QRectF &) override {}

    void drawTextItem(const QPointF &origin, const QTextItem &item) override
    {
        // The run arrives in the painter's current coordinates; the painter's transform takes its
        // ink and its clip into the widget's coordinates.
        const QTransform toWidget = painter()->transform();
        const QRectF ink = toWidget.mapRect(Ink(origin, item));
        QRectF room = m_bounds;
        if (painter()->hasClipping())
            room &= toWidget.mapRect(painter()->clipBoundingRect());
        // A line whose characters come from several fonts arrives as one run per font, each
        // starting where the last one ended.
        if (!m_texts.empty() && m_lastOrigin.y() == origin.y()
            && std::abs(m_lastEnd - origin.x()) < 0.5 && m_texts.back().room == room) {
            DrawnText &line = m_texts.back();
            line.text += item.text();
            line.ink |= ink;
        } else {
            m_texts.push_back({item.text(), item.font(), ink, room});
        }
        // This is updated after every run, merged or not, so the next run is always compared with
        // the one just drawn.
        m_lastOrigin = origin;
        m_lastEnd = origin.x() + item.width();
    }

    void SetBounds(const QRectF &bounds) { m_bounds = bounds; }
    std::vector<DrawnText> Texts() const { return m_texts; }

private:
    QRectF m_bounds;
    std::vector<DrawnText> m_texts;
    QPointF m_lastOrigin;
    qreal m_lastEnd = 0;
};

/// A device of the widget's size and resolution, so that fonts resolve as on the screen.
class RecordingDevice final : public QPaintDevice
{
public:
    explicit RecordingDevice(const QWidget *widget)
        : m_size(widget->size())
        , m_dpiX(widget->logicalDpiX())
        , m_dpiY(widget->logicalDpiY())
    {
        m_engine.SetBounds(QRectF(QPointF(0, 0), m_size));
    }

    // The engine is mutable because this const override hands out a writable pointer to it.
    QPaintEngine *paintEngine() const override { return &m_engine; }
    std::vector<DrawnText> Texts() const { return m_engine.Texts(); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmWidthMM:
            // Millimetres are pixels times 25.4 over the resolution, kept in integers: 1270 pixels
            // at 96 dpi gives 322580 / 960 = 336.
            return m_size.width() * 254 / (10 * m_dpiX);
        case PdmHeightMM:
            return m_size.height() * 254 / (10 * m_dpiY);
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return m_dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return m_dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    QSize m_size;
    int m_dpiX;
    int m_dpiY;
    mutable RecordingEngine m_engine;
};

QString Show(const QRectF &r)
{
    return QStringLiteral("(%1, %2)-(%3, %4)")
        .arg(r.left())
        .arg(r.top())
        .arg(r.right())
        .arg(r.bottom());
}

} // namespace

// Empty render flags draw neither the background nor the children, and the empty region means the
// whole widget; the engine's records are read only after render returns.
std::vector<DrawnText> DrawnTexts(QWidget *widget)
{
    RecordingDevice device(widget);
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return device.Texts();
}

std::vector<std::string> CutTexts(QWidget *widget)
{
    std::vector<std::string> cuts;
    const std::vector<DrawnText> texts = DrawnTexts(widget);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const DrawnText &t = texts[i];
        // A text without ink can be neither cut nor in the way, so it is skipped for both checks.
        if (t.ink.isEmpty())
            continue;
        if (!t.room.contains(t.ink)) {
            cuts.push_back(QStringLiteral("\"%1\" in %2 pt: ink %3 outside its room %4")
                               .arg(t.text)
                               .arg(t.font.pointSizeF())
                               .arg(Show(t.ink), Show(t.room))
                               .toStdString());
        }
        // Only later texts are compared, so each overlapping pair is reported once.
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const QRectF overlap = t.ink & texts[j].ink;
            if (!overlap.isEmpty()) {
                cuts.push_back(QStringLiteral("\"%1\" runs into \"%2\"")
                                   .arg(t.text, texts[j].text)
                                   .toStdString());
            }
        }
    }
    return cuts;
}

QRect HiddenText(QWidget *widget, const QImage &bare)
{
    // All three pictures are converted to RGB32 so that pixels compare by value whatever their
    // source format.
    const QImage own = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage shown = widget->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage face = bare.convertToFormat(QImage::Format_RGB32);
    const QPoint offset = widget->mapTo(widget->window(), QPoint());
    QRect hidden;
    for (int y = 0; y < own.height(); ++y) {
        for (int x = 0; x < own.width(); ++x) {
            const QRgb pixel = own.pixel(x, y);
            // A pixel that matches the bare picture is not text; where the bare picture is
            // smaller, every pixel past its edge counts as text.
            if (face.valid(x, y) && pixel == face.pixel(x, y))
                continue;
            // The offset finds the same place in the window's picture; hidden grows to the
            // bounding box of every text pixel the window shows differently.
            if (shown.pixel(QPoint(x, y) + offset) != pixel)
                hidden |= QRect(x, y, 1, 1);
        }
    }
    return hidden;
}
