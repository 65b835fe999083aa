#pragma once

// Base of the auxiliary dialogs: OnInitDialog runs once, when the dialog is first shown, as
// the framework's dialog start does, so a caller can fill the dialog's members in between.

#include <QDialog>

#include <functional>

class CInitDialog : public QDialog
{
    Q_OBJECT

protected:
    explicit CInitDialog(QWidget *parent);

    virtual bool OnInitDialog() = 0;
    /// Runs `handler` on a click of the push button with this control id.
    void OnButtonClicked(int id, std::function<void()> handler);
    /// No push button takes Enter, not even the one with the focus: the dialog's own key
    /// handling decides what Enter does.
    void SetNoDefaultButton();

    void showEvent(QShowEvent *event) override;

private:
    bool m_initialised = false;
};
