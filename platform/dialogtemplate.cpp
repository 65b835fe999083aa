#include "platform/dialogtemplate.h"

#include "platform/combobox.h"
#include "platform/messages.h"
#include "platform/textfit.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTextLayout>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

/// Code units of a window's title handed to the window manager at most: about a title bar's
/// worth, at most 1 KB in UTF-8.
constexpr qsizetype MOST_TITLE_UNITS = 1024 / 3;

constexpr const char *REGISTRY_NAME = "lumoDlgItems";
constexpr const char *TEMPLATE_RECT_PROPERTY = "lumoDlgTemplateRect";
constexpr const char *LETTERS = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

/// A rectangle shorter than `height` grows to it about its own middle, so that the text stays
/// where the template centred it.
QRect WithLineHeight(QRect rect, int height)
{
    if (rect.height() >= height)
        return rect;
    const int grow = height - rect.height();
    return rect.adjusted(0, -(grow / 2), 0, grow - grow / 2);
}

// The controls of one dialog by id, so that a lookup does not walk the widget tree, and its
// word-wrapped statics.
class DlgItemRegistry : public QObject
{
public:
    explicit DlgItemRegistry(QWidget *dialog)
        : QObject(dialog)
    {
        setObjectName(REGISTRY_NAME);
        dialog->installEventFilter(this);
    }

    /// A word-wrapped static keeps to its row: from when it is added, when the dialog shows,
    /// and when a text or font changes while it shows; a place, text or font its owner gives
    /// it is the one it starts from. A text that takes one line stays at the top of its place,
    /// which grows by any marks that reach beyond the line (centred where the row has no room). A
    /// longer one is wrapped within the room its row gives it (up to the controls above and below,
    /// halfway to a neighbour that is wrapped too), centred there with the marks of a full line
    /// above and below; where it does not fit, it is drawn smaller and then narrower, and at the
    /// last shortened with an ellipsis.
    void AddWrapped(QLabel *label)
    {
        m_wrapped.push_back({label, label->geometry(), {{}, label->text(), {}}, label->font()});
        Fit(m_wrapped.back());
    }

    /// Fits a wrapped static at once, one line first from now on (see FitCaptionStatic).
    bool FitCaption(QLabel *label)
    {
        SWrapped *wrapped = Find(label);
        if (wrapped == nullptr)
            return false;
        wrapped->oneLineFirst = true;
        Fit(*wrapped);
        return true;
    }

    /// Gives a wrapped static a text that shows a name, and fits it at once.
    bool SetNamedText(QLabel *label, const SNamedText &text)
    {
        SWrapped *wrapped = Find(label);
        if (wrapped == nullptr)
            return false;
        wrapped->text = text;
        label->setText(text.Whole());
        Fit(*wrapped);
        return true;
    }

    QHash<int, QPointer<QWidget>> items;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()
            && (event->type() == QEvent::Show || event->type() == QEvent::LayoutRequest)) {
            for (SWrapped &wrapped : m_wrapped) {
                if (wrapped.label != nullptr)
                    Fit(wrapped);
            }
        }
        return false;
    }

