#include "platform/prompts.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

namespace {

PromptResponder *g_responder = nullptr;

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
    return FromStandardButton(QMessageBox::StandardButton(box.exec()));
}

QString FileDialog(QWidget *parent, const FileDialogRequest &request)
{
    if (g_responder != nullptr)
        return g_responder->OnFileDialog(request);
    const QFileDialog::Options options = QFileDialog::DontConfirmOverwrite;
    return request.open ? QFileDialog::getOpenFileName(parent, request.title, {}, request.filter,
                                                       nullptr, options)
                        : QFileDialog::getSaveFileName(parent, request.title, {}, request.filter,
                                                       nullptr, options);
}

int RunModalDialog(QDialog *dialog)
{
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
