#include "app/renamedlgbase.h"

#include "app/dialogtexts.h"
#include "model/sharedglobals.h"
#include "platform/colorref.h"
#include "platform/dialogtemplate.h"
#include "platform/prompts.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QValidator>

#include <algorithm>
#include <limits>

namespace {

constexpr int ID_PROMPT = 601;
constexpr int ID_NAME = 602;
constexpr int ID_OK = 603;
constexpr int ID_CANCEL = 604;
constexpr int ID_WARNING = 605;
constexpr COLORREF WARNING_TEXT = 0x0000FF;

// OK is the default button, so that Enter in the edit takes the typed name as OK does.
constexpr DlgItem ITEMS[] = {
    {ID_PROMPT, DlgKind::Static, "", 60, 22, 114, 9, SS_CENTER},
    {ID_NAME, DlgKind::Edit, "", 87, 38, 60, 13, ES_AUTOHSCROLL | WS_TABSTOP},
    {ID_OK, DlgKind::DefPushButton, "", 54, 57, 57, 15, WS_TABSTOP},
    {ID_CANCEL, DlgKind::PushButton, "", 124, 57, 57, 15, WS_TABSTOP},
    {ID_WARNING, DlgKind::Static, "", 5, 5, 225, 12, SS_CENTER},
};
constexpr DlgTemplate TEMPLATE = {235, 77, "Dialog", "Arial", 9, ITEMS};

bool EndsLine(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar(0);
}

// A name is one line of config.ini, whose lines after the first would be keys and sections of
// their own. `text` as one line: line ends (CR LF, CR, LF or NUL) at either end are dropped, and
// each one inside becomes one space. `cursor`, a place in `text`, is moved to the same place in
// the line.
QString OneLine(const QString &text, int *cursor = nullptr)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && EndsLine(text[begin]))
        ++begin;
    while (end > begin && EndsLine(text[end - 1]))
        --end;
    QString line;
    line.reserve(end - begin);
    const qsizetype at = cursor ? *cursor : 0;
    int moved = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const qsizetype from = i;
        if (text[i] == u'\r' && text[i + 1] == u'\n')
            ++i; // the pair is one break; a break never ends the range
        line += EndsLine(text[i]) ? QChar(u' ') : text[i];
        if (from < at)
            moved = int(line.size());
    }
    if (cursor)
        *cursor = moved;
    return line;
}

// Every change of the text passes here, whatever brought it; a paste, a drop or an input
// method's text has been made one line before (CNameBox), so this rewrites only a text set
// whole, as an assistive tool sets it.
class CNameValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override
    {
        if (std::any_of(input.cbegin(), input.cend(), EndsLine))
            input = OneLine(input, &pos);
        return Acceptable;
    }
};

// Brings text that a paste, a drop or an input method gives the box in as one line, through the
// edit's own steps. Rewritten afterwards by the validator, it would empty the edit's undo
// history.
class CNameBox : public QObject
{
public:
    explicit CNameBox(QLineEdit *edit)
        : QObject(edit)
        , m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    /// Watches the edit alone.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool PasteAsOneLine(QClipboard::Mode mode);
    void EndUndoStep();
    void OnContextMenu(const QContextMenuEvent *event);

    QLineEdit *m_edit;
};

bool CNameBox::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->matches(QKeySequence::Paste))
            return false;
        // Only X11's keys have this one for Paste, and it pastes X11's selection.
        const bool selection =
            key->keyCombination() == (Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_Insert);
        return PasteAsOneLine(selection ? QClipboard::Selection : QClipboard::Clipboard);
    }
    case QEvent::MouseButtonRelease:
        // A middle click pastes X11's selection where its press put the cursor.
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton
            || !QGuiApplication::clipboard()->supportsSelection())
            return false;
        m_edit->deselect();
        return PasteAsOneLine(QClipboard::Selection);
    case QEvent::ContextMenu:
        OnContextMenu(static_cast<QContextMenuEvent *>(event));
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QString text = drop->mimeData()->text();
        const QString line = OneLine(text);
        if (line == text)
            return false;
        if (line.isEmpty()) {
            drop->ignore(); // nothing to take
            return true;
        }
        QMimeData lineData;
        lineData.setText(line);
        QDropEvent lineDrop(drop->position(), drop->possibleActions(), &lineData, drop->buttons(),
                            drop->modifiers());
        lineDrop.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(m_edit, &lineDrop);
        drop->setDropAction(lineDrop.dropAction());
        drop->setAccepted(lineDrop.isAccepted());
        return true;
    }
    case QEvent::InputMethod: {
        auto *input = static_cast<QInputMethodEvent *>(event);
        const QString line = OneLine(input->commitString());
        if (line == input->commitString())
            return false;
        QInputMethodEvent lineInput(input->preeditString(), input->attributes());
        lineInput.setCommitString(line, input->replacementStart(), input->replacementLength());
        QCoreApplication::sendEvent(m_edit, &lineInput);
        input->setAccepted(lineInput.isAccepted());
        return true;
    }
    default:
        return false;
    }
}

