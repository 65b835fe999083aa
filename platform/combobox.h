#pragma once

// Stand-in for the framework's combo box, as dialog templates create it. A drop-down list shows
// its current entry on its closed face by the one rule of a name in a fixed place (textfit): a
// long name is shortened with an ellipsis, never clipped. The open list is as wide as its
// longest entry, within the screen; each entry is drawn only as far as it can show there.

#include "platform/textfit.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QFont>
#include <QIdentityProxyModel>
#include <QPointer>
#include <QSize>
#include <QStandardItemModel>

#include <optional>

/// A text as a model holds it, told apart by its very string, not read: a copy of it kept here
/// keeps that string from changing. With the font and width it is drawn in, where that counts.
struct SEntryOf
{
    QString text;
    QFont font = {};
    int width = 0;

    bool operator==(const SEntryOf &other) const
    {
        return text.isSharedWith(other.text) && text.constData() == other.text.constData()
               && text.size() == other.text.size() && font == other.font && width == other.width;
    }

    friend size_t qHash(const SEntryOf &entry, size_t seed = 0)
    {
        return qHashMulti(seed, quintptr(entry.text.constData()), entry.text.size(), entry.font,
                          entry.width);
    }
};

/// A drop-down list's entries. What each shows (Qt::DisplayRole) is its text on one line, up to
/// its first line separator, in the bounded form every name takes, either side of its first tab
/// on its own, as Qt measures every entry's whole shown text to size the box; the text itself
/// stays as given (Qt::EditRole).
class CBoundedEntryModel : public QStandardItemModel
{
public:
    using QStandardItemModel::QStandardItemModel;

    QVariant data(const QModelIndex &index, int role) const override;

    /// While a list opens, Qt measures every entry's shown text whole to open it as wide as the
    /// longest: each shows only as far as its start and its end show `width` pixels wide in
    /// `font`, wider than which no list opens.
    class COpening
    {
    public:
        COpening(CBoundedEntryModel *entries, const QFont &font, int width);
        ~COpening();
        COpening(const COpening &) = delete;
        COpening &operator=(const COpening &) = delete;

    private:
        CBoundedEntryModel *m_entries;
    };

private:
    struct SOpening
    {
        QFont font;
        int width;
    };

    std::optional<SOpening> m_opening;
    mutable CFitMemo<SEntryOf, QString> m_bounded;
};

/// The list's model with one entry's text replaced by what of it is drawn.
class CShownEntryModel : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    /// The index of `entry` here, whose text reads `shown` until the next call.
    QModelIndex Showing(const QModelIndex &entry, const QString &shown);
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QPersistentModelIndex m_entry;
    QString m_shown;
};

/// Hands the list's own delegate a long entry only as far as it can show, its start and its end,
/// whatever it holds: a style lays a text out whole to shorten or draw it, so an entry of
/// thousands of characters would take that at every paint.
class CShownEntryDelegate : public QAbstractItemDelegate
{
public:
    explicit CShownEntryDelegate(QObject *parent);

    /// Draws for `own`, the list's own delegate, on the entries of `model`.
    void Wrap(QAbstractItemDelegate *own, QAbstractItemModel *model);
    QAbstractItemDelegate *Own() const { return m_own; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QPointer<QAbstractItemDelegate> m_own;
    mutable CShownEntryModel m_shown;
    // What of each entry is drawn, found once rather than at every paint.
    mutable CFitMemo<SEntryOf, QString> m_shownEntries;
};

class CComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit CComboBox(QWidget *parent = nullptr);

    /// Inserts an entry that shows a name inside what the list says of it (a scene's number
    /// before its name), at `index` as insertItem places it: the closed face shortens only the
    /// name.
    void InsertNamedItem(int index, const SNamedText &text);

    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    /// The current entry as the closed face shows it, with its parts where it has them.
    SNamedText CurrentNamedText() const;

    // The closed face's last fit, kept while its entry, font and room stay.
    SNamedText m_fittedText;
    QFont m_fittedFont;
    QSize m_fittedRoom;
    SFittedLine m_fitted;
    CBoundedEntryModel *m_entries;
    // Draws the open list's entries; the list's own delegate is back while it is closed, for
    // the style's changes of it.
    CShownEntryDelegate *m_shownEntries;
};
