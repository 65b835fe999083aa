/*
 * Checks the bridges that make Qt controls tell their parent of user actions as window messages.
 * Sliders send WM_HSCROLL or WM_VSCROLL with trackbar codes. Radio buttons, CMFCButton and combo
 * boxes send WM_COMMAND with their id and BN_CLICKED or CBN_SELCHANGE. NotifiedParent records each
 * notice, including the slider's value at the moment the message arrives. That lets the tests show
 * that changes made in code stay silent, and that the control has already moved when the parent is
 * told.
 */
#include "platform/notify.h"

#include "platform/mfcbutton.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A parent that records what its controls tell it: the message, the trackbar code, the
// position the sender held when it told, and the command id and code.
class NotifiedParent : public QWidget, public MessageTarget
{
public:
    struct Notice
    {
        UINT msg;
        unsigned code;
        int value; // the sender's value at the time (sliders)
        int id;    // WM_COMMAND: the control id
    };

    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
            // ScrollControl turns lParam back into the sending widget. A value of -999 marks a
            // notice whose sender is no slider.
            auto *slider = qobject_cast<QSlider *>(ScrollControl(lParam));
            notices.push_back({msg, LOWORD(wParam), slider ? slider->value() : -999, 0});
        } else if (msg == WM_COMMAND) {
            // For WM_COMMAND the notification code sits in the high word of wParam and the control
            // id in the low word.
            notices.push_back({msg, HIWORD(wParam), 0, int(LOWORD(wParam))});
        }
        return 0;
    }

    std::vector<Notice> notices;
};

class NotifyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent.resize(300, 200);
        m_parent.show();
        // The parent is shown and made active so that focus and the simulated key and mouse clicks
        // reach its controls.
        QApplication::setActiveWindow(&m_parent);
    }

    NotifiedParent m_parent;
};

TEST_F(NotifyTest, SliderTellsItsParentOfUserMovesOnlyWithTheNewPosition)
{
    auto *slider = new QSlider(Qt::Horizontal, &m_parent);
    slider->setRange(0, 100);
    slider->setGeometry(10, 10, 200, 20);
    slider->show();
    NotifyScrollFromSlider(slider);

    slider->setValue(40); // a load: nobody is told
    EXPECT_TRUE(m_parent.notices.empty());

    slider->setFocus();
    QTest::keyClick(slider, Qt::Key_Right);
    QTest::keyClick(slider, Qt::Key_End);
    // Each key move gives two notices, its own code and then TB_ENDTRACK. Right steps the value
    // from 40 to 41 with TB_LINEDOWN, and End jumps to the maximum of 100 with TB_BOTTOM.
    ASSERT_EQ(m_parent.notices.size(), 4u);
    EXPECT_EQ(m_parent.notices[0].msg, WM_HSCROLL);
    EXPECT_EQ(m_parent.notices[0].code, TB_LINEDOWN);
    EXPECT_EQ(m_parent.notices[0].value, 41); // already moved when the parent hears of it
    EXPECT_EQ(m_parent.notices[1].code, TB_ENDTRACK);
    EXPECT_EQ(m_parent.notices[2].code, TB_BOTTOM);
    EXPECT_EQ(m_parent.notices[2].value, 100);
    EXPECT_EQ(m_parent.notices[3].code, TB_ENDTRACK);
}

TEST_F(NotifyTest, ThumbDragTracksAndEndsWithPositionAndEndTrack)
{
    auto *slider = new QSlider(Qt::Vertical, &m_parent);
    slider->setRange(0, 100);
    slider->setGeometry(10, 10, 20, 150);
    slider->show();
    NotifyScrollFromSlider(slider);

    slider->setSliderDown(true);
    slider->setSliderPosition(30);
    slider->setSliderPosition(35);
    slider->setSliderDown(false);

    std::vector<unsigned> codes;
    for (const auto &n : m_parent.notices) {
        EXPECT_EQ(n.msg, WM_VSCROLL);
        codes.push_back(n.code);
    }
    // Each position taken while the thumb is held gives a TB_THUMBTRACK. Releasing the thumb adds
    // TB_THUMBPOSITION and then TB_ENDTRACK, and the last notice carries 35.
    EXPECT_EQ(codes,
              (std::vector<unsigned>{TB_THUMBTRACK, TB_THUMBTRACK, TB_THUMBPOSITION, TB_ENDTRACK}));
    EXPECT_EQ(m_parent.notices.back().value, 35);
}

TEST_F(NotifyTest, ButtonsAndCombosTellClicksAndChoicesNotProgrammaticChanges)
{
    auto *radio = new QRadioButton(QStringLiteral("AUX"), &m_parent);
    radio->setGeometry(10, 10, 80, 20);
    SetDlgCtrlID(radio, 683);
    NotifyClickFromButton(radio);
    // The CMFCButton gets no notify call, yet its click still reaches the parent as BN_CLICKED.
    auto *button = new CMFCButton(&m_parent);
    button->setGeometry(10, 40, 80, 20);
    SetDlgCtrlID(button, 693);
    auto *combo = new QComboBox(&m_parent);
    combo->addItems({QStringLiteral("a"), QStringLiteral("b")});
    combo->setGeometry(10, 70, 80, 20);
    SetDlgCtrlID(combo, 704);
    NotifySelChangeFromCombo(combo);
    m_parent.show();

    radio->setChecked(true);
    combo->setCurrentIndex(1);
    // setChecked and setCurrentIndex are changes made in code, so no notice follows them.
    EXPECT_TRUE(m_parent.notices.empty());

    QTest::mouseClick(radio, Qt::LeftButton); // already checked: still a click
    QTest::mouseClick(button, Qt::LeftButton);
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up); // the user's pick
    // Three notices arrive, one per control, in the order the user acted on them: the radio, the
    // button, then the combo.
    ASSERT_EQ(m_parent.notices.size(), 3u);
    EXPECT_EQ(m_parent.notices[0].id, 683);
    EXPECT_EQ(m_parent.notices[0].code, BN_CLICKED);
    EXPECT_EQ(m_parent.notices[1].id, 693);
    EXPECT_EQ(m_parent.notices[1].code, BN_CLICKED);
    EXPECT_EQ(m_parent.notices[2].id, 704);
    EXPECT_EQ(m_parent.notices[2].code, CBN_SELCHANGE);
}

} // namespace