private:
    /// What a fit depends on.
    struct SFitOf
    {
        SNamedText text;
        QFont font;
        QSize room;
        bool oneLineFirst = false;

        bool operator==(const SFitOf &) const = default;

        friend size_t qHash(const SFitOf &fitOf, size_t seed = 0)
        {
            return qHashMulti(seed, fitOf.text, fitOf.font, fitOf.room.width(), fitOf.room.height(),
                              fitOf.oneLineFirst);
        }
    };

    /// What a fit shows, in which font, and how it lays that.
    struct SMadeFit
    {
        QFont font;
        QString shown;
        SLaidText laid;
    };

    static SMadeFit MadeFit(const SFitOf &fitOf)
    {
        const SNamedText text = BoundedNames(fitOf.text);
        const QSize room = fitOf.room;
        const auto onOneLine = [&](const QFont &font, const QString &text) {
            return FitsOnOneLine(font, text, room) && FullLineHeight(font) <= room.height();
        };
        // A caption fitted one line first takes two lines at most.
        const int maxLines = fitOf.oneLineFirst ? 2 : INT_MAX;
        const auto fits = [&](const QFont &font, const QString &text) {
            return FitsWrapped(font, text, room, maxLines);
        };
        const QString whole = text.Whole();
        QFont font = fitOf.font;
        QString shown = whole;
        const auto shorten = [&] {
            font = ShorteningFont(fitOf.font);
            shown = ElidedName(
                text, [&](const QString &t) { return LaidFitsWrapped(font, t, room, maxLines); },
                TextRoom(font, room, true, maxLines));
        };
        const auto wrapped = [&] {
            if (const std::optional<QFont> fitted = FittedFont(
                    fitOf.font, [&](const QFont &f) { return fits(f, whole); },
                    [&](const QFont &f) { return TakesFarMore(f, whole, room, true); }))
                font = *fitted;
            else
                shorten();
        };
        if (fitOf.oneLineFirst) {
            if (const std::optional<QFont> fitted = FittedFont(
                    font, [&](const QFont &f) { return onOneLine(f, whole); },
                    [&](const QFont &f) { return TakesFarMore(f, whole, room, false); }))
                font = *fitted;
            else
                wrapped();
        } else if (!onOneLine(font, whole)) {
            wrapped();
        }
        return {font, shown, LayOutText(font, shown, room.width())};
    }

    struct SWrapped
    {
        QPointer<QLabel> label;
        QRect home;                       // the place its owner gave it, at first the template's
        SNamedText text;                  // the whole text, as its owner set it
        QFont font;                       // the font its owner gave it
        QString shown = {};               // what the last fit showed of it
        QFont shownFont = {};             // and in which font
        QRect placed = {};                // and where
        std::optional<SFitOf> fitOf = {}; // what the last fit depended on
        SLaidText laid = {};              // and how it laid what it showed
        bool oneLineFirst = false;        // smaller and narrower on one line before two lines
    };

    SWrapped *Find(const QWidget *label)
    {
        const auto wrapped = std::find_if(m_wrapped.begin(), m_wrapped.end(),
                                          [label](const SWrapped &w) { return w.label == label; });
        return wrapped == m_wrapped.end() ? nullptr : &*wrapped;
    }

    /// The band of the dialog, top and bottom, in which the static of `home` may lie.
    std::pair<int, int> Room(const QLabel *label, const QRect &home)
    {
        const QWidget *dialog = label->parentWidget();
        int top = 0;
        int bottom = dialog->height();
        for (const QObject *object : dialog->children()) {
            const auto *other = qobject_cast<const QWidget *>(object);
            if (other == nullptr || other == label || other->isWindow() || other->isHidden())
                continue;
            const SWrapped *wrapped = Find(other);
            const bool bothWrapped = wrapped != nullptr;
            const QRect r = bothWrapped ? wrapped->home : other->geometry();
            if (r.right() < home.left() || r.left() > home.right())
                continue;
            const int otherBottom = r.y() + r.height();
            const int ownBottom = home.y() + home.height();
            if (otherBottom <= home.top())
                top = std::max(top, bothWrapped ? (otherBottom + home.top() + 1) / 2 : otherBottom);
            else if (r.top() >= ownBottom)
                bottom = std::min(bottom, bothWrapped ? (ownBottom + r.top()) / 2 : r.top());
            else if (r.contains(home)) {
                top = std::max(top, r.top());
                bottom = std::min(bottom, otherBottom);
            }
        }
        return {top, bottom};
    }

    void Fit(SWrapped &w)
    {
        // What differs from the last fit is its owner's since.
        QLabel *label = w.label;
        if (label->geometry() != w.placed)
            w.home = label->geometry();
        if (label->text() != w.shown && label->text() != w.text.Whole())
            w.text = {{}, label->text(), {}};
        if (label->font() != w.shownFont)
            w.font = label->font();
        // The margin the last fit set aside for marks above the line is not the label's frame.
        const QMargins marks = label->contentsMargins();
        const int frame =
            label->height() - label->contentsRect().height() - marks.top() - marks.bottom();
        const int width = label->contentsRect().width();
        const auto [top, bottom] = Room(label, w.home);
        const int room = bottom - top - frame;
        // A fit redone with all it depends on as before (at each layout request, a slider's step,
        // a page switch) is the one before.
        const SFitOf fitOf = {w.text, w.font, QSize(width, room), w.oneLineFirst};
        if (fitOf != w.fitOf) {
            static CFitMemo<SFitOf, SMadeFit> fits;
            const SMadeFit made = fits.Get(fitOf, [&] { return MadeFit(fitOf); });
            w.fitOf = fitOf;
            w.shown = made.shown;
            w.shownFont = made.font;
            w.laid = made.laid;
        }
        const QFont &font = w.shownFont;
        // One line stays at the top of its place; where its marks reach beyond the line (capitals
        // with stacked marks), the place grows by them, up and down, so that the line stays where
        // it is. Where the row has no room for that, and for two lines, the text is centred.
        QRect place = WithLineHeight(w.home, FullLineHeight(font));
        Qt::Alignment vertical = Qt::AlignTop;
        QMargins aside;
        const SLaidText &laid = w.laid;
        const QRectF ink = laid.inks.empty() ? QRectF() : laid.inks.front();
        const int above = ink.isEmpty() ? 0 : std::max(0, int(std::ceil(-ink.top())));
        const int below =
            ink.isEmpty() ? 0
                          : std::max(0, int(std::ceil(ink.bottom())) - (place.height() - frame));
        if (laid.lines == 1 && place.top() - above >= top && place.bottom() + below < bottom) {
            place.adjust(0, -above, 0, below);
            aside.setTop(above);
        } else if (laid.lines > 1 || above > 0 || below > 0) {
            place = WithLineHeight(w.home, CentredHeight(laid) + frame);
            place.moveTop(std::clamp(place.top(), top, std::max(top, bottom - place.height())));
            place.setBottom(std::min(place.bottom(), bottom - 1));
            vertical = Qt::AlignVCenter;
        }
        w.placed = place;
        if (label->font() != font)
            label->setFont(font);
        label->setText(w.shown);
        label->setAlignment((label->alignment() & Qt::AlignHorizontal_Mask) | vertical);
        if (marks != aside)
            label->setContentsMargins(aside);
        if (label->geometry() != place)
            label->setGeometry(place);
    }

    std::vector<SWrapped> m_wrapped;
};

