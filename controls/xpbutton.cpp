#include "controls/xpbutton.h"

#include "platform/messages.h"
#include "platform/textfit.h"
#include "res/resources.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

enum Face { FACE_NORMAL, FACE_HOVER, FACE_PRESSED, FACE_CHECKED_NORMAL };

/// The part of `w` that shows: the widest run of its columns, at its full height, that no
/// sibling stacked above it (a later child of its parent, shown) lies over.
QRect UncoveredPart(const QWidget *w)
{
    const QRect rc = w->rect();
    const QWidget *parent = w->parentWidget();
    if (parent == nullptr)
        return rc;
    QRegion columns(rc.left(), 0, rc.width(), 1);
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
        const auto *sibling = qobject_cast<const QWidget *>(siblings[i]);
        if (sibling == nullptr || sibling->isWindow() || !sibling->isVisibleTo(parent))
            continue;
        const QRect over = QRect(w->mapFromParent(sibling->pos()), sibling->size()) & rc;
        if (!over.isEmpty())
            columns -= QRect(over.left(), 0, over.width(), 1);
    }
    QRect widest;
    for (const QRect &run : columns) {
        if (run.width() > widest.width())
            widest = run;
    }
    return QRect(widest.left(), rc.top(), widest.width(), rc.height());
}

} // namespace

CXPButton::CXPButton(QWidget *parent)
    : QPushButton(parent)
{
    // A Windows font height counts the whole cell; Qt's pixel size is the em, 7/8 of it.
    m_font.setFamily(QStringLiteral("Arial"));
    m_font.setStyleHint(QFont::SansSerif);
    m_font.setPixelSize(m_fontHeight * 7 / 8);
    m_font.setWeight(QFont::Normal);
    setMouseTracking(true);
    OnSetCursor();
    connect(this, &QAbstractButton::clicked, this, [this] { NotifyParent(this, BN_CLICKED); });
}

void CXPButton::SetBitmaps(unsigned normal, unsigned hover, unsigned pressed,
                           unsigned checkedNormal, unsigned checkedHover, unsigned checkedPressed)
{
    m_bitmapIds = {normal, hover, pressed, checkedNormal, checkedHover, checkedPressed};
    DrawButton();
}

void CXPButton::SetChecked(bool checked)
{
    m_checked = checked;
    DrawButton();
}

void CXPButton::SetTextColor(COLORREF color)
{
    m_textColor = color;
    DrawButton();
}

void CXPButton::SetHoverTextColor(COLORREF color)
{
    m_hoverTextColor = color;
    DrawButton();
}

void CXPButton::SetSecondTextColor(COLORREF color)
{
    m_secondTextColor = color;
    DrawButton();
}

void CXPButton::SetHandCursor(bool use)
{
    m_useHandCursor = use;
    OnSetCursor();
}

unsigned CXPButton::FaceId() const
{
    // A pressed button shows its pressed face only while the mouse is over it.
    const int face = !m_hover ? FACE_NORMAL : m_pressed ? FACE_PRESSED : FACE_HOVER;
    return m_bitmapIds[std::size_t(face + (m_checked ? FACE_CHECKED_NORMAL : 0))];
}

void CXPButton::FitToFace()
{
    const QPixmap &face = ResourceBitmap(int(FaceId()));
    if (!face.isNull() && size() != face.size())
        resize(face.size());
}

void CXPButton::DrawButton()
{
    FitToFace();
    update();
}

void CXPButton::paintEvent(QPaintEvent *)
{
    const QRect rc = rect();
    const QPixmap &face = ResourceBitmap(int(FaceId()));
    QPainter painter(this);
    if (!face.isNull())
        painter.drawPixmap(rc, face);
    FitToFace();
    const QString caption = text();
    // Later siblings may lie over the button (the channel tabs overlap by design): the caption
    // is fitted to and centred in the part that shows.
    const QRect shownPart = UncoveredPart(this);
    if (shownPart != m_shownPart) {
        // A sibling moved, showed or hid: Qt repaints only what it uncovered, but the caption
        // moves over the whole button. A first paint, on being shown, is whole already.
        if (m_shownPart)
            update();
        m_shownPart = shownPart;
    }
    if (caption.isEmpty() || shownPart.isEmpty())
        return;
    painter.setFont(m_font);
    painter.setPen(ToQColor(m_hover ? m_hoverTextColor : m_textColor));
    if (!m_fitted || !SameText(m_fitted->caption, caption) || m_fitted->width != shownPart.width())
        m_fitted = {caption, shownPart.width(), ElidedAtTheEnd(m_font, caption, shownPart.width())};
    painter.drawText(shownPart, Qt::AlignCenter | Qt::TextSingleLine, m_fitted->shown);
}

void CXPButton::OnMouseMove()
{
    if (!m_hover) {
        m_hover = true;
        update();
    }
}

void CXPButton::OnMouseLeave()
{
    m_hover = false;
    update();
}

void CXPButton::OnLButtonDown()
{
    m_pressed = true;
}

void CXPButton::OnLButtonUp()
{
    m_pressed = false;
}

void CXPButton::OnSetCursor()
{
    const QCursor hand = ResourceCursor(IDC_HAND_CURSOR);
    if (m_useHandCursor)
        setCursor(hand);
    else
        unsetCursor();
}

void CXPButton::mouseMoveEvent(QMouseEvent *event)
{
    OnMouseMove();
    QPushButton::mouseMoveEvent(event);
}

void CXPButton::leaveEvent(QEvent *event)
{
    OnMouseLeave();
    QPushButton::leaveEvent(event);
}

void CXPButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown();
    QPushButton::mousePressEvent(event);
}

void CXPButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonUp();
    QPushButton::mouseReleaseEvent(event);
}

void CXPButton::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a double-click notice, not a second click.
    if (event->button() == Qt::LeftButton) {
        NotifyParent(this, BN_DOUBLECLICKED);
        event->accept();
        return;
    }
    QPushButton::mouseDoubleClickEvent(event);
}
