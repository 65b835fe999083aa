#include "platform/prompts.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>

#include <utility>
#include <vector>

namespace {

PromptResponder *g_responder = nullptr;

// The prompts running, outermost first, and what to do once CancelOpenPrompts has ended them.
std::vector<QPointer<QDialog>> g_openPrompts;
std::function<void()> g_whenPromptsCancelled;
// That last step is running: the cancel holds until it returns.
bool g_lastStepRunning = false;
bool g_cancelStepQueued = false; // a step of the cancel waits in the event queue

bool CancelInForce()
{
    return g_whenPromptsCancelled || g_lastStepRunning;
}

void CancelInnermostPrompt()
{
    while (!g_openPrompts.empty() && g_openPrompts.back() == nullptr)
        g_openPrompts.pop_back();
    if (g_openPrompts.empty()) {
        // One last step at a time: a cancel asked while one runs (a second Ctrl+C while the
        // window closes) has its step run once that one has returned.
        if (g_lastStepRunning)
            return;
        while (auto then = std::exchange(g_whenPromptsCancelled, nullptr)) {
            g_lastStepRunning = true;
            then();
            g_lastStepRunning = false;
        }
        return;
    }
    QDialog *prompt = g_openPrompts.back();
    // A message box closed answers as its Esc does; a dialog rejected gives IDCANCEL.
    if (qobject_cast<QMessageBox *>(prompt) != nullptr)
        prompt->close();
    else
        prompt->reject();
}

/// Ends the innermost prompt from the next pass of the event loop: the loop of a prompt just
/// asked, or, for one just ended, the loop below it once the code that asked it has gone on.
/// A step that comes after the cancel is over leaves the prompts alone.
void QueueCancelStep()
{
    if (std::exchange(g_cancelStepQueued, true))
        return;
    QMetaObject::invokeMethod(
        qApp,
        [] {
            g_cancelStepQueued = false;
            if (CancelInForce())
                CancelInnermostPrompt();
        },
        Qt::QueuedConnection);
}

// Keeps a prompt among the open ones while it runs. While CancelOpenPrompts is at work, up to
// the end of its last step, a prompt asked is ended in its own loop, and when one ends the next
// is ended from the loop of the prompt below it.
class OpenPrompt
{
public:
    explicit OpenPrompt(QDialog *prompt)
    {
        g_openPrompts.emplace_back(prompt);
        if (CancelInForce())
            QueueCancelStep();
    }
    ~OpenPrompt()
    {
        g_openPrompts.pop_back();
        if (CancelInForce())
            QueueCancelStep();
    }
    OpenPrompt(const OpenPrompt &) = delete;
    OpenPrompt &operator=(const OpenPrompt &) = delete;
};

int FromStandardButton(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return IDOK;
    case QMessageBox::Yes:
        return IDYES;
    case QMessageBox::No:
        return IDNO;
    default:
        return IDCANCEL;
    }
}

QMessageBox::StandardButtons ButtonsOf(unsigned type)
{
    switch (type & 0xFu) {
    case MB_OKCANCEL:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNOCANCEL:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MB_YESNO:
        return QMessageBox::Yes | QMessageBox::No;
    default:
        return QMessageBox::Ok;
    }
}

QMessageBox::Icon IconOf(unsigned type)
{
    switch (type & 0xF0u) {
    case MB_ICONERROR:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONWARNING:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

// A dialog's result as the program reads it: a plain reject (Esc, close box) is Cancel.
int ResultOf(const QDialog *dialog)
{
    return dialog->result() == QDialog::Rejected ? IDCANCEL : dialog->result();
}

} // namespace

void SetPromptResponder(PromptResponder *responder)
{
    g_responder = responder;
}

int MessageBox(QWidget *parent, const MessageBoxRequest &request)
{
    if (g_responder != nullptr)
        return g_responder->OnMessageBox(request);
    QMessageBox box(IconOf(request.type), request.caption, request.text, ButtonsOf(request.type),
                    parent);
    // Texts may contain names the user typed: never read them as markup.
    box.setTextFormat(Qt::PlainText);
    const OpenPrompt open(&box);
    return FromStandardButton(QMessageBox::StandardButton(box.exec()));
}

QString FileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_responder != nullptr)
        return g_responder->OnFileDialog(request);
    QFileDialog dialog(parent, request.title, {}, request.filter);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(request.open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(request.open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    const OpenPrompt open(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void CancelOpenPrompts(std::function<void()> then)
{
    g_whenPromptsCancelled = std::move(then);
    CancelInnermostPrompt();
}

int RunModalDialog(QDialog *dialog)
{
    const OpenPrompt open(dialog);
    if (g_responder == nullptr) {
        dialog->exec();
        return ResultOf(dialog);
    }
    dialog->setResult(QDialog::Rejected);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    g_responder->OnModalDialog(dialog);
    if (dialog->isVisible())
        dialog->reject();
    return ResultOf(dialog);
}

ScriptedResponder::ScriptedResponder()
{
    SetPromptResponder(this);
}

ScriptedResponder::~ScriptedResponder()
{
    if (g_responder == this)
        SetPromptResponder(nullptr);
}

void ScriptedResponder::AnswerMessageBox(int answer)
{
    m_script.push_back({Kind::MessageBox, answer, {}, {}});
}

void ScriptedResponder::AnswerFileDialog(const QString &path)
{
    m_script.push_back({Kind::FileDialog, IDCANCEL, path, {}});
}

void ScriptedResponder::DriveDialog(std::function<void(QDialog *)> drive)
{
    m_script.push_back({Kind::ModalDialog, IDCANCEL, {}, std::move(drive)});
}

bool ScriptedResponder::TakeStep(Kind kind, Step &step)
{
    if (m_script.empty() || m_script.front().kind != kind) {
        ++m_unexpected;
        return false;
    }
    step = std::move(m_script.front());
    m_script.pop_front();
    return true;
}

int ScriptedResponder::OnMessageBox(const MessageBoxRequest &request)
{
    m_asked.push_back({Kind::MessageBox, request, {}, {}, {}});
    Step step;
    return TakeStep(Kind::MessageBox, step) ? step.answer : IDCANCEL;
}

QString ScriptedResponder::OnFileDialog(const FileDialogRequest &request)
{
    m_asked.push_back({Kind::FileDialog, {}, request, {}, {}});
    Step step;
    return TakeStep(Kind::FileDialog, step) ? step.path : QString();
}

void ScriptedResponder::OnModalDialog(QDialog *dialog)
{
    m_asked.push_back({Kind::ModalDialog,
                       {},
                       {},
                       QString::fromLatin1(dialog->metaObject()->className()),
                       dialog->windowTitle()});
    Step step;
    if (TakeStep(Kind::ModalDialog, step) && step.drive)
        step.drive(dialog);
}
