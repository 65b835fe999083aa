#include "platform/combobox.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>
#include <functional>

namespace {

/// Where a named entry keeps its parts: before, name and after.
constexpr int NAMED_TEXT_ROLE = Qt::UserRole + 1;

/// `text` with `shortened` applied to it, or where it holds a tab, to either side of its first
/// one on its own: a list drawn as a menu draws what follows the first tab apart, at the entry's
/// end.
QString EitherSideOfATab(const QString &text,
                         const std::function<QString(const QString &)> &shortened)
{
    const qsizetype tab = text.indexOf(u'\t');
    if (tab < 0)
        return shortened(text);
    const QStringView entry(text);
    return shortened(entry.first(tab).toString()) + u'\t'
           + shortened(entry.sliced(tab + 1).toString());
}

/// `text` on one line, bounded as every name is: a style draws an entry's line separators as the
/// lines they start, over the entries below, so it ends before its first with an ellipsis.
QString OnOneLineBounded(const QString &text)
{
    const qsizetype separator = text.indexOf(QChar::LineSeparator);
    return BoundedName(separator < 0 ? text : text.first(separator) + QChar(0x2026));
}

/// What of an entry shows drawn `width` pixels wide in `font`: as far as its ends show there.
QString ShownEntry(const QFont &font, const QString &text, int width)
{
    return EitherSideOfATab(text,
                            [&](const QString &side) { return EndsBeyond(font, side, width); });
}

/// The width of the widest screen, wider than which no list opens.
int WidestScreen()
{
    int widest = 0;
    for (const QScreen *screen : QGuiApplication::screens())
        widest = std::max(widest, screen->geometry().width());
    return widest;
}

} // namespace

QVariant CBoundedEntryModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QStandardItemModel::data(index, role);
    const QVariant text = QStandardItemModel::data(index, Qt::EditRole);
    if (text.typeId() != QMetaType::QString)
        return text;
    const QString given = text.toString();
    const QString bounded =
        m_bounded.Get({given}, [&] { return EitherSideOfATab(given, OnOneLineBounded); });
    if (!m_opening)
        return bounded;
    const SOpening &opening = *m_opening;
    return m_bounded.Get({bounded, opening.font, opening.width},
                         [&] { return ShownEntry(opening.font, bounded, opening.width); });
}

CBoundedEntryModel::COpening::COpening(CBoundedEntryModel *entries, const QFont &font, int width)
    : m_entries(entries)
{
    m_entries->m_opening = SOpening{font, width};
}

CBoundedEntryModel::COpening::~COpening()
{
    m_entries->m_opening.reset();
}

QModelIndex CShownEntryModel::Showing(const QModelIndex &entry, const QString &shown)
{
    m_entry = entry;
    m_shown = shown;
    return mapFromSource(entry);
}

QVariant CShownEntryModel::data(const QModelIndex &index, int role) const
{
    if (role == Qt::DisplayRole && mapToSource(index) == m_entry)
        return m_shown;
    return QIdentityProxyModel::data(index, role);
}

CShownEntryDelegate::CShownEntryDelegate(QObject *parent)
    : QAbstractItemDelegate(parent)
    , m_shown(this)
{
}

void CShownEntryDelegate::Wrap(QAbstractItemDelegate *own, QAbstractItemModel *model)
{
    m_own = own;
    if (m_shown.sourceModel() != model)
        m_shown.setSourceModel(model);
}

void CShownEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const int width = option.rect.width();
    const QString shown = m_shownEntries.Get({text, option.font, width},
                                             [&] { return ShownEntry(option.font, text, width); });
    if (SameText(shown, text)) {
        m_own->paint(painter, option, index);
        return;
    }
    m_own->paint(painter, option, m_shown.Showing(index, shown));
}

QSize CShownEntryDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    return m_own->sizeHint(option, index);
}

bool CShownEntryDelegate::editorEvent(QEvent *event, QAbstractItemModel *model,
                                      const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return m_own->editorEvent(event, model, option, index);
}

bool CShownEntryDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view,
                                    const QStyleOptionViewItem &option, const QModelIndex &index)
{
    return m_own->helpEvent(event, view, option, index);
}

CComboBox::CComboBox(QWidget *parent)
    : QComboBox(parent)
    , m_entries(new CBoundedEntryModel(0, 1, this))
    , m_shownEntries(new CShownEntryDelegate(this))
{
    setModel(m_entries);
}

void CComboBox::InsertNamedItem(int index, const SNamedText &text)
{
    const int at = std::clamp(index, 0, count());
    insertItem(at, text.Whole());
    setItemData(at, QStringList{text.before, text.name, text.after}, NAMED_TEXT_ROLE);
}

SNamedText CComboBox::CurrentNamedText() const
{
    const QString text = currentData(Qt::EditRole).toString();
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
    if (view()->itemDelegate() != m_shownEntries) {
        m_shownEntries->Wrap(view()->itemDelegate(), model());
        view()->setItemDelegate(m_shownEntries);
    }
    const CBoundedEntryModel::COpening opening(m_entries, view()->font(), WidestScreen());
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

void CComboBox::hidePopup()
{
    QComboBox::hidePopup();
    if (view()->itemDelegate() == m_shownEntries)
        view()->setItemDelegate(m_shownEntries->Own());
}
