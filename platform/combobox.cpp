#include "platform/combobox.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

namespace {

/// Where a named entry keeps its parts: before, name and after.
constexpr int NAMED_TEXT_ROLE = Qt::UserRole + 1;

} // namespace

CComboBox::CComboBox(QWidget *parent)
    : QComboBox(parent)
{
}

void CComboBox::InsertNamedItem(int index, const SNamedText &text)
{
    const int at = std::clamp(index, 0, count());
    insertItem(at, text.Whole());
    setItemData(at, QStringList{text.before, text.name, text.after}, NAMED_TEXT_ROLE);
}

SNamedText CComboBox::CurrentNamedText() const
{
    const QString text = currentText();
    const QStringList parts = currentData(NAMED_TEXT_ROLE).toStringList();
    // An entry renamed since keeps no parts.
    if (parts.size() == 3 && parts.join(QString()) == text)
        return {parts[0], parts[1], parts[2]};
    return {{}, text, {}};
}

void CComboBox::paintEvent(QPaintEvent *event)
{
    if (isEditable()) {
        QComboBox::paintEvent(event);
        return;
    }
    // The frame and arrow as the style draws them, then the current entry in the room the style
    // gives a closed box's text.
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect room =
        style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
            .adjusted(1, 0, -1, 0);
    const SNamedText text = CurrentNamedText();
    if (text.Whole().isEmpty() || room.isEmpty())
        return;
    if (text != m_fittedText || font() != m_fittedFont || room.size() != m_fittedRoom) {
        m_fitted = FitLine(font(), text, room.size());
        m_fittedText = text;
        m_fittedFont = font();
        m_fittedRoom = room.size();
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(m_fitted.font);
    painter.setClipRect(room);
    style()->drawItemText(&painter, room, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          palette(), isEnabled(), m_fitted.text);
}

void CComboBox::showPopup()
{
    QComboBox::showPopup();
    // Some styles open the list as wide as the box, and their entries then lose their ends.
    // An entry wider than the screen is measured only as far as that takes.
    QWidget *popup = view()->window();
    const QRect screen = this->screen()->availableGeometry();
    const STextRoom screenWide = TextRoom(view()->font(), QSize(screen.width(), 0), false);
    int widest = 0;
    for (int row = 0; row < count(); ++row) {
        widest = std::max(widest, Overfills(screenWide, itemText(row))
                                      ? screen.width()
                                      : view()->sizeHintForIndex(model()->index(row, 0)).width());
    }
    const int needed = widest + popup->width() - view()->viewport()->width();
    if (needed <= popup->width())
        return;
    QRect place = popup->geometry();
    place.setWidth(std::min(needed, screen.width()));
    place.moveLeft(std::clamp(place.left(), screen.left(), screen.right() + 1 - place.width()));
    popup->setGeometry(place);
}
