/*
 * Gives Qt dialogs a one-time start hook on first show, plus helpers that wire buttons by control
 * id and remove default-button behaviour.
 */
#include "app/initdialog.h"

#include "platform/dialogtemplate.h"

#include <QAbstractButton>
#include <QPushButton>

CInitDialog::CInitDialog(QWidget *parent)
    : QDialog(parent)
{
}

void CInitDialog::OnButtonClicked(int id, std::function<void()> handler)
{
    connect(static_cast<QAbstractButton *>(GetDlgItem(this, id)), &QAbstractButton::clicked, this,
            std::move(handler));
}

void CInitDialog::SetNoDefaultButton()
{
    for (QPushButton *button : findChildren<QPushButton *>()) {
        button->setDefault(false);
        button->setAutoDefault(false);
    }
}

void CInitDialog::showEvent(QShowEvent *event)
{
    // The flag is set before OnInitDialog runs, so a later show, or one triggered from inside it,
    // does not start it again. The base handler runs afterwards.
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}
