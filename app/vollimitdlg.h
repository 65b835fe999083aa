#pragma once

// The volume-limit dialog: a start and a maximum step 0..64 for each master, on coupled
// trackbar pairs, so that after any move a start never exceeds its maximum.

#include "app/initdialog.h"
#include "platform/messages.h"

#include <array>

class QLabel;
class Slider;

class CVolLimitDlg : public CInitDialog, public MessageTarget
{
    Q_OBJECT

public:
    static constexpr int LIMIT_COUNT = 8;

    explicit CVolLimitDlg(QWidget *parent = nullptr);

    /// Captions, ranges, positions and texts from m_limits and the current language. The
    /// caller fills m_limits first.
    bool OnInitDialog() override;
    /// WM_HSCROLL of the trackbars.
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
    /// Trackbar notification (code, thumb position, the trackbar): keeps the moved trackbar's
    /// pair ordered. Any control but the eight trackbars is ignored.
    void OnHScroll(unsigned code, int pos, QWidget *scrollBar);

    /// Limits in steps in the order music start, music max, microphone start, microphone max,
    /// effect start, effect max, direct start, direct max; read after IDOK.
    std::array<int, LIMIT_COUNT> m_limits{};

private:
    void SetRow(int row, int position);

    std::array<QLabel *, LIMIT_COUNT> m_rowLabels{};
    std::array<Slider *, LIMIT_COUNT> m_sliders{};
    std::array<QLabel *, LIMIT_COUNT> m_valueLabels{};
};
