#pragma once

// Stand-in for the framework's combo box, as dialog templates create it. A drop-down list shows
// its current entry on its closed face by the one rule of a name in a fixed place (textfit): a
// long name is shortened with an ellipsis, never clipped. The open list is as wide as its
// longest entry, within the screen.

#include "platform/textfit.h"

#include <QComboBox>
#include <QFont>
#include <QSize>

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
};