// The clipboard's text as one line, a step of its own as the edit's own paste makes: false,
// leaving the paste to the edit, when the text is one line already. Line breaks alone leave the
// box as it is.
bool CNameBox::PasteAsOneLine(QClipboard::Mode mode)
{
    const QString text = QGuiApplication::clipboard()->text(mode);
    const QString line = OneLine(text);
    if (line == text)
        return false;
    if (!line.isEmpty()) {
        EndUndoStep();
        m_edit->insert(line);
        EndUndoStep();
    }
    return true;
}

// The edit's insert() adds to the undo step under way. A step ends where the cursor moves, so
// moving it off and back ends it; an empty edit's clear() ends it and does nothing else. A
// selection was made by moving the cursor, which ended the step already.
void CNameBox::EndUndoStep()
{
    if (m_edit->hasSelectedText())
        return;
    if (m_edit->text().isEmpty()) {
        m_edit->clear();
        return;
    }
    const int at = m_edit->cursorPosition();
    m_edit->setCursorPosition(at > 0 ? at - 1 : at + 1);
    m_edit->setCursorPosition(at);
}

// The edit's own menu, whose Paste pastes as Ctrl+V does.
void CNameBox::OnContextMenu(const QContextMenuEvent *event)
{
    QMenu *menu = m_edit->createStandardContextMenu();
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction *action : menu->actions()) {
        if (action->text().section(u'\t', 0, 0) == paste) {
            QObject::disconnect(action, nullptr, m_edit, nullptr);
            connect(action, &QAction::triggered, this, [this] {
                if (!PasteAsOneLine(QClipboard::Clipboard))
                    m_edit->paste();
            });
        }
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace

void SetUpWarningLine(QLabel *label)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(WARNING_TEXT));
    label->setPalette(palette);
    label->setAutoFillBackground(true);
}

void SetUpNameEdit(QLineEdit *edit)
{
    // The edit's usual limit of 32,767 units would cut a long name, even inside a character.
    edit->setMaxLength(std::numeric_limits<int>::max());
    edit->setValidator(new CNameValidator(edit));
    new CNameBox(edit);
}

CRenameDlgBase::CRenameDlgBase(const STexts &texts, QWidget *parent)
    : CInitDialog(parent)
    , m_texts(texts)
{
    CreateDialogFromTemplate(this, TEMPLATE);
    SetUpNameEdit(static_cast<QLineEdit *>(GetDlgItem(this, ID_NAME)));
    OnButtonClicked(ID_OK, [this] { OnBnClickedOk(); });
    OnButtonClicked(ID_CANCEL, [this] { OnBnClickedCancel(); });
}

bool CRenameDlgBase::OnInitDialog()
{
    SetUpWarningLine(static_cast<QLabel *>(GetDlgItem(this, ID_WARNING)));
    setWindowTitle(LangString(m_texts.caption, g_language));
    SetDlgItemText(this, ID_WARNING, LangString(m_texts.warning, g_language));
    SetDlgItemText(this, ID_PROMPT, LangString(m_texts.prompt, g_language));
    SetDlgItemText(this, ID_OK, LangString(TEXT_DIALOG_OK, g_language));
    SetDlgItemText(this, ID_CANCEL, LangString(TEXT_DIALOG_CANCEL, g_language));
    GetDlgItem(this, ID_NAME)->setFocus(Qt::OtherFocusReason);
    return true;
}

void CRenameDlgBase::OnBnClickedOk()
{
    m_name = GetDlgItemText(this, ID_NAME);
    done(IDOK);
}

void CRenameDlgBase::OnBnClickedCancel()
{
    done(IDCANCEL);
}
