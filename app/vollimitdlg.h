#pragma once

// The volume-limit dialog: a start and a maximum step 0..64 for each master, on coupled
// trackbar pairs, so that after any move a start never exceeds its maximum.

#include "app/initdialog.h"

#include <array>

class QLabel;
class Slider;

class CVolLimitDlg : public CInitDialog
{
    Q_OBJECT

public:
    static constexpr int LIMIT_COUNT = 8;

    explicit CVolLimitDlg(QWidget *parent = nullptr);

    /// Captions, ranges, positions and texts from m_limits and the current language. The
    /// caller fills m_limits first.
    bool OnInitDialog() override;
    /// Trackbar notification: keeps the moved trackbar's pair ordered. `slider` is the trackbar
    /// that moved; any other control is ignored.
    void OnHScroll(unsigned code, int pos, QWidget *slider);

    /// Limits in steps in the order music start, music max, microphone start, microphone max,
    /// effect start, effect max, direct start, direct max; read after IDOK.
    std::array<int, LIMIT_COUNT> m_limits{};

private:
    void SetRow(int row, int position);

    std::array<QLabel *, LIMIT_COUNT> m_rowLabels{};
    std::array<Slider *, LIMIT_COUNT> m_sliders{};
    std::array<QLabel *, LIMIT_COUNT> m_valueLabels{};
};
