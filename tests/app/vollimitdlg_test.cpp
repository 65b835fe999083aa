/*
 * Tests CVolLimitDlg by running it through RunDialog with a scripted responder and steering it
 * from a callback that ends it by OK, Cancel, Escape or close. The eight limits form four pairs of
 * sliders: even rows are a start value and odd rows the maximum after them. Moving a start above
 * its maximum carries the maximum up, and moving a maximum below its start pulls the start down.
 * The last pair is hidden and passed through unchanged, and a set route lock greys the start rows.
 * The fixture sets the language, route lock and channel-name globals before each test so that
 * captions and enabled states are predictable.
 */
#include "app/vollimitdlg.h"

#include "app/config.h"
#include "controls/slider.h"
#include "link/command.h"
#include "model/sharedglobals.h"
#include "tests/app/dialogtest.h"

#include <QLabel>

#include <array>

namespace {

using Limits = std::array<int, CVolLimitDlg::LIMIT_COUNT>;
// Item IDs indexed by row; the value labels are not in the same order as the sliders.
constexpr int SLIDER[] = {608, 609, 610, 611, 612, 613, 614, 615};
constexpr int VALUE_LABEL[] = {616, 619, 618, 617, 620, 621, 622, 623};
constexpr int ROW_LABEL[] = {600, 601, 604, 605, 602, 603, 606, 607};

class VolLimitDlgTest : public ::testing::Test
{
protected:
    // Each channel name ends in its language index, so a caption such as "Mu1" shows which
    // language's name was used.
    void SetUp() override
    {
        g_language = UI_LANG_ENGLISH;
        g_routeLock = 0;
        for (int l = 0; l < UI_LANGUAGE_COUNT; ++l) {
            g_channelNames[TAB_MUSIC][l] = "Mu" + QString::number(l);
            g_channelNames[TAB_MIC1][l] = "M1-" + QString::number(l);
            g_channelNames[TAB_MIC2][l] = "M2-" + QString::number(l);
            g_channelNames[TAB_EFFECT][l] = "Fx" + QString::number(l);
        }
    }
    // g_routeLock is global state and one test sets it, so it is cleared again before the next
    // test can see it.
    void TearDown() override { g_routeLock = 0; }

    /// Runs the dialog on `limits`; returns its result and leaves its limits in `limits`.
    int Run(Limits &limits, std::function<void(QDialog *)> drive)
    {
        // The dialog's limits are written before it runs and read back afterwards whatever the
        // result, so a cancelled run also returns the dialog's limits.
        CVolLimitDlg dialog;
        dialog.m_limits = limits;
        const int result = RunDialog(m_responder, dialog, std::move(drive));
        limits = dialog.m_limits;
        return result;
    }

    static Slider *SliderOf(QDialog *d, int row)
    {
        return static_cast<Slider *>(GetDlgItem(d, SLIDER[row]));
    }
    static QString ValueText(QDialog *d, int row)
    {
        return static_cast<QLabel *>(GetDlgItem(d, VALUE_LABEL[row]))->text();
    }

    /// Drags the row's thumb with the mouse to the left or right end of its groove.
    static void DragThumb(QDialog *d, int row, bool toRight)
    {
        Slider *slider = SliderOf(d, row);
        const QPoint from = slider->GetThumbRect().center();
        // Aims 20 px past either end of the slider so the value lands on the end of its range
        // whatever the pixel travel is.
        const QPoint to(toRight ? slider->width() + 20 : -20, from.y());
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        // A move to the midpoint first gives the slider an intermediate drag event before the
        // final position.
        QTest::mouseMove(slider, QPoint((from.x() + to.x()) / 2, from.y()));
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    }