DlgItemRegistry *Registry(const QWidget *dialog, bool create)
{
    auto *registry =
        dialog->findChild<DlgItemRegistry *>(REGISTRY_NAME, Qt::FindDirectChildrenOnly);
    if (registry == nullptr && create)
        registry = new DlgItemRegistry(const_cast<QWidget *>(dialog));
    return registry;
}

// Rounds a * b / c to the nearest integer, as the dialog unit conversion does.
int MulDiv(int a, int b, int c)
{
    const long long product = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return int(product >= 0 ? (product + half) / c : (product - half) / c);
}

Qt::Alignment TextAlignment(unsigned style, bool centreVertically)
{
    Qt::Alignment align = Qt::AlignLeft;
    if (style & (SS_CENTER | ES_CENTER))
        align = Qt::AlignHCenter;
    else if (style & (SS_RIGHT | ES_RIGHT))
        align = Qt::AlignRight;
    return align | (centreVertically ? Qt::AlignVCenter : Qt::AlignTop);
}

bool HoldsTextLine(DlgKind kind)
{
    switch (kind) {
    case DlgKind::Static:
    case DlgKind::PushButton:
    case DlgKind::DefPushButton:
    case DlgKind::CheckBox:
    case DlgKind::RadioButton:
    case DlgKind::Edit:
    case DlgKind::Custom:
        return true;
    default:
        return false;
    }
}

/// A word-wrapped static of a dialog window; the statics of a template laid into a window (a
/// page) are placed and sized by its owner.
bool IsWrappedDialogStatic(const DlgItem &item, const QWidget *control)
{
    const auto *label = qobject_cast<const QLabel *>(control);
    return item.kind == DlgKind::Static && label != nullptr && label->wordWrap()
           && label->parentWidget()->isWindow();
}

