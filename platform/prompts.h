#pragma once

// Every modal prompt of the program goes through these functions: message boxes, file
// dialogs and modal dialogs. A test installs a PromptResponder that answers them instead of a
// person, and records what was asked.

#include <QString>

#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

// Message box types: buttons in the low nibble, icon in the next.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;

// Answers of message boxes and results of modal dialogs.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

struct MessageBoxRequest
{
    QString text;
    QString caption;
    unsigned type = MB_OK;
    int messageId = 0; // which of the caller's messages this is, for the record
    int language = -1; // the UI language it was shown in, for the record
};

struct FileDialogRequest
{
    bool open = true; // false: a save dialog
    QString title;
    QString filter; // Qt's form: "Preset (*.inarray);;All files (*)"
};

/// Answers prompts in place of a person. Installed by tests only.
class PromptResponder
{
public:
    virtual ~PromptResponder() = default;
    virtual int OnMessageBox(const MessageBoxRequest &request) = 0;
    /// The chosen path, or an empty string for Cancel.
    virtual QString OnFileDialog(const FileDialogRequest &request) = 0;
    /// Gets the dialog shown and live; may drive it with real events and end it. A dialog
    /// still open when this returns is cancelled.
    virtual void OnModalDialog(QDialog *dialog) = 0;
};

/// Installs the responder (nullptr: real prompts again). Not owned.
void SetPromptResponder(PromptResponder *responder);

/// Shows a message box and returns IDOK, IDCANCEL, IDYES or IDNO.
int MessageBox(QWidget *parent, const MessageBoxRequest &request);

/// Asks for a file name; returns the path or an empty string. Never asks before replacing.
QString FileDialog(QWidget *parent, const FileDialogRequest &request);

/// Runs the dialog modally and returns the value it ended with (`done(IDOK)`,
/// `done(IDCANCEL)`, ...). Esc and the close box, which reject, give IDCANCEL.
int RunModalDialog(QDialog *dialog);

/// Ends every prompt that is open, innermost first, as its Cancel would: a dialog is rejected,
/// a message box gets the answer of its Esc and close box (Cancel where it has one), a file
/// dialog chooses nothing. Each prompt ends once the one inside it has returned to the code
/// that asked it, and a prompt that code asks meanwhile is ended too; `then` runs when none is
/// left, at once when none is open. The cancel holds until `then` has returned: a prompt asked
/// on its way (a window's close that reports a transfer cut short) is ended as well.
void CancelOpenPrompts(std::function<void()> then);

/// A responder that answers from a script, in order, and records every prompt. A prompt the
/// script does not expect is recorded, answered IDCANCEL (or Cancel), and counted in
/// Unexpected().
class ScriptedResponder : public PromptResponder
{
public:
    enum class Kind {
        MessageBox,
        FileDialog,
        ModalDialog,
    };

    struct Record
    {
        Kind kind;
        MessageBoxRequest message; // MessageBox
        FileDialogRequest file;    // FileDialog
        QString dialogClass;       // ModalDialog: the dialog's class name
        QString dialogTitle;       // ModalDialog: its window title
    };

    ScriptedResponder();  // installs itself
    ~ScriptedResponder(); // uninstalls itself

    void AnswerMessageBox(int answer);
    void AnswerFileDialog(const QString &path);
    void DriveDialog(std::function<void(QDialog *)> drive);

    const std::vector<Record> &Asked() const { return m_asked; }
    int Unexpected() const { return m_unexpected; }
    bool ScriptDone() const { return m_script.empty(); }

    int OnMessageBox(const MessageBoxRequest &request) override;
    QString OnFileDialog(const FileDialogRequest &request) override;
    void OnModalDialog(QDialog *dialog) override;

private:
    struct Step
    {
        Kind kind;
        int answer = IDCANCEL;
        QString path;
        std::function<void(QDialog *)> drive;
    };

    bool TakeStep(Kind kind, Step &step);

    std::deque<Step> m_script;
    std::vector<Record> m_asked;
    int m_unexpected = 0;
};