    ScriptedResponder m_responder;
};

TEST_F(VolLimitDlgTest, CaptionsAreComposedPerLanguage)
{
    struct Case
    {
        int language;
        const char *musicStart;
        const char *micMax;
        const char *effectStart;
        const char *caption;
        const char *ok;
    } cases[] = {
        {UI_LANG_CHINESE, "Mu0起始音量", "M1-0\\M2-0 最大音量", "Fx0起始音量", "音量限制", "确定"},
        {UI_LANG_ENGLISH, "Mu1 initial volume", "M1-1\\M2-1 max volume", "Fx1 initial volume",
         "Volume limit", "OK"},
        {UI_LANG_THAI, "Mu2 ระดับเสียงเริ่มต้น", "M1-2\\M2-2 ปริมาณสูงสุด", "Fx2 ระดับเสียงเริ่มต้น",
         "จำกัดปริมาณ", "ยืนยัน"},
        {UI_LANG_VIETNAMESE, "Mu3 Âm lượng bắt đầu", "M1-3\\M2-3 Âm lượng tối đa",
         "Fx3 Âm lượng bắt đầu", "Giới hạn lượng", "Chọn"},
        {UI_LANG_INDONESIAN, "Mu4 Volume Mulai", "M1-4\\M2-4 Volume maksimum", "Fx4 Volume Mulai",
         "Batas volume", "Oke"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.language);
        g_language = c.language;
        Limits limits{};
        // Only the labels of rows 0, 3 and 4 are checked; row 3's label joins both microphone
        // names with a backslash.
        Run(limits, [&](QDialog *d) {
            EXPECT_EQ(GetDlgItemText(d, ROW_LABEL[0]), QString::fromUtf8(c.musicStart));
            EXPECT_EQ(GetDlgItemText(d, ROW_LABEL[3]), QString::fromUtf8(c.micMax));
            EXPECT_EQ(GetDlgItemText(d, ROW_LABEL[4]), QString::fromUtf8(c.effectStart));
            EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(GetDlgItemText(d, IDOK), QString::fromUtf8(c.ok));
            Press(Qt::Key_Escape);
        });
    }
}

TEST_F(VolLimitDlgTest, DraggingAStartAboveItsMaximumCarriesTheMaximumAndBack)
{
    // From the limits {10, 20, ...}, dragging start 10 to the top sets it to 64 and carries
    // maximum 20 up to 64. Dragging that maximum to 0 then pulls the start down to 0, and the
    // other pairs keep their values.
    Limits limits = {10, 20, 5, 40, 0, 64, 7, 9};
    const int result = Run(limits, [&](QDialog *d) {
        DragThumb(d, 0, true);
        EXPECT_EQ(SliderOf(d, 0)->value(), 64);
        EXPECT_EQ(SliderOf(d, 1)->value(), 64);
        EXPECT_EQ(ValueText(d, 1), "64");
        DragThumb(d, 1, false);
        EXPECT_EQ(SliderOf(d, 1)->value(), 0);
        EXPECT_EQ(SliderOf(d, 0)->value(), 0);
        EXPECT_EQ(ValueText(d, 0), "0");
        Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(limits, (Limits{0, 0, 5, 40, 0, 64, 7, 9}));
}

TEST_F(VolLimitDlgTest, KeysMoveAPairTogether)
{
    struct Case
    {
        const char *what;
        int row;
        Qt::Key key;
        Limits expected;
    } cases[] = {
        {"start to the end", 2, Qt::Key_End, {10, 20, 64, 64, 30, 30, 0, 0}},
        {"maximum to zero", 3, Qt::Key_Home, {10, 20, 0, 0, 30, 30, 0, 0}},
        {"start one step past an equal maximum", 4, Qt::Key_Right, {10, 20, 5, 40, 31, 31, 0, 0}},
        {"maximum one step below an equal start", 5, Qt::Key_Left, {10, 20, 5, 40, 29, 29, 0, 0}},
        {"start within its range", 0, Qt::Key_Right, {11, 20, 5, 40, 30, 30, 0, 0}},
        {"maximum within its range", 1, Qt::Key_Left, {10, 19, 5, 40, 30, 30, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same limits; the pair at rows 4 and 5 is equal at 30, so one
        // step on either row must move the other with it.
        Limits limits = {10, 20, 5, 40, 30, 30, 0, 0};
        const int result = Run(limits, [&](QDialog *d) {
            SliderOf(d, c.row)->setFocus();
            Press(c.key);
            Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK);
        EXPECT_EQ(limits, c.expected);
    }
}

TEST_F(VolLimitDlgTest, AStartAboveItsMaximumStaysUntilThePairMoves)
{
    // Start 30 is above maximum 20 as loaded, and the dialog shows both unchanged.
    Limits limits = {30, 20, 0, 64, 0, 64, 0, 64};
    Run(limits, [&](QDialog *d) {
        EXPECT_EQ(SliderOf(d, 0)->value(), 30);
        EXPECT_EQ(SliderOf(d, 1)->value(), 20);
        SliderOf(d, 3)->setFocus();
        // Lowers row 3 from 64 to 63, which leaves the out-of-order first pair alone.
        Press(Qt::Key_Left); // another pair
        EXPECT_EQ(SliderOf(d, 1)->value(), 20);
        SliderOf(d, 0)->setFocus();
        // The first step on the pair lowers start 30 to 29 and pulls the maximum from 20 up to 29.
        Press(Qt::Key_Left);
        EXPECT_EQ(SliderOf(d, 0)->value(), 29);
        EXPECT_EQ(SliderOf(d, 1)->value(), 29);
        Click(d, IDOK);
    });
    EXPECT_EQ(limits, (Limits{29, 29, 0, 63, 0, 64, 0, 64}));
}

TEST_F(VolLimitDlgTest, RouteLockGreysTheStartRowsOnly)
{
    g_routeLock = 1;
    Limits limits = {10, 20, 5, 40, 0, 64, 0, 64};
    Run(limits, [&](QDialog *d) {
        // Only the first six rows are checked, because rows 6 and 7 are hidden.
        for (int row = 0; row < 6; ++row) {
            SCOPED_TRACE(row);
            const bool start = row % 2 == 0;
            EXPECT_EQ(SliderOf(d, row)->isEnabled(), !start);
            EXPECT_EQ(GetDlgItem(d, ROW_LABEL[row])->isEnabled(), !start);
            EXPECT_EQ(GetDlgItem(d, VALUE_LABEL[row])->isEnabled(), !start);
        }
        DragThumb(d, 0, true); // greyed: nothing moves
        // Dragging maximum 40 to 0 also pulls the greyed start from 5 down to 0.
        DragThumb(d, 3, false);
        Click(d, IDOK);
    });
    // The microphone start still follows its maximum down.
    EXPECT_EQ(limits, (Limits{10, 20, 0, 0, 0, 64, 0, 64}));
}

TEST_F(VolLimitDlgTest, DirectRowsAreHiddenAndPassThrough)
{
    // Rows 6 and 7 hold -7 and 99, both outside the 0 to 64 range the sliders reach, and they come
    // back exactly as given.
    Limits limits = {1, 2, 3, 4, 5, 6, -7, 99};
    Run(limits, [&](QDialog *d) {
        for (int row : {6, 7}) {
            EXPECT_FALSE(SliderOf(d, row)->isVisible());
            EXPECT_FALSE(GetDlgItem(d, ROW_LABEL[row])->isVisible());
            EXPECT_FALSE(GetDlgItem(d, VALUE_LABEL[row])->isVisible());
        }
        Click(d, IDOK);
    });
    EXPECT_EQ(limits, (Limits{1, 2, 3, 4, 5, 6, -7, 99}));
}

TEST_F(VolLimitDlgTest, CancelEscAndCloseEndWithCancel)
{
    const std::function<void(QDialog *)> ends[] = {
        [](QDialog *d) { Click(d, IDCANCEL); },
        [](QDialog *) { Press(Qt::Key_Escape); },
        [](QDialog *d) { d->close(); },
    };
    for (const auto &end : ends) {
        Limits limits = {10, 20, 5, 40, 0, 64, 0, 64};
        EXPECT_EQ(Run(limits,
                      [&](QDialog *d) {
                          // Key_End changes row 0 before each way of closing, so each run has an
                          // edit in progress when it ends; only the result is checked.
                          SliderOf(d, 0)->setFocus();
                          Press(Qt::Key_End);
                          end(d);
                      }),
                  IDCANCEL);
    }
}

} // namespace