QWidget *CreateStandardControl(const DlgItem &item, QWidget *parent, QButtonGroup *&radioGroup)
{
    const QString text = QString::fromUtf8(item.text);
    switch (item.kind) {
    case DlgKind::Static: {
        auto *label = new QLabel(text, parent);
        label->setTextFormat(Qt::PlainText);
        const bool singleLine = item.style & SS_CENTERIMAGE;
        label->setAlignment(TextAlignment(item.style, singleLine));
        label->setWordWrap(!singleLine);
        if (item.style & WS_BORDER)
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        return label;
    }
    case DlgKind::PushButton:
    case DlgKind::DefPushButton: {
        auto *button = new QPushButton(text, parent);
        // Enter presses only a template's default button, never whichever button has focus.
        button->setAutoDefault(false);
        button->setDefault(item.kind == DlgKind::DefPushButton);
        if (item.style & BS_FLAT)
            button->setFlat(true);
        return button;
    }
    case DlgKind::CheckBox:
        return new QCheckBox(text, parent);
    case DlgKind::RadioButton: {
        // Radio buttons form a group from one marked WS_GROUP up to the next, whatever their
        // parent; Qt would otherwise tie every radio button of the parent together.
        auto *radio = new QRadioButton(text, parent);
        radio->setAutoExclusive(false);
        if (radioGroup == nullptr || (item.style & WS_GROUP)) {
            radioGroup = new QButtonGroup(parent);
            radioGroup->setExclusive(true);
        }
        radioGroup->addButton(radio, item.id);
        return radio;
    }
    case DlgKind::GroupBox: {
        auto *box = new QGroupBox(text, parent);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    case DlgKind::Edit: {
        auto *edit = new QLineEdit(text, parent);
        edit->setAlignment(TextAlignment(item.style, true));
        if (item.style & ES_PASSWORD)
            edit->setEchoMode(QLineEdit::Password);
        if (item.style & ES_READONLY)
            edit->setReadOnly(true);
        if (item.style & ES_NUMBER)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]*")), edit));
        return edit;
    }
    case DlgKind::ComboBox: {
        auto *combo = new CComboBox(parent);
        combo->setEditable(!(item.style & CBS_DROPDOWNLIST));
        return combo;
    }
    case DlgKind::ListBox:
        return new QListWidget(parent);
    case DlgKind::TrackBar:
        return new QSlider((item.style & TBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    case DlgKind::UpDown:
        return new QSpinBox(parent);
    case DlgKind::Progress: {
        auto *bar = new QProgressBar(parent);
        bar->setTextVisible(false);
        return bar;
    }
    case DlgKind::Custom:
        break;
    }
    return nullptr;
}

} // namespace

void SetFixedFrame(QWidget *window)
{
    // A window manager reads the hints below: a caption with a close box, no maximise box;
    // the fixed size (minimum = maximum) takes away the sizing border and the caption's double
    // click. A window drawn without a frame stays so.
    const Qt::WindowFlags flags = window->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return;
    window->setWindowFlags((flags & Qt::WindowType_Mask) | Qt::CustomizeWindowHint
                           | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint
                           | (flags & Qt::WindowMinimizeButtonHint));
}

QSize DialogBaseUnits(const QFont &font)
{
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(QLatin1String(LETTERS));
    return {(letters / 26 + 1) / 2, metrics.height()};
}

int FullLineHeight(const QFont &font)
{
    // Capitals with stacked Vietnamese marks, Thai vowels above and below the line, Latin
    // descenders and Chinese: the fallback fonts that draw them stand taller and reach lower
    // than the Latin font itself.
    static const QString SAMPLE = QStringLiteral("ẤẪỖgjpqตัดเสียงสูงฎฏ音乐麦克风");
    QTextLayout layout(SAMPLE, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return std::max(QFontMetrics(font).height(), int(std::ceil(line.ascent() + line.descent())));
}

QRect MapDialogRect(const QWidget *dialog, QRect dialogUnits)
{
    const QSize base = DialogBaseUnits(dialog->font());
    const int left = MulDiv(dialogUnits.x(), base.width(), 4);
    const int top = MulDiv(dialogUnits.y(), base.height(), 8);
    const int right = MulDiv(dialogUnits.x() + dialogUnits.width(), base.width(), 4);
    const int bottom = MulDiv(dialogUnits.y() + dialogUnits.height(), base.height(), 8);
    return {left, top, right - left, bottom - top};
}

void CreateDialogFromTemplate(QWidget *dialog, const DlgTemplate &dialogTemplate,
                              const DlgControlFactory &factory)
{
    QFont font(QString::fromUtf8(dialogTemplate.fontFace));
    font.setPointSize(dialogTemplate.pointSize);
    dialog->setFont(font);
    const QSize size = MapDialogRect(dialog, {0, 0, dialogTemplate.cx, dialogTemplate.cy}).size();
    if (dialog->isWindow()) {
        dialog->setWindowTitle(QString::fromUtf8(dialogTemplate.caption));
        SetFixedFrame(dialog);
        dialog->setFixedSize(size);
    } else {
        dialog->resize(size);
    }

    DlgItemRegistry *registry = Registry(dialog, true);
    QButtonGroup *radioGroup = nullptr;
    for (const DlgItem &item : dialogTemplate.items) {
        QWidget *control = factory ? factory(item, dialog) : nullptr;
        if (control == nullptr)
            control = CreateStandardControl(item, dialog, radioGroup);
        Q_ASSERT_X(control != nullptr, "CreateDialogFromTemplate", "custom control not created");
        if (control == nullptr)
            continue;
        if (item.kind != DlgKind::RadioButton)
            radioGroup = nullptr;

        const QRect dialogUnits(item.x, item.y, item.cx, item.cy);
        control->setProperty(TEMPLATE_RECT_PROPERTY, dialogUnits);
        QRect rect = MapDialogRect(dialog, dialogUnits);
        // A combo box's template height is its dropped-down height; the closed box is as high
        // as its text needs in any of the languages.
        if (item.kind == DlgKind::ComboBox) {
            const int closed = std::min(rect.height(), control->sizeHint().height());
            const int taller = FullLineHeight(control->font()) - control->fontMetrics().height();
            rect =
                WithLineHeight(QRect(rect.topLeft(), QSize(rect.width(), closed)), closed + taller);
        } else if (HoldsTextLine(item.kind) && !IsWrappedDialogStatic(item, control))
            rect = WithLineHeight(rect, FullLineHeight(control->font()));
        control->setGeometry(rect);
        SetDlgCtrlID(control, item.id);
        if (item.kind != DlgKind::Custom && item.text[0] != '\0')
            SetWindowText(control, QString::fromUtf8(item.text));
        if (IsWrappedDialogStatic(item, control))
            registry->AddWrapped(static_cast<QLabel *>(control));
        if (item.kind == DlgKind::GroupBox)
            control->lower();
        control->setEnabled(!(item.style & WS_DISABLED));
        control->setVisible(!(item.style & WS_HIDDEN));
        if (item.id > 0)
            registry->items.insert(item.id, control);
    }
}

void FitCaptionStatic(QLabel *label)
{
    DlgItemRegistry *registry = Registry(label->parentWidget(), false);
    const bool fitted = registry != nullptr && registry->FitCaption(label);
    Q_ASSERT_X(fitted, "FitCaptionStatic", "not a word-wrapped static of a dialog window");
}

void SetNamedText(QLabel *label, const SNamedText &text)
{
    DlgItemRegistry *registry = Registry(label->parentWidget(), false);
    const bool named = registry != nullptr && registry->SetNamedText(label, text);
    Q_ASSERT_X(named, "SetNamedText", "not a word-wrapped static of a dialog window");
}

QRect GetDlgItemTemplateRect(const QWidget *control)
{
    return control->property(TEMPLATE_RECT_PROPERTY).toRect();
}

QWidget *GetDlgItem(const QWidget *dialog, int id)
{
    if (dialog == nullptr)
        return nullptr;
    if (DlgItemRegistry *registry = Registry(dialog, false)) {
        if (QWidget *control = registry->items.value(id))
            return control;
    }
    const auto children = dialog->findChildren<QWidget *>();
    for (QWidget *child : children) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

void SetWindowText(QWidget *control, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(control))
        button->setText(text);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *box = qobject_cast<QGroupBox *>(control))
        box->setTitle(text);
    else if (auto *combo = qobject_cast<QComboBox *>(control); combo && combo->isEditable())
        combo->setEditText(text);
    else if (control != nullptr && control->isWindow())
        SetWindowCaption(control, text);
    else if (control != nullptr)
        control->setWindowTitle(text);
}

void SetWindowCaption(QWidget *window, const QString &text)
{
    const QScreen *screen = window->screen();
    const int width = screen != nullptr ? screen->geometry().width() : QWIDGETSIZE_MAX;
    // The window manager is handed about a title bar's worth, however little of it shows.
    QString caption = StartWithin(
        ElidedAtTheEnd(QFontDatabase::systemFont(QFontDatabase::TitleFont), text, width),
        MOST_TITLE_UNITS);
    // Qt shows "[*][*]" as "[*]" and leaves the text around it as it stands.
    window->setWindowTitle(caption.replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

QString GetWindowText(const QWidget *control)
{
    if (auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    if (auto *button = qobject_cast<const QAbstractButton *>(control))
        return button->text();
    if (auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (auto *box = qobject_cast<const QGroupBox *>(control))
        return box->title();
    if (auto *combo = qobject_cast<const QComboBox *>(control))
        return combo->currentText();
    return control ? control->windowTitle() : QString();
}

void SetDlgItemText(const QWidget *dialog, int id, const QString &text)
{
    SetWindowText(GetDlgItem(dialog, id), text);
}

QString GetDlgItemText(const QWidget *dialog, int id)
{
    return GetWindowText(GetDlgItem(dialog, id));
}
