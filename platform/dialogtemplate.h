#pragma once

// Dialog templates as data: each window lists its controls as {id, kind, text, rectangle in
// dialog units, style}, and one builder turns the list into widgets, the way a resource
// template becomes a dialog.

#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <span>

class QFont;
class QLabel;
class QWidget;
struct SNamedText;

// Control classes a template can name. Custom is a control the caller creates itself.
enum class DlgKind {
    Static,
    PushButton,
    DefPushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Edit,
    ComboBox,
    ListBox,
    TrackBar,
    UpDown,
    Progress,
    Custom,
};

// Style bits, named after the window styles they stand for. Controls are visible and enabled
// unless WS_HIDDEN or WS_DISABLED is given.
constexpr unsigned WS_HIDDEN = 1u << 0;
constexpr unsigned WS_DISABLED = 1u << 1;
constexpr unsigned WS_TABSTOP = 1u << 2;
constexpr unsigned WS_GROUP = 1u << 3;
constexpr unsigned SS_CENTER = 1u << 4;
constexpr unsigned SS_RIGHT = 1u << 5;
constexpr unsigned SS_CENTERIMAGE = 1u << 6; // text centred vertically
constexpr unsigned SS_NOTIFY = 1u << 7;
constexpr unsigned ES_CENTER = 1u << 8;
constexpr unsigned ES_RIGHT = 1u << 9;
constexpr unsigned ES_NUMBER = 1u << 10;
constexpr unsigned ES_PASSWORD = 1u << 11;
constexpr unsigned ES_AUTOHSCROLL = 1u << 12;
constexpr unsigned ES_READONLY = 1u << 13;
constexpr unsigned BS_BITMAP = 1u << 14;
constexpr unsigned BS_FLAT = 1u << 15;
constexpr unsigned CBS_DROPDOWNLIST = 1u << 16;
constexpr unsigned CBS_SORT = 1u << 17;
constexpr unsigned TBS_VERT = 1u << 18;
constexpr unsigned TBS_NOTICKS = 1u << 19;
constexpr unsigned WS_BORDER = 1u << 20;

struct DlgItem
{
    int id = 0;
    DlgKind kind = DlgKind::Static;
    const char *text = ""; // UTF-8
    int x = 0;             // dialog units
    int y = 0;
    int cx = 0;
    int cy = 0;
    unsigned style = 0;
};

struct DlgTemplate
{
    int cx = 0; // dialog units
    int cy = 0;
    const char *caption = ""; // UTF-8
    const char *fontFace = "Arial";
    int pointSize = 9;
    std::span<const DlgItem> items;
};

/// Creates the control for one item, or returns nullptr to have the builder create the
/// standard widget of its kind. Required for DlgKind::Custom. The returned widget must be a
/// child of `parent`; the builder places it and applies id, text, visibility and state.
using DlgControlFactory = std::function<QWidget *(const DlgItem &item, QWidget *parent)>;

/// Horizontal and vertical base units of a font: the average width of "A".."Z" and "a".."z"
/// rounded to the nearest pixel, and the font's height.
QSize DialogBaseUnits(const QFont &font);

/// The height in pixels of one line of text in `font` in any of the tool's languages: the
/// highest ascent plus the deepest descent among the fonts that draw them. A text control
/// shorter than this cuts marks off.
int FullLineHeight(const QFont &font);

/// A rectangle in dialog units in pixels of the dialog's font: x * baseX / 4, y * baseY / 8,
/// rounded to the nearest pixel.
QRect MapDialogRect(const QWidget *dialog, QRect dialogUnits);

/// Gives a top-level window a fixed frame: caption, system menu and close box, a minimise
/// box only when it already asks for one, never a maximise box or a sizing border.
void SetFixedFrame(QWidget *window);

/// Gives `dialog` the template's font, window title and client size, then creates its
/// controls in template order, which is also the focus order. Static texts are plain text.
/// A top-level dialog gets the fixed frame and keeps the template's size.
void CreateDialogFromTemplate(QWidget *dialog, const DlgTemplate &dialogTemplate,
                              const DlgControlFactory &factory = {});

/// A word-wrapped static of a dialog window that shows a text of any length (a name the user
/// gives), fitted at once to the place, text and font its owner has just given it, and from
/// now on by one rule whenever the window shows or lays out: on one line, drawn smaller and
/// then narrower; else on two lines where the room its row gives holds them; else shortened in
/// the middle, keeping the most that fits on those lines. Every line it draws lies inside it.
void FitCaptionStatic(QLabel *label);

/// Gives a word-wrapped static of a dialog window a text that shows a name, fitted as its
/// static is fitted; where the text must be shortened, only the name is.
void SetNamedText(QLabel *label, const SNamedText &text);

/// The rectangle in dialog units that its dialog's template gives `control`; empty for a
/// control no template made.
QRect GetDlgItemTemplateRect(const QWidget *control);

/// The control with the given id among the dialog's descendants, or nullptr.
QWidget *GetDlgItem(const QWidget *dialog, int id);

/// Sets or reads the text of a control: label, button, edit, group box, editable combo box
/// (read: the current text of any combo box), else the window's caption.
void SetWindowText(QWidget *control, const QString &text);
QString GetWindowText(const QWidget *control);

/// Gives the top-level `window` the caption `text` as it stands, "[*]" included (Qt would take
/// it for its mark of a modified window), and no more of it than a title bar as wide as the
/// screen shows: the rest is left out for an ellipsis, so that a window manager is never
/// handed a long text whole. The window's own title is the caption so handed over.
void SetWindowCaption(QWidget *window, const QString &text);

/// The same, for the dialog's control with the given id.
void SetDlgItemText(const QWidget *dialog, int id, const QString &text);
QString GetDlgItemText(const QWidget *dialog, int id);
